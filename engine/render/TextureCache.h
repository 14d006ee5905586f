// Textures by asset path, loaded once and kept while anything holds them: the frame loop lets go
// of those nothing holds once a scene has gone (removeUnusedTextures).
#pragma once

#include "engine/base/RefCounted.h"

#include <map>
#include <set>
#include <string>

namespace engine {

class Renderer;
class Texture2D;

class TextureCache final {
public:
    explicit TextureCache(Renderer& renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of an image asset; null when the file is missing or not an image (logged once
    // per path). With `usedWidth` and `usedHeight` (pixels from the top-left), only that part of
    // the picture is kept: a font page whose glyphs fill the top of it. Texture coordinates from
    // the top-left stay as they are. The first call for a path decides.
    Texture2D* addImage(const std::string& path, int usedWidth = 0, int usedHeight = 0);
    // A texture made from pixels, kept under `key`.
    Texture2D* addRGBA(const std::string& key, int width, int height, const uint8_t* rgba);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeAllTextures();
    // Lets go of the textures nothing else holds: those of screens no longer shown. The frame
    // loop calls it once a scene has gone.
    void removeUnusedTextures();

    // Whether the pixels of every image read are kept for the rest of the program, for caches
    // made after this one goes. Off by default; the headless runs turn it on, as they play game
    // after game on fresh FrameLoops and would otherwise decode the same pictures every game.
    // An image is taken from there only while its file holds the same bytes.
    static void setKeepDecodedImages(bool keep);

private:
    Renderer& renderer; // owned by the platform, outlives the cache
    std::map<std::string, RefPtr<Texture2D>> textures;
    std::set<std::string> failed;
};

} // namespace engine
