// The three functions the host calls into the game (native methods of its class
// com.quillon.orbvolley.free.Contstdata). The JNI environment and the calling object come first
// and are ignored; the argument types match jint and jboolean. They must be called on the game's
// thread.
#pragma once

#include "app/AppEntry.h"

#include <cstdint>

extern "C" {
// Grants (or, negative, takes back) coins; the shop on the main menu shows the new balance.
ORBVOLLEY_EXPORT void Java_com_quillon_orbvolley_free_Contstdata_addCoins(void* env, void* caller, int32_t coins);
// Ends the game's main loop; the engine tears the scene and the application down.
ORBVOLLEY_EXPORT void Java_com_quillon_orbvolley_free_Contstdata_releaseGame(void* env, void* caller);
// Stores whether the player has rated the game (any non-zero value is true).
ORBVOLLEY_EXPORT void Java_com_quillon_orbvolley_free_Contstdata_saveRateData(void* env, void* caller, uint8_t rated);
}
