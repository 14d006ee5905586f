// The game screen's background.
#include "app/BackLayer.h"

#include "app/VisibleRect.h"
#include "engine/sprites/Sprite.h"

using namespace engine;

BackLayer* BackLayer::create() { return engine::create<BackLayer>(); }

bool BackLayer::init()
{
    if (!BaseLayer::init()) return false;
    // A picture that cannot be made leaves the layer empty, and init still succeeds.
    if (Sprite* bg = Sprite::create("GameMain_BG.png")) {
        bg->setScaleY(winScaleY);
        // The bottom anchor keeps the lower edge in place while winScaleY stretches the height.
        bg->setAnchorPoint(Vec2(0.5f, 0));
        bg->setPosition(VisibleRect::bottom());
        addChild(bg, 0);
    }
    return true;
}
