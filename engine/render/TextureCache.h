// Textures by asset path, loaded once and kept for the life of the program.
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
    // per path).
    Texture2D* addImage(const std::string& path);
    // A texture made from pixels, kept under `key`.
    Texture2D* addRGBA(const std::string& key, int width, int height, const uint8_t* rgba);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeAllTextures();

private:
    Renderer& renderer; // owned by the platform, outlives the cache
    std::map<std::string, RefPtr<Texture2D>> textures;
    std::set<std::string> failed;
};

} // namespace engine
