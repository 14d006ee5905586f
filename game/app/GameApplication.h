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
    // The frame loop stops and restarts; music and game state are left as they are, and with the
    // "pause on focus loss" option (on unless turned off) a game in play opens its pause popup.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Keeps the window's size, place and fullscreen state for the next run.
    void applicationWillEnd() override;

    // The visible height the screens are laid out for stays within these (design units): a
    // wider window shows the 480 x 720 area with bars at the sides, a taller one the tallest
    // phone shape with bars above and below.
    static constexpr float MIN_VISIBLE_HEIGHT = 720;
    static constexpr float MAX_VISIBLE_HEIGHT = 1040;
};
