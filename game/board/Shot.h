// The shot: a pooled bubble that waits beside the launcher, sits on it, flies in a straight line
// at constant speed, bounces off the side walls and is turned into a grid bubble or used up by a
// blast. It moves itself by its velocity (BaseNode); the board runs its wall check.
#pragma once

#include "app/BaseNode.h"

#include <string>

namespace engine {
class Sprite;
}

class Shot : public BaseNode {
public:
    static Shot* createShot(float x, float y, float size, int kind);
    bool init(float x, float y, float size, int kind);
    using BaseNode::init;

    // The kind and the picture of the shot picture table (the fire-ball item uses it).
    void changeType(int kind);
    // Back to the kind and picture the pool entry was made with.
    void restoreKind();
    void reset() override;
    void onPrepare();
    void onReady();
    void onShot();
    void setMoveVector(float x, float y);
    void addSpeed(float delta);
    void bounce();
    // The wall check: clamps the centre to [minX, maxX], bouncing, then remembers the position.
    void onUpdate(float dt);

    int getType() const { return type; }
    int getHomeKind() const { return homeKind; }
    bool isReady() const { return ready; }
    bool isOnShot() const { return onShotFlag; }
    bool isBounced() const { return bounceTimes >= 1; }
    int getBounceTimes() const { return bounceTimes; }
    float getLastX() const { return lastX; }
    float getLastY() const { return lastY; }
    float getCenterX() const { return getPositionX(); }
    float getCenterY() const { return getPositionY(); }
    float getMoveVector() const { return moveX; }
    float getMoveY() const { return moveY; }
    float getSpeed() const { return speed; }
    float getMinX() const { return minX; }
    float getMaxX() const { return maxX; }
    engine::Sprite* getPictureSprite() const { return picture; }

protected:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    Shot() = default;

    int type = 0;
    float speed = 1500;         // units per second; 1500 x winScaleY after init and reset
    float moveX = 0, moveY = 0; // direction of flight, a unit vector
    float lastX = 0, lastY = 0; // position after the previous wall check
    bool ready = false;         // set when moved onto the launcher
    int bounceTimes = 0;
    bool onShotFlag = false;           // fired and not yet reset
    float minX = 38.5f, maxX = 441.5f; // limits of the centre
    engine::Sprite* picture = nullptr; // child at z-order 5
    int homeKind = 0;                  // the kind the pool made this shot with
    std::string homePicture;           // and its picture
};
