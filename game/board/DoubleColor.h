// The two-colour shot: its pair is drawn once, when the pool makes it, and the grid bubble it
// becomes takes the same pair.
#pragma once

#include "board/Shot.h"

class DoubleColor final : public Shot {
public:
    static DoubleColor* createShot(float x, float y, float size);
    bool init(float x, float y, float size);
    using Shot::init;
    int getFirstColour() const { return firstColour; }
    int getSecondColour() const { return secondColour; }
    int getPairIndex() const { return pairIndex; }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    DoubleColor() = default;
    engine::Sprite* pairPicture = nullptr; // tag 99, "bubbleSprite"
    int firstColour = -1;
    int secondColour = -1;
    int pairIndex = 0; // 0 to 41
};
