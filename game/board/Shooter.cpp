// The launcher and its aim arrow.
#include "board/Shooter.h"

#include "engine/sprites/Sprite.h"

#include <new>

using namespace engine;

// Builds the launcher node from two sprites, adding the arrow before the launcher picture, and
// keeps the arrow so that its tint can change later.
Shooter* Shooter::createShooter() { return engine::create<Shooter>(); }

bool Shooter::init()
{
    if (!Node::init()) return false;
    aimArrow = Sprite::create("GameMain_Aim.png");
    if (aimArrow) {
        aimArrow->setPosition(0, aimArrow->getContentSize().height / 2 + 20);
        addChild(aimArrow);
    }
    if (Sprite* launcher = Sprite::create("GameMain_Launcher.png")) {
        launcher->setPosition(0, 0);
        addChild(launcher);
    }
    return true;
}

void Shooter::setLineColor(const Color3B& color)
{
    // init succeeds even without an arrow sprite, so the pointer can be null here.
    if (aimArrow) aimArrow->setColor(color);
}
