// The rainbow shot: it joins the colour group of any colour it lands next to.
#include "board/ShotRainbow.h"

#include "board/BubbleKind.h"

#include <new>

ShotRainbow* ShotRainbow::createShot(float x, float y, float size) { return engine::create<ShotRainbow>(x, y, size); }

bool ShotRainbow::init(float x, float y, float size) { return Shot::init(x, y, size, KIND_RAINBOW); }
