// The rainbow shot: it joins the colour group of any colour it lands next to.
#include "board/ShotRainbow.h"

#include "board/BubbleKind.h"

#include <new>

ShotRainbow* ShotRainbow::createShot(float x, float y, float size)
{
    auto* s = new (std::nothrow) ShotRainbow();
    if (s && s->init(x, y, size)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool ShotRainbow::init(float x, float y, float size) { return Shot::init(x, y, size, KIND_RAINBOW); }
