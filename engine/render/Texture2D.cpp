// Pictures on the renderer.
#include "engine/render/Texture2D.h"

#include "engine/render/Renderer.h"
#include "engine/scene/DamageTracker.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

namespace {
// The constructor increments before use, so the first texture gets 1 and no texture carries 0. The
// counter is unsynchronised, so textures are to be made on one thread.
uint64_t lastSerial = 0;
} // namespace

Texture2D::Texture2D() : serial(++lastSerial) {}

Texture2D::~Texture2D()
{
    if (native) SDL_DestroyTexture(native);
}

void Texture2D::setSmooth(bool on)
{
    // Asking for the mode already set returns before the damage mark, so repeating a call costs no
    // redraw.
    if (!native || on == smooth) return;
    SDL_SetTextureScaleMode(native, on ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    smooth = on;
    DamageTracker::markDirty();
}

// Tries a streaming texture when `readable` is asked for and falls back to an ordinary one if that
// fails. `surface` stays the caller's to free.
Texture2D* Texture2D::fromSurface(Renderer& renderer, SDL_Surface* surface, bool opaque, bool readable,
                                  std::string* error)
{
    SDL_Texture* tex = nullptr;
    // A wanted format of 0 means the surface is used as it is. A failed conversion is not an error
    // either: the unconverted surface serves instead.
    const uint32_t wanted = renderer.getTextureFormat(opaque);
    SDL_Surface* converted = nullptr;
    if (wanted != 0 && wanted != surface->format->format) {
        // The output's own layout blits without converting each pixel on every frame.
        converted = SDL_ConvertSurfaceFormat(surface, wanted, 0);
    }
    SDL_Surface* from = converted ? converted : surface;
    if (readable) {
        // Streaming, so that the renderer can read the pixels where SDL keeps them (a software
        // texture is a surface; locking it copies nothing) to draw them itself.
        tex = SDL_CreateTexture(renderer.getNative(), from->format->format, SDL_TEXTUREACCESS_STREAMING, from->w,
                                from->h);
        // A streaming texture without its pixels is dropped, and the null sends control to the
        // fallback below.
        if (tex && SDL_UpdateTexture(tex, nullptr, from->pixels, from->pitch) != 0) {
            SDL_DestroyTexture(tex);
            tex = nullptr;
        }
    }
    // Taken before the fallback can fill `tex`, so that `readable` ends up true only for the
    // streaming kind.
    const bool streaming = tex != nullptr;
    if (!tex) tex = SDL_CreateTextureFromSurface(renderer.getNative(), from);
    if (converted) SDL_FreeSurface(converted);
    if (!tex) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    auto* t = new Texture2D();
    t->native = tex;
    t->width = surface->w;
    t->height = surface->h;
    t->opaque = opaque;
    t->readable = streaming;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(tex, &mode);
    t->smooth = mode != SDL_ScaleModeNearest;
    // Set explicitly so that both ways of creating the texture, with or without an alpha channel,
    // end in the same blend mode.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithRGBA(Renderer& renderer, int width, int height, const uint8_t* rgba, int pitch)
{
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    if (pitch <= 0) pitch = width * 4;
    // Alpha is the fourth byte of a texel. With a pitch of 40, texel (2, 3) has it at 3 * 40 + 2 *
    // 4 + 3 = 131.
    auto alphaAt = [&](int x, int y) {
        return rgba[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x) * 4 + 3];
    };
    // What drawing by rectangles uses: whether the picture is opaque, where it is clear, and its
    // pixels readable (software renderers only). Other renderers make the texture as before.
    const bool byRectangles = renderer.getFrameMode() == Renderer::FrameMode::Damage && renderer.isSoftware();
    // Starting from false skips the scan altogether for other renderers; otherwise it stops at the
    // first alpha below 255.
    bool opaque = byRectangles;
    for (int y = 0; y < height && opaque; ++y)
        for (int x = 0; x < width && opaque; ++x) opaque = alphaAt(x, y) == 255;
    // The surface wraps the caller's pixels without copying them, so `rgba` must stay alive until
    // fromSurface has made the texture.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, pitch,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    Texture2D* t = fromSurface(renderer, surface, opaque, byRectangles, nullptr);
    SDL_FreeSurface(surface);
    if (t && !opaque && byRectangles) {
        const int columns = t->getTileColumns(), rows = (height + kTile - 1) / kTile;
        // Each tile starts clear and a single texel with any alpha unsets it. For a 40 x 40
        // picture there are (40 + 15) / 16 = 3 columns, and texel (20, 35) falls in tile 35 / 16 *
        // 3 + 20 / 16 = 7. The division by kTile must come before the multiplication.
        t->clearTiles.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), true);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (alphaAt(x, y) != 0) t->clearTiles[static_cast<size_t>(y / kTile * columns + x / kTile)] = false;
    }
    return t;
}

// The output parameters are written only once both decoding and conversion have succeeded, so a
// failure leaves them as they were.
bool Texture2D::decodeImage(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba,
                            std::string* error)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 has SDL_image close `rw` itself, on failure too.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return false;
    }
    // Normalise to RGBA so that colour keys, palettes and grey images all blend alike.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    width = surface->w;
    height = surface->h;
    // The output rows are packed tightly, while the surface may pad its own to a longer pitch,
    // hence the copy row by row.
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[row * static_cast<size_t>(y)],
                    static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch, row);
    SDL_FreeSurface(surface);
    return true;
}

Texture2D* Texture2D::createWithImageData(Renderer& renderer, const uint8_t* data, size_t size, std::string* error)
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!decodeImage(data, size, width, height, rgba, error)) return nullptr;
    Texture2D* t = createWithRGBA(renderer, width, height, rgba.data());
    // decodeImage fills `error` for its own failures; here the decoding worked and the texture
    // failed.
    if (!t && error) *error = SDL_GetError();
    return t;
}

} // namespace engine
