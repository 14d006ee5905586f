// A picture within a texture: the region it occupies (maybe turned a quarter clockwise, as sheets
// pack them), and, for trimmed pictures, where that region sits in the untrimmed original.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/math/Geometry.h"

namespace engine {

class Texture2D;

class SpriteFrame final : public RefCounted {
public:
    // The whole of `rect` (texture pixels, origin top-left), untrimmed. Autoreleased.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    // `rect` is the picture's size as drawn (before any rotation in the sheet); `offset` moves the
    // trimmed picture from the centre of the original (y up); `originalSize` is untrimmed.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

    Texture2D* getTexture() const { return texture.get(); }
    const Rect& getRect() const { return rect; }
    // The region as it lies in the texture (width and height swapped when rotated).
    Rect getRegionInTexture() const;
    bool isRotated() const { return rotated; }
    const Vec2& getOffset() const { return offset; }
    const Size& getOriginalSize() const { return originalSize; }

private:
    SpriteFrame();
    ~SpriteFrame() override;
    RefPtr<Texture2D> texture;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

} // namespace engine
