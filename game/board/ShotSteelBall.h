// The steel ball: it never lands; it bursts what it touches on its way up until its run ends.
#pragma once

#include "board/Shot.h"

class ShotSteelBall final : public Shot {
public:
    static ShotSteelBall* createShot(float x, float y, float size);
    bool init(float x, float y, float size);
    using Shot::init;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    ShotSteelBall() = default;
};
