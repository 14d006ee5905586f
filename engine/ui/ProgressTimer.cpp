// A progress bar made from a sprite.
#include "engine/ui/ProgressTimer.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

#include <algorithm>

namespace engine {

namespace {
// Draws a sprite's picture cut down to the part a percentage uncovers. The setters clamp their
// input and mark the screen as damaged, and drawing turns the percentage, midpoint and change rate
// into a fraction of the picture. That one fraction gives both the positions and the texture
// coordinates of a single quad, so the picture is cropped and not squeezed.
Vec2 clamp01(const Vec2& v) { return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)}; }
} // namespace

ProgressTimer::ProgressTimer() = default;
ProgressTimer::~ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* s)
{
    auto* p = new ProgressTimer();
    p->autorelease();
    p->sprite = s;
    p->setAnchorPoint({0.5f, 0.5f});
    // The size is copied once here, and drawing uses this node's size from then on, not the
    // sprite's.
    if (s) p->setContentSize(s->getContentSize());
    return p;
}

void ProgressTimer::setMidpoint(const Vec2& m)
{
    midpoint = clamp01(m);
    DamageTracker::markDirty();
}

void ProgressTimer::setBarChangeRate(const Vec2& r)
{
    barChangeRate = clamp01(r);
    DamageTracker::markDirty();
}

void ProgressTimer::setPercentage(float p)
{
    const float clamped = std::clamp(p, 0.0f, 100.0f);
    // Setting the same value again, or another value that clamps to it, causes no redraw.
    if (clamped != percentage) DamageTracker::markDirty();
    percentage = clamped;
}

Rect ProgressTimer::getVisibleFraction() const
{
    // An axis that does not change is shown whole; one that does shows `alpha` of it, centred
    // on the midpoint and pushed back inside the picture at the edges.
    const float alpha = percentage / 100.0f;
    // Half the shown extent per axis. With rate (1, 0), midpoint (0, 0.5) and 25 percent this is
    // (0.125, 0.5): x spans -0.125..0.125 and is pushed to 0..0.25, while y stays 0..1.
    const Vec2 half{((1 - barChangeRate.x) + alpha * barChangeRate.x) / 2,
                    ((1 - barChangeRate.y) + alpha * barChangeRate.y) / 2};
    Vec2 lo = midpoint - half, hi = midpoint + half;
    // Moving both ends by the same amount keeps the extent. It is at most 1, so a push away from
    // one edge cannot cross the other.
    if (lo.x < 0) {
        hi.x -= lo.x;
        lo.x = 0;
    }
    if (hi.x > 1) {
        lo.x -= hi.x - 1;
        hi.x = 1;
    }
    if (lo.y < 0) {
        hi.y -= lo.y;
        lo.y = 0;
    }
    if (hi.y > 1) {
        lo.y -= hi.y - 1;
        hi.y = 1;
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color)
{
    if (!sprite || percentage <= 0 || opacity == 0) return;
    SpriteFrame* frame = sprite->getSpriteFrame();
    if (!frame || !frame->getTexture()) return;
    const Rect f = getVisibleFraction();
    if (f.size.width <= 0 || f.size.height <= 0) return;
    const Size size = getContentSize();
    const Texture2D& texture = *frame->getTexture();
    const Rect region = frame->getRegionInTexture();
    const float tw = static_cast<float>(texture.getPixelsWide()), th = static_cast<float>(texture.getPixelsHigh());
    // Texture coordinates of a point (u, v) of the picture, 0..1 with v up.
    auto uvAt = [&](float u, float v) {
        // Texture rows count downwards here, so v = 0 maps to the region's largest y. In a rotated
        // frame the axes trade places: u runs along the texture's y and v along its x.
        if (!frame->isRotated())
            return Vec2((region.getMinX() + u * region.size.width) / tw,
                        (region.getMaxY() - v * region.size.height) / th);
        return Vec2((region.getMinX() + v * region.size.width) / tw, (region.getMinY() + u * region.size.height) / th);
    };
    const float u0 = f.getMinX(), u1 = f.getMaxX(), v0 = f.getMinY(), v1 = f.getMaxY();
    const Color4B tint{color.r, color.g, color.b, opacity};
    const Vec2 corners[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    std::vector<Vertex> vertices;
    vertices.reserve(4);
    for (const Vec2& uv : corners)
        vertices.push_back({world.apply({uv.x * size.width, uv.y * size.height}), uvAt(uv.x, uv.y), tint});
    // Two triangles share the diagonal from corner 0 to corner 2.
    static const std::vector<int> indices{0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(&texture, vertices, indices, sprite->getBlendMode());
}

} // namespace engine
