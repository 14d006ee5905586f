// The Java VM's first call when it loads the library: from then on the host bridge talks to it.
#include "engine/bridge/jni/JniHostBackend.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*)
{
    engine::JniHostBackend::install(vm);
    return JNI_VERSION_1_6;
}
