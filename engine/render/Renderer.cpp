// Drawing through SDL's renderer.
#include "engine/render/Renderer.h"

#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

SDL_BlendMode toSdl(BlendMode blend) { return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

SDL_Color toSdl(const Color4B& c) { return {c.r, c.g, c.b, c.a}; }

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

} // namespace

struct Renderer::NativeVertices {
    std::vector<SDL_Vertex> vertices;
};

Renderer::Renderer(SDL_Renderer* n) : native(n), scratch(std::make_unique<NativeVertices>()) {}

Renderer::~Renderer() = default;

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

void Renderer::clear(const Color4B& c)
{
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
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toPixels(quad[i]);
        v[i].position = {p.x, p.y};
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
    if (clipStack.empty()) {
        SDL_RenderSetClipRect(native, nullptr);
        return;
    }
    const Rect& r = clipStack.back();
    SDL_Rect rect{static_cast<int>(std::lround(r.origin.x)), static_cast<int>(std::lround(r.origin.y)),
                  static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height))};
    // An empty SDL clip rect means "no clipping"; clip to a pixel off screen instead.
    if (rect.w <= 0 || rect.h <= 0) rect = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(native, &rect);
}

} // namespace engine
