// A picture on the renderer: its pixel size and the native texture. Made by the TextureCache.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/math/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Renderer;

class Texture2D final : public RefCounted {
public:
    // From 8-bit RGBA pixels, rows top to bottom, `pitch` bytes apart (0: width * 4).
    // Autoreleased; null on failure.
    static Texture2D* createWithRGBA(Renderer& renderer, int width, int height, const uint8_t* rgba, int pitch = 0);
    // From encoded image bytes (PNG, JPG). Autoreleased; null with `error` set on failure.
    static Texture2D* createWithImageData(Renderer& renderer, const uint8_t* data, size_t size, std::string* error);
    // Encoded image bytes as 8-bit RGBA pixels, rows top to bottom (what createWithRGBA takes).
    // False with `error` set when they are not a readable image.
    static bool decodeImage(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba,
                            std::string* error);

    int getPixelsWide() const { return width; }
    int getPixelsHigh() const { return height; }
    // In design units: one pixel is one unit.
    Size getContentSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    SDL_Texture* getNative() const { return native; }
    // Smooth (linear) or pixel-exact (nearest) sampling when drawn at another size. Textures
    // start as the renderer's default has them.
    void setSmooth(bool smooth);
    bool isSmooth() const { return smooth; }
    // Every pixel fully opaque: drawn at full opacity it covers what is below without blending.
    // Known for textures made while the renderer draws by rectangles; false otherwise.
    bool isOpaque() const { return opaque; }
    // Whether the renderer can read the pixels (a software texture made while the renderer draws
    // by rectangles, which blits them itself).
    bool isReadable() const { return readable; }
    // Unique for the program's run: recorded frames tell textures apart by it, also after one
    // is freed and another made at the same address.
    uint64_t getSerial() const { return serial; }

    // Which kTile x kTile squares of texels are wholly transparent (row by row, kTile-pixel
    // squares from the top-left; the last row and column may be smaller). Kept where the renderer
    // draws by rectangles, which skips what would blend nothing; empty elsewhere.
    static constexpr int kTile = 16;
    int getTileColumns() const { return (width + kTile - 1) / kTile; }
    const std::vector<bool>& getClearTiles() const { return clearTiles; }

private:
    Texture2D();
    ~Texture2D() override;
    static Texture2D* fromSurface(Renderer& renderer, SDL_Surface* surface, bool opaque, bool readable,
                                  std::string* error);

    SDL_Texture* native = nullptr;
    int width = 0, height = 0;
    bool smooth = false;
    bool opaque = false;
    bool readable = false;
    uint64_t serial = 0;
    std::vector<bool> clearTiles;
};

} // namespace engine
