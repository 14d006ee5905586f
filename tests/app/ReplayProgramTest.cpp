// Replays end to end: the bot plays ten levels in the desktop program's own loop (headless), every
// game is recorded, and orbvolley-sim plays each file to the same end (grid, score, coins,
// result). A replay file the window cannot use is refused with one line; --map prints the level
// checker's findings and leaves the progress of the 80 levels alone.
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path workDir(const std::string& name)
{
    const fs::path dir = fs::path(ORBVOLLEY_TEST_OUTPUT) / "replay-program" / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Runs a shell command; its exit status, and what it printed on stdout.
int shell(const std::string& command, std::string* out = nullptr)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
    const int raw = ::pclose(pipe);
    if (out) *out = text;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

Json::Value parse(const std::string& text)
{
    Json::Value v;
    std::istringstream in(text);
    Json::CharReaderBuilder builder;
    std::string errs;
    EXPECT_TRUE(Json::parseFromStream(builder, in, &v, &errs)) << errs;
    return v;
}

Json::Value parseFile(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

std::string lineCount(const std::string& text) { return std::to_string(std::count(text.begin(), text.end(), '\n')); }

const std::string kGame = ORBVOLLEY_PROGRAM, kSim = ORBVOLLEY_SIM;

} // namespace

TEST(ReplayProgram, GamesPlayedInTheWindowReplayAlikeInTheSim)
{
    const fs::path dir = workDir("alike");
    const std::string env = "XDG_DATA_HOME=" + quoted(dir.string()) + " SDL_AUDIODRIVER=dummy ";
    ASSERT_EQ(shell(env + quoted(kGame) + " --headless --autoplay --level 1 --frames 20000 --save " +
                    quoted((dir / "save.db").string()) + " 2>/dev/null"),
              0);
    std::vector<fs::path> replays;
    for (const auto& entry : fs::directory_iterator(dir / "orbvolley" / "replays")) replays.push_back(entry.path());
    std::sort(replays.begin(), replays.end());
    ASSERT_GE(replays.size(), 10u);
    replays.resize(10);

    std::set<int> levels;
    for (const fs::path& file : replays) {
        SCOPED_TRACE(file.filename().string());
        const Json::Value recording = parseFile(file);
        const Json::Value& end = recording["replay"]["end"];
        levels.insert(recording["level"].asInt());
        std::string out;
        ASSERT_EQ(shell(quoted(kSim) + " " + quoted(file.string()), &out), 0);
        const Json::Value report = parse(out);
        EXPECT_EQ(report["grid"], end["grid"]);
        EXPECT_EQ(report["totalScore"], end["totalScore"]);
        EXPECT_EQ(report["save"]["GOLD"].asInt(), end["coins"].asInt());
        EXPECT_EQ(report["popup"].asString() == "win" ? "won" : "lost", end["result"].asString());
        EXPECT_TRUE(report["replay"]["matches"].asBool()) << out;
    }
    EXPECT_EQ(levels.size(), 10u);

    // A replay whose recording says otherwise is told apart: the sim ends with status 3.
    Json::Value changed = parseFile(replays.front());
    changed["replay"]["end"]["totalScore"] = changed["replay"]["end"]["totalScore"].asInt() + 10;
    {
        std::ofstream(dir / "changed.json") << changed.toStyledString();
    }
    std::string out;
    EXPECT_EQ(shell(quoted(kSim) + " " + quoted((dir / "changed.json").string()) + " 2>/dev/null", &out), 3);
    EXPECT_NE(out.find("totalScore"), std::string::npos);

    // Watching one in the window records nothing.
    auto count = [&] {
        const fs::directory_iterator files(dir / "orbvolley" / "replays");
        return std::distance(fs::begin(files), fs::end(files));
    };
    const auto before = count();
    EXPECT_EQ(shell(env + quoted(kGame) + " --headless --frames 1500 --replay " + quoted(replays[2].string()) +
                    " 2>/dev/null"),
              0);
    EXPECT_EQ(count(), before);
}

TEST(ReplayProgram, BadReplaysAndMapsAreToldInOneLine)
{
    const fs::path dir = workDir("bad");
    const std::string env = "XDG_DATA_HOME=" + quoted(dir.string()) + " SDL_AUDIODRIVER=dummy ";
    struct Case {
        const char* name;
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {"empty.json", "", "not valid JSON"},
        {"array.json", "[]", "a replay is a JSON object"},
        {"seed.json", R"({"seed": -1})", "\"seed\""},
        {"shoot.json", R"({"actions": [{"shoot": [1, 2]}]})", "the window plays only frames, touch, press"},
        {"end.json", R"({"replay": {"end": {"result": "draw"}}})", "\"won\" or \"lost\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / c.name) << c.text;
        std::string err;
        EXPECT_EQ(shell(env + quoted(kGame) + " --headless --frames 5 --replay " + quoted((dir / c.name).string()) +
                            " 2>&1 >/dev/null",
                        &err),
                  2);
        EXPECT_EQ(lineCount(err), "1") << err;
        EXPECT_NE(err.find(c.name), std::string::npos) << err;
        EXPECT_NE(err.find(c.fault), std::string::npos) << err;
    }

    // A map that breaks the file contract still opens (on the broken-level panel), with the
    // checker's findings as warnings; playing a map touches no progress of the 80 levels.
    const fs::path save = dir / "save.db";
    {
        auto store = engine::KeyValueStore::open(save.string(), nullptr);
        store->setIntegerForKey("UNLOCK_LEVEL", 7);
    }
    std::string err;
    EXPECT_EQ(shell(env + quoted(kGame) + " --headless --autoplay --frames 1500 --save " + quoted(save.string()) +
                        " --map " + quoted(std::string(ORBVOLLEY_MAPS) + "/bad_width.tmx") + " 2>&1 >/dev/null",
                    &err),
              0);
    EXPECT_NE(err.find("warning: "), std::string::npos) << err;
    EXPECT_NE(err.find("bad_width.tmx"), std::string::npos) << err;
    // Each game has a seed of its own, so the bot is given time for more tries at the map.
    EXPECT_EQ(shell(env + quoted(kGame) + " --headless --autoplay --frames 30000 --save " + quoted(save.string()) +
                    " --map " + quoted(std::string(ORBVOLLEY_ASSET_ROOT) + "/Bubble/2.tmx") + " 2>/dev/null"),
              0);
    // The map was won (its game is kept, named by the map), and its best score went under a key
    // of its own. A win can score nothing (the key freed before any colour burst), and a best of
    // nothing is not written, so the key is looked for only when the win scored.
    int wonScore = -1;
    for (const auto& entry : fs::directory_iterator(dir / "orbvolley" / "replays"))
        if (entry.path().filename().string().find("-map-") != std::string::npos) {
            const Json::Value recording = parseFile(entry.path());
            const Json::Value& end = recording["replay"]["end"];
            if (end["result"].asString() == "won") wonScore = std::max(wonScore, end["totalScore"].asInt());
        }
    ASSERT_GE(wonScore, 0) << "no won game of the map was kept";
    auto store = engine::KeyValueStore::open(save.string(), nullptr);
    ASSERT_TRUE(store);
    int ownBest = 0;
    for (const auto& [key, value] : store->entries())
        if (key.rfind("OWN_LEVEL_", 0) == 0) ownBest = value.asInt();
    EXPECT_LE(ownBest, wonScore);
    EXPECT_EQ(store->getIntegerForKey("UNLOCK_LEVEL"), 7);
    EXPECT_EQ(store->getIntegerForKey("LEVEL2_SCORE"), 0);
    EXPECT_EQ(store->getIntegerForKey("LEVEL2_TOTAL_STAR"), 0);
}
