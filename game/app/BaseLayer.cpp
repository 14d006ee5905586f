// The base of every screen layer.
#include "app/BaseLayer.h"

#include "app/VisibleRect.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/FrameLoop.h"

using namespace engine;

BaseLayer::BaseLayer() : ScreenMetrics(VisibleRect::screenMetrics()) {}

void BaseLayer::onManagedUpdate(float dt)
{
    // Velocity changes before the position uses it: from rest, acceleration 100 over 0.1 seconds
    // gives velocity 10 and a move of 1.
    if (accelerationX != 0 || accelerationY != 0) {
        velocityX += accelerationX * dt;
        velocityY += accelerationY * dt;
    }
    if (velocityX == 0 && velocityY == 0) return;
    managedPosition += Vec2(velocityX * dt, velocityY * dt);
}

void BaseLayer::registUpdateHandler()
{
    // unregistUpdateHandler() finds this callback by the same name, so the two strings must match.
    schedule([this](float dt) { onManagedUpdate(dt); }, 0, "managedUpdate");
}

void BaseLayer::unregistUpdateHandler() { unschedule("managedUpdate"); }

void BaseLayer::makeModal()
{
    // Repeated calls keep one listener; onExit() clears the pointer, so the next onEnter can make
    // the layer modal again.
    if (modalListener) return;
    auto* modal = EventListenerTouchOneByOne::create();
    modal->setSwallowTouches(true);
    // Returning true claims the touch, which lets the swallowing take effect.
    modal->onTouchBegan = [](Touch*) { return true; };
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(modal, this);
    modalListener = modal;
}

void BaseLayer::onExit()
{
    if (modalListener) FrameLoop::getInstance()->getEventDispatcher()->removeEventListener(modalListener);
    modalListener = nullptr;
    Layer::onExit();
}
