// Finding and reading files under the asset root.
#include "engine/platform/AssetFiles.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// The assets/ folder of the checkout the program was built from, and where an install puts
// the assets as seen from the installed binary's folder; both come from the build.
#ifndef ORBVOLLEY_BUILD_ASSET_ROOT
#define ORBVOLLEY_BUILD_ASSET_ROOT "assets"
#endif
#ifndef ORBVOLLEY_INSTALLED_ASSET_DIR
#define ORBVOLLEY_INSTALLED_ASSET_DIR "../share/orbvolley"
#endif

namespace fs = std::filesystem;

namespace engine {

namespace {

// True when `path` (already lexically normal) lies inside `root`.
bool isInside(const fs::path& path, const fs::path& root)
{
    // Both paths are compared component by component, not as text, so with root /g/assets the path
    // /g/assets/a.png is inside, while /g/assets2/a.png fails at the third name although it begins
    // with the same letters.
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue; // trailing separator
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

} // namespace

// The instance is built on the first call, so ORBVOLLEY_ASSETS is read and the folders are
// searched once; changing the variable later has no effect.
AssetFiles& AssetFiles::getInstance()
{
    static AssetFiles instance;
    return instance;
}

std::string AssetFiles::RootSearch::failureMessage() const
{
    std::string line = "no asset folder found (tried";
    for (size_t i = 0; i < tried.size(); ++i) line += (i ? ", " : " ") + tried[i];
    return line + "); set ORBVOLLEY_ASSETS to the folder that holds the game's pictures";
}

AssetFiles::RootSearch AssetFiles::findAssetRoot(const std::string& fromEnvironment, const std::string& programDir,
                                                 const std::string& installedDir, const std::string& buildTree)
{
    RootSearch search;
    std::vector<fs::path> candidates;
    if (!fromEnvironment.empty()) candidates.emplace_back(fromEnvironment);
    // Both parts are needed: with an empty programDir the join would be a path relative to the
    // current directory.
    if (!programDir.empty() && !installedDir.empty()) candidates.push_back(fs::path(programDir) / installedDir);
    if (!buildTree.empty()) candidates.emplace_back(buildTree);
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        // Resolves a relative candidate against the current directory and folds "..": /opt/bin
        // with ../share/orbvolley becomes /opt/share/orbvolley.
        const std::string dir = fs::absolute(candidate, ec).lexically_normal().string();
        // Recorded before the test, so a failed search still lists each folder, and tried.front()
        // is the first candidate whether it exists or not. The constructor relies on that.
        search.tried.push_back(dir);
        // The error_code overload makes a folder that can't be examined count as absent instead of
        // throwing.
        if (fs::is_directory(dir, ec)) {
            search.root = dir;
            break;
        }
    }
    return search;
}

std::string AssetFiles::programDirectory()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An empty result makes findAssetRoot skip the installed folder and go on to the build tree.
    return ec ? std::string() : exe.parent_path().string();
}

AssetFiles::AssetFiles()
{
    const char* env = std::getenv("ORBVOLLEY_ASSETS");
    // getenv returns null for an unset variable, which a std::string can't be built from; unset
    // and empty are treated alike.
    const std::string named = env ? env : "";
    rootSearch = findAssetRoot(named, programDirectory(), ORBVOLLEY_INSTALLED_ASSET_DIR, ORBVOLLEY_BUILD_ASSET_ROOT);
    assetRoot = rootSearch.root;
    // A mistyped ORBVOLLEY_ASSETS would otherwise go unnoticed behind the installed assets.
    if (!named.empty() && !assetRoot.empty() && assetRoot != rootSearch.tried.front())
        Log::warning("files", "ORBVOLLEY_ASSETS names no folder (%s); using %s", named.c_str(), assetRoot.c_str());
    Log::debug("files", "asset root: %s", assetRoot.c_str());
}

// Replaces the root without checking that the folder exists. rootSearch keeps describing the
// search made at start.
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
        if (assetRoot.empty()) return {};
        // The path is normalised before the check, so only where it ends up counts: under
        // /g/assets, a/../b.png becomes /g/assets/b.png and passes, while ../b.png becomes
        // /g/b.png and is refused.
        full = (fs::path(assetRoot) / p).lexically_normal();
        if (!isInside(full, assetRoot)) {
            Log::warning("files", "refused asset path that leaves the asset root: %s", path.c_str());
            return {};
        }
    }
    std::error_code ec;
    // A folder is not a regular file, so naming one gives "" just as a missing file does.
    if (!fs::is_regular_file(full, ec)) return {};
    return full.string();
}

std::string AssetFiles::resolveRelative(const std::string& base, const std::string& reference) const
{
    fs::path ref(reference);
    if (ref.is_absolute()) return {};
    fs::path baseFull = fs::path(base).is_absolute() ? fs::path(base) : fs::path(assetRoot) / base;
    baseFull = baseFull.lexically_normal();
    // The reference starts from the folder of the base file: fonts/a.fnt with ../img/p.png gives
    // img/p.png under the root. Whether the file exists is not checked here.
    const fs::path joined = (baseFull.parent_path() / ref).lexically_normal();
    const fs::path fence = isInside(baseFull, assetRoot) ? fs::path(assetRoot) : baseFull.parent_path();
    if (!isInside(joined, fence)) {
        Log::warning("files", "%s: refused reference that leaves its folder: %s", base.c_str(), reference.c_str());
        return {};
    }
    // Inside the root the answer is an asset name again, elsewhere an absolute path;
    // fullPathForFilename takes both forms.
    if (isInside(joined, assetRoot)) return joined.lexically_relative(assetRoot).string();
    return joined.string();
}

std::optional<std::vector<uint8_t>> AssetFiles::getDataFromFile(const std::string& path) const
{
    const std::string full = fullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, distinct from the nullopt of one that can't be opened;
    // getStringFromFile turns both into "".
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string AssetFiles::getStringFromFile(const std::string& path) const
{
    auto data = getDataFromFile(path);
    if (!data) return {};
    return std::string(data->begin(), data->end());
}

} // namespace engine
