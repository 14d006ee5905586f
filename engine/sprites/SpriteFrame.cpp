// A picture within a texture.
#include "engine/sprites/SpriteFrame.h"

#include "engine/render/Texture2D.h"

namespace engine {

// Builds autoreleased frames that keep the picture's upright size, and works out from it the area
// covered in the texture.
SpriteFrame::SpriteFrame() = default;
SpriteFrame::~SpriteFrame() = default;

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect)
{
    return create(texture, rect, false, {}, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize)
{
    auto* f = new SpriteFrame();
    f->texture = texture;
    f->rect = rect;
    f->rotated = rotated;
    f->offset = offset;
    f->originalSize = originalSize;
    f->autorelease();
    return f;
}

Rect SpriteFrame::getRegionInTexture() const
{
    if (!rotated) return rect;
    // A picture 30 wide and 50 high, packed turned at (10, 20), covers 50 by 30 pixels from that
    // same origin.
    return Rect(rect.origin, Size(rect.size.height, rect.size.width));
}

} // namespace engine
