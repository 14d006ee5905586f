// The base of every screen layer and dialog: the screen metrics taken when the layer is made, and a managed
// position with velocity and acceleration that the layer integrates itself (the board's
// vertical motion). The managed position is a logical offset, not the drawn position.
#pragma once

#include "app/VisibleRect.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListener;
}

class BaseLayer : public engine::Layer, protected ScreenMetrics {
public:
    virtual float getVelocityX() const { return velocityX; }
    virtual void setVelocityX(float v) { velocityX = v; }
    virtual float getVelocityY() const { return velocityY; }
    virtual void setVelocityY(float v) { velocityY = v; }
    virtual float getAccelerationX() const { return accelerationX; }
    virtual void setAccelerationX(float a) { accelerationX = a; }
    virtual float getAccelerationY() const { return accelerationY; }
    virtual void setAccelerationY(float a) { accelerationY = a; }
    // One integration step of managedPosition; subclasses extend it. Not called by the engine
    // unless registUpdateHandler() asks for it.
    virtual void onManagedUpdate(float dt);

    void registUpdateHandler();
    void unregistUpdateHandler();

    const engine::Vec2& getManagedPosition() const { return managedPosition; }

    void onExit() override;

protected:
    BaseLayer();

    // A modal layer takes every touch that nothing drawn in front of it (its own buttons and
    // lists) takes, while it is on screen. Call from onEnter; leaving the screen ends it.
    void makeModal();

    engine::Vec2 managedPosition;
    float velocityX = 0, velocityY = 0;
    float accelerationX = 0, accelerationY = 0;

private:
    engine::EventListener* modalListener = nullptr; // owned by the event dispatcher
};
