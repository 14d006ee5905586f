// The one place through which the game changes screens. Every switch builds a fresh scene with
// one freshly made screen in it and hands it to the FrameLoop; the FrameLoop owns the scenes.
#pragma once

#include "engine/base/RefCounted.h"

class SceneManage final : public engine::RefCounted {
public:
    static void createInstance();
    static SceneManage* getInstance();
    static void deleteInstance();

    void init() {}

    // The main menu at once (leaving the loading screen).
    void startScene();
    // The main menu with a 0.5 s fade (back from the level select); the menu layer gets z-order 2
    // and tag 9999999.
    void toStartScene();
    // The level select with a 0.5 s fade (from the main menu, the game scene's back key).
    void gotoSelectScene();
    // The level select at once (the Back buttons of the game's popups).
    void goSelectScene();
    // The game scene of GameData's current level with a 0.5 s fade; callers set the level first.
    void playScene();

    static constexpr int TAG_MAIN_MENU_RETURN = 9999999;
    static constexpr float FADE_SECONDS = 0.5f;

    static SceneManage* mCurrInstance;

private:
    SceneManage() = default;
    ~SceneManage() override = default;
};
