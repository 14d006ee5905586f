// Sprite frames by name, loaded from plist sprite sheets (formats 0 to 3).
#pragma once

#include "engine/base/RefCounted.h"

#include <map>
#include <set>
#include <string>

namespace engine {

class SpriteFrame;

class SpriteFrameCache final {
public:
    SpriteFrameCache();
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Adds every frame of the sheet; its texture is the file the sheet names (beside the sheet),
    // or the sheet's name with .png. Returns false (one log line) when the sheet or its texture
    // cannot be read. Loading the same sheet again does nothing.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (logged once per name) when there is no such frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames.count(name) > 0; }
    void removeSpriteFrames();

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames;
    std::set<std::string> loadedSheets;
    std::set<std::string> reportedMissing;
};

} // namespace engine
