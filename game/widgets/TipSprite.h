// The strip that hangs at the board's ceiling line and moves with the board, marking the top of
// the map. It is a motion node so the board can move it by velocity like its bubbles.
#pragma once

#include "app/BaseNode.h"

namespace engine {
class Sprite;
}

class TipSprite final : public BaseNode {
public:
    // Autoreleased, or null on failure. The argument is not used.
    static TipSprite* creatTipSprite(int kind);
    // The strip picture, anchored at its bottom centre and stretched 1.06 wide.
    virtual bool init(int kind);
    using BaseNode::init;

    engine::Sprite* getSprite() const { return sprite; }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    TipSprite() = default;

    engine::Sprite* sprite = nullptr; // the only child
};
