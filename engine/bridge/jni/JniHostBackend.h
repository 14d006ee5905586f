// The host bridge over JNI: host classes and methods are found in the Java VM the library was
// loaded into, and called on the calling thread's JNI environment (attached when needed). Class
// and object handles given to the bridge are global references, kept until the backend goes.
#pragma once

#include "engine/bridge/HostBackend.h"

#include <jni.h>

#include <map>
#include <string>
#include <vector>

namespace engine {

class JniHostBackend final : public HostBackend {
public:
    // `vm` must outlive the backend.
    explicit JniHostBackend(JavaVM* vm);
    ~JniHostBackend() override;

    const char* getName() const override { return "jni"; }
    HostLookup findMethod(HostMethodInfo& info) override;
    HostValue invoke(const HostMethodInfo& info, HostObject target, const std::vector<HostValue>& args,
                     std::string* error) override;

    // The calling thread's environment, attaching the thread to the VM when it is not yet;
    // null when that fails.
    JNIEnv* getEnv();

    // The VM the library was loaded into (JNI_OnLoad records it), or null.
    static JavaVM* getJavaVM();
    static void setJavaVM(JavaVM* vm);
    // Makes a JNI backend on `vm` the host of the bridge.
    static void install(JavaVM* vm);

private:
    // The Java exception pending on `env` as "class: message"; clears it.
    static std::string takeException(JNIEnv* env);
    // A global reference equal to `local` (the same object handed out before, or a new one).
    jobject keep(JNIEnv* env, jobject local);
    // The class at `classPath` as a local reference, or null (no exception left pending).
    jclass loadClass(JNIEnv* env, const std::string& classPath);

    JavaVM* vm;                            // not owned
    std::map<std::string, jclass> classes; // global references, by class path
    std::vector<jobject> objects;          // global references handed to the bridge
    // The class loader of the thread that made the backend (the one that loaded the library):
    // a thread the VM did not start finds only system classes through FindClass.
    jobject classLoader = nullptr; // global reference
    jmethodID loadClassMethod = nullptr;
};

} // namespace engine
