// The application object the engine drives: launch settings and the first scene, and the frame
// loop stopped in the background and restarted in the foreground.
#pragma once

#include "engine/platform/Application.h"

class GameApplication final : public engine::Application {
public:
    GameApplication() = default;
    // Deletes the game's singletons (GameMain::appEnd), then the engine's base tears down.
    ~GameApplication() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    // Only the frame loop stops and restarts; music and game state are left as they are.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
