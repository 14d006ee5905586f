// Drawing through SDL's renderer: recorded frames, drawn whole or by the rectangles that changed.
#include "engine/render/Renderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex is passed to SDL as SDL_Vertex");
static_assert(offsetof(SDL_Vertex, color) == offsetof(DrawVertex, r), "DrawVertex is passed to SDL as SDL_Vertex");
static_assert(offsetof(SDL_Vertex, tex_coord) == offsetof(DrawVertex, u), "DrawVertex is passed to SDL as SDL_Vertex");

SDL_BlendMode toSdl(BlendMode blend) { return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

SDL_Color toSdl(const Color4B& c) { return {c.r, c.g, c.b, c.a}; }

SDL_Rect toSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// The texture coordinate of the pixel edge `edge` of a texture `size` pixels across. The renderer
// turns coordinates back into texels by multiplying, and a plain edge / size can come back just
// short of the edge (60 / 276 * 276 gives 59.99999), which takes in the last column or row of
// the cell before. The coordinate is moved up to the first one that comes back as the edge or a
// hair above, as most edges do anyway.
float cellEdge(float edge, float size)
{
    float u = edge / size;
    while (u * size < edge) u = std::nextafter(u, 2.0f);
    return u;
}

bool near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// A whole number of texels or pixels, within what float coordinates carry.
bool whole(float v, int& out)
{
    const float r = std::round(v);
    if (std::fabs(v - r) > 2e-3f) return false;
    out = static_cast<int>(r);
    return true;
}

// Pixel edges of a span from `lo` to `hi` (pixel units), the way the rasteriser would cover them:
// a pixel belongs when its centre does. A span that is a whole `size` long to within rounding
// stays that long, so that a picture drawn at its own size is never stretched by a pixel.
void pixelSpan(float lo, float hi, int size, int& first, int& end)
{
    first = static_cast<int>(std::floor(lo + 0.5f));
    end = std::fabs((hi - lo) - static_cast<float>(size)) < 0.01f ? first + size
                                                                  : static_cast<int>(std::floor(hi + 0.5f));
}

PixelRect boundsOf(const DrawVertex* v, size_t n)
{
    if (n == 0) return {};
    float x0 = v[0].x, x1 = x0, y0 = v[0].y, y1 = y0;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].x);
        x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y);
        y1 = std::max(y1, v[i].y);
    }
    // A pixel beyond on every side: what the rasteriser covers never reaches past that.
    constexpr float kFar = 1 << 24;
    x0 = std::clamp(x0, -kFar, kFar);
    x1 = std::clamp(x1, -kFar, kFar);
    y0 = std::clamp(y0, -kFar, kFar);
    y1 = std::clamp(y1, -kFar, kFar);
    const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    const int right = static_cast<int>(std::ceil(x1)) + 1, bottom = static_cast<int>(std::ceil(y1)) + 1;
    return {left, top, right - left, bottom - top};
}

} // namespace

// A picture's texel rectangle scaled to a size in pixels, as SDL scales it when it blits the whole
// of it; blitted from there pixel for pixel.
struct ScaledCopy {
    std::vector<uint32_t> pixels; // w x h, rows top to bottom, in the picture's texture format
    int w = 0, h = 0;
    uint32_t format = 0;
    unsigned long lastUsed = 0;   // frame number
    std::vector<bool> clearTiles; // as Texture2D::getClearTiles, for the copy
    int columns = 0;
    size_t bytes() const { return pixels.size() * 4; }
};

struct Renderer::NativeVertices {
    std::vector<SDL_Vertex> vertices;
};

// The frame being recorded, the one drawn last, and the pictures scaled for blitting.
struct Renderer::Frames {
    DrawList current, last;
    bool haveLast = false;
    std::vector<PixelRect> lastDamage; // of `last`; empty when it was drawn whole
    std::vector<DrawVertex> vertices;  // reused while recording a batch

    struct ScaledKey {
        uint64_t serial;
        PixelRect source;
        int w, h;
        bool smooth;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledHash {
        size_t operator()(const ScaledKey& k) const
        {
            size_t h = std::hash<uint64_t>()(k.serial);
            for (int v : {k.source.x, k.source.y, k.source.w, k.source.h, k.w, k.h, k.smooth ? 1 : 0})
                h = h * 1000003u ^ std::hash<int>()(v);
            return h;
        }
    };
    using Scaled = ScaledCopy;
    std::unordered_map<ScaledKey, Scaled, ScaledHash> scaled;
    size_t scaledBytes = 0;
    unsigned long frameNumber = 0;

    // Copies not drawn for this many frames go, and the oldest go while they hold more than this.
    static constexpr unsigned long kScaledFrames = 120;
    static constexpr size_t kScaledBytes = 8u << 20;
};

Renderer::Renderer(SDL_Renderer* n)
    : native(n), scratch(std::make_unique<NativeVertices>()), frames(std::make_unique<Frames>())
{
}

Renderer::~Renderer() { releaseNative(); }

void Renderer::setMapping(float s, const Vec2& o, float height)
{
    scale = s;
    origin = o;
    outputHeight = height;
}

Vec2 Renderer::toPixels(const Vec2& p) const
{
    return {(p.x - origin.x) * scale, outputHeight - (p.y - origin.y) * scale};
}

bool Renderer::isSoftware() const
{
    SDL_RendererInfo info;
    if (!native || SDL_GetRendererInfo(native, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name && std::strcmp(info.name, "software") == 0);
}

void Renderer::setFrameMode(FrameMode mode)
{
    if (mode == frameMode) return;
    frameMode = mode;
    forgetLastFrame();
}

// --- recording ---------------------------------------------------------------------------------

void Renderer::beginFrame(const Color4B& clearColor, int width, int height)
{
    frames->current.reset(clearColor, {0, 0, width, height});
    recording = true;
}

bool Renderer::currentClip(PixelRect& out) const
{
    if (clipStack.empty()) return false;
    const Rect& r = clipStack.back();
    out = {static_cast<int>(std::lround(r.origin.x)), static_cast<int>(std::lround(r.origin.y)),
           static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height))};
    // An empty SDL clip rect means "no clipping"; clip to a pixel off screen instead.
    if (out.w <= 0 || out.h <= 0) out = {-2, -2, 1, 1};
    return true;
}

void Renderer::recordGeometry(const Texture2D* texture, const void* vertices, size_t vertexCount, const int* indices,
                              size_t indexCount, BlendMode blend)
{
    const auto* v = static_cast<const DrawVertex*>(vertices);
    DrawCommand c;
    c.kind = DrawCommand::Kind::Geometry;
    c.blend = blend;
    c.texture = const_cast<Texture2D*>(texture);
    c.textureSerial = texture ? texture->getSerial() : 0;
    c.smooth = texture && texture->isSmooth();
    c.clipped = currentClip(c.clip);
    c.bounds = boundsOf(v, vertexCount);
    // A whole frame is drawn as recorded, empty or not, as it always was.
    frames->current.add(c, v, vertexCount, indices, indexCount, frameMode == FrameMode::Full);
}

void Renderer::recordQuad(const Texture2D* texture, const Vec2 p[4], const Vec2 uv[4], const Color4B& color,
                          BlendMode blend)
{
    if (damageMode()) {
        // Corners bottom-left, bottom-right, top-right, top-left: upright when the sides are
        // level and plumb in pixels (mirrored or not).
        const bool upright = near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[3].x) &&
                             near(p[1].x, p[2].x);
        const float left = std::min(p[0].x, p[1].x), right = std::max(p[0].x, p[1].x);
        const float top = std::min(p[0].y, p[3].y), bottom = std::max(p[0].y, p[3].y);
        DrawCommand c;
        c.blend = blend;
        c.color = color;
        c.clipped = currentClip(c.clip);
        if (upright && !texture) {
            int x0, x1, y0, y1;
            pixelSpan(left, right, -1, x0, x1);
            pixelSpan(top, bottom, -1, y0, y1);
            if (x1 <= x0 || y1 <= y0) return; // covers no pixel centre
            c.kind = DrawCommand::Kind::Fill;
            c.target = {x0, y0, x1 - x0, y1 - y0};
            c.bounds = c.target;
            frames->current.add(c);
            return;
        }
        // A picture blits when it is upright and unturned in the texture (u across, v down) over
        // whole texels.
        const bool aligned = upright && texture && texture->isReadable() && uv[0].x == uv[3].x && uv[1].x == uv[2].x &&
                             uv[0].y == uv[1].y && uv[2].y == uv[3].y;
        int sx0, sx1, sy0, sy1;
        const auto tw = static_cast<float>(texture ? texture->getPixelsWide() : 0);
        const auto th = static_cast<float>(texture ? texture->getPixelsHigh() : 0);
        if (aligned && whole(std::min(uv[0].x, uv[1].x) * tw, sx0) && whole(std::max(uv[0].x, uv[1].x) * tw, sx1) &&
            whole(std::min(uv[0].y, uv[3].y) * th, sy0) && whole(std::max(uv[0].y, uv[3].y) * th, sy1) && sx0 >= 0 &&
            sy0 >= 0 && sx1 <= tw && sy1 <= th && sx1 > sx0 && sy1 > sy0) {
            int x0, x1, y0, y1;
            pixelSpan(left, right, sx1 - sx0, x0, x1);
            pixelSpan(top, bottom, sy1 - sy0, y0, y1);
            if (x1 <= x0 || y1 <= y0) return;
            c.kind = DrawCommand::Kind::Blit;
            c.texture = const_cast<Texture2D*>(texture);
            c.textureSerial = texture->getSerial();
            c.smooth = texture->isSmooth();
            c.source = {sx0, sy0, sx1 - sx0, sy1 - sy0};
            c.target = {x0, y0, x1 - x0, y1 - y0};
            c.bounds = c.target;
            if ((p[1].x > p[0].x) != (uv[1].x > uv[0].x)) c.flip |= DrawCommand::kFlipX;
            if ((p[0].y > p[3].y) != (uv[0].y > uv[3].y)) c.flip |= DrawCommand::kFlipY;
            frames->current.add(c);
            return;
        }
    }
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {p[i].x, p[i].y, color.r, color.g, color.b, color.a, uv[i].x, uv[i].y};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    recordGeometry(texture, v, 4, indices, 6, blend);
}

// --- drawing calls -------------------------------------------------------------------------------

void Renderer::clear(const Color4B& c)
{
    if (recording) {
        const PixelRect screen = frames->current.getScreen();
        frames->current.reset(c, screen);
        return;
    }
    SDL_RenderSetClipRect(native, nullptr);
    SDL_SetRenderDrawColor(native, c.r, c.g, c.b, c.a);
    SDL_RenderClear(native);
    applyClip();
}

void Renderer::drawTexture(const Texture2D& texture, const Rect& src, bool rotated, const Vec2 quad[4],
                           const Color4B& color, BlendMode blend)
{
    if (color.a == 0) return;
    const float tw = static_cast<float>(texture.getPixelsWide());
    const float th = static_cast<float>(texture.getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    const float u0 = src.getMinX() / tw, u1 = src.getMaxX() / tw;
    const float v0 = src.getMinY() / th, v1 = src.getMaxY() / th;
    // Texture coordinates of bottom-left, bottom-right, top-right, top-left.
    Vec2 uv[4];
    if (!rotated) {
        uv[0] = {u0, v1};
        uv[1] = {u1, v1};
        uv[2] = {u1, v0};
        uv[3] = {u0, v0};
    } else {
        uv[0] = {u0, v0};
        uv[1] = {u0, v1};
        uv[2] = {u1, v1};
        uv[3] = {u1, v0};
    }
    drawQuad(texture, uv, quad, color, blend);
}

void Renderer::drawTextureCell(const Texture2D& texture, const Rect& src, const Vec2 quad[4], const Color4B& color,
                               BlendMode blend)
{
    if (color.a == 0) return;
    const auto tw = static_cast<float>(texture.getPixelsWide());
    const auto th = static_cast<float>(texture.getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    const float u0 = cellEdge(src.getMinX(), tw), u1 = cellEdge(src.getMaxX(), tw);
    const float v0 = cellEdge(src.getMinY(), th), v1 = cellEdge(src.getMaxY(), th);
    const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    drawQuad(texture, uv, quad, color, blend);
}

void Renderer::drawQuad(const Texture2D& texture, const Vec2 uv[4], const Vec2 quad[4], const Color4B& color,
                        BlendMode blend)
{
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(quad[i]);
    if (recording) {
        recordQuad(&texture, p, uv, color, blend);
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {p[i].x, p[i].y};
        v[i].color = toSdl(color);
        v[i].tex_coord = {uv[i].x, uv[i].y};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureBlendMode(texture.getNative(), toSdl(blend));
    SDL_RenderGeometry(native, texture.getNative(), v, 4, indices, 6);
    ++drawCalls;
}

void Renderer::drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices, BlendMode blend)
{
    if (vertices.empty() || indices.empty()) return;
    if (recording) {
        std::vector<DrawVertex>& v = frames->vertices;
        v.resize(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Vec2 p = toPixels(vertices[i].position);
            const Color4B& c = vertices[i].color;
            v[i] = {p.x, p.y, c.r, c.g, c.b, c.a, vertices[i].texCoord.x, vertices[i].texCoord.y};
        }
        // Redrawn by parts, a batch of quads (particles) is better taken quad by quad: each has
        // its own bounds, and an upright one of one colour blits.
        bool quads = damageMode() && indices.size() % 6 == 0 && vertices.size() == indices.size() / 6 * 4;
        for (size_t q = 0; quads && q < indices.size() / 6; ++q) {
            const int k = static_cast<int>(q * 4);
            const int* ix = &indices[q * 6];
            quads = ix[0] == k && ix[1] == k + 1 && ix[2] == k + 2 && ix[3] == k && ix[4] == k + 2 && ix[5] == k + 3;
        }
        if (!quads) {
            recordGeometry(texture, v.data(), v.size(), indices.data(), indices.size(), blend);
            return;
        }
        for (size_t q = 0; q < vertices.size() / 4; ++q) {
            const DrawVertex* corner = &v[q * 4];
            bool oneColour = true;
            for (int i = 1; i < 4; ++i)
                oneColour = oneColour && corner[i].r == corner[0].r && corner[i].g == corner[0].g &&
                            corner[i].b == corner[0].b && corner[i].a == corner[0].a;
            if (!oneColour) {
                static const int local[6] = {0, 1, 2, 0, 2, 3};
                recordGeometry(texture, corner, 4, local, 6, blend);
                continue;
            }
            if (corner[0].a == 0) continue; // draws nothing
            Vec2 p[4], uv[4];
            for (int i = 0; i < 4; ++i) {
                p[i] = {corner[i].x, corner[i].y};
                uv[i] = {corner[i].u, corner[i].v};
            }
            recordQuad(texture, p, uv, {corner[0].r, corner[0].g, corner[0].b, corner[0].a}, blend);
        }
        return;
    }
    std::vector<SDL_Vertex>& v = scratch->vertices;
    v.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec2 p = toPixels(vertices[i].position);
        v[i].position = {p.x, p.y};
        v[i].color = toSdl(vertices[i].color);
        v[i].tex_coord = {vertices[i].texCoord.x, vertices[i].texCoord.y};
    }
    SDL_Texture* tex = texture ? texture->getNative() : nullptr;
    if (tex) SDL_SetTextureBlendMode(tex, toSdl(blend));
    else SDL_SetRenderDrawBlendMode(native, toSdl(blend));
    SDL_RenderGeometry(native, tex, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
    ++drawCalls;
}

void Renderer::fillQuad(const Vec2 quad[4], const Color4B& color)
{
    if (color.a == 0) return;
    if (recording) {
        Vec2 p[4];
        for (int i = 0; i < 4; ++i) p[i] = toPixels(quad[i]);
        const Vec2 uv[4];
        recordQuad(nullptr, p, uv, color, BlendMode::Normal);
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toPixels(quad[i]);
        v[i].position = {p.x, p.y};
        v[i].color = toSdl(color);
        v[i].tex_coord = {0, 0};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(native, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(native, nullptr, v, 4, indices, 6);
    ++drawCalls;
}

bool Renderer::readPixel(int x, int y, Color4B& out) const
{
    SDL_RenderFlush(native);
    const SDL_Rect one{x, y, 1, 1};
    uint8_t rgba[4] = {};
    if (SDL_RenderReadPixels(native, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return false;
    out = {rgba[0], rgba[1], rgba[2], rgba[3]};
    return true;
}

bool Renderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) const
{
    SDL_RenderFlush(native);
    if (SDL_GetRendererOutputSize(native, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return SDL_RenderReadPixels(native, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

void Renderer::pushClipRect(const Rect& r)
{
    const Vec2 a = toPixels(r.origin);
    const Vec2 b = toPixels({r.getMaxX(), r.getMaxY()});
    Rect px(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    if (!clipStack.empty()) px = px.intersection(clipStack.back());
    clipStack.push_back(px);
    applyClip();
}

void Renderer::popClipRect()
{
    if (!clipStack.empty()) clipStack.pop_back();
    applyClip();
}

void Renderer::applyClip()
{
    if (recording) return; // each recorded command keeps its own
    PixelRect clip;
    if (!currentClip(clip)) {
        SDL_RenderSetClipRect(native, nullptr);
        return;
    }
    const SDL_Rect rect = toSdl(clip);
    SDL_RenderSetClipRect(native, &rect);
}

// --- drawing a recorded frame ------------------------------------------------------------------

namespace {

// The clip one command is drawn with inside `area` (null: anywhere on `screen`). False when
// nothing of it is left.
bool clipOf(const DrawCommand& c, const PixelRect* area, const PixelRect& screen, PixelRect& clip)
{
    if (!area) {
        clip = c.clipped ? c.clip : screen;
        return true;
    }
    clip = c.clipped ? c.clip.intersection(*area) : *area;
    return !clip.isEmpty();
}

void setClip(SDL_Renderer* native, const PixelRect* clip)
{
    if (!clip) {
        SDL_RenderSetClipRect(native, nullptr);
        return;
    }
    const SDL_Rect r = toSdl(*clip);
    SDL_RenderSetClipRect(native, &r);
}

// Whether geometry is one quad, corners in order, as sprites and particles are drawn.
bool isQuad(const DrawList& list, const DrawCommand& c)
{
    if (c.vertexCount != 4 || c.indexCount != 6) return false;
    const int* ix = list.indicesOf(c);
    return ix[0] == 0 && ix[1] == 1 && ix[2] == 2 && ix[3] == 0 && ix[4] == 2 && ix[5] == 3;
}

// Which tiles of an image are wholly transparent, and how many columns of them a row has.
struct ClearTiles {
    const std::vector<bool>* clear = nullptr;
    int columns = 0;
};

// The part of `clip` where a blit from `image` (the picture's pixels that land on c.target,
// mirrored as c.flip says) puts anything but fully transparent pixels: a blit leaves the rest as
// it was, so drawing only there comes out the same. Empty when nothing shows.
PixelRect visiblePart(const DrawCommand& c, const PixelRect& image, const ClearTiles& tiles, const PixelRect& clip)
{
    const PixelRect area = clip.intersection(c.target);
    if (area.isEmpty() || !tiles.clear || tiles.clear->empty()) return area;
    const bool flipX = c.flip & DrawCommand::kFlipX, flipY = c.flip & DrawCommand::kFlipY;
    // `area` in the image's pixels.
    const int ix = image.x + (flipX ? c.target.right() - area.right() : area.x - c.target.x);
    const int iy = image.y + (flipY ? c.target.bottom() - area.bottom() : area.y - c.target.y);
    const PixelRect region{ix, iy, area.w, area.h};
    constexpr int kTile = Texture2D::kTile;
    const int rows = static_cast<int>(tiles.clear->size()) / tiles.columns;
    PixelRect shown;
    for (int ty = std::max(0, region.y / kTile); ty <= (region.bottom() - 1) / kTile && ty < rows; ++ty)
        for (int tx = std::max(0, region.x / kTile); tx <= (region.right() - 1) / kTile && tx < tiles.columns; ++tx)
            if (!(*tiles.clear)[static_cast<size_t>(ty * tiles.columns + tx)])
                shown = shown.united(PixelRect{tx * kTile, ty * kTile, kTile, kTile}.intersection(region));
    if (shown.isEmpty()) return {};
    // Back to output pixels.
    const int ox = flipX ? c.target.right() - (shown.right() - image.x) : c.target.x + (shown.x - image.x);
    const int oy = flipY ? c.target.bottom() - (shown.bottom() - image.y) : c.target.y + (shown.y - image.y);
    return PixelRect{ox, oy, shown.w, shown.h}.intersection(area);
}

// Scales c.source of c's picture to c.target's size as SDL does (through a render target, read
// back), and finds which tiles of the copy are wholly transparent. Empty when it cannot.
void makeScaled(SDL_Renderer* native, const DrawCommand& c, ScaledCopy& entry)
{
    SDL_Texture* from = c.texture->getNative();
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(from, &format, nullptr, nullptr, nullptr);
    SDL_Texture* target = SDL_CreateTexture(native, format, SDL_TEXTUREACCESS_TARGET, c.target.w, c.target.h);
    if (!target) return;
    SDL_SetRenderTarget(native, target);
    SDL_RenderSetClipRect(native, nullptr);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, 255);
    SDL_SetTextureScaleMode(from, c.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const SDL_Rect src = toSdl(c.source);
    SDL_RenderCopy(native, from, &src, nullptr);
    SDL_SetTextureScaleMode(from, c.texture->isSmooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    entry.pixels.resize(static_cast<size_t>(c.target.w) * static_cast<size_t>(c.target.h));
    const bool read = SDL_RenderReadPixels(native, nullptr, format, entry.pixels.data(), c.target.w * 4) == 0;
    SDL_SetRenderTarget(native, nullptr);
    SDL_DestroyTexture(target);
    if (!read) {
        entry.pixels.clear();
        return;
    }
    entry.w = c.target.w;
    entry.h = c.target.h;
    entry.format = format;
    if (!SDL_ISPIXELFORMAT_ALPHA(format)) return;
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a);
    constexpr int kTile = Texture2D::kTile;
    entry.columns = (entry.w + kTile - 1) / kTile;
    const int rows = (entry.h + kTile - 1) / kTile;
    entry.clearTiles.assign(static_cast<size_t>(entry.columns) * static_cast<size_t>(rows), true);
    for (int y = 0; y < entry.h; ++y)
        for (int x = 0; x < entry.w; ++x)
            if (entry.pixels[static_cast<size_t>(y) * static_cast<size_t>(entry.w) + static_cast<size_t>(x)] & a)
                entry.clearTiles[static_cast<size_t>(y / kTile * entry.columns + x / kTile)] = false;
}

} // namespace

bool Renderer::endFrame(bool wholeFrame, std::vector<PixelRect>* damage)
{
    recording = false;
    if (damage) damage->clear();
    Frames& f = *frames;
    DrawList& frame = f.current;
    ++f.frameNumber;
    if (!wholeFrame && f.haveLast && frame.sameAs(f.last)) return false;

    // Drawn by rectangles, straight into the surface the software renderer keeps.
    SDL_Surface* direct = damageMode() ? softwareTarget() : nullptr;
    bool full = wholeFrame || !f.haveLast || !direct;
    std::vector<PixelRect> rects;
    if (!full) {
        rects = DrawList::damage(f.last, frame);
        if (rects.empty()) {
            // Nothing that shows changed (what differs lies off screen).
            std::swap(f.current, f.last);
            return false;
        }
        full = rects.size() == 1 && rects[0] == frame.getScreen();
    }
    const std::vector<DrawCommand>& commands = frame.getCommands();
    const PixelRect& screen = frame.getScreen();

    // Scaled copies are made first: making one switches SDL's render target.
    std::vector<const ScaledCopy*> scaledFor(commands.size(), nullptr);
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (c.kind != DrawCommand::Kind::Blit || (c.source.w == c.target.w && c.source.h == c.target.h)) continue;
        bool shown = full;
        for (const PixelRect& r : rects) shown = shown || r.intersects(c.bounds);
        if (!shown) continue;
        const Frames::ScaledKey key{c.textureSerial, c.source, c.target.w, c.target.h, c.smooth};
        Frames::Scaled& entry = f.scaled[key];
        if (entry.pixels.empty()) {
            makeScaled(native, c, entry);
            f.scaledBytes += entry.bytes();
        }
        entry.lastUsed = f.frameNumber;
        if (!entry.pixels.empty()) scaledFor[i] = &entry;
    }

    // The pixels of the textures drawn, opened once a frame (a software texture is a surface:
    // locking copies nothing).
    std::unordered_map<SDL_Texture*, SoftwareTexels> opened;
    auto texelsOf = [&](const Texture2D* texture) -> const SoftwareTexels* {
        SDL_Texture* tex = texture->getNative();
        auto it = opened.find(tex);
        if (it == opened.end()) {
            SoftwareTexels t;
            void* pixels = nullptr;
            Uint32 format = 0;
            if (SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) == 0 &&
                SDL_LockTexture(tex, nullptr, &pixels, &t.pitch) == 0) {
                t.pixels = static_cast<const uint8_t*>(pixels);
                t.width = texture->getPixelsWide();
                t.height = texture->getPixelsHigh();
                t.format = format;
            }
            it = opened.emplace(tex, t).first;
        }
        return it->second.pixels ? &it->second : nullptr;
    };
    bool queued = false; // SDL holds drawing not yet done: it must land before drawing directly
    auto beforeDirect = [&] {
        if (queued) SDL_RenderFlush(native);
        queued = false;
    };
    // An opaque picture at full opacity covers: copying is blending's result, sooner.
    auto covers = [](const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::Blit && c.blend == BlendMode::Normal && c.color.a == 255 &&
               c.texture->isOpaque();
    };
    // What SDL draws itself: geometry the software raster does not take, and everything on a
    // GPU renderer.
    auto drawBySdl = [&](const DrawCommand& c, const PixelRect* clip) {
        setClip(native, clip);
        SDL_Texture* tex = c.texture ? c.texture->getNative() : nullptr;
        if (tex) {
            SDL_SetTextureBlendMode(tex, toSdl(c.blend));
        } else {
            SDL_SetRenderDrawBlendMode(native, toSdl(c.blend));
        }
        SDL_RenderGeometry(native, tex, reinterpret_cast<const SDL_Vertex*>(frame.verticesOf(c)),
                           static_cast<int>(c.vertexCount), frame.indicesOf(c), static_cast<int>(c.indexCount));
        queued = true;
    };
    // Draws command i inside `area` (null: the whole frame).
    auto draw = [&](size_t i, const PixelRect* area) {
        const DrawCommand& c = commands[i];
        PixelRect clip;
        if (!clipOf(c, area, screen, clip)) return;
        if (!direct) {
            drawBySdl(c, area || c.clipped ? &clip : nullptr);
            ++drawCalls;
            return;
        }
        switch (c.kind) {
        case DrawCommand::Kind::Geometry: {
            const SoftwareTexels* texels = c.texture && isQuad(frame, c) ? texelsOf(c.texture) : nullptr;
            if (texels) {
                beforeDirect();
                if (SoftwareRaster::drawQuad(direct, clip, *texels, frame.verticesOf(c), c.blend)) break;
            }
            drawBySdl(c, &clip);
            break;
        }
        case DrawCommand::Kind::Blit: {
            const ScaledCopy* scaled = scaledFor[i];
            SoftwareTexels copy;
            const SoftwareTexels* texels = nullptr;
            if (scaled) {
                copy = {reinterpret_cast<const uint8_t*>(scaled->pixels.data()), scaled->w * 4, scaled->w, scaled->h,
                        scaled->format};
                texels = &copy;
            } else if (c.source.w == c.target.w && c.source.h == c.target.h) {
                texels = texelsOf(c.texture);
            }
            if (!texels) return;
            const PixelRect image = scaled ? PixelRect{0, 0, c.target.w, c.target.h} : c.source;
            const ClearTiles tiles = scaled ? ClearTiles{&scaled->clearTiles, scaled->columns}
                                            : ClearTiles{&c.texture->getClearTiles(), c.texture->getTileColumns()};
            clip = visiblePart(c, image, tiles, clip);
            if (clip.isEmpty()) return;
            beforeDirect();
            SoftwareRaster::blit(direct, clip, *texels, image, c.target, c.flip, c.color, c.blend, covers(c));
            break;
        }
        case DrawCommand::Kind::Fill:
            beforeDirect();
            SoftwareRaster::fill(direct, clip, c.target, c.color, c.blend);
            break;
        }
        ++drawCalls;
    };

    const Color4B& clearColor = frame.getClearColor();
    if (full) {
        if (direct) {
            SoftwareRaster::clear(direct, screen, clearColor);
        } else {
            SDL_RenderSetClipRect(native, nullptr);
            SDL_SetRenderDrawColor(native, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
            SDL_RenderClear(native);
        }
        for (size_t i = 0; i < commands.size(); ++i) draw(i, nullptr);
    } else {
        for (const PixelRect& r : rects) {
            // What an opaque picture covers all of is not drawn under it: start from the last such.
            size_t first = 0;
            bool covered = false;
            for (size_t i = commands.size(); i-- > 0;) {
                const DrawCommand& c = commands[i];
                if (covers(c) && c.target.contains(r) && (!c.clipped || c.clip.contains(r))) {
                    first = i;
                    covered = true;
                    break;
                }
            }
            if (!covered) {
                beforeDirect();
                SoftwareRaster::clear(direct, r, clearColor);
            }
            for (size_t i = first; i < commands.size(); ++i)
                if (commands[i].bounds.intersects(r)) draw(i, &r);
        }
        if (damage) *damage = rects;
    }
    for (auto& [tex, texels] : opened)
        if (texels.pixels) SDL_UnlockTexture(tex);
    if (queued) SDL_RenderFlush(native);
    f.lastDamage = full ? std::vector<PixelRect>() : rects;
    SDL_RenderSetClipRect(native, nullptr);
    std::swap(f.current, f.last);
    f.haveLast = true;

    // Let go of scaled copies not drawn for a while, and of the oldest while there are too many.
    for (auto it = f.scaled.begin(); it != f.scaled.end();) {
        if (f.frameNumber - it->second.lastUsed > Frames::kScaledFrames) {
            f.scaledBytes -= it->second.bytes();
            it = f.scaled.erase(it);
        } else {
            ++it;
        }
    }
    while (f.scaledBytes > Frames::kScaledBytes && !f.scaled.empty()) {
        auto oldest = f.scaled.begin();
        for (auto it = f.scaled.begin(); it != f.scaled.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        if (oldest->second.lastUsed == f.frameNumber) break; // all in this frame
        f.scaledBytes -= oldest->second.bytes();
        f.scaled.erase(oldest);
    }
    return true;
}

void Renderer::forgetLastFrame() { frames->haveLast = false; }

void Renderer::releaseNative()
{
    if (!frames) return;
    frames->scaled.clear();
    frames->scaledBytes = 0;
    frames->haveLast = false;
    frames->current.reset({}, {});
    frames->last.reset({}, {});
}

const DrawList& Renderer::getLastFrame() const { return frames->last; }

const std::vector<PixelRect>& Renderer::getLastDamage() const { return frames->lastDamage; }

} // namespace engine
