// The spinning coin of the board's coin flights.
#include "widgets/Coin.h"

#include "engine/actions/IntervalActions.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <cstdio>
#include <vector>

using namespace engine;

Coin* Coin::create() { return engine::create<Coin>(); }

bool Coin::init()
{
    if (!Node::init()) return false;
    sprite = Sprite::createWithSpriteFrameName("coin_01.png");
    if (!sprite) sprite = Sprite::create(); // the sheet is missing: an empty coin still flies
    if (!sprite) return false;
    addChild(sprite);

    SpriteFrameCache* cache = FrameLoop::getInstance()->getSpriteFrameCache();
    std::vector<SpriteFrame*> frames;
    for (int i = 1; i <= 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "coin_%02d.png", i);
        if (SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    }
    // One turn of eight frames is 0.8 s; it plays once per run and repeats for ever.
    animation = Animation::create(frames, 0.1f, 1);
    if (animation && !frames.empty()) sprite->runAction(RepeatForever::create(Animate::create(animation.get())));
    return true;
}
