// What the host bridge needs from a host: find a method by class path, name and signature,
// and call it. The desktop backend answers from an in-process registry; the JNI backend
// reaches the Java methods of the activity.
#pragma once

#include "engine/bridge/HostSignature.h"
#include "engine/bridge/HostValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A method found by HostBridge::getStaticMethodInfo or getMethodInfo. It stays usable until
// the bridge's backend is replaced; a call through an older one is refused.
struct HostMethodInfo {
    std::string classPath;  // "com/x/y/AppActivity"
    std::string methodName; // "getInstance"
    std::string signature;  // "()Lcom/x/y/AppActivity;"
    bool isStatic = false;
    HostSignature types;            // the signature taken apart
    void* classHandle = nullptr;    // the backend's class (a jclass under JNI)
    void* methodHandle = nullptr;   // the backend's method (a jmethodID under JNI); null: not found
    uint64_t backendGeneration = 0; // which backend found it (set by the bridge)

    bool isFound() const { return methodHandle != nullptr; }
};

enum class HostLookup { Found, ClassNotFound, MethodNotFound };

class HostBackend {
public:
    virtual ~HostBackend() = default;

    virtual const char* getName() const = 0;

    // Looks up info.classPath, methodName and signature, static or not as info.isStatic says;
    // when found, sets classHandle and methodHandle (never null then). A method of that name
    // with another signature, or of the other kind (static or instance), is not found.
    virtual HostLookup findMethod(HostMethodInfo& info) = 0;

    // Calls a method this backend found, on `target` for instance methods (null for static
    // ones). The bridge has checked the arguments against the signature. On failure (the host
    // threw, the target is no object of the method's class) `error` is set and the result is
    // ignored; the bridge also checks the result's type.
    virtual HostValue invoke(const HostMethodInfo& info, HostObject target, const std::vector<HostValue>& args,
                             std::string* error) = 0;

protected:
    HostBackend() = default;
    HostBackend(const HostBackend&) = delete;
    HostBackend& operator=(const HostBackend&) = delete;
};

} // namespace engine
