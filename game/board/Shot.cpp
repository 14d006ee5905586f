// The flying shot: flags, velocity and the wall check.
#include "board/Shot.h"

#include "board/BubbleKind.h"
#include "engine/sprites/Sprite.h"

#include <new>

using namespace engine;

// Keeps a shot's direction and speed apart; setMoveVector, addSpeed and bounce rebuild the
// velocity as their product, and the base node moves the shot by it. A reused shot needs reset
// before setMoveVector, since reset zeroes the velocity, and onUpdate turns the shot back at the
// side limits.
Shot* Shot::createShot(float x, float y, float size, int kind) { return engine::create<Shot>(x, y, size, kind); }

bool Shot::init(float x, float y, float size, int kind)
{
    if (!BaseNode::init()) return false;
    type = kind;
    homeKind = kind;
    lastX = x;
    lastY = y;
    // With size 47 and a scale of 1, the centre may range from 38.5 to 441.5.
    minX = 15 * winScaleX + size / 2;
    maxX = 480 - 15 * winScaleX - size / 2;
    ready = false;
    onShotFlag = false;
    bounceTimes = 0;
    speed = 1500 * winScaleY;
    homePicture = bubblekind::shotPicture(kind);
    if (!homePicture.empty()) {
        picture = Sprite::create(homePicture);
        if (picture) addChild(picture, 5);
    }
    return true;
}

void Shot::changeType(int kind)
{
    type = kind;
    const std::string path = bubblekind::shotPicture(kind);
    // An empty path still changes the kind but leaves the old picture showing.
    if (picture && !path.empty()) picture->setTexture(path);
}

void Shot::restoreKind()
{
    if (type == homeKind) return;
    type = homeKind;
    if (picture && !homePicture.empty()) picture->setTexture(homePicture);
}

void Shot::reset()
{
    scheduleUpdate();
    bounceTimes = 0;
    onShotFlag = false;
    ready = false;
    speed = 1500 * winScaleY;
    lastX = getPositionX();
    lastY = getPositionY();
    velocityX = 0;
    velocityY = 0;
}

void Shot::onPrepare() { setVisible(true); }

void Shot::onReady()
{
    setVisible(true);
    ready = true;
}

void Shot::onShot() { onShotFlag = true; }

void Shot::setMoveVector(float x, float y)
{
    moveX = x;
    moveY = y;
    velocityX = x * speed;
    velocityY = y * speed;
}

void Shot::addSpeed(float delta)
{
    speed += delta;
    velocityX = moveX * speed;
    velocityY = moveY * speed;
}

void Shot::bounce()
{
    moveX = -moveX;
    velocityX = moveX * speed;
    ++bounceTimes;
}

void Shot::onUpdate(float /*dt*/)
{
    float x = getPositionX();
    const float y = getPositionY();
    // The comparison is strict and the shot is put exactly on the limit, so one clamped to 38.5
    // does not flip back towards the wall if checked again before it moves.
    if (x < minX) {
        bounce();
        x = minX;
        setPositionX(x);
    } else if (x > maxX) {
        bounce();
        x = maxX;
        setPositionX(x);
    }
    lastX = x;
    lastY = y;
}
