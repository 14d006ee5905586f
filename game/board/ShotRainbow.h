// The rainbow shot: it joins the colour group of any colour it lands next to.
#pragma once

#include "board/Shot.h"

class ShotRainbow final : public Shot {
public:
    static ShotRainbow* createShot(float x, float y, float size);
    bool init(float x, float y, float size);
    using Shot::init;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    ShotRainbow() = default;
};
