// The host bridge over JNI.
#include "engine/bridge/jni/JniHostBackend.h"

#include "engine/base/Log.h"
#include "engine/bridge/HostBridge.h"

#include <memory>

namespace engine {

namespace {

// Finds and calls Java methods for the host bridge through JNI. A lookup turns the class path into
// a global class reference and the name and signature into a method ID, and writes both into the
// HostMethodInfo that a later invoke reads back, so the lookup has to succeed first. An invoke
// converts the arguments to jvalues, picks the JNI call by result type and turns a Java exception
// into an error string. Objects that Java returns are swapped for global references, so their
// handles outlive the call. The VM pointer here is shared by the whole process, apart from the one
// a backend holds.
JavaVM* loadedInto = nullptr;

// Local references made during one lookup or call go when it ends, also on a thread that
// never returns to Java (the game's own loop).
class LocalFrame final {
public:
    // PushLocalFrame returns 0 on success. After a failure there is no frame of ours, and popping
    // anyway would drop one that belongs to the caller.
    explicit LocalFrame(JNIEnv* e) : env(e), pushed(env->PushLocalFrame(16) == 0) {}
    ~LocalFrame()
    {
        // Passing null carries no reference out of the frame, so whatever must survive has to
        // become a global reference or a C++ copy before the scope ends.
        if (pushed) env->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame twice.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env;
    bool pushed;
};

} // namespace

JavaVM* JniHostBackend::getJavaVM() { return loadedInto; }

void JniHostBackend::setJavaVM(JavaVM* v) { loadedInto = v; }

void JniHostBackend::install(JavaVM* v)
{
    setJavaVM(v);
    HostBridge::setBackend(std::make_unique<JniHostBackend>(v));
    Log::info("bridge", "the host is the Java VM");
}

JniHostBackend::JniHostBackend(JavaVM* v) : vm(v)
{
    // Without an environment classLoader stays null, and loadClass then has FindClass alone to
    // rely on.
    JNIEnv* env = getEnv();
    if (!env) return;
    LocalFrame frame(env);
    jclass threadClass = env->FindClass("java/lang/Thread");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID current = threadClass ? env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;")
                                    : nullptr;
    jmethodID contextLoader = threadClass
                                  ? env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;")
                                  : nullptr;
    loadClassMethod = loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;")
                                  : nullptr;
    jobject thread = current ? env->CallStaticObjectMethod(threadClass, current) : nullptr;
    jobject loader = thread && contextLoader && !env->ExceptionCheck() ? env->CallObjectMethod(thread, contextLoader)
                                                                       : nullptr;
    // The loader is optional: a failure on the way to it is dropped, so construction leaves no
    // exception pending.
    if (env->ExceptionCheck()) env->ExceptionClear();
    // `loader` is a local reference that dies with the frame. Storing it only when the method ID
    // was found too means a non-null classLoader implies a usable loadClassMethod, which loadClass
    // depends on.
    if (loader && loadClassMethod) classLoader = env->NewGlobalRef(loader);
}

JniHostBackend::~JniHostBackend()
{
    // Only a thread already attached lets go of the references; at process exit the VM may
    // be going away, and attaching then is not allowed.
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) return;
    for (auto& [path, cls] : classes) env->DeleteGlobalRef(cls);
    // keep() lists an object once, so no reference is deleted twice here.
    for (jobject o : objects) env->DeleteGlobalRef(o);
    if (classLoader) env->DeleteGlobalRef(classLoader);
}

jclass JniHostBackend::loadClass(JNIEnv* env, const std::string& classPath)
{
    jclass found = env->FindClass(classPath.c_str());
    if (found && !env->ExceptionCheck()) return found;
    // A failed FindClass leaves an exception pending, and the JNI calls below may not run until it
    // is cleared.
    env->ExceptionClear();
    if (!classLoader) return nullptr;
    // ClassLoader.loadClass wants dots where FindClass wants slashes: "com/example/Game" becomes
    // "com.example.Game".
    std::string dotted = classPath;
    for (char& c : dotted)
        if (c == '/') c = '.';
    jstring name = env->NewStringUTF(dotted.c_str());
    if (!name) {
        env->ExceptionClear();
        return nullptr;
    }
    auto* loaded = static_cast<jclass>(env->CallObjectMethod(classLoader, loadClassMethod, name));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return loaded;
}

JNIEnv* JniHostBackend::getEnv()
{
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    // The thread stays attached afterwards, so its next call here returns through the JNI_OK path.
    if (state == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK)
        return env;
    Log::error("bridge", "cannot reach the Java VM from this thread");
    return nullptr;
}

std::string JniHostBackend::takeException(JNIEnv* env)
{
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    // Cleared before the description is built, because FindClass and the method calls below may
    // not run with an exception pending. `thrown` was obtained before the frame is pushed, so it
    // is not tied to that frame.
    env->ExceptionClear();
    std::string text = "the host threw";
    LocalFrame frame(env);
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto* description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString can throw as well; the text then stays at "the host threw".
        if (env->ExceptionCheck()) env->ExceptionClear();
        if (description) {
            const char* chars = env->GetStringUTFChars(description, nullptr);
            if (chars) {
                text += " ";
                text += chars;
                env->ReleaseStringUTFChars(description, chars);
            }
        }
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    return text;
}

jobject JniHostBackend::keep(JNIEnv* env, jobject local)
{
    // A Java null stays a null handle and takes no place in the list.
    if (!local) return nullptr;
    // References to one object can differ as pointers, so only IsSameObject can tell that it was
    // handed out before. Reusing the old reference gives the bridge equal handles for equal
    // objects; the search grows with the number of objects kept.
    for (jobject o : objects)
        if (env->IsSameObject(o, local)) return o;
    jobject global = env->NewGlobalRef(local);
    if (global) objects.push_back(global);
    return global;
}

HostLookup JniHostBackend::findMethod(HostMethodInfo& info)
{
    JNIEnv* env = getEnv();
    if (!env) return HostLookup::ClassNotFound;
    LocalFrame frame(env);
    jclass cls = nullptr;
    if (auto it = classes.find(info.classPath); it != classes.end()) {
        cls = it->second;
    } else {
        jclass local = loadClass(env, info.classPath);
        if (!local) return HostLookup::ClassNotFound;
        // The local reference goes with the frame. The global one also keeps the class from being
        // unloaded, which would invalidate its method IDs.
        cls = static_cast<jclass>(env->NewGlobalRef(local));
        if (!cls) return HostLookup::ClassNotFound;
        // Cached before the method is looked up, so a missing method does not cost another class
        // load next time.
        classes[info.classPath] = cls;
    }
    // The VM tells static and instance methods apart: asking for the wrong kind finds nothing.
    jmethodID method = info.isStatic ? env->GetStaticMethodID(cls, info.methodName.c_str(), info.signature.c_str())
                                     : env->GetMethodID(cls, info.methodName.c_str(), info.signature.c_str());
    // A failed lookup leaves NoSuchMethodError pending. It is cleared, and `info` keeps the
    // handles it came with.
    if (!method || env->ExceptionCheck()) {
        env->ExceptionClear();
        return HostLookup::MethodNotFound;
    }
    info.classHandle = cls;
    info.methodHandle = method;
    return HostLookup::Found;
}

// On failure the reason goes to *error, which must not be null, and the result is a default
// HostValue.
HostValue JniHostBackend::invoke(const HostMethodInfo& info, HostObject target, const std::vector<HostValue>& args,
                                 std::string* error)
{
    JNIEnv* env = getEnv();
    if (!env) {
        *error = "no Java VM on this thread";
        return {};
    }
    LocalFrame frame(env);
    auto* cls = static_cast<jclass>(info.classHandle);
    auto method = static_cast<jmethodID>(info.methodHandle);
    auto self = static_cast<jobject>(target.get());
    // Using a method ID on an object of an unrelated class is undefined in JNI, so the class is
    // checked first. An instance of a subclass passes.
    if (!info.isStatic && !env->IsInstanceOf(self, cls)) {
        *error = "the target is no " + info.classPath;
        return {};
    }
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        switch (args[i].getType()) {
        case HostValue::Type::Bool: values[i].z = args[i].asBool() ? JNI_TRUE : JNI_FALSE; break;
        case HostValue::Type::Int: values[i].i = args[i].asInt(); break;
        case HostValue::Type::Object: values[i].l = static_cast<jobject>(args[i].asObject().get()); break;
        case HostValue::Type::Void: values[i].j = 0; break;
        }
    }
    const jvalue* a = values.empty() ? nullptr : values.data();
    HostValue result;
    // JNI has a separate call function for each kind of result, and the one chosen must agree with
    // the signature the method was found by.
    switch (info.types.result) {
    case HostValue::Type::Void:
        if (info.isStatic) env->CallStaticVoidMethodA(cls, method, a);
        else env->CallVoidMethodA(self, method, a);
        break;
    case HostValue::Type::Bool: {
        const jboolean z = info.isStatic ? env->CallStaticBooleanMethodA(cls, method, a)
                                         : env->CallBooleanMethodA(self, method, a);
        result = HostValue(z != JNI_FALSE);
        break;
    }
    case HostValue::Type::Int: {
        const jint n = info.isStatic ? env->CallStaticIntMethodA(cls, method, a) : env->CallIntMethodA(self, method, a);
        result = HostValue(static_cast<int>(n));
        break;
    }
    case HostValue::Type::Object: {
        jobject o = info.isStatic ? env->CallStaticObjectMethodA(cls, method, a)
                                  : env->CallObjectMethodA(self, method, a);
        // keep() makes JNI calls that are not allowed while an exception is pending, so the check
        // comes before it.
        if (!env->ExceptionCheck()) result = HostValue(HostObject(keep(env, o)));
        break;
    }
    }
    // An exception discards whatever the call returned. Taking it also clears it, so the next JNI
    // call on this thread starts with none pending.
    if (env->ExceptionCheck()) {
        *error = takeException(env);
        return {};
    }
    return result;
}

} // namespace engine
