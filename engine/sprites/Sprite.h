// A picture on screen: a texture, or a frame of one, drawn over the node's content size with its
// anchor (centre by default), opacity, tint and blending.
#pragma once

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // From an image asset. A missing image gives an empty sprite (and one log line), so the
    // screen still builds.
    static Sprite* create(const std::string& path);
    static Sprite* create();
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    // The whole texture.
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& path);
    Texture2D* getTexture() const;
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame.get(); }
    // Shows part of the current texture (pixels, origin top-left).
    void setTextureRect(const Rect& rect);

    void setFlippedX(bool on)
    {
        if (flipX != on) DamageTracker::markDirty();
        flipX = on;
    }
    void setFlippedY(bool on)
    {
        if (flipY != on) DamageTracker::markDirty();
        flipY = on;
    }
    bool isFlippedX() const { return flipX; }
    bool isFlippedY() const { return flipY; }
    void setBlendMode(BlendMode mode)
    {
        if (blend != mode) DamageTracker::markDirty();
        blend = mode;
    }
    BlendMode getBlendMode() const { return blend; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color) override;

protected:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    Sprite();
    ~Sprite() override;

private:
    RefPtr<SpriteFrame> frame;
    bool flipX = false, flipY = false;
    BlendMode blend = BlendMode::Normal;
};

} // namespace engine
