// Replay files: a written file reads back as it was, and the folder keeps the newest games and
// the best game of each level, leaving a file it cannot read alone.
#include "services/ReplayFile.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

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
    r.inputs = {{30, "began", 100.25f, 300}, {30, "moved", 101, 301}, {52, "ended", 101, 301}, {60, "", 0, 0}};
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
        EXPECT_EQ(back.inputs[i].touch, want.inputs[i].touch) << i;
        EXPECT_FLOAT_EQ(back.inputs[i].x, want.inputs[i].x) << i;
    }
    EXPECT_EQ(back.deal, want.deal);
    EXPECT_EQ(back.result.state, "won");
    EXPECT_EQ(back.result.totalScore, 12300);
    EXPECT_EQ(back.result.coins, 131);
    EXPECT_EQ(back.result.frames, 90);
    EXPECT_EQ(back.result.grid, want.result.grid);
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
