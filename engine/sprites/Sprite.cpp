// A picture on screen.
#include "engine/sprites/Sprite.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <utility>

namespace engine {

// Textures, paths and frame names all become a SpriteFrame, which setSpriteFrame stores while
// taking the content size from the frame's original size. draw places the trimmed rectangle within
// that size, mirrors it if asked and sends its four transformed corners to the renderer. Without a
// frame nothing is drawn.
Sprite::Sprite() = default;
Sprite::~Sprite() = default;

Sprite* Sprite::create() { return engine::create<Sprite>(); }

Sprite* Sprite::create(const std::string& path)
{
    Sprite* s = create();
    s->setTexture(path);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    Sprite* s = create();
    s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* f)
{
    Sprite* s = create();
    s->setSpriteFrame(f);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    Sprite* s = create();
    s->setSpriteFrame(name);
    return s;
}

bool Sprite::init()
{
    // A sprite's position is its centre, unlike a plain node's, which is its bottom-left corner.
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Sprite::setTexture(Texture2D* texture)
{
    if (!texture) {
        // Clearing a sprite that has no frame changes nothing on screen, so it asks for no redraw.
        if (frame) DamageTracker::markDirty();
        frame = nullptr;
        setContentSize({});
        return;
    }
    const Size s = texture->getContentSize();
    setSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, s.width, s.height)));
}

void Sprite::setTexture(const std::string& path)
{
    setTexture(FrameLoop::getInstance()->getTextureCache()->addImage(path));
}

Texture2D* Sprite::getTexture() const { return frame ? frame->getTexture() : nullptr; }

void Sprite::setSpriteFrame(SpriteFrame* f)
{
    if (frame.get() != f) DamageTracker::markDirty();
    frame = f;
    setContentSize(f ? f->getOriginalSize() : Size());
}

void Sprite::setSpriteFrame(const std::string& name)
{
    setSpriteFrame(FrameLoop::getInstance()->getSpriteFrameCache()->getSpriteFrameByName(name));
}

void Sprite::setTextureRect(const Rect& rect)
{
    // Without a texture the rectangle is dropped, not kept for a texture set later.
    if (Texture2D* texture = getTexture()) setSpriteFrame(SpriteFrame::create(texture, rect));
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color)
{
    if (!frame || !frame->getTexture() || opacity == 0) return;
    const Size& original = frame->getOriginalSize();
    const Size& size = frame->getRect().size;
    // The trimmed picture sits at the frame's offset from the centre of the original.
    const float x0 = (original.width - size.width) / 2 + frame->getOffset().x;
    // An original 100 high, trimmed to 60 with offset 5, gives y0 = 20 + 5 = 25 and a top of 85.
    const float y0 = (original.height - size.height) / 2 + frame->getOffset().y;
    float left = x0, right = x0 + size.width, bottom = y0, top = y0 + size.height;
    // Mirroring is about the middle of the original, so an off-centre trim moves to the other
    // side: in a width of 100, left 25 and right 85 become 75 and 15. Left now exceeds right, and
    // that swap of corners is what turns the picture over.
    if (flipX) {
        left = original.width - left;
        right = original.width - right;
    }
    if (flipY) {
        bottom = original.height - bottom;
        top = original.height - top;
    }
    // The corners run bottom-left, bottom-right, top-right, top-left of the unflipped picture.
    const Vec2 quad[4] = {world.apply({left, bottom}), world.apply({right, bottom}), world.apply({right, top}),
                          world.apply({left, top})};
    renderer.drawTexture(*frame->getTexture(), frame->getRegionInTexture(), frame->isRotated(), quad,
                         {color.r, color.g, color.b, opacity}, blend);
}

} // namespace engine
