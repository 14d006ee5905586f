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

    // The folder asset paths are relative to. Defaults to $ORBVOLLEY_ASSETS, else the assets/
    // folder of the source tree the program was built from.
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return assetRoot; }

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
};

} // namespace engine
