// The ceiling strip of the board.
#include "widgets/TipSprite.h"

#include "engine/sprites/Sprite.h"

using namespace engine;

TipSprite* TipSprite::creatTipSprite(int kind) { return engine::create<TipSprite>(kind); }

bool TipSprite::init(int)
{
    // The motion base registers the per-frame move, so the strip follows the board's velocity.
    if (!BaseNode::init()) return false;
    sprite = Sprite::create("GameMain_Top.png");
    if (!sprite) return false;
    sprite->setAnchorPoint(Vec2(0.5f, 0));
    sprite->setScaleX(1.06f);
    addChild(sprite);
    return true;
}
