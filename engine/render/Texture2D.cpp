// Pictures on the renderer.
#include "engine/render/Texture2D.h"

#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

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

bool Texture2D::decodeImage(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba,
                            std::string* error)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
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
    if (!t && error) *error = SDL_GetError();
    return t;
}

} // namespace engine
