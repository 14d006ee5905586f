// Finding and reading files under the asset root. Relative paths name assets; a relative path
// that would climb out of the asset root is refused. Absolute paths (a map given on the command
// line, a test fixture) are read as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AssetFiles final {
public:
    static AssetFiles& getInstance();

    // Where the asset folder was looked for, in order, and the first of those that exists.
    struct RootSearch {
        std::string root;               // absolute; "" when none of the folders exists
        std::vector<std::string> tried; // absolute, in the order they were looked at
        // One line for the player: the folders tried and how to name another.
        std::string failureMessage() const;
    };
    // Looks for the asset folder of a program that lives in `programDir`: first `fromEnvironment`
    // (the player's ORBVOLLEY_ASSETS), then `installedDir` taken from programDir (the data
    // folder an install puts beside the binary's, "../share/orbvolley"), then `buildTree` (the
    // assets/ of the checkout it was built from). Empty candidates are skipped; the first
    // existing folder wins, so an installed, moved or never-installed build all find theirs.
    static RootSearch findAssetRoot(const std::string& fromEnvironment, const std::string& programDir,
                                    const std::string& installedDir, const std::string& buildTree);
    // The folder of the running program (from /proc/self/exe); "" when it cannot be told.
    static std::string programDirectory();

    // The folder asset paths are relative to. Starts as findAssetRoot() of this program;
    // "" when no asset folder was found (getRootSearch() says where it was looked for).
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return assetRoot; }
    const RootSearch& getRootSearch() const { return rootSearch; }

    // The file-system path of an asset, or "" when the path is refused or the file is missing.
    std::string fullPathForFilename(const std::string& path) const;
    bool isFileExist(const std::string& path) const { return !fullPathForFilename(path).empty(); }

    // A path named inside the file `base` (a font's page, a map's tile set), resolved against
    // base's folder. "" when it would leave the asset root (or, for a base outside the asset
    // root, base's own folder).
    std::string resolveRelative(const std::string& base, const std::string& reference) const;

    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& path) const;
    // The whole file as text; "" when it cannot be read.
    std::string getStringFromFile(const std::string& path) const;

private:
    AssetFiles();
    std::string assetRoot;
    RootSearch rootSearch; // how the starting root was found
};

} // namespace engine
