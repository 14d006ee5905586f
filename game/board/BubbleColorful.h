// The grid bubble of every kind without a class of its own: plain colours, mystery, rainbow,
// walls, bombs, fire, lasers, coins, boxes, shadows and the key. It owns the kind's picture.
#pragma once

#include "board/Bubble.h"

namespace engine {
class Sprite;
}

class BubbleColorful final : public Bubble {
public:
    static BubbleColorful* createColorBubble(int row, int col, float size, int kind, BubbleList* board);
    bool init(int row, int col, float size, int kind, BubbleList* board) override;
    using Bubble::init;
    // New kind and its picture; the two-colour kind and unknown codes keep the texture.
    void changeType(int kind);
    // Shows or hides a child named "bubbleEf", when there is one.
    void setBubbleEf(bool visible);
    engine::Sprite* getPictureSprite() const { return picture; }

    // The shadow's idle wobble: six squashes, then a rest of its own between 0 and 8 s. Reseeds
    // the shared random generator from the local time and the cell.
    static void startShadowWobble(engine::Sprite* picture, int row, int col);
    // Adds the standard picture child (tag 99, name "bubbleSprite", z-order 5) to a bubble.
    static engine::Sprite* addPicture(Bubble* bubble, const std::string& path);

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    BubbleColorful() = default;
    engine::Sprite* picture = nullptr; // child, may be null
};
