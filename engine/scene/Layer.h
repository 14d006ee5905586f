// A layer: a full-screen container node that screens and dialogs are built on; FilledLayer fills
// itself with a colour.
#pragma once

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    Layer() = default;
};

class FilledLayer : public Layer {
public:
    static FilledLayer* create(const Color4B& color);
    static FilledLayer* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color) override;

protected:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    FilledLayer() = default;
};

} // namespace engine
