// The library entry the host's start-up glue calls once: it makes the application object, which
// the engine then drives. The desktop program calls it too.
#include "app/AppEntry.h"

#include "app/GameApplication.h"
#include "dialogs/NewKindCard.h"
#include "engine/base/Log.h"

extern "C" ORBVOLLEY_EXPORT void orbvolley_app_init(void* env, void* activity)
{
    (void)env; // the host's JNI environment and activity object: not needed here
    (void)activity;
    engine::Log::debug("main", "orbvolley_app_init");
    // Lives until the engine tears the application down (the desktop program deletes it after
    // its run).
    // The player's game explains each kind the first time a level brings it.
    NewKindCard::setEnabled(true);
    new GameApplication();
}
