// A spinning coin (eight frames of the coin sheet, 0.1 s each, for ever). The board flies the
// coin's sprite from a coin or box bubble to the coin counter; the sheet must be in the frame
// cache (the game scene loads it).
#pragma once

#include "engine/scene/Node.h"
#include "engine/sprites/Animation.h"

namespace engine {
class Sprite;
}

class Coin final : public engine::Node {
public:
    // Autoreleased, or null when it cannot be made.
    static Coin* create();
    bool init() override;

    // The animated sprite: move and fade this, not the Coin node.
    engine::Sprite* getSprite() const { return sprite; }
    engine::Animation* getAnimation() const { return animation.get(); }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    Coin() = default;

    engine::Sprite* sprite = nullptr;            // the only child
    engine::RefPtr<engine::Animation> animation; // the eight frames, 0.1 s each
};
