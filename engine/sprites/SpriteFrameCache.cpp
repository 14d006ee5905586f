// Sprite frames by name.
#include "engine/sprites/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/data/PlistGeometry.h"
#include "engine/data/PlistReader.h"
#include "engine/platform/AssetFiles.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/SpriteFrame.h"

namespace engine {

namespace {

// Turns plist sheets into a map from name to sprite frame and answers lookups from it. A load
// reads the plist, checks its format, finds the texture, then builds a frame from each usable
// entry with the helpers here. The set of loaded paths lets a repeated load return at once.
// Lookups never load a sheet, so it must be added before its names are asked for.
Vec2 vec2Of(const ValueMap& m, const char* key)
{
    return PlistGeometry::parseVec2(valueForKey(m, key).asString()).value_or(Vec2());
}

Size sizeOf(const ValueMap& m, const char* key)
{
    return PlistGeometry::parseSize(valueForKey(m, key).asString()).value_or(Size());
}

// Stays empty on bad text, unlike the two helpers above with their defaults, so that the caller
// can reject the entry.
std::optional<Rect> rectOf(const ValueMap& m, const char* key)
{
    return PlistGeometry::parseRect(valueForKey(m, key).asString());
}

// One frame entry of a sheet, in the sheet's format.
SpriteFrame* frameFromEntry(Texture2D* texture, const ValueMap& e, int format)
{
    if (format == 0) {
        const Rect rect(valueForKey(e, "x").asFloat(), valueForKey(e, "y").asFloat(), valueForKey(e, "width").asFloat(),
                        valueForKey(e, "height").asFloat());
        const Vec2 offset(valueForKey(e, "offsetX").asFloat(), valueForKey(e, "offsetY").asFloat());
        Size original(std::abs(valueForKey(e, "originalWidth").asFloat()),
                      std::abs(valueForKey(e, "originalHeight").asFloat()));
        // With originalWidth -64 and originalHeight 48 the original is 64 by 48; if either is
        // zero, the picture counts as untrimmed.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        return SpriteFrame::create(texture, rect, false, offset, original);
    }
    if (format == 3) {
        auto rect = rectOf(e, "textureRect");
        if (!rect) return nullptr;
        Size original = sizeOf(e, "spriteSourceSize");
        if (original.width <= 0) original = rect->size;
        return SpriteFrame::create(texture, *rect, valueForKey(e, "textureRotated").asBool(), vec2Of(e, "spriteOffset"),
                                   original);
    }
    auto rect = rectOf(e, "frame");
    if (!rect) return nullptr;
    Size original = sizeOf(e, "sourceSize");
    if (original.width <= 0) original = rect->size;
    // Formats 1 and 2 share these keys, but the turn flag counts only in format 2.
    return SpriteFrame::create(texture, *rect, format == 2 && valueForKey(e, "rotated").asBool(), vec2Of(e, "offset"),
                               original);
}

} // namespace

SpriteFrameCache::SpriteFrameCache() = default;
SpriteFrameCache::~SpriteFrameCache() = default;

// Every failing return comes before the first frame is stored, so a failed load leaves the cache
// as it was.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath)
{
    if (loadedSheets.count(plistPath)) return true;
    std::string error;
    auto root = PlistReader::readFile(plistPath, &error);
    if (!root) {
        Log::error("sprites", "%s", error.c_str());
        return false;
    }
    const ValueMap& dict = root->asMap();
    const ValueMap& meta = valueForKey(dict, "metadata").asMap();
    const int format = valueForKey(meta, "format").asInt();
    // frameFromEntry reads any format but 0 and 3 with the keys of 1 and 2, so others must stop
    // here.
    if (format < 0 || format > 3) {
        Log::error("sprites", "%s: unsupported sheet format %d", plistPath.c_str(), format);
        return false;
    }
    std::string textureName = valueForKey(meta, "textureFileName").asString();
    std::string texturePath;
    if (!textureName.empty()) {
        texturePath = AssetFiles::getInstance().resolveRelative(plistPath, textureName);
        if (texturePath.empty()) {
            Log::error("sprites", "%s: texture path '%s' refused", plistPath.c_str(), textureName.c_str());
            return false;
        }
    } else {
        // For example, "ui/ball.plist" gives "ui/ball.png".
        texturePath = plistPath.substr(0, plistPath.rfind('.')) + ".png";
    }
    Texture2D* texture = FrameLoop::getInstance()->getTextureCache()->addImage(texturePath);
    if (!texture) {
        Log::error("sprites", "%s: its texture %s cannot be loaded", plistPath.c_str(), texturePath.c_str());
        return false;
    }
    const ValueMap& entries = valueForKey(dict, "frames").asMap();
    if (entries.empty()) {
        Log::error("sprites", "%s: no frames", plistPath.c_str());
        return false;
    }
    for (const auto& [name, entry] : entries) {
        SpriteFrame* frame = frameFromEntry(texture, entry.asMap(), format);
        if (!frame) {
            Log::error("sprites", "%s: frame '%s' has no valid rectangle", plistPath.c_str(), name.c_str());
            // A bad entry costs only itself: the rest of the sheet loads and the call still
            // returns true.
            continue;
        }
        // A name already present is replaced, so the sheet loaded last wins.
        frames[name] = frame;
    }
    // Recorded only on success, so a sheet that failed is tried again in full at the next call.
    loadedSheets.insert(plistPath);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (frame) frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name)
{
    auto it = frames.find(name);
    if (it != frames.end()) return it->second.get();
    // The insert succeeds only the first time a name is missing, which keeps a lookup repeated
    // each frame from flooding the log.
    if (reportedMissing.insert(name).second) Log::error("sprites", "no sprite frame named %s", name.c_str());
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrames()
{
    frames.clear();
    // Must go along with the frames: a path left here would make the next load return true without
    // adding anything. Names already reported missing stay recorded.
    loadedSheets.clear();
}

} // namespace engine
