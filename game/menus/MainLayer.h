// The main menu: Play (to the level select), Help and Shop (overlays on this scene), the music
// and sound switches; the back key asks the host to leave the game.
#pragma once

#include "app/BaseLayer.h"

namespace engine {
class Sprite;
}

class MainLayer final : public BaseLayer {
public:
    static MainLayer* create();
    bool init() override;

    void menuStartCallback(engine::RefCounted* sender);
    void menuHelpCallback(engine::RefCounted* sender);
    void menuShopCallback(engine::RefCounted* sender);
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
