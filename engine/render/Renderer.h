// Draws textured quads, triangle batches and filled quads given in design units (y up) onto the
// platform's SDL renderer (a window, or an in-memory surface when headless), with clipping.
#pragma once

#include "engine/math/Geometry.h"

#include <memory>
#include <vector>

struct SDL_Renderer;

namespace engine {

class Texture2D;

enum class BlendMode { Normal, Additive };

struct Vertex {
    Vec2 position; // design units
    Vec2 texCoord; // 0..1 across the texture, origin top-left
    Color4B color;
};

class Renderer final {
public:
    // `native` stays owned by the platform and must outlive the renderer.
    explicit Renderer(SDL_Renderer* native);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // How design units map to output pixels: pixel = (design - origin) * scale, y flipped so that
    // design y = origin.y lands on the bottom pixel row of an output `outputHeight` pixels high.
    void setMapping(float scale, const Vec2& origin, float outputHeight);
    float getScale() const { return scale; }

    void clear(const Color4B& color);
    // `quad` is bottom-left, bottom-right, top-right, top-left in design units; `source` the
    // texture region in pixels (origin top-left). A rotated region holds the picture turned a
    // quarter clockwise, as sprite sheets store it.
    void drawTexture(const Texture2D& texture, const Rect& source, bool rotated, const Vec2 quad[4],
                     const Color4B& color, BlendMode blend = BlendMode::Normal);
    // One cell of a strip of cells edge to edge (a character map), `source` in whole pixels,
    // drawn so that nothing of the neighbouring cells is sampled.
    void drawTextureCell(const Texture2D& texture, const Rect& source, const Vec2 quad[4], const Color4B& color,
                         BlendMode blend = BlendMode::Normal);
    void drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       BlendMode blend);
    void fillQuad(const Vec2 quad[4], const Color4B& color);

    // Clip rectangles nest: each push intersects with the current one.
    void pushClipRect(const Rect& designRect);
    void popClipRect();

    // The colour of one output pixel (origin top-left), read back from what was drawn.
    bool readPixel(int x, int y, Color4B& out) const;

    SDL_Renderer* getNative() const { return native; }
    unsigned getDrawCalls() const { return drawCalls; }
    void resetDrawCalls() { drawCalls = 0; }

private:
    Vec2 toPixels(const Vec2& p) const;
    void drawQuad(const Texture2D& texture, const Vec2 uv[4], const Vec2 quad[4], const Color4B& color,
                  BlendMode blend);
    void applyClip();

    SDL_Renderer* native;
    float scale = 1;
    Vec2 origin;
    float outputHeight = 0;
    std::vector<Rect> clipStack; // in pixels
    unsigned drawCalls = 0;
    struct NativeVertices; // a reused buffer of SDL's vertex type
    std::unique_ptr<NativeVertices> scratch;
};

} // namespace engine
