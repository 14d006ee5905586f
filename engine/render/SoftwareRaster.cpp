// Drawing straight into a software surface.
#include "engine/render/SoftwareRaster.h"

#include <SDL.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

// The tint by where each channel sits in a texel: bits 0-7 (lo), 8-15 (mid), 16-23 (hi), and
// the opacity.
struct Tint {
    uint32_t lo = 255, mid = 255, hi = 255, a = 255;
};

Tint tintFor(const Channels& src, const Color4B& c)
{
    auto at = [&](int shift) -> uint32_t { return shift == src.r ? c.r : shift == src.g ? c.g : c.b; };
    return {at(0), at(8), at(16), c.a};
}

// One output pixel: texel `texel` tinted and blended onto `d`. Each channel by itself, in the
// very steps the four-at-a-time version below takes, so that either gives the same pixel (where
// a row is split between them depends on where a clip starts it).
template <bool Additive, bool KeepAlpha>
inline uint32_t blendPixel(uint32_t texel, uint32_t d, const Tint& m)
{
    const uint32_t sa = mul255(texel >> 24, m.a);
    if (sa == 0) return d; // what the formulas give, too
    const uint32_t c0 = mul255(texel & 0xffu, m.lo), c1 = mul255((texel >> 8) & 0xffu, m.mid);
    const uint32_t c2 = mul255((texel >> 16) & 0xffu, m.hi);
    const uint32_t d0 = d & 0xffu, d1 = (d >> 8) & 0xffu, d2 = (d >> 16) & 0xffu, da = d >> 24;
    uint32_t o0, o1, o2, oa;
    if constexpr (Additive) {
        o0 = std::min(255u, d0 + mul255(c0, sa));
        o1 = std::min(255u, d1 + mul255(c1, sa));
        o2 = std::min(255u, d2 + mul255(c2, sa));
        oa = da;
    } else {
        const uint32_t inv = 255 - sa;
        o0 = std::min(255u, mul255(c0, sa) + mul255(d0, inv));
        o1 = std::min(255u, mul255(c1, sa) + mul255(d1, inv));
        o2 = std::min(255u, mul255(c2, sa) + mul255(d2, inv));
        oa = KeepAlpha ? da : std::min(255u, sa + mul255(da, inv));
    }
    return o0 | o1 << 8 | o2 << 16 | oa << 24;
}

#ifdef __SSE2__
// mul255 in each 16-bit lane.
inline __m128i mul255x8(__m128i a, __m128i b)
{
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i tintLanes(const Tint& m)
{
    const auto lo = static_cast<short>(m.lo), mid = static_cast<short>(m.mid), hi = static_cast<short>(m.hi),
               a = static_cast<short>(m.a);
    return _mm_set_epi16(a, hi, mid, lo, a, hi, mid, lo);
}

// blendPixel for four pixels; `texels` and `d` hold them in order.
template <bool Additive, bool KeepAlpha>
inline __m128i blendPixels(__m128i texels, __m128i d, __m128i tint)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m128i t = half ? _mm_unpackhi_epi8(texels, zero) : _mm_unpacklo_epi8(texels, zero);
        const __m128i dd = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        // Tinted channels, and in the alpha lane the opacity sa, spread to every lane.
        const __m128i c = mul255x8(t, tint);
        const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xff), 0xff);
        if constexpr (Additive) {
            out[half] = _mm_add_epi16(dd, mul255x8(c, sa));
        } else {
            // The alpha lane comes out as sa + mul255(da, 255 - sa): its colour counts as 255.
            const __m128i full = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
            const __m128i src = mul255x8(_mm_or_si128(c, full), sa);
            const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), sa);
            out[half] = _mm_add_epi16(src, mul255x8(dd, inv));
        }
    }
    __m128i result = _mm_packus_epi16(out[0], out[1]); // saturates: the min(255, ...) of each
    if constexpr (Additive || KeepAlpha) {
        const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
        result = _mm_or_si128(_mm_andnot_si128(alphaBytes, result), _mm_and_si128(alphaBytes, d));
    }
    return result;
}
#endif

// --- turned pictures ---------------------------------------------------------------------------

// What one row of a quad needs, by value, so that nothing in the loop is read back from memory.
struct Span {
    uint32_t* out;
    int first, last;
    int64_t u, v, stepU, stepV; // texel coordinates of `first`, 16.16
    const uint8_t* pixels;
    ptrdiff_t pitch;
    int64_t maxU, maxV;
    Tint tint;
    uint32_t alphaFill; // 0xff000000 for a texture without alpha (its top byte is no channel)
};

template <bool Additive, bool KeepAlpha>
void drawSpan(Span s)
{
    uint32_t* const out = s.out;
    int64_t fu = s.u, fv = s.v;
    auto texelAt = [&s](int64_t u, int64_t v) {
        const int64_t tx = std::clamp<int64_t>(u >> 16, 0, s.maxU), ty = std::clamp<int64_t>(v >> 16, 0, s.maxV);
        return *reinterpret_cast<const uint32_t*>(s.pixels + ty * s.pitch + tx * 4) | s.alphaFill;
    };
    int x = s.first;
#ifdef __SSE2__
    const __m128i tint = tintLanes(s.tint);
    for (; x + 3 <= s.last; x += 4) {
        const uint32_t t0 = texelAt(fu, fv);
        const uint32_t t1 = texelAt(fu + s.stepU, fv + s.stepV);
        const uint32_t t2 = texelAt(fu + 2 * s.stepU, fv + 2 * s.stepV);
        const uint32_t t3 = texelAt(fu + 3 * s.stepU, fv + 3 * s.stepV);
        fu += 4 * s.stepU;
        fv += 4 * s.stepV;
        if (((t0 | t1 | t2 | t3) >> 24) == 0) continue; // all four clear: nothing changes
        const __m128i texels = _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1),
                                             static_cast<int>(t0));
        auto* at = reinterpret_cast<__m128i*>(out + x);
        _mm_storeu_si128(at, blendPixels<Additive, KeepAlpha>(texels, _mm_loadu_si128(at), tint));
    }
#endif
    for (; x <= s.last; ++x, fu += s.stepU, fv += s.stepV)
        out[x] = blendPixel<Additive, KeepAlpha>(texelAt(fu, fv), out[x], s.tint);
}

using SpanFunction = void (*)(Span);

SpanFunction spanFor(bool additive, bool keepAlpha)
{
    if (additive) return keepAlpha ? drawSpan<true, true> : drawSpan<true, false>;
    return keepAlpha ? drawSpan<false, true> : drawSpan<false, false>;
}

// --- blits -------------------------------------------------------------------------------------

// One row of a blit: `count` texels from `src` (stepping back when mirrored) onto `out`.
template <bool Additive, bool KeepAlpha, bool Mirrored>
void blitRow(uint32_t* out, const uint32_t* src, int count, const Tint& m, uint32_t alphaFill)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i tint = tintLanes(m);
    const __m128i fill = _mm_set1_epi32(static_cast<int>(alphaFill));
    const bool white = m.lo == 255 && m.mid == 255 && m.hi == 255 && m.a == 255;
    for (; x + 4 <= count; x += 4) {
        __m128i texels = Mirrored
                             ? _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src - x - 3)), 0x1b)
                             : _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        texels = _mm_or_si128(texels, fill);
        const __m128i alpha = _mm_srli_epi32(texels, 24);
        // All four clear: nothing changes (the test is that of the formulas).
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff) continue;
        auto* at = reinterpret_cast<__m128i*>(out + x);
        if (!Additive && white && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xffff) {
            // All four opaque and untinted: the formulas give the texels, and alpha 255 (or the
            // top byte kept, on XRGB).
            const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
            _mm_storeu_si128(at, KeepAlpha ? _mm_or_si128(_mm_andnot_si128(alphaBytes, texels),
                                                          _mm_and_si128(alphaBytes, _mm_loadu_si128(at)))
                                           : texels);
            continue;
        }
        _mm_storeu_si128(at, blendPixels<Additive, KeepAlpha>(texels, _mm_loadu_si128(at), tint));
    }
#endif
    for (; x < count; ++x)
        out[x] = blendPixel<Additive, KeepAlpha>((Mirrored ? src[-x] : src[x]) | alphaFill, out[x], m);
}

using BlitRowFunction = void (*)(uint32_t*, const uint32_t*, int, const Tint&, uint32_t);

BlitRowFunction blitRowFor(bool additive, bool keepAlpha, bool mirrored)
{
    if (additive)
        return mirrored ? (keepAlpha ? blitRow<true, true, true> : blitRow<true, false, true>)
                        : (keepAlpha ? blitRow<true, true, false> : blitRow<true, false, false>);
    return mirrored ? (keepAlpha ? blitRow<false, true, true> : blitRow<false, false, true>)
                    : (keepAlpha ? blitRow<false, true, false> : blitRow<false, false, false>);
}

bool formatsAgree(SDL_Surface* target, uint32_t texelFormat, Channels& src, Channels& dst)
{
    return target && target->format && channelsOf(texelFormat, src) && (!src.alpha || src.a == 24) &&
           channelsOf(target->format->format, dst) && src.r == dst.r && src.g == dst.g && src.b == dst.b &&
           (!dst.alpha || dst.a == 24);
}

// Locks a surface that needs it for as long as this lives.
class SurfaceLock final {
public:
    explicit SurfaceLock(SDL_Surface* s) : surface(s), locked(SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0) {}
    ~SurfaceLock()
    {
        if (locked) SDL_UnlockSurface(surface);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

private:
    SDL_Surface* surface;
    bool locked;
};

uint32_t* rowOf(SDL_Surface* s, int y)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

} // namespace

bool SoftwareRaster::canDraw(SDL_Surface* target, uint32_t texelFormat)
{
    Channels src, dst;
    return formatsAgree(target, texelFormat, src, dst);
}

bool SoftwareRaster::drawQuad(SDL_Surface* target, const PixelRect& clip, const SoftwareTexels& tex,
                              const DrawVertex c[4], BlendMode blend)
{
    if (!target || !tex.pixels || tex.width <= 0 || tex.height <= 0) return false;
    for (int i = 1; i < 4; ++i)
        if (c[i].r != c[0].r || c[i].g != c[0].g || c[i].b != c[0].b || c[i].a != c[0].a) return false;
    // A parallelogram, on screen and in the texture: opposite corners sum alike.
    if (std::fabs(c[0].x + c[2].x - c[1].x - c[3].x) > 0.01f || std::fabs(c[0].y + c[2].y - c[1].y - c[3].y) > 0.01f ||
        std::fabs(c[0].u + c[2].u - c[1].u - c[3].u) > 1e-5f || std::fabs(c[0].v + c[2].v - c[1].v - c[3].v) > 1e-5f)
        return false;
    Channels src, dst;
    if (!formatsAgree(target, tex.format, src, dst)) return false;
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
    const PixelRect area = clip.intersection({0, 0, target->w, target->h});
    if (area.isEmpty()) return true;
    const int rowFirst = std::max(area.y, static_cast<int>(std::floor(minY)) - 1);
    const int rowEnd = std::min(area.bottom(), static_cast<int>(std::ceil(maxY)) + 1);
    if (rowFirst >= rowEnd || std::ceil(maxX) + 1 < area.x || std::floor(minX) - 1 >= area.right()) return true;

    const Tint tint = tintFor(src, {c[0].r, c[0].g, c[0].b, c[0].a});
    // XRGB: the top byte is no channel and stays.
    const SpanFunction span = spanFor(blend == BlendMode::Additive, !dst.alpha);
    const SurfaceLock lock(target);
    constexpr double kScale = 65536.0; // texel coordinates in 16.16 fixed point
    const int64_t maxU = static_cast<int64_t>(tex.width - 1), maxV = static_cast<int64_t>(tex.height - 1);
    const double uStep = dsdx * du + dtdx * eu, vStep = dsdx * dv + dtdx * ev;
    const auto stepU = static_cast<int64_t>(std::llround(uStep * kScale));
    const auto stepV = static_cast<int64_t>(std::llround(vStep * kScale));

    // Whole numbers below a value, for values well inside +-2^40, without a call to floor.
    constexpr double kBias = 1099511627776.0; // 2^40
    auto floorOf = [](double v) { return static_cast<int64_t>(v + kBias) - static_cast<int64_t>(kBias); };
    const double inverseS = dsdx != 0 ? 1 / dsdx : 0, inverseT = dtdx != 0 ? 1 / dtdx : 0;
    for (int y = rowFirst; y < rowEnd; ++y) {
        const double yc = y + 0.5;
        // The span of centres with s and t in 0..1 on this row.
        double lo = -1e9, hi = 1e9; // far beyond any surface
        auto within = [&lo, &hi](double base, double slope, double inverse) {
            if (slope == 0) {
                if (base < 0 || base > 1) lo = 1, hi = 0;
                return;
            }
            double x1 = -base * inverse, x2 = (1 - base) * inverse;
            if (x1 > x2) std::swap(x1, x2);
            lo = std::max(lo, x1);
            hi = std::min(hi, x2);
        };
        const double sRow = s0 + dsdy * yc, tRow = t0 + dtdy * yc;
        within(sRow, dsdx, inverseS);
        within(tRow, dtdx, inverseT);
        if (lo > hi) continue;
        // Centres x + 0.5 from lo to hi: x from ceil(lo - 0.5) to floor(hi - 0.5).
        const int64_t spanFirst = -floorOf(0.5 - lo), spanLast = floorOf(hi - 0.5);
        const int first = static_cast<int>(std::max<int64_t>(area.x, spanFirst));
        const int last = static_cast<int>(std::min<int64_t>(area.right() - 1, spanLast));
        if (first > last) continue;
        // Texel coordinates of centre x: (rowU + stepU x) / 2^16, exact integer steps from
        // whichever pixel a clip starts at.
        const int64_t rowU = floorOf((u0 + sRow * du + tRow * eu + uStep * 0.5) * kScale + 0.5);
        const int64_t rowV = floorOf((v0 + sRow * dv + tRow * ev + vStep * 0.5) * kScale + 0.5);
        span({rowOf(target, y), first, last, rowU + stepU * first, rowV + stepV * first, stepU, stepV, tex.pixels,
              tex.pitch, maxU, maxV, tint, src.alpha ? 0u : 0xff000000u});
    }
    return true;
}

bool SoftwareRaster::blit(SDL_Surface* target, const PixelRect& clip, const SoftwareTexels& tex,
                          const PixelRect& source, const PixelRect& dest, uint8_t flip, const Color4B& color,
                          BlendMode blend, bool covers)
{
    if (!tex.pixels || source.w != dest.w || source.h != dest.h || source.x < 0 || source.y < 0 ||
        source.right() > tex.width || source.bottom() > tex.height)
        return false;
    Channels src, dst;
    if (!formatsAgree(target, tex.format, src, dst)) return false;
    const PixelRect area = clip.intersection(dest).intersection({0, 0, target->w, target->h});
    if (area.isEmpty() || (color.a == 0 && !covers)) return true;
    const bool flipX = flip & DrawCommand::kFlipX, flipY = flip & DrawCommand::kFlipY;
    const Tint tint = tintFor(src, color);
    const bool white = tint.lo == 255 && tint.mid == 255 && tint.hi == 255 && tint.a == 255;
    const uint32_t alphaFill = src.alpha ? 0u : 0xff000000u;
    const BlitRowFunction row = blitRowFor(blend == BlendMode::Additive, !dst.alpha, flipX);
    // An opaque picture, untinted, comes out as itself: copied row by row (onto XRGB its top
    // byte may say anything; it is no channel there).
    const bool copies = covers && white && !flipX && (!dst.alpha || src.alpha);
    const SurfaceLock lock(target);
    for (int y = area.y; y < area.bottom(); ++y) {
        const int sy = flipY ? source.bottom() - 1 - (y - dest.y) : source.y + (y - dest.y);
        const auto* texRow = reinterpret_cast<const uint32_t*>(tex.pixels + static_cast<ptrdiff_t>(sy) * tex.pitch);
        // The texel under the first pixel of the row, and which way the next ones lie.
        const int sx = flipX ? source.right() - 1 - (area.x - dest.x) : source.x + (area.x - dest.x);
        uint32_t* out = rowOf(target, y) + area.x;
        if (copies) std::memcpy(out, texRow + sx, static_cast<size_t>(area.w) * 4);
        else row(out, texRow + sx, area.w, tint, alphaFill);
    }
    return true;
}

bool SoftwareRaster::fill(SDL_Surface* target, const PixelRect& clip, const PixelRect& rect, const Color4B& color,
                          BlendMode blend)
{
    Channels dst;
    if (!target || !target->format || !channelsOf(target->format->format, dst) || (dst.alpha && dst.a != 24))
        return false;
    const PixelRect area = clip.intersection(rect).intersection({0, 0, target->w, target->h});
    if (area.isEmpty() || color.a == 0) return true;
    // A texel of the colour itself, untinted: the same blend as a picture's.
    const uint32_t texel = static_cast<uint32_t>(color.a) << 24 | static_cast<uint32_t>(color.r) << dst.r |
                           static_cast<uint32_t>(color.g) << dst.g | static_cast<uint32_t>(color.b) << dst.b;
    const Tint white;
    const BlitRowFunction row = blitRowFor(blend == BlendMode::Additive, !dst.alpha, false);
    static std::vector<uint32_t> line; // reused: drawing is on one thread
    line.assign(static_cast<size_t>(area.w), texel);
    const SurfaceLock lock(target);
    for (int y = area.y; y < area.bottom(); ++y) row(rowOf(target, y) + area.x, line.data(), area.w, white, 0);
    return true;
}

void SoftwareRaster::clear(SDL_Surface* target, const PixelRect& rect, const Color4B& color)
{
    if (!target || !target->format || target->format->BytesPerPixel != 4) return;
    const PixelRect area = rect.intersection({0, 0, target->w, target->h});
    if (area.isEmpty()) return;
    const uint32_t value = SDL_MapRGBA(target->format, color.r, color.g, color.b, color.a);
    const SurfaceLock lock(target);
    for (int y = area.y; y < area.bottom(); ++y) std::fill_n(rowOf(target, y) + area.x, area.w, value);
}

} // namespace engine
