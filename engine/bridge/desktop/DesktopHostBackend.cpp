// The in-process host of the desktop program.
#include "engine/bridge/desktop/DesktopHostBackend.h"

#include "engine/base/Log.h"

#include <exception>

namespace engine {

namespace {
// Plays the host inside the process, from handlers registered under class path, method name and
// signature. Registration fills the class table, lookup hands out addresses of its records as
// opaque handles, and invoke finds the record again by name before running its handler. Objects
// are little more than a class path whose address serves as the handle. Each call that reaches a
// handler is logged with its arguments and result.
constexpr const char* kTag = "bridge";
} // namespace

// One of the two handlers is set, the one that isStatic names; registerAny keeps the three in
// step.
struct DesktopHostBackend::Method {
    bool isStatic = false;
    StaticHandler staticHandler;
    InstanceHandler instanceHandler;
};

// Methods sit behind unique_ptr so that their addresses, given out as method handles, stay put as
// the map grows.
struct DesktopHostBackend::Class {
    std::string path;
    std::map<std::string, std::unique_ptr<Method>> methods; // by name + signature
};

struct DesktopHostBackend::Object {
    std::string classPath;
};

namespace {
// The signature is part of the key, so overloads get separate records: "add(I)I" and "add(II)I".
// Static or instance is not part of it, so the two kinds share one record.
std::string methodKey(const std::string& name, const std::string& signature) { return name + signature; }

bool reportNoHandler(const std::string& classPath, const std::string& methodName, const std::string& signature)
{
    Log::error(kTag, "desktop host: no handler for %s.%s%s", classPath.c_str(), methodName.c_str(), signature.c_str());
    return false;
}
} // namespace

// Constructor and destructor are defined here, where the nested types are complete, as destroying
// their unique_ptrs requires.
DesktopHostBackend::DesktopHostBackend() = default;
DesktopHostBackend::~DesktopHostBackend() = default;

// Finds or creates the class, so registering a method also registers its class, and registering a
// class twice keeps its methods.
DesktopHostBackend::Class& DesktopHostBackend::classFor(const std::string& classPath)
{
    auto& slot = classes[classPath];
    if (!slot) {
        slot = std::make_unique<Class>();
        slot->path = classPath;
    }
    return *slot;
}

void DesktopHostBackend::registerClass(const std::string& classPath) { classFor(classPath); }

bool DesktopHostBackend::hasClass(const std::string& classPath) const { return classes.count(classPath) != 0; }

bool DesktopHostBackend::registerStaticMethod(const std::string& classPath, const std::string& methodName,
                                              const std::string& signature, StaticHandler handler)
{
    // registerAny tells the kind by which handler is set, so an empty static handler would be
    // recorded as an instance method.
    if (!handler) return reportNoHandler(classPath, methodName, signature);
    return registerAny(classPath, methodName, signature, std::move(handler), nullptr);
}

bool DesktopHostBackend::registerMethod(const std::string& classPath, const std::string& methodName,
                                        const std::string& signature, InstanceHandler handler)
{
    if (!handler) return reportNoHandler(classPath, methodName, signature);
    return registerAny(classPath, methodName, signature, nullptr, std::move(handler));
}

bool DesktopHostBackend::registerAny(const std::string& classPath, const std::string& methodName,
                                     const std::string& signature, StaticHandler staticHandler,
                                     InstanceHandler instanceHandler)
{
    std::string error;
    // The parse is skipped when the path or name is empty. The error text then stays empty, which
    // is how the log line picks its reason.
    if (classPath.empty() || methodName.empty() || !HostSignature::parse(signature, &error)) {
        Log::error(kTag, "desktop host: cannot register %s.%s: %s", classPath.c_str(), methodName.c_str(),
                   error.empty() ? "no class path or name" : error.c_str());
        return false;
    }
    auto& slot = classFor(classPath).methods[methodKey(methodName, signature)];
    // The record is kept when replaced, so method infos found before stay valid.
    if (!slot) slot = std::make_unique<Method>();
    // Has to be read before the handler is moved from on the next line.
    slot->isStatic = static_cast<bool>(staticHandler);
    slot->staticHandler = std::move(staticHandler);
    slot->instanceHandler = std::move(instanceHandler);
    return true;
}

HostObject DesktopHostBackend::newObject(const std::string& classPath)
{
    if (!hasClass(classPath)) {
        Log::error(kTag, "desktop host: no class %s to make an object of", classPath.c_str());
        return HostObject();
    }
    auto object = std::make_unique<Object>();
    object->classPath = classPath;
    HostObject handle(object.get());
    // std::move is only a cast here, so the key is still read from the pointer before the map
    // takes ownership. The handle itself owns nothing.
    objects.emplace(object.get(), std::move(object));
    return handle;
}

std::string DesktopHostBackend::getClassOf(HostObject object) const
{
    // The address is only compared with known keys, so a null or foreign handle gives an empty
    // string without being dereferenced.
    auto it = objects.find(object.get());
    return it == objects.end() ? std::string() : it->second->classPath;
}

// Returns copies in call order. Only the name is matched, so overloads and same-named methods of
// other classes are included.
std::vector<DesktopHostBackend::Call> DesktopHostBackend::callsOf(const std::string& methodName) const
{
    std::vector<Call> out;
    for (const Call& c : callLog)
        if (c.methodName == methodName) out.push_back(c);
    return out;
}

HostLookup DesktopHostBackend::findMethod(HostMethodInfo& info)
{
    auto cls = classes.find(info.classPath);
    if (cls == classes.end()) return HostLookup::ClassNotFound;
    auto method = cls->second->methods.find(methodKey(info.methodName, info.signature));
    // A record of the other kind counts as not found, because a key holds just one kind at a time.
    if (method == cls->second->methods.end() || method->second->isStatic != info.isStatic)
        return HostLookup::MethodNotFound;
    // Both handles are borrowed from the registry, which keeps ownership.
    info.classHandle = cls->second.get();
    info.methodHandle = method->second.get();
    return HostLookup::Found;
}

HostValue DesktopHostBackend::invoke(const HostMethodInfo& info, HostObject target, const std::vector<HostValue>& args,
                                     std::string* error)
{
    // The handle is checked against the registry, never trusted as a pointer.
    const Method* method = nullptr;
    if (auto cls = classes.find(info.classPath); cls != classes.end()) {
        auto it = cls->second->methods.find(methodKey(info.methodName, info.signature));
        // The record is found by name, and the handle merely has to equal its address.
        if (it != cls->second->methods.end() && it->second.get() == info.methodHandle) method = it->second.get();
    }
    // The kind is tested again because registering the same key as the other kind changes the
    // record in place: the handle still matches, but the handler the caller expects is gone.
    if (!method || method->isStatic != info.isStatic) {
        *error = "the desktop host has no such method";
        return HostValue();
    }
    if (!info.isStatic) {
        const std::string targetClass = getClassOf(target);
        if (targetClass.empty()) {
            *error = "the target is no object of the desktop host";
            return HostValue();
        }
        // The class path must be the same; there is no notion of a derived class here.
        if (targetClass != info.classPath) {
            *error = "the target is a " + targetClass + ", not a " + info.classPath;
            return HostValue();
        }
    }

    // Logged before the handler runs, so calls it makes itself come after it. The handler is
    // copied: it may register methods and so replace itself while it runs.
    const size_t index = callLog.size();
    // The void result is a placeholder until the handler returns.
    callLog.push_back({info.classPath, info.methodName, info.signature, info.isStatic, target, args, HostValue()});
    const StaticHandler staticHandler = method->staticHandler;
    const InstanceHandler instanceHandler = method->instanceHandler;
    HostValue result;
    // Exceptions become an error text and stop here, so the bridge gets control back and lowers
    // its call depth. The result then stays void, in the log as well.
    try {
        result = info.isStatic ? staticHandler(args) : instanceHandler(target, args);
    } catch (const std::exception& e) {
        *error = std::string("the handler failed: ") + e.what();
    } catch (...) {
        *error = "the handler failed";
    }
    // Reached by index because nested calls can grow the log and move its entries. The bound
    // covers a log that became shorter while the handler ran.
    if (index < callLog.size()) callLog[index].result = result;
    return result;
}

} // namespace engine
