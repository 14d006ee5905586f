// One frame's drawing as the renderer recorded it, in output pixels, before any of it reaches the
// screen: textured and plain geometry, pictures blitted whole-pixel, filled rectangles, each with
// its clip and the pixels it can touch. Comparing a frame's list with the one drawn before tells
// whether anything changed at all, and if so the rectangles outside which the two frames are equal.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture2D;

// The layout of SDL_Vertex: a position in output pixels, a colour, a texture coordinate 0..1.
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
    bool operator==(const DrawVertex&) const = default;
};

struct DrawCommand {
    enum class Kind : uint8_t {
        Geometry, // triangles, textured or plain
        Blit,     // a texel rectangle onto a pixel rectangle, maybe mirrored
        Fill,     // a pixel rectangle of one colour
    };
    Kind kind = Kind::Geometry;
    BlendMode blend = BlendMode::Normal;
    bool clipped = false;
    bool smooth = false; // the texture's sampling when recorded
    uint8_t flip = 0;    // Blit: kFlipX, kFlipY
    Color4B color;       // Blit, Fill: the tint and opacity
    // Valid only while the frame that recorded it is being drawn; the lists compare serials.
    Texture2D* texture = nullptr;
    uint64_t textureSerial = 0;                // 0 without a texture
    PixelRect clip;                            // when clipped
    PixelRect source;                          // Blit: texels, origin top-left
    PixelRect target;                          // Blit, Fill: output pixels
    PixelRect bounds;                          // every output pixel the command can change
    uint32_t firstVertex = 0, vertexCount = 0; // Geometry
    uint32_t firstIndex = 0, indexCount = 0;   // Geometry: indices count from firstVertex
    uint64_t hash = 0;                         // of everything above but the pointer

    static constexpr uint8_t kFlipX = 1, kFlipY = 2;
};

class DrawList final {
public:
    // Starts a frame on an output `screen` (0, 0, width, height) cleared to `clearColor`.
    void reset(const Color4B& clearColor, const PixelRect& screen);

    // Appends a command; `vertices` and `indices` only for geometry. A command whose bounds come
    // out empty (off screen, or clipped away) is dropped unless `keepEmpty`.
    void add(DrawCommand command, const DrawVertex* vertices = nullptr, size_t vertexCount = 0,
             const int* indices = nullptr, size_t indexCount = 0, bool keepEmpty = false);

    const std::vector<DrawCommand>& getCommands() const { return commands; }
    const DrawVertex* verticesOf(const DrawCommand& c) const { return vertices.data() + c.firstVertex; }
    const int* indicesOf(const DrawCommand& c) const { return indices.data() + c.firstIndex; }
    const Color4B& getClearColor() const { return clearColor; }
    const PixelRect& getScreen() const { return screen; }
    size_t size() const { return commands.size(); }

    // Whether command `i` of this list and command `j` of `other` draw exactly alike.
    bool same(size_t i, const DrawList& other, size_t j) const;
    // Whether the two lists draw the same frame.
    bool sameAs(const DrawList& other) const;

    // Rectangles of the output outside which a frame drawn from `after` equals the one drawn
    // from `before`: the bounds of every command that is not matched, in order, by an equal one.
    // Merged and capped at `maxRects`; one rectangle of the whole screen when most of it changed.
    // Empty when the frames are equal.
    static std::vector<PixelRect> damage(const DrawList& before, const DrawList& after, size_t maxRects = 16);
    // Joins rectangles that overlap or lie close, until at most `maxRects` are left; the whole
    // `screen` when they cover most of it.
    static void mergeRects(std::vector<PixelRect>& rects, const PixelRect& screen, size_t maxRects);

private:
    Color4B clearColor;
    PixelRect screen;
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
};

} // namespace engine
