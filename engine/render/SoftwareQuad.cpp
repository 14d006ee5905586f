// Turned pictures drawn straight into a software surface.
#include "engine/render/SoftwareQuad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Where the 8-bit channels of a 32-bit layout sit.
struct Channels {
    int r = 0, g = 0, b = 0, a = 0;
    bool alpha = false;
};

bool channelsOf(uint32_t format, Channels& out)
{
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (!SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) || bpp != 32) return false;
    auto shift = [](Uint32 mask, int& s) {
        if (mask == 0) return false;
        s = 0;
        while (!(mask & 1u)) {
            mask >>= 1;
            ++s;
        }
        return mask == 0xffu;
    };
    if (!shift(r, out.r) || !shift(g, out.g) || !shift(b, out.b)) return false;
    out.alpha = a != 0;
    if (out.alpha && !shift(a, out.a)) return false;
    return true;
}

// One channel times another, both 0..255, over 255, rounded: exact for every pair.
inline uint32_t mul255(uint32_t a, uint32_t b)
{
    const uint32_t x = a * b + 128;
    return (x + (x >> 8)) >> 8;
}

// Two channels 16 bits apart (0x00XX00YY), each 0..255*255, over 255 and rounded, the same way.
inline uint32_t div255Pair(uint32_t x)
{
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// What one span needs, by value, so that nothing in the loop is read back from memory.
struct Span {
    uint32_t* out;
    int first, last;
    int64_t u, v, stepU, stepV; // texel coordinates of `first`, 16.16
    const uint8_t* pixels;
    ptrdiff_t pitch;
    int64_t maxU, maxV;
    uint32_t modLo, modMid, modHi, modA;
    uint32_t alphaFill; // 0xff000000 for a texture without alpha (its top byte is no channel)
};

// One row of the shape: sampled, tinted, blended into the row of output pixels.
template <bool Additive, bool Tinted, bool KeepAlpha>
void drawSpan(Span s)
{
    uint32_t* const out = s.out;
    int64_t fu = s.u, fv = s.v;
    for (int x = s.first; x <= s.last; ++x, fu += s.stepU, fv += s.stepV) {
        const int64_t tx = std::clamp<int64_t>(fu >> 16, 0, s.maxU), ty = std::clamp<int64_t>(fv >> 16, 0, s.maxV);
        uint32_t texel = *reinterpret_cast<const uint32_t*>(s.pixels + ty * s.pitch + tx * 4) | s.alphaFill;
        const uint32_t sa = mul255(texel >> 24, s.modA);
        if (sa == 0) continue;
        if constexpr (Tinted)
            texel = mul255(texel & 0xffu, s.modLo) | mul255((texel >> 8) & 0xffu, s.modMid) << 8 |
                    mul255((texel >> 16) & 0xffu, s.modHi) << 16;
        const uint32_t d = out[x];
        const uint32_t srb = texel & 0x00ff00ffu, sg = (texel >> 8) & 0xffu;
        const uint32_t drb = d & 0x00ff00ffu, dg = (d >> 8) & 0xffu;
        uint32_t rb, g, a;
        if constexpr (Additive) {
            // Each channel saturates on its own.
            const uint32_t addRb = div255Pair(srb * sa);
            const uint32_t lo8 = std::min((drb & 0xffu) + (addRb & 0xffu), 255u);
            const uint32_t hi8 = std::min((drb >> 16) + (addRb >> 16), 255u);
            rb = lo8 | hi8 << 16;
            g = std::min(dg + mul255(sg, sa), 255u);
            a = d >> 24;
        } else {
            const uint32_t inv = 255 - sa;
            rb = div255Pair(srb * sa + drb * inv);
            g = std::min(mul255(sg, sa) + mul255(dg, inv), 255u);
            if constexpr (KeepAlpha) a = d >> 24;
            else a = sa + mul255(d >> 24, inv);
        }
        out[x] = rb | g << 8 | a << 24;
    }
}

using SpanFunction = void (*)(Span);

SpanFunction spanFor(bool additive, bool tinted, bool keepAlpha)
{
    if (additive) return tinted ? drawSpan<true, true, true> : drawSpan<true, false, true>;
    if (keepAlpha) return tinted ? drawSpan<false, true, true> : drawSpan<false, false, true>;
    return tinted ? drawSpan<false, true, false> : drawSpan<false, false, false>;
}

} // namespace

bool SoftwareQuad::draw(SDL_Surface* target, const PixelRect& clip, const SoftwareTexels& tex,
                        const DrawVertex c[4], BlendMode blend)
{
    if (!target || !target->format || !tex.pixels || tex.width <= 0 || tex.height <= 0) return false;
    for (int i = 1; i < 4; ++i)
        if (c[i].r != c[0].r || c[i].g != c[0].g || c[i].b != c[0].b || c[i].a != c[0].a) return false;
    // A parallelogram, on screen and in the texture: opposite corners sum alike.
    if (std::fabs(c[0].x + c[2].x - c[1].x - c[3].x) > 0.01f || std::fabs(c[0].y + c[2].y - c[1].y - c[3].y) > 0.01f ||
        std::fabs(c[0].u + c[2].u - c[1].u - c[3].u) > 1e-5f || std::fabs(c[0].v + c[2].v - c[1].v - c[3].v) > 1e-5f)
        return false;
    // Texture and surface with the colours in the same places and the texture's alpha, if any,
    // on top (ARGB or XRGB onto XRGB in a window, ABGR onto ABGR headless): channels are worked
    // on in place.
    Channels src, dst;
    if (!channelsOf(tex.format, src) || (src.alpha && src.a != 24) || !channelsOf(target->format->format, dst) ||
        src.r != dst.r || src.g != dst.g || src.b != dst.b || (dst.alpha && dst.a != 24))
        return false;
    if (c[0].a == 0) return true;

    // A pixel centre P = c0 + s (c1 - c0) + t (c3 - c0) is inside when s and t are in 0..1, and
    // shows the texel at uv0 + s (uv1 - uv0) + t (uv3 - uv0). Rows and spans are worked out from
    // where they are, never from where a clip starts them, so every pixel comes out the same.
    const double ax = c[1].x - c[0].x, ay = c[1].y - c[0].y;
    const double bx = c[3].x - c[0].x, by = c[3].y - c[0].y;
    const double det = ax * by - ay * bx;
    if (std::fabs(det) < 1e-9) return true; // no area: covers no pixel
    const double dsdx = by / det, dsdy = -bx / det, dtdx = -ay / det, dtdy = ax / det;
    const double s0 = -(c[0].x * dsdx + c[0].y * dsdy), t0 = -(c[0].x * dtdx + c[0].y * dtdy);
    const double tw = tex.width, th = tex.height;
    const double du = (c[1].u - c[0].u) * tw, dv = (c[1].v - c[0].v) * th; // along s, in texels
    const double eu = (c[3].u - c[0].u) * tw, ev = (c[3].v - c[0].v) * th; // along t
    const double u0 = c[0].u * tw, v0 = c[0].v * th;

    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    const PixelRect surface{0, 0, target->w, target->h};
    const PixelRect area = clip.intersection(surface);
    if (area.isEmpty()) return true;
    const int rowFirst = std::max(area.y, static_cast<int>(std::floor(minY)) - 1);
    const int rowEnd = std::min(area.bottom(), static_cast<int>(std::ceil(maxY)) + 1);
    if (rowFirst >= rowEnd || std::ceil(maxX) + 1 < area.x || std::floor(minX) - 1 >= area.right()) return true;

    // The tint by where each channel sits: bits 0-7 (lo), 8-15 (mid), 16-23 (hi).
    auto modAt = [&](int shift) -> uint32_t { return shift == src.r ? c[0].r : shift == src.g ? c[0].g : c[0].b; };
    const uint32_t modLo = modAt(0), modMid = modAt(8), modHi = modAt(16), modA = c[0].a;
    const bool tinted = modLo != 255 || modMid != 255 || modHi != 255;
    // XRGB: the top byte is no channel and stays.
    const SpanFunction span = spanFor(blend == BlendMode::Additive, tinted, !dst.alpha);
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    constexpr double kScale = 65536.0; // texel coordinates in 16.16 fixed point
    const int64_t maxU = static_cast<int64_t>(tex.width - 1), maxV = static_cast<int64_t>(tex.height - 1);

    for (int y = rowFirst; y < rowEnd; ++y) {
        const double yc = y + 0.5;
        // The span of centres with s and t in 0..1 on this row.
        double lo = -1e300, hi = 1e300;
        auto within = [&](double base, double slope) {
            if (slope == 0) {
                if (base < 0 || base > 1) lo = 1, hi = 0;
                return;
            }
            double x1 = (0 - base) / slope, x2 = (1 - base) / slope;
            if (x1 > x2) std::swap(x1, x2);
            lo = std::max(lo, x1);
            hi = std::min(hi, x2);
        };
        const double sRow = s0 + dsdy * yc, tRow = t0 + dtdy * yc;
        within(sRow, dsdx);
        within(tRow, dtdx);
        if (lo > hi) continue;
        const int spanFirst = static_cast<int>(std::ceil(lo - 0.5)), spanLast = static_cast<int>(std::floor(hi - 0.5));
        const int first = std::max(area.x, spanFirst), last = std::min(area.right() - 1, spanLast);
        if (first > last) continue;
        // Texel coordinates of centre x: (rowU + stepU x) / 2^16, exact integer steps from
        // whichever pixel a clip starts at.
        const double uStep = dsdx * du + dtdx * eu, vStep = dsdx * dv + dtdx * ev;
        const auto stepU = static_cast<int64_t>(std::llround(uStep * kScale));
        const auto stepV = static_cast<int64_t>(std::llround(vStep * kScale));
        const auto rowU = static_cast<int64_t>(std::llround((u0 + sRow * du + tRow * eu + uStep * 0.5) * kScale));
        const auto rowV = static_cast<int64_t>(std::llround((v0 + sRow * dv + tRow * ev + vStep * 0.5) * kScale));
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch);
        span({out, first, last, rowU + stepU * first, rowV + stepV * first, stepU, stepV, tex.pixels, tex.pitch, maxU,
              maxV, modLo, modMid, modHi, modA, src.alpha ? 0u : 0xff000000u});
    }
    if (locked) SDL_UnlockSurface(target);
    return true;
}

} // namespace engine
