// Draws textured quads, triangle batches and filled quads given in design units (y up) onto the
// platform's SDL renderer (a window, or an in-memory surface when headless), with clipping.
// Between beginFrame and endFrame the calls are recorded, not drawn: endFrame then draws nothing
// when the frame equals the one drawn before, and otherwise the whole frame or, on a software
// output that keeps its pixels, only the rectangles that changed.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/render/PixelRect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class DrawList;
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

    // --- frames ----------------------------------------------------------------------------------
    // How endFrame brings a changed frame to the output.
    //   Full:   the whole frame, as recorded (GPU renderers, whose back buffer is not kept, and the
    //           headless surface unless asked otherwise).
    //   Damage: only the rectangles that changed, on an output that keeps its pixels from frame
    //           to frame (SDL's software renderer). Pictures that sit upright are blitted in
    //           whole pixels rather than rasterised as triangles: a picture drawn at another size
    //           is scaled once into a kept copy and blitted from there, so that a part redrawn
    //           under a clip comes out exactly as the whole.
    enum class FrameMode { Full, Damage };
    void setFrameMode(FrameMode mode);
    FrameMode getFrameMode() const { return frameMode; }
    // Whether SDL draws this renderer's output in software.
    bool isSoftware() const;
    // The texture formats pictures are made in (SDL_PixelFormatEnum values), with and without
    // transparent pixels; 0 lets SDL choose. The software window blits fastest from the window's
    // own layout, and copies an opaque picture in that very layout row by row.
    void setTextureFormats(uint32_t withAlpha, uint32_t opaque)
    {
        textureFormat = withAlpha;
        opaqueTextureFormat = opaque;
    }
    uint32_t getTextureFormat(bool opaque) const { return opaque ? opaqueTextureFormat : textureFormat; }
    // The surface a software renderer draws on, for drawing turned pictures into it directly
    // (SoftwareQuad) in Damage mode; unset, SDL rasterises them.
    void setSoftwareTarget(std::function<SDL_Surface*()> target) { softwareTarget = std::move(target); }

    // Starts recording a frame of an output `width` x `height` pixels cleared to `clearColor`.
    void beginFrame(const Color4B& clearColor, int width, int height);
    // Draws the recorded frame. False, with nothing drawn, when it equals the frame drawn last and
    // `whole` is not asked for. Otherwise true; `damage` gets the rectangles drawn, or is left
    // empty when the whole frame was.
    bool endFrame(bool whole, std::vector<PixelRect>* damage);
    bool isRecording() const { return recording; }
    // Forgets the frame drawn last: the next one is drawn whole.
    void forgetLastFrame();
    // Lets go of what the renderer made on the SDL renderer (the scaled copies); before the SDL
    // renderer is destroyed. The frame drawn last is forgotten too.
    void releaseNative();
    // The last frame drawn, as recorded, and the rectangles of it that were drawn (empty when all
    // of it was).
    const DrawList& getLastFrame() const;
    const std::vector<PixelRect>& getLastDamage() const;
    // Every output pixel as 8-bit RGBA, rows top to bottom. False when they cannot be read.
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) const;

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
    // SDL draw calls made since the last reset (endFrame makes them; a frame that changed
    // nothing makes none).
    unsigned getDrawCalls() const { return drawCalls; }
    void resetDrawCalls() { drawCalls = 0; }

private:
    struct Frames;
    // Damage mode with a surface to draw into: frames are recorded for blitting and drawn by
    // rectangles. Without the surface, Damage draws as Full does.
    bool damageMode() const { return frameMode == FrameMode::Damage && softwareTarget; }
    Vec2 toPixels(const Vec2& p) const;
    void drawQuad(const Texture2D& texture, const Vec2 uv[4], const Vec2 quad[4], const Color4B& color,
                  BlendMode blend);
    void recordQuad(const Texture2D* texture, const Vec2 pixels[4], const Vec2 uv[4], const Color4B& color,
                    BlendMode blend);
    void recordGeometry(const Texture2D* texture, const void* vertices, size_t vertexCount, const int* indices,
                        size_t indexCount, BlendMode blend);
    void applyClip();
    // The clip as SDL takes it; false when nothing is clipped. An empty clip is a pixel off screen.
    bool currentClip(PixelRect& out) const;

    SDL_Renderer* native;
    float scale = 1;
    Vec2 origin;
    float outputHeight = 0;
    std::vector<Rect> clipStack; // in pixels
    unsigned drawCalls = 0;
    struct NativeVertices; // a reused buffer of SDL's vertex type
    std::unique_ptr<NativeVertices> scratch;
    FrameMode frameMode = FrameMode::Full;
    uint32_t textureFormat = 0, opaqueTextureFormat = 0;
    std::function<SDL_Surface*()> softwareTarget;
    bool recording = false;
    std::unique_ptr<Frames> frames;
};

} // namespace engine
