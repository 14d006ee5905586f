// The ceiling strip of the board.
#include "widgets/TipSprite.h"

#include "engine/sprites/Sprite.h"

#include <new>

using namespace engine;

TipSprite* TipSprite::creatTipSprite(int kind)
{
    auto* tip = new (std::nothrow) TipSprite();
    if (!tip) return nullptr;
    if (!tip->init(kind)) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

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
