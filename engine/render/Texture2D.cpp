// Pictures on the renderer.
#include "engine/render/Texture2D.h"

#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

Texture2D::~Texture2D()
{
    if (native) SDL_DestroyTexture(native);
}

void Texture2D::setSmooth(bool smooth)
{
    if (native) SDL_SetTextureScaleMode(native, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

Texture2D* Texture2D::fromSurface(Renderer& renderer, SDL_Surface* surface, std::string* error)
{
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer.getNative(), surface);
    if (!tex) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    auto* t = new Texture2D();
    t->native = tex;
    t->width = surface->w;
    t->height = surface->h;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithRGBA(Renderer& renderer, int width, int height, const uint8_t* rgba)
{
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    Texture2D* t = fromSurface(renderer, surface, nullptr);
    SDL_FreeSurface(surface);
    return t;
}

Texture2D* Texture2D::createWithImageData(Renderer& renderer, const uint8_t* data, size_t size, std::string* error)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    // Normalise to RGBA so that colour keys, palettes and grey images all blend alike.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    Texture2D* t = fromSurface(renderer, surface, error);
    SDL_FreeSurface(surface);
    return t;
}

} // namespace engine
