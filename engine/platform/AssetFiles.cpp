// Finding and reading files under the asset root.
#include "engine/platform/AssetFiles.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef ORBVOLLEY_DEFAULT_ASSET_ROOT
#define ORBVOLLEY_DEFAULT_ASSET_ROOT "assets"
#endif

namespace fs = std::filesystem;

namespace engine {

namespace {

// True when `path` (already lexically normal) lies inside `root`.
bool isInside(const fs::path& path, const fs::path& root)
{
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue; // trailing separator
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

} // namespace

AssetFiles& AssetFiles::getInstance()
{
    static AssetFiles instance;
    return instance;
}

AssetFiles::AssetFiles()
{
    const char* env = std::getenv("ORBVOLLEY_ASSETS");
    setAssetRoot(env && *env ? env : ORBVOLLEY_DEFAULT_ASSET_ROOT);
}

void AssetFiles::setAssetRoot(const std::string& dir)
{
    std::error_code ec;
    fs::path root = fs::absolute(dir, ec).lexically_normal();
    assetRoot = root.string();
}

std::string AssetFiles::fullPathForFilename(const std::string& path) const
{
    if (path.empty()) return {};
    fs::path p(path);
    fs::path full;
    if (p.is_absolute()) {
        full = p.lexically_normal();
    } else {
        full = (fs::path(assetRoot) / p).lexically_normal();
        if (!isInside(full, assetRoot)) {
            Log::warning("files", "refused asset path that leaves the asset root: %s", path.c_str());
            return {};
        }
    }
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) return {};
    return full.string();
}

std::string AssetFiles::resolveRelative(const std::string& base, const std::string& reference) const
{
    fs::path ref(reference);
    if (ref.is_absolute()) return {};
    fs::path baseFull = fs::path(base).is_absolute() ? fs::path(base) : fs::path(assetRoot) / base;
    baseFull = baseFull.lexically_normal();
    const fs::path joined = (baseFull.parent_path() / ref).lexically_normal();
    const fs::path fence = isInside(baseFull, assetRoot) ? fs::path(assetRoot) : baseFull.parent_path();
    if (!isInside(joined, fence)) {
        Log::warning("files", "%s: refused reference that leaves its folder: %s", base.c_str(), reference.c_str());
        return {};
    }
    if (isInside(joined, assetRoot)) return joined.lexically_relative(assetRoot).string();
    return joined.string();
}

std::optional<std::vector<uint8_t>> AssetFiles::getDataFromFile(const std::string& path) const
{
    const std::string full = fullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string AssetFiles::getStringFromFile(const std::string& path) const
{
    auto data = getDataFromFile(path);
    if (!data) return {};
    return std::string(data->begin(), data->end());
}

} // namespace engine
