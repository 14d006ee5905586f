// The game's way to call its host.
#include "engine/bridge/HostBridge.h"

#include "engine/base/Log.h"
#include "engine/bridge/desktop/DesktopHostBackend.h"

namespace engine {

namespace {

// Stands between the game and one replaceable backend. A lookup parses the signature, asks the
// backend for handles and stamps the info with the backend's generation. A call checks that stamp,
// the kind of method, the target and the arguments before the backend sees any of them, then
// checks what comes back. Failed calls are logged and answer the default of the declared result
// type, so callers get a value of that type either way. Backend, generation and call depth live in
// one shared state.
constexpr const char* kTag = "bridge";

struct BridgeState {
    std::unique_ptr<HostBackend> backend;
    uint64_t generation = 1; // grows with every backend, so old method infos are recognised
    int callDepth = 0;       // host calls in progress (a handler may call the bridge again)
};

// Hands out the shared state with a backend in place: the first use installs an empty desktop
// host, so callers can dereference the pointer without a test.
BridgeState& state()
{
    static BridgeState s;
    if (!s.backend) s.backend = std::make_unique<DesktopHostBackend>();
    return s;
}

// "com/x/Y.name(I)V", how the log names a method.
std::string describe(const HostMethodInfo& info) { return info.classPath + "." + info.methodName + info.signature; }

} // namespace

HostBackend& HostBridge::getBackend() { return *state().backend; }

void HostBridge::setBackend(std::unique_ptr<HostBackend> backend)
{
    BridgeState& s = state();
    // Replacing the backend destroys the old one, whose invoke would still be on the stack if a
    // handler asked for this.
    if (s.callDepth > 0) {
        Log::error(kTag, "the host cannot be replaced during a host call");
        return;
    }
    s.backend = backend ? std::move(backend) : std::make_unique<DesktopHostBackend>();
    // An info stamped 1 is refused once this reaches 2. A default info carries 0, which matches no
    // backend as counting starts at 1.
    ++s.generation;
}

bool HostBridge::getStaticMethodInfo(HostMethodInfo& info, const char* classPath, const char* methodName,
                                     const char* signature)
{
    return lookUp(info, classPath, methodName, signature, true);
}

bool HostBridge::getMethodInfo(HostMethodInfo& info, const char* classPath, const char* methodName,
                               const char* signature)
{
    return lookUp(info, classPath, methodName, signature, false);
}

bool HostBridge::lookUp(HostMethodInfo& info, const char* classPath, const char* methodName, const char* signature,
                        bool isStatic)
{
    // Clears results of an earlier lookup, so a failure cannot leave old handles behind. The name
    // arguments must not point into this info's own strings, which are replaced here before being
    // copied from.
    info = HostMethodInfo();
    const char* kind = isStatic ? "static method" : "method";
    // An empty signature is let through here; the parser rejects it with its own message.
    if (!classPath || !methodName || !signature || !*classPath || !*methodName) {
        Log::error(kTag, "host %s lookup without a class path, name or signature", kind);
        return false;
    }
    info.classPath = classPath;
    info.methodName = methodName;
    info.signature = signature;
    info.isStatic = isStatic;

    std::string error;
    // Parsed before the backend is asked, since calls later check arguments and result against
    // these types.
    auto types = HostSignature::parse(signature, &error);
    if (!types) {
        Log::error(kTag, "host %s %s: %s", kind, describe(info).c_str(), error.c_str());
        info.methodHandle = nullptr;
        return false;
    }
    info.types = std::move(*types);

    BridgeState& s = state();
    switch (s.backend->findMethod(info)) {
    case HostLookup::Found:
        if (!info.methodHandle) break; // a backend that says found must say what
        info.backendGeneration = s.generation;
        return true;
    case HostLookup::ClassNotFound:
        Log::warning(kTag, "host class not found: %s (looking for %s %s%s)", info.classPath.c_str(), kind,
                     info.methodName.c_str(), info.signature.c_str());
        break;
    case HostLookup::MethodNotFound: Log::warning(kTag, "host %s not found: %s", kind, describe(info).c_str()); break;
    }
    // A backend may have set a handle before giving up. Nulling both makes isFound() false, while
    // the names stay for log messages.
    info.classHandle = nullptr;
    info.methodHandle = nullptr;
    return false;
}

HostValue HostBridge::callStatic(const HostMethodInfo& info, const std::vector<HostValue>& args)
{
    return invoke(info, HostObject(), args, true);
}

HostValue HostBridge::call(const HostMethodInfo& info, HostObject target, const std::vector<HostValue>& args)
{
    return invoke(info, target, args, false);
}

HostValue HostBridge::invoke(const HostMethodInfo& info, HostObject target, const std::vector<HostValue>& args,
                             bool asStatic)
{
    // Made first because each refusal and failure below returns it. An info that was never looked
    // up has a void result type, so it answers void.
    const HostValue fallback = HostValue::defaultFor(info.types.result);
    auto refuse = [&](const std::string& why) {
        Log::error(kTag, "host call %s refused: %s", describe(info).c_str(), why.c_str());
        return fallback;
    };
    BridgeState& s = state();
    if (!info.isFound()) return refuse("the method was not found");
    // Handles belong to the backend that made them, so this must come before they are passed to
    // another one.
    if (info.backendGeneration != s.generation) return refuse("it was looked up on a host that has been replaced");
    if (info.isStatic != asStatic)
        return refuse(info.isStatic ? "a static method called on an object" : "an instance method called without one");
    if (!asStatic && target.isNull()) return refuse("no target object");
    // The loop below indexes the declared types by argument position, so the counts have to agree
    // first.
    if (args.size() != info.types.arguments.size())
        return refuse("takes " + std::to_string(info.types.arguments.size()) + " argument(s), given " +
                      std::to_string(args.size()));
    for (size_t i = 0; i < args.size(); ++i) {
        // Types must match exactly: a bool is not taken for an int, but a null object still has
        // type object and passes.
        if (args[i].getType() != info.types.arguments[i])
            return refuse("argument " + std::to_string(i + 1) + " is " + args[i].toString() + ", the method takes " +
                          HostValue::typeName(info.types.arguments[i]));
    }

    std::string error;
    // Counts nesting instead of setting a flag: a handler that calls the bridge raises it to 2,
    // and the inner return lowers it to 1, so replacing the backend stays refused until the outer
    // call ends.
    ++s.callDepth;
    const HostValue result = s.backend->invoke(info, target, args, &error);
    --s.callDepth;
    // Tested before the result type, as the result of a failed call means nothing and would draw a
    // misleading second complaint.
    if (!error.empty()) {
        Log::error(kTag, "host call %s failed: %s", describe(info).c_str(), error.c_str());
        return fallback;
    }
    if (result.getType() != info.types.result) {
        Log::error(kTag, "host call %s answered %s, expected %s", describe(info).c_str(), result.toString().c_str(),
                   HostValue::typeName(info.types.result));
        return fallback;
    }
    return result;
}

} // namespace engine
