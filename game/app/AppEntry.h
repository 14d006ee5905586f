// The library entry: called once by the host's start-up glue with its JNI environment and
// activity object (both unused); it creates the application object, reachable afterwards through
// engine::Application::getInstance().
#pragma once

#define ORBVOLLEY_EXPORT __attribute__((visibility("default")))

extern "C" ORBVOLLEY_EXPORT void orbvolley_app_init(void* env, void* activity);
