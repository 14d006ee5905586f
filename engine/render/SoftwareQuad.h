// A turned or scaled picture drawn straight into a 32-bit surface, for the software renderer: the
// picture fills a parallelogram of output pixels (each pixel whose centre lies inside), sampled at
// the nearest texel, tinted, and blended normally or additively. Each pixel's colour depends only
// on where it is, never on which part of the shape is drawn, so a part redrawn under a clip comes
// out exactly as in the whole. Several times faster than SDL's triangle rasteriser, which the
// software renderer otherwise draws turned pictures and particles with.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/PixelRect.h"

#include <cstdint>

struct SDL_Surface;

namespace engine {

struct SoftwareTexels {
    const uint8_t* pixels = nullptr; // rows top to bottom, 32 bits a texel
    int pitch = 0;                   // bytes a row
    int width = 0, height = 0;
    uint32_t format = 0; // an SDL_PixelFormatEnum of 32 bits with alpha
};

class SoftwareQuad final {
public:
    // Draws `corners` (output pixels, in order around the shape, texture coordinates 0..1 across
    // the picture) of one colour into `target`, inside `clip`. False, with nothing drawn, when it
    // cannot: not a parallelogram, formats it does not know, corners of different colours.
    static bool draw(SDL_Surface* target, const PixelRect& clip, const SoftwareTexels& texels,
                     const DrawVertex corners[4], BlendMode blend);
};

} // namespace engine
