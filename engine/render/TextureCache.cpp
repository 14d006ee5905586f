// Textures by asset path.
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/AssetFiles.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// An empty `file` marks an entry with no usable picture, as addImage stores the bytes only after
// they decode.
struct DecodedImage {
    std::vector<uint8_t> file; // the encoded bytes the pixels came from
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Shared by all caches, like the images below, which is how pictures outlast the cache that read
// them.
bool keepDecoded = false;

std::unordered_map<std::string, DecodedImage>& decodedImages()
{
    static std::unordered_map<std::string, DecodedImage> images; // by asset path
    return images;
}

} // namespace

void TextureCache::setKeepDecodedImages(bool keep)
{
    keepDecoded = keep;
    if (!keep) decodedImages().clear();
}

TextureCache::TextureCache(Renderer& r) : renderer(r) {}
TextureCache::~TextureCache() = default;

// Looks in the textures held, then among the paths that failed, and only then reads the file. A
// failed path is not tried again until removeAllTextures.
Texture2D* TextureCache::addImage(const std::string& path, int usedWidth, int usedHeight)
{
    if (auto it = textures.find(path); it != textures.end()) return it->second.get();
    if (failed.count(path)) return nullptr;
    auto data = AssetFiles::getInstance().getDataFromFile(path);
    if (!data) {
        Log::error("texture", "%s: image file not found", path.c_str());
        failed.insert(path);
        return nullptr;
    }
    std::string error;
    Texture2D* texture = nullptr;
    // The part of the picture kept: all of it, or the top-left part asked for.
    auto make = [&](int width, int height, const std::vector<uint8_t>& rgba) {
        const int w = usedWidth > 0 ? std::min(width, usedWidth) : width;
        const int h = usedHeight > 0 ? std::min(height, usedHeight) : height;
        // The pitch stays that of the whole picture, so cropping needs no copy: 256 used of 512
        // pixels gives w = 256 with rows still 2048 bytes apart.
        return Texture2D::createWithRGBA(renderer, w, h, rgba.data(), width * 4);
    };
    if (keepDecoded) {
        DecodedImage& kept = decodedImages()[path];
        // Comparing the bytes catches a file changed since it was decoded. The entry is emptied
        // first, so a failed decode leaves no old pixels behind.
        if (kept.file.empty() || kept.file != *data) {
            kept = {};
            if (Texture2D::decodeImage(data->data(), data->size(), kept.width, kept.height, kept.rgba, &error))
                kept.file = std::move(*data);
        }
        if (!kept.file.empty()) texture = make(kept.width, kept.height, kept.rgba);
    } else {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        if (Texture2D::decodeImage(data->data(), data->size(), width, height, rgba, &error)) {
            // Swapping with an empty vector gives the memory back, which clear() need not do, and
            // lowers the peak while the texture is made.
            std::vector<uint8_t>().swap(*data); // the file's bytes go before the texture is made
            texture = make(width, height, rgba);
        }
    }
    if (!texture) {
        Log::error("texture", "%s: not a readable image (%s)", path.c_str(), error.c_str());
        failed.insert(path);
        return nullptr;
    }
    textures[path] = texture;
    return texture;
}

Texture2D* TextureCache::addRGBA(const std::string& key, int width, int height, const uint8_t* rgba)
{
    Texture2D* texture = Texture2D::createWithRGBA(renderer, width, height, rgba);
    // Replaces a texture already under `key`. Keys and asset paths share one map, so addImage
    // would return this texture for an equal path.
    if (texture) textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto it = textures.find(key);
    return it == textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = textures.begin(); it != textures.end();) {
        // A count of 1 is the cache's own reference. erase() returns the next entry, so only the
        // other branch advances.
        if (it->second->getReferenceCount() == 1) it = textures.erase(it);
        else ++it;
    }
}

void TextureCache::removeAllTextures()
{
    textures.clear();
    // Forgetting the failures lets missing or unreadable files be tried again.
    failed.clear();
}

} // namespace engine
