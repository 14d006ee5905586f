// Start and end of the game's process-wide services: the singletons in their fixed order and the
// particle templates, made once from the loading screen and deleted with the application.
#pragma once

class GameMain final {
public:
    GameMain() = delete;

    // Creates the save store, sound, scene switcher, game data and host bridge (in that order)
    // and caches the seven particle templates.
    static void appStart();
    // Deletes the same singletons in the same order; the particle cache lives to process exit.
    static void appEnd();

    // The particle templates appStart caches, in load order.
    static const char* const kParticleTemplates[7];
};
