// The two-colour grid bubble: it matches either colour of its pair and shows the pair's picture.
// Only a landing two-colour shot makes one; it takes the shot's pair.
#pragma once

#include "board/Bubble.h"

namespace engine {
class Sprite;
}

class DoubleColorful final : public Bubble {
public:
    static DoubleColorful* createColorBubble(int row, int col, float size, int kind, int pairIndex, BubbleList* board);
    using Bubble::init;
    virtual bool init(int row, int col, float size, int kind, int pairIndex, BubbleList* board);
    void changeType(int kind);
    void setBubbleEf(bool visible);
    int getPairIndex() const { return pairIndex; }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    DoubleColorful() = default;
    int firstColourOfPair = -1;  // colour A of the pair
    int secondColourOfPair = -1; // colour B of the pair
    int pairIndex = 0;           // 0 to 41
    engine::Sprite* picture = nullptr;
};
