// The shipped content: every file the game opens by name is there and readable by the engine
// (pictures decode, fonts parse with their pages, plists parse, particle templates make effects,
// the coin sheet has its eight frames, the help texts have every key).
#include "engine/data/BitmapFont.h"
#include "engine/data/PlistReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/AssetFiles.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "support/SceneTest.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Runs the shipped content through the engine's own loaders. The paths come from a list in the
// test data, and the file's ending decides which loader each one must pass; the coin sheet and the
// help texts are checked more closely in tests of their own. The asset root has to be set before
// anything is loaded. If the list cannot be opened the result is empty, which the caller has to
// catch.
std::vector<std::string> listedAssets()
{
    std::vector<std::string> paths;
    std::ifstream in(std::string(ORBVOLLEY_TEST_DATA) + "/assets.txt");
    // Apart from blank lines and those starting with #, a line is used exactly as written, so a
    // trailing space would make a path that is not found.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') paths.push_back(line);
    return paths;
}

// The length is compared first because the subtraction is unsigned: for "a" and ".png", 1 - 4
// would wrap to a huge position.
bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class AssetsTest : public SceneTest {
protected:
    void SetUp() override
    {
        // Set ahead of the base set-up, so whatever that loads already comes from the shipped
        // files.
        AssetFiles::getInstance().setAssetRoot(ORBVOLLEY_ASSET_ROOT);
        SceneTest::SetUp();
    }
};

TEST_F(AssetsTest, EveryListedFileIsThereAndReadable)
{
    const auto paths = listedAssets();
    // Guards against a lost or truncated list, with which the loop would check little or nothing
    // and still pass.
    ASSERT_GT(paths.size(), 200u);
    TextureCache* textures = frameLoop->getTextureCache();
    for (const std::string& path : paths) {
        ASSERT_TRUE(AssetFiles::getInstance().isFileExist(path)) << path;
        if (endsWith(path, ".png") || endsWith(path, ".jpg")) {
            EXPECT_NE(textures->addImage(path), nullptr) << path;
        } else if (endsWith(path, ".fnt")) {
            std::string error;
            auto font = BitmapFont::get(path, &error);
            // Fatal because the font is dereferenced next; the message is the reason the parser
            // gave.
            ASSERT_NE(font, nullptr) << error;
            for (const auto& page : font->getPages()) EXPECT_NE(textures->addImage(page.path), nullptr) << path;
            for (char c : std::string("0123456789,.*ABCXYZabcxyz!?'-"))
                EXPECT_NE(font->getChar(static_cast<uint8_t>(c)), nullptr) << path << " lacks " << c;
        } else if (endsWith(path, ".plist") && path.rfind("particle/", 0) == 0) {
            // Only plists under particle/ get this far. One in another folder is checked just for
            // being there.
            EXPECT_NE(ParticleSystem::create(PlistReader::readValueMapFromFile(path), path), nullptr) << path;
        }
    }
}

TEST_F(AssetsTest, CoinSheetHasEightFrames)
{
    SpriteFrameCache* frames = frameLoop->getSpriteFrameCache();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("coin/coin_action.plist"));
    for (int i = 1; i <= 8; ++i) {
        char name[16];
        // Two digits with a leading zero: 1 gives "coin_01.png", which is 11 characters and a NUL
        // and so fits the 16 bytes.
        std::snprintf(name, sizeof name, "coin_%02d.png", i);
        EXPECT_TRUE(frames->hasSpriteFrame(name)) << name;
    }
}

TEST_F(AssetsTest, HelpTextsHaveEveryKeyAsText)
{
    const char* const keys[] = {
        "KeyTitle",        "KeyText",        "Controls",      "ControlsText", "GoldTitle",     "GoldText",
        "BoxTitle",        "BoxText",        "RainbowTitle",  "RainbowText",  "BombTitle",     "BombText",
        "SteelTitle",      "SteelText",      "FireballTitle", "FireballText", "AirTitle",      "AirText",
        "FissionTitle",    "FissionText",    "StainingTitle", "StainingText", "TwoColorTitle", "TwoColorText",
        "MysteriousTitle", "MysteriousText", "LifeTitle",     "LifeText",     "RightTitle",    "RightText",
        "WoodTitle",       "WoodText",       "StoneTitle",    "StoneText",    "MetalTitle",    "MetalText",
        "DiamondTitle",    "DiamondText",    "DescentsTitle", "DescentsText", "AscentsTitle",  "AscentsText",
        "DeathTitle",      "DeathText",      "WaveTitle",     "WaveText",     "moreCoins"};
    const std::string text = AssetFiles::getInstance().getStringFromFile("Help/messages_en.json");
    Json::Value root;
    // Parsed directly and not through LanguageData, which hands out a number as text and would
    // hide a member of the wrong type.
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
    // Together with the loop this makes the match exact: all 47 names must be present, and an
    // extra one in the file fails too. A text added to the file therefore has to be added to the
    // list above.
    EXPECT_EQ(root.size(), std::size(keys));
    for (const char* key : keys) {
        // Must come before root[key], since that operator adds a null member when the name is
        // missing.
        ASSERT_TRUE(root.isMember(key)) << key;
        EXPECT_TRUE(root[key].isString()) << key;
        EXPECT_FALSE(root[key].asString().empty()) << key;
    }
}

} // namespace
