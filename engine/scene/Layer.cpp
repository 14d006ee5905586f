// Layers.
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/FrameLoop.h"

namespace engine {

// Sets up nodes the size of the window and, for the filled kind, a coloured quad that follows the
// node's transform, with the fill kept in the node's own colour and opacity so that tints and
// fades act on it.
Layer* Layer::create() { return engine::create<Layer>(); }

bool Layer::init()
{
    // Position then means the bottom-left corner, while scale and rotation still turn about the
    // middle.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(FrameLoop::getInstance()->getWinSize());
    return true;
}

FilledLayer* FilledLayer::create(const Color4B& color)
{
    const Size win = FrameLoop::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

FilledLayer* FilledLayer::create(const Color4B& color, float width, float height)
{
    return engine::create<FilledLayer>(initWith<&FilledLayer::initWithColor>, color, width, height);
}

bool FilledLayer::initWithColor(const Color4B& c, float width, float height)
{
    if (!Layer::init()) return false;
    // Replaces the window size that Layer::init() has just set.
    setContentSize({width, height});
    setColor({c.r, c.g, c.b});
    setOpacity(c.a);
    return true;
}

void FilledLayer::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color)
{
    const Size& s = getContentSize();
    const Vec2 quad[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                          world.apply({0, s.height})};
    renderer.fillQuad(quad, {color.r, color.g, color.b, opacity});
}

} // namespace engine
