// The bomb shot and its fuse.
#include "board/ShotBomb.h"

#include "board/BubbleKind.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/SpriteFrame.h"
#include "widgets/ParticleManager.h"

#include <new>

using namespace engine;

// Builds a shot of the bomb kind and hangs a burning particle fuse on it. The base shot has to
// initialise first, and its failure ends init. The fuse is optional: without it the shot still
// counts as made.
ShotBomb* ShotBomb::createShot(float x, float y, float size) { return engine::create<ShotBomb>(x, y, size); }

bool ShotBomb::init(float x, float y, float size)
{
    if (!Shot::init(x, y, size, KIND_BOMB)) return false;
    fuse = ParticleSystem::create(ParticleManager::getInstance()->GetPlistData("particle/bomb_burning.plist"));
    if (fuse) {
        if (Texture2D* texture = FrameLoop::getInstance()->getTextureCache()->addImage("particle/stars.png")) {
            const Size s = texture->getContentSize();
            // The frame spans the full texture, so each particle shows the whole picture.
            fuse->setDisplayFrame(SpriteFrame::create(texture, Rect(0, 0, s.width, s.height)));
        }
        fuse->setPosition(20, 20);
        fuse->setScale(0.4f);
        addChild(fuse, 5);
    }
    return true;
}
