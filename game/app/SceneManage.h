// The one place through which the game changes screens. Every switch builds a fresh scene with
// one freshly made screen in it and hands it to the FrameLoop; the FrameLoop owns the scenes.
#pragma once

#include "engine/base/RefCounted.h"

#include <functional>
#include <string>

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
    // Level 1 to 80 of the game (not an own level) in the game scene, with a fade.
    void playLevel(int level);
    // A level file of the player's own (see GameData::setOwnLevel) in the game scene, with a fade.
    void playOwnLevel(const std::string& path);
    // Watches the replay file at `path` in the game scene (see GameReplay); false with one line
    // naming the file and the fault when it cannot be played. `onLeave` runs when it is left.
    bool watchReplay(const std::string& path, std::function<void()> onLeave, std::string* error);
    // What startScene shows instead of the main menu, once: the program's --replay and --map.
    static void setFirstScreen(std::function<void()> show);

    static constexpr int TAG_MAIN_MENU_RETURN = 9999999;
    static constexpr float FADE_SECONDS = 0.5f;

    static SceneManage* mCurrInstance;

private:
    SceneManage() = default;
    ~SceneManage() override = default;
};
