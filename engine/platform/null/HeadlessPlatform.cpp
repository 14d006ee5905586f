// The headless platform: an in-memory RGBA surface drawn by SDL's software renderer. No window,
// no input; the caller steps frames and may save the surface as a PNG.
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

namespace {

// Owns an SDL surface and the software renderer that draws into it, and lends that renderer to the
// engine's Renderer. Both SDL objects are valid from construction, which createHeadlessPlatform
// ensures, and live until the destructor.
class HeadlessPlatform final : public Platform {
public:
    HeadlessPlatform(SDL_Surface* s, SDL_Renderer* r) : surface(s), native(r), renderer(r)
    {
        // The callback captures this, so the object must stay at one address as long as `renderer`
        // may call it.
        renderer.setSoftwareTarget([this] { return surface; });
    }
    ~HeadlessPlatform() override
    {
        // The order matters: `renderer` is a member and outlives this body, so it lets go of the
        // SDL renderer first; that one goes before the surface it draws into.
        renderer.releaseNative();
        SDL_DestroyRenderer(native);
        SDL_FreeSurface(surface);
    }
    Renderer& getRenderer() override { return renderer; }
    Size getFrameSize() const override { return {static_cast<float>(surface->w), static_cast<float>(surface->h)}; }
    void present() override { SDL_RenderPresent(native); }
    void pollEvents(std::vector<InputEvent>&) override {}
    // Returns at once instead of sleeping, so a caller can't pace its loop with it.
    bool waitForEvents(int) override { return false; }
    bool saveScreenshot(const std::string& path, std::string* error) override
    {
        // SDL may queue draw calls; flushing puts them into the surface before its pixels are
        // written out.
        SDL_RenderFlush(native);
        if (IMG_SavePNG(surface, path.c_str()) != 0) {
            if (error) *error = IMG_GetError();
            return false;
        }
        return true;
    }
    bool isHeadless() const override { return true; }

private:
    SDL_Surface* surface;
    SDL_Renderer* native;
    Renderer renderer;
};

} // namespace

std::unique_ptr<Platform> createHeadlessPlatform(int width, int height, std::string* error)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
    if (!native) {
        if (error) *error = SDL_GetError();
        // No HeadlessPlatform owns the surface yet, so it is freed here, after the error text has
        // been copied.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<HeadlessPlatform>(surface, native);
}

} // namespace engine
