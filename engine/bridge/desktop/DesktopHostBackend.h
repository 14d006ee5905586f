// The host on the desktop, in-process: the program registers host classes, their static and
// instance methods as handlers, and objects; calls are answered by the handlers and logged so
// tests can see what the game asked of its host.
#pragma once

#include "engine/bridge/HostBackend.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DesktopHostBackend final : public HostBackend {
public:
    using StaticHandler = std::function<HostValue(const std::vector<HostValue>& args)>;
    using InstanceHandler = std::function<HostValue(HostObject self, const std::vector<HostValue>& args)>;

    // One answered call, in the order the calls began (a handler's own host calls come after
    // it). `result` is what the handler answered, before the bridge checked its type.
    struct Call {
        std::string classPath;
        std::string methodName;
        std::string signature;
        bool isStatic = false;
        HostObject target;
        std::vector<HostValue> args;
        HostValue result;
    };

    DesktopHostBackend();
    ~DesktopHostBackend() override;

    const char* getName() const override { return "desktop"; }

    // Registering a class again changes nothing; registering a method registers its class.
    void registerClass(const std::string& classPath);
    // A method is known by name and signature; registering it again replaces its handler (and
    // turns it static or not). False, with an error line, for a malformed or unsupported
    // signature or an empty handler.
    bool registerStaticMethod(const std::string& classPath, const std::string& methodName, const std::string& signature,
                              StaticHandler handler);
    bool registerMethod(const std::string& classPath, const std::string& methodName, const std::string& signature,
                        InstanceHandler handler);
    bool hasClass(const std::string& classPath) const;

    // A new object of a registered class, alive as long as this backend; null (and an error
    // line) for an unknown class.
    HostObject newObject(const std::string& classPath);
    // The class path of one of this backend's objects, "" for anything else.
    std::string getClassOf(HostObject object) const;

    const std::vector<Call>& getCallLog() const { return callLog; }
    void clearCallLog() { callLog.clear(); }
    // The calls of one method name, in order: what most tests want to count.
    std::vector<Call> callsOf(const std::string& methodName) const;

    HostLookup findMethod(HostMethodInfo& info) override;
    HostValue invoke(const HostMethodInfo& info, HostObject target, const std::vector<HostValue>& args,
                     std::string* error) override;

private:
    struct Method;
    struct Class;
    struct Object;

    Class& classFor(const std::string& classPath);
    bool registerAny(const std::string& classPath, const std::string& methodName, const std::string& signature,
                     StaticHandler staticHandler, InstanceHandler instanceHandler);

    std::map<std::string, std::unique_ptr<Class>> classes;
    std::map<const void*, std::unique_ptr<Object>> objects; // by handle
    std::vector<Call> callLog;
};

} // namespace engine
