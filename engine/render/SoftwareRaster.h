// Drawing straight into a 32-bit software surface, as the software renderer's damage-limited
// frames do: pictures blitted pixel for pixel (tinted, mirrored, blended normally or additively,
// or copied when opaque), turned or scaled pictures filling a parallelogram of pixels (each pixel
// whose centre lies inside, sampled at the nearest texel), filled and cleared rectangles. Every
// pixel's colour depends only on where it is and what was below it, never on which part of the
// shape is drawn, so a part redrawn under a clip comes out exactly as in the whole. Four pixels
// go at a time where SSE2 is there; one at a time gives the same pixels. Several times faster
// than SDL's software blitters and triangle rasteriser for the same work.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"

#include <cstdint>

struct SDL_Surface;

namespace engine {

struct SoftwareTexels {
    const uint8_t* pixels = nullptr; // rows top to bottom, 32 bits a texel
    int pitch = 0;                   // bytes a row
    int width = 0, height = 0;
    uint32_t format = 0; // an SDL_PixelFormatEnum of 32 bits
};

class SoftwareRaster final {
public:
    // Whether pictures in `texelFormat` can be drawn into `target`: both 32 bits with the colours
    // in the same places and any alpha on top (ARGB or XRGB onto XRGB, ABGR onto ABGR).
    static bool canDraw(SDL_Surface* target, uint32_t texelFormat);

    // `corners` (output pixels, in order around the shape; texture coordinates 0..1 across the
    // picture) of one colour, inside `clip`. False, with nothing drawn, when it cannot: not a
    // parallelogram, corners of different colours, formats it does not know.
    static bool drawQuad(SDL_Surface* target, const PixelRect& clip, const SoftwareTexels& texels,
                         const DrawVertex corners[4], BlendMode blend);

    // `source` texels onto the same-sized `dest` pixels, mirrored by `flip` (DrawCommand::kFlipX,
    // kFlipY), tinted by `color`, inside `clip`. `covers`: the picture is opaque, at full opacity
    // and blended normally, so that it is copied (tinted) whatever was below. False, with nothing
    // drawn, when it cannot.
    static bool blit(SDL_Surface* target, const PixelRect& clip, const SoftwareTexels& texels, const PixelRect& source,
                     const PixelRect& dest, uint8_t flip, const Color4B& color, BlendMode blend, bool covers);

    // `rect` in `color` blended onto what is there, inside `clip`.
    static bool fill(SDL_Surface* target, const PixelRect& clip, const PixelRect& rect, const Color4B& color,
                     BlendMode blend);

    // `rect` set to `color`, what was there or not.
    static void clear(SDL_Surface* target, const PixelRect& rect, const Color4B& color);
};

} // namespace engine
