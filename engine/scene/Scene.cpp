// A scene.
#include "engine/scene/Scene.h"

#include "engine/scene/FrameLoop.h"

namespace engine {

// Builds a scene sized to the window, whose `position` places its origin while the anchor stays
// central.
Scene* Scene::create() { return engine::create<Scene>(); }

bool Scene::init()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(FrameLoop::getInstance()->getWinSize());
    return true;
}

} // namespace engine
