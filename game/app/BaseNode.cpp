// The motion base of moving board nodes.
#include "app/BaseNode.h"

#include "app/VisibleRect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/SpriteFrame.h"
#include "services/GameData.h"
#include "services/GameSoundManage.h"
#include "widgets/ParticleManager.h"

using namespace engine;

// Moves a node by its velocity and acceleration, and swaps a thrown-off node for an air puff once
// it falls past a line worked out here from the screen metrics. init schedules the update that
// drives moveUpdate, and isUpdateIdle tells when that step would change nothing. Both test the
// same speeds, status and line, so their conditions must change together.
BaseNode::BaseNode()
{
    const ScreenMetrics screen = VisibleRect::screenMetrics();
    winWidth = screen.winWidth;
    winHeight = screen.winHeight;
    winScaleX = screen.winScaleX;
    winScaleY = screen.winScaleY;
    status = 1;
    ceilingLineY = VisibleRect::top().y - static_cast<float>(static_cast<int>(62 * winScaleY));
    const float rowPitch = 47 * winScaleX - 6 * winScaleY;
    // With both scales at 1 the pitch is 41, so this is 62 + 697 + 47 = 806 below the visible top.
    popLineY = ceilingLineY - 17 * rowPitch - 47 * winScaleX;
    // Never lower than just above the launcher area, however tall the screen.
    const float floor = VisibleRect::bottom().y + 146 * winScaleY + 45 * winScaleY;
    if (popLineY < floor) popLineY = floor;
}

bool BaseNode::init()
{
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

void BaseNode::update(float dt) { moveUpdate(dt); }

bool BaseNode::isUpdateIdle() const
{
    if (GameData::getInstance()->getIsGamePause()) return true;
    const bool still = accelerationX == 0 && accelerationY == 0 && velocityX == 0 && velocityY == 0;
    // A motionless node with status 2 below the line still has its burst to come, so it must not
    // count as idle.
    return still && !(status == 2 && getPositionY() < popLineY);
}

void BaseNode::moveUpdate(float dt)
{
    if (GameData::getInstance()->getIsGamePause()) return;
    if (accelerationX != 0 || accelerationY != 0) {
        // Velocity changes before position: from rest, an acceleration of -600 and a dt of 0.1
        // give velocity -60 and a move of -6 in this same step.
        velocityX += accelerationX * dt;
        velocityY += accelerationY * dt;
    }
    if (velocityX != 0 || velocityY != 0) setPosition(getPositionX() + velocityX * dt, getPositionY() + velocityY * dt);

    if (status == 2 && getPositionY() < popLineY) {
        velocityY = 0;
        accelerationY = 0;
        Node* parent = getParent();
        if (parent) {
            Texture2D* texture = FrameLoop::getInstance()->getTextureCache()->addImage("particle/air.png");
            ParticleSystem* puff = ParticleSystem::create(
                ParticleManager::getInstance()->GetPlistData("particle/air.plist"));
            if (puff) {
                if (texture) {
                    const Size s = texture->getContentSize();
                    puff->setDisplayFrame(SpriteFrame::create(texture, Rect(0, 0, s.width, s.height)));
                }
                puff->setPosition(getPosition());
                puff->setScale(0.8f);
                // The puff hangs on the parent, in whose space getPosition is given; as a child of
                // this node it would go when the node is removed.
                parent->addChild(puff, 6);
            }
            // Keep ourselves alive to the end of this step: removal drops the parent's reference.
            retain();
            autorelease();
            removeFromParent();
        }
        GameSoundManage::getInstance()->playSound(SOUND_HIT_AIR);
    }
}
