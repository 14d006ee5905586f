// A progress bar made from a sprite: shows the part of the picture that the percentage uncovers.
// The midpoint is where the bar grows from (0..1 across the picture) and the bar change rate says
// which axes grow: (1, 0) with midpoint (0, y) fills from the left.
#pragma once

#include "engine/scene/DamageTracker.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class ProgressTimer final : public Node {
public:
    enum class Type { Bar };
    // The sprite is kept (not added as a child) and drawn cut to the percentage.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type t)
    {
        if (type != t) DamageTracker::markDirty();
        type = t;
    }
    Type getType() const { return type; }
    void setMidpoint(const Vec2& m);
    const Vec2& getMidpoint() const { return midpoint; }
    void setBarChangeRate(const Vec2& r);
    const Vec2& getBarChangeRate() const { return barChangeRate; }
    // 0..100.
    void setPercentage(float p);
    float getPercentage() const { return percentage; }
    Sprite* getSprite() const { return sprite.get(); }
    // The shown part of the picture, in 0..1 coordinates of the sprite (y up).
    Rect getVisibleFraction() const;

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color) override;

private:
    ProgressTimer();
    ~ProgressTimer() override;

    RefPtr<Sprite> sprite;
    Type type = Type::Bar;
    Vec2 midpoint{0.5f, 0.5f};
    Vec2 barChangeRate{1, 1};
    float percentage = 0;
};

} // namespace engine
