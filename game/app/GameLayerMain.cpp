// The board's frame.
#include "app/GameLayerMain.h"

#include "engine/sprites/Sprite.h"

using namespace engine;

// Stacks three sprites into a frame: two bars at their natural height against the visible edges,
// and a middle piece stretched between them.
GameLayerMain* GameLayerMain::create() { return engine::create<GameLayerMain>(); }

bool GameLayerMain::init()
{
    if (!BaseLayer::init()) return false;
    const float ox = visibleOrigin.x, oy = visibleOrigin.y;
    const float vh = visibleSize.height;
    Sprite* top = Sprite::create("GameMainTop.png");
    const float topH = top->getContentSize().height;
    top->setPosition(ox, oy + vh - topH / 2);
    addChild(top, 0);
    Sprite* bottom = Sprite::create("GameMainButtom.png");
    const float bottomH = bottom->getContentSize().height;
    bottom->setPosition(ox, oy + bottomH / 2);
    addChild(bottom, 0);
    const float gap = vh - bottomH - topH;
    Sprite* middle = Sprite::create("GameMain.png");
    const float middleH = middle->getContentSize().height;
    middle->setPosition(ox, oy + bottomH + gap / 2);
    // Bars of 100 and 120 on a height of 720 leave a gap of 500, so a 250-high middle is scaled by
    // 2; the test avoids dividing by zero.
    if (middleH > 0) middle->setScaleY(gap / middleH);
    addChild(middle, 0);
    return true;
}
