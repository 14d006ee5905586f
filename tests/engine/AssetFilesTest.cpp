// Asset lookup: what is found, and what is refused for leaving the asset root.
#include "engine/platform/AssetFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::AssetFiles;

namespace {

class AssetFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("ov-files-" + std::to_string(::getpid()));
        fs::create_directories(root / "assets" / "fonts");
        std::ofstream(root / "assets" / "fonts" / "a.fnt") << "font";
        std::ofstream(root / "assets" / "fonts" / "a.png") << "page";
        std::ofstream(root / "secret.txt") << "outside";
        saved = AssetFiles::getInstance().getAssetRoot();
        AssetFiles::getInstance().setAssetRoot((root / "assets").string());
    }
    void TearDown() override
    {
        AssetFiles::getInstance().setAssetRoot(saved);
        fs::remove_all(root);
    }
    fs::path root;
    std::string saved;
};

TEST_F(AssetFilesTest, FindsAssetsAndRefusesEscapes)
{
    auto& files = AssetFiles::getInstance();
    EXPECT_EQ(files.getStringFromFile("fonts/a.fnt"), "font");
    EXPECT_EQ(files.getStringFromFile("fonts/../fonts/a.png"), "page");
    EXPECT_TRUE(files.fullPathForFilename("../secret.txt").empty());
    EXPECT_TRUE(files.fullPathForFilename("fonts/../../secret.txt").empty());
    EXPECT_TRUE(files.fullPathForFilename("missing.png").empty());
    EXPECT_FALSE(files.getDataFromFile("../secret.txt").has_value());
    // Absolute paths given by the program itself are read as they are.
    EXPECT_EQ(files.getStringFromFile((root / "secret.txt").string()), "outside");
}

TEST_F(AssetFilesTest, ResolvesReferencesInsideFilesWithinTheirFence)
{
    auto& files = AssetFiles::getInstance();
    EXPECT_EQ(files.resolveRelative("fonts/a.fnt", "a.png"), "fonts/a.png");
    EXPECT_EQ(files.resolveRelative("fonts/a.fnt", "../other/b.png"), "other/b.png");
    EXPECT_EQ(files.resolveRelative("fonts/a.fnt", "../../secret.txt"), "");
    EXPECT_EQ(files.resolveRelative("fonts/a.fnt", "/etc/passwd"), "");
    // A file outside the asset root may only name files beside or below it.
    const std::string outside = (root / "map.tmx").string();
    EXPECT_EQ(files.resolveRelative(outside, "tiles.png"), (root / "tiles.png").string());
    EXPECT_EQ(files.resolveRelative(outside, "../x.png"), "");
}

} // namespace
