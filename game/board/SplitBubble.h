// The split bubble: a shot landing against it turns its plain-colour neighbours and itself into its target colour.
#pragma once

#include "board/Bubble.h"

namespace engine {
class Sprite;
}

class SplitBubble final : public Bubble {
public:
    static SplitBubble* createColorBubble(int row, int col, float size, int kind, BubbleList* board);
    bool init(int row, int col, float size, int kind, BubbleList* board) override;
    using Bubble::init;
    // Plain colours and the split kinds take their pictures; other kinds keep the texture.
    void changeType(int kind);
    void setBubbleEf(bool visible);
    int getTargetColour() const { return targetColour; }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    SplitBubble() = default;
    int targetColour = 0; // plain colour 0 to 6
    engine::Sprite* picture = nullptr;
};
