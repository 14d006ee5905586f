// The game's way to call its host: find a static or instance method by class path, method
// name and JNI signature, then call it with checked arguments. Missing classes and methods
// answer false and are logged; a wrong call is logged and answers a default value.
#pragma once

#include "engine/bridge/HostBackend.h"
#include "engine/bridge/HostValue.h"

#include <memory>
#include <vector>

namespace engine {

class HostBridge final {
public:
    HostBridge() = delete;

    // Fill `info` and answer true when the host has the method; answer false, log "not found"
    // with the class and method, and leave `info` not found otherwise. A malformed or
    // unsupported signature is also false, with its own error line.
    static bool getStaticMethodInfo(HostMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature);
    static bool getMethodInfo(HostMethodInfo& info, const char* classPath, const char* methodName,
                              const char* signature);

    // Call a static method, or an instance method on `target`. Arguments must match the
    // signature in number and type (an object argument may be null). Any mismatch, a method
    // not found, a null target, a failure in the host or a result of the wrong type is an
    // error line and gives the default result of the method's type (false, 0, null, void).
    static HostValue callStatic(const HostMethodInfo& info, const std::vector<HostValue>& args = {});
    static HostValue call(const HostMethodInfo& info, HostObject target, const std::vector<HostValue>& args = {});

    // Installs the host; the default is an empty desktop host, where nothing is found. Method
    // infos found through the old host stop working. Refused (logged) during a host call.
    static void setBackend(std::unique_ptr<HostBackend> backend);
    static HostBackend& getBackend();

private:
    static bool lookUp(HostMethodInfo& info, const char* classPath, const char* methodName, const char* signature,
                       bool isStatic);
    static HostValue invoke(const HostMethodInfo& info, HostObject target, const std::vector<HostValue>& args,
                            bool asStatic);
};

} // namespace engine
