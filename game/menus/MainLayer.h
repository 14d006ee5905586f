// The main menu: Play (to the level select), Help, Shop and Options (overlays on this scene), the
// music and sound switches; the back key closes the options screen, else asks the host to leave
// the game.
#pragma once

#include "app/BaseLayer.h"

#include <string>

namespace engine {
class Sprite;
}

class MainLayer final : public BaseLayer {
public:
    static MainLayer* create();
    bool init() override;
    // Once on screen: a save that was found corrupt and set aside is told about, once a run.
    void onEnterTransitionDidFinish() override;
    void tellAboutSetAsideSave();
    static constexpr const char* SET_ASIDE_NOTICE =
        "Your saved game could not be read, so a new one was started. The old file was kept as:";

    void menuStartCallback(engine::RefCounted* sender);
    void menuHelpCallback(engine::RefCounted* sender);
    void menuShopCallback(engine::RefCounted* sender);
    void menuOptionsCallback(engine::RefCounted* sender);
    void menuMusicCallback(engine::RefCounted* sender);
    void menuSoundCallback(engine::RefCounted* sender);

    // A new sprite showing the current music / sound state.
    engine::Sprite* getMusicImage();
    engine::Sprite* getSoundImage();
    // The images those sprites show.
    static const char* musicImagePath(bool on);
    static const char* soundImagePath(bool on);

    static constexpr int TAG_HELP_LAYER = 3005;
    static constexpr int TAG_SHOP_LAYER = 3006;
    static constexpr float BUTTON_SCALE = 0.835f;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    MainLayer() = default;
};
