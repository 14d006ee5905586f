// Replay files: a written file reads back as it was (touches, keys, pad buttons and the pointer),
// one made before keys were kept still reads, a bad action is refused in one line, and the folder
// keeps the newest games and the best game of each level, leaving a file it cannot read alone.
#include "services/ReplayFile.h"

#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace KeyCode = engine::KeyCode;

namespace {

fs::path freshFolder(const std::string& name)
{
    const fs::path dir = fs::path(ORBVOLLEY_TEST_OUTPUT) / "replay-file" / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

ReplayFile game(int level, int score)
{
    ReplayFile r;
    r.level = level;
    r.seed = 4294967295L;
    r.save = {{"FIRE_NUM", 2}, {"GOLD", 120}}; // as the file keeps them, by name
    // Holds that overlap (Shift over Left over Space), a pad button, the back key, the pointer, a
    // pause on losing focus.
    r.inputs = {{30, "began", 100.25f, 300},
                {30, "moved", 101, 301},
                {52, "ended", 101, 301},
                {55, "press", 0, 0, KeyCode::Shift},
                {55, "press", 0, 0, KeyCode::Left},
                {58, "press", 0, 0, KeyCode::Space},
                {58, "release", 0, 0, KeyCode::Space},
                {59, "release", 0, 0, KeyCode::Left},
                {59, "release", 0, 0, KeyCode::Shift},
                {59, "press", 0, 0, KeyCode::PadA},
                {59, "pointer", -12.5f, 640.75f},
                {60, "release", 0, 0, KeyCode::PadA},
                {60, "press", 0, 0, KeyCode::Back},
                {60, "release", 0, 0, KeyCode::Back},
                {61, "focus lost"}};
    r.deal = {3, 10};
    r.result = {"won", score, 2, 131, 90, {{0, -1, 2, -1, -1, -1, -1, -1, 5}}};
    return r;
}

size_t filesIn(const fs::path& dir)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++n;
    return n;
}

} // namespace

TEST(ReplayFile, WrittenFileReadsBackAsItWas)
{
    const fs::path dir = freshFolder("round");
    std::string error;
    const std::string path = ReplayFolder::add(dir.string(), game(7, 12300), &error);
    ASSERT_FALSE(path.empty()) << error;
    EXPECT_NE(path.find("level-07"), std::string::npos);
    EXPECT_FALSE(fs::exists(path + ".part"));
    ReplayFile back;
    ASSERT_TRUE(ReplayFile::read(path, back, &error)) << error;
    const ReplayFile want = game(7, 12300);
    EXPECT_EQ(back.level, 7);
    EXPECT_EQ(back.seed, want.seed);
    EXPECT_EQ(back.save, want.save);
    ASSERT_EQ(back.inputs.size(), want.inputs.size());
    for (size_t i = 0; i < want.inputs.size(); ++i) {
        EXPECT_EQ(back.inputs[i].frame, want.inputs[i].frame) << i;
        EXPECT_EQ(back.inputs[i].what, want.inputs[i].what) << i;
        EXPECT_EQ(back.inputs[i].key, want.inputs[i].key) << i;
        EXPECT_FLOAT_EQ(back.inputs[i].x, want.inputs[i].x) << i;
        EXPECT_FLOAT_EQ(back.inputs[i].y, want.inputs[i].y) << i;
    }
    EXPECT_EQ(back.deal, want.deal);
    EXPECT_EQ(back.result.state, "won");
    EXPECT_EQ(back.result.totalScore, 12300);
    EXPECT_EQ(back.result.coins, 131);
    EXPECT_EQ(back.result.frames, 90);
    EXPECT_EQ(back.result.grid, want.result.grid);
}

TEST(ReplayFile, OldFilesReadAndBadKeyActionsAreRefusedInOneLine)
{
    const fs::path dir = freshFolder("actions");
    fs::create_directories(dir);
    auto readActions = [&](const std::string& actions, ReplayFile& out, std::string* error) {
        const std::string path = (dir / "case.json").string();
        std::ofstream(path) << R"({"level": 2, "seed": 9, "actions": [{"frames": 40}, )" + actions + "]}";
        return ReplayFile::read(path, out, error);
    };
    // A replay made before keys were kept: the back key, pressed and let go in one frame.
    ReplayFile old;
    std::string error;
    ASSERT_TRUE(readActions(R"({"key": "back"}, {"frames": 5})", old, &error)) << error;
    ASSERT_EQ(old.inputs.size(), 2u);
    EXPECT_EQ(old.inputs[0].what, "press");
    EXPECT_EQ(old.inputs[1].what, "release");
    for (const ReplayFile::Input& input : old.inputs) {
        EXPECT_EQ(input.frame, 40);
        EXPECT_EQ(input.key, KeyCode::Back);
    }
    EXPECT_EQ(old.result.frames, 45);

    const struct {
        const char* action;
        const char* reason;
    } cases[] = {
        {R"({"press": "Lefty"})", "actions[1]: \"press\" must name a key"},
        {R"({"release": 21})", "actions[1]: \"release\" must name a key"},
        {R"({"press": "Pad B"})", "\"press\" must name a key"},
        {R"({"press": "Left", "hold": 2})", "\"press\" must name a key"},
        {R"({"pointer": [1]})", "actions[1]: \"pointer\" must be [x, y]"},
        {R"({"pointer": [0, 200000]})", "\"pointer\" must be [x, y]"},
        {R"({"key": "Left"})", "\"key\" must be \"back\""},
        {R"({"focus": "found"})", "actions[1]: \"focus\" must be \"lost\""},
    };
    for (const auto& c : cases) {
        ReplayFile r;
        EXPECT_FALSE(readActions(c.action, r, &error)) << c.action;
        EXPECT_NE(error.find("case.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.action << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ReplayFile, FolderKeepsTheNewestAndTheBestOfEachLevel)
{
    const fs::path dir = freshFolder("prune");
    std::vector<std::string> warnings;
    engine::Log::setSink([&](engine::LogLevel, const std::string&, const std::string& m) { warnings.push_back(m); });
    std::string error;
    // The best game of level 3 comes first, so it is the oldest; level 5's best is matched later.
    const std::string best3 = ReplayFolder::add(dir.string(), game(3, 90000), &error);
    const std::string best5 = ReplayFolder::add(dir.string(), game(5, 70000), &error);
    fs::create_directories(dir);
    std::ofstream(dir / "00000000-broken.json") << "{not json";
    for (int i = 0; i < ReplayFolder::KEEP_LAST + 10; ++i)
        ASSERT_FALSE(ReplayFolder::add(dir.string(), game(3 + i % 3, 1000 + i), &error).empty()) << error;
    engine::Log::setSink({});

    // 50 newest, the two best, and the file that could not be read.
    EXPECT_EQ(filesIn(dir), static_cast<size_t>(ReplayFolder::KEEP_LAST) + 3);
    EXPECT_TRUE(fs::exists(best3));
    EXPECT_TRUE(fs::exists(best5));
    EXPECT_TRUE(fs::exists(dir / "00000000-broken.json"));
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find("00000000-broken.json"), std::string::npos) << warnings.front();
    EXPECT_EQ(ReplayFolder::bestFor(dir.string(), "level-03"), best3);
    EXPECT_EQ(ReplayFolder::bestFor(dir.string(), "level-09"), "");
}
