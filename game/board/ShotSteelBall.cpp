// The steel ball: it never lands; it bursts what it touches on its way up until its run ends.
#include "board/ShotSteelBall.h"

#include "board/BubbleKind.h"

#include <new>

ShotSteelBall* ShotSteelBall::createShot(float x, float y, float size)
{
    return engine::create<ShotSteelBall>(x, y, size);
}

bool ShotSteelBall::init(float x, float y, float size) { return Shot::init(x, y, size, KIND_STEEL); }
