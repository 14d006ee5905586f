// Asset lookup: where the asset folder is looked for, what is found in it, and what is refused
// for leaving it.
#include "engine/platform/AssetFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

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

// The folders of one search: the player's ORBVOLLEY_ASSETS, an installed tree (program in
// bin/, data in share/orbvolley) and a checkout; each case makes some of them exist.
TEST(AssetRootSearchTest, TakesTheFirstFolderThatExistsAndNamesAllItTried)
{
    const fs::path top = fs::temp_directory_path() / ("ov-root-search-" + std::to_string(::getpid()));
    const std::string env = (top / "mine").string();
    const std::string bin = (top / "prefix" / "bin").string();
    const std::string installed = (top / "prefix" / "share" / "orbvolley").string();
    const std::string checkout = (top / "checkout" / "assets").string();
    const std::string rel = "../share/orbvolley";
    struct Case {
        const char* name;
        std::string fromEnvironment, programDir;
        std::vector<std::string> existing;
        std::string root;
        std::vector<std::string> tried;
    };
    const std::vector<Case> cases = {
        {"environment first", env, bin, {env, installed, checkout}, env, {env}},
        {"installed before checkout", "", bin, {installed, checkout}, installed, {installed}},
        {"missing environment falls through", env, bin, {installed}, installed, {env, installed}},
        {"not installed: the checkout", "", bin, {checkout}, checkout, {installed, checkout}},
        {"program folder unknown", "", "", {installed, checkout}, checkout, {checkout}},
        {"nothing anywhere", env, bin, {}, "", {env, installed, checkout}},
    };
    for (const Case& c : cases) {
        fs::remove_all(top);
        fs::create_directories(bin);
        for (const std::string& dir : c.existing) fs::create_directories(dir);
        const AssetFiles::RootSearch search = AssetFiles::findAssetRoot(c.fromEnvironment, c.programDir, rel, checkout);
        EXPECT_EQ(search.root, c.root) << c.name;
        EXPECT_EQ(search.tried, c.tried) << c.name;
    }
    fs::remove_all(top);

    // A file where the folder should be is no asset folder.
    fs::create_directories(top);
    std::ofstream(top / "file") << "x";
    EXPECT_EQ(AssetFiles::findAssetRoot((top / "file").string(), "", rel, "").root, "");
    fs::remove_all(top);

    // When nothing is found the player gets one line with every folder tried, and the way out.
    const AssetFiles::RootSearch none = AssetFiles::findAssetRoot(env, bin, rel, checkout);
    const std::string line = none.failureMessage();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    for (const std::string& dir : {env, installed, checkout}) EXPECT_NE(line.find(dir), std::string::npos) << line;
    EXPECT_NE(line.find("ORBVOLLEY_ASSETS"), std::string::npos) << line;
}

} // namespace
