// The motion base of everything that moves on the board (bubbles, shots, the tip sprite): a
// velocity and an acceleration integrated once a frame, the screen metrics taken when the node is
// made, and the burst of a thrown-off node below the pop line. Units: design units, seconds.
#pragma once

#include "engine/scene/Node.h"

class BaseNode : public engine::Node {
public:
    bool init() override;
    void update(float dt) override;
    // Nothing moves (or the game is paused) and nothing is below the pop line to pop.
    bool isUpdateIdle() const override;
    // One integration step; does nothing while the game's motion pause flag is set.
    void moveUpdate(float dt);
    virtual void reset() {}

    virtual float getVelocityX() const { return velocityX; }
    virtual void setVelocityX(float v) { velocityX = v; }
    virtual float getVelocityY() const { return velocityY; }
    virtual void setVelocityY(float v) { velocityY = v; }
    virtual float getAccelerationX() const { return accelerationX; }
    virtual void setAccelerationX(float a) { accelerationX = a; }
    virtual float getAccelerationY() const { return accelerationY; }
    virtual void setAccelerationY(float a) { accelerationY = a; }
    // 1: resting or moving normally; 2: thrown off the board, bursts below popLineY.
    virtual int getStatus() const { return status; }
    virtual void setStatus(int s) { status = s; }

    float getCeilingLineY() const { return ceilingLineY; }
    float getPopLineY() const { return popLineY; }

protected:
    BaseNode();

    int winWidth = 0;                           // window width in design units, truncated
    int winHeight = 0;                          // window height in design units, truncated
    float winScaleX = 1;                        // winWidth / 480
    float winScaleY = 1;                        // winHeight / 720
    float velocityX = 0, velocityY = 0;         // units per second
    float accelerationX = 0, accelerationY = 0; // units per second squared
    int status = 1;
    float ceilingLineY = 0; // the board's ceiling: visible top - int(62 * winScaleY)
    float popLineY = 0;     // a thrown-off node bursts below this y
};
