// The autoplay bot in orbvolley-sim: it plays through the player's input (every shot it fires is
// a shot the game fired), swaps when the next shot does clearly better, plays the same game for
// the same seed (and another game for another seed, shadows or not), holds the key back while it
// plays for stars, and the scenario action and the command line refuse what they cannot use.
#include "ScenarioRunner.h"
#include "ShotPlanner.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

Json::Value play(const Json::Value& scenario)
{
    ScenarioRunner runner;
    runner.setBaseDirectory(ORBVOLLEY_TEST_DATA);
    std::string error;
    EXPECT_TRUE(runner.load(scenario, &error)) << error;
    EXPECT_TRUE(runner.run(&error)) << error;
    return runner.getReport();
}

Json::Value autoplayScenario(int level, long seed, const std::string& map = "", int maxShots = 0)
{
    Json::Value s(Json::objectValue);
    s["level"] = level;
    s["seed"] = static_cast<Json::Int64>(seed);
    if (!map.empty()) s["map"] = map;
    Json::Value a(Json::objectValue);
    a["autoplay"] = true;
    if (maxShots > 0) a["maxShots"] = maxShots;
    s["actions"].append(a);
    return s;
}

int count(const Json::Value& sounds, const std::string& name)
{
    int n = 0;
    for (const Json::Value& s : sounds) n += s.asString() == name ? 1 : 0;
    return n;
}

int exitStatus(const std::string& args)
{
    const int raw = std::system((std::string(ORBVOLLEY_SIM) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

} // namespace

TEST(AutoplayBot, FiresThroughThePlayersInputAndWinsLevelOne)
{
    const Json::Value r = play(autoplayScenario(1, 1));
    ASSERT_TRUE(r.isMember("autoplay"));
    const Json::Value& a = r["autoplay"];
    EXPECT_EQ(a["result"].asString(), "won");
    EXPECT_EQ(r["playState"].asInt(), 3);
    EXPECT_EQ(r["popup"].asString(), "win");
    EXPECT_GE(a["stars"].asInt(), 1);
    // Each shot the bot fired is one the game fired: the touches went through the game scene.
    EXPECT_GT(a["shots"].asInt(), 0);
    EXPECT_EQ(count(r["sounds"], "SOUND_SHOOT") + count(r["sounds"], "SOUND_STEEL_SHOOT"), a["shots"].asInt());
}

TEST(AutoplayBot, SwapsForTheShotThatFreesTheKey)
{
    // A red shot on the launcher can do nothing for the key; the bomb beside it frees it at once.
    Json::Value s = autoplayScenario(1, 0, "levels/bot_swap.tmx");
    s["shots"].append(0);
    s["shots"].append(10);
    const Json::Value r = play(s);
    EXPECT_EQ(r["autoplay"]["result"].asString(), "won");
    EXPECT_EQ(r["autoplay"]["swaps"].asInt(), 1);
    EXPECT_EQ(r["autoplay"]["shots"].asInt(), 1);
    EXPECT_EQ(count(r["sounds"], "SOUND_BOMB_EXPLODE"), 1);
}

TEST(AutoplayBot, PlaysTheSameGameForTheSameSeedAndStopsAtItsShotBudget)
{
    const Json::Value first = play(autoplayScenario(4, 11, "", 3));
    const Json::Value again = play(autoplayScenario(4, 11, "", 3));
    EXPECT_EQ(first["grid"], again["grid"]);
    EXPECT_EQ(first["totalScore"], again["totalScore"]);
    EXPECT_EQ(first["autoplay"], again["autoplay"]);
    EXPECT_LE(first["autoplay"]["shots"].asInt(), 3);
}

TEST(AutoplayBot, SeedsDealDifferentGamesOnALevelWithShadows)
{
    // Shadow bubbles reseed the deal from the clock; the runner's clock follows the seed.
    std::vector<Json::Value> games;
    for (long seed = 0; seed < 4; ++seed) games.push_back(play(autoplayScenario(9, seed, "", 4))["grid"]);
    int distinct = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < i; ++j) seen = seen || games[j] == games[i];
        distinct += seen ? 0 : 1;
    }
    EXPECT_GE(distinct, 3);
}

TEST(AutoplayBot, PlayingForStarsHoldsTheKeyBackUntilThreeStarsOrDanger)
{
    boardrules::PlainBoard open; // nothing on it: all the room in the world
    boardrules::PlainBoard low = open;
    low.cells.resize(1);
    low.at(0, 4).kind = 0;
    low.at(0, 4).position = {250, low.dangerLineY + 2 * low.metrics.rowPitch}; // two rows above the line

    boardrules::ShotResult key;
    key.end = boardrules::ShotEnd::Landed;
    key.keyFreed = true;
    key.score = 300;
    key.frames = 40;
    boardrules::PlannedShot red;
    red.kind = 0;

    ShotPlanner::Options stars, first;
    first.playForStars = false;
    struct Case {
        const char* name;
        const ShotPlanner::Options* options;
        const boardrules::PlainBoard* before;
        ShotPlanner::Standing standing;
        bool takesKey;
    };
    const Case cases[] = {
        {"key first", &first, &open, {0, 21000}, true},
        {"one star so far", &stars, &open, {1000, 21000}, false},
        {"this shot brings three stars", &stars, &open, {20800, 21000}, true},
        {"the board nears the danger line", &stars, &low, {1000, 21000}, true},
        {"no target known", &stars, &open, {0, 0}, true},
    };
    for (const Case& c : cases) {
        const double v = ShotPlanner(*c.options).value(*c.before, key, red, c.standing);
        EXPECT_EQ(v > 1e5, c.takesKey) << c.name << ": " << v;
        // Held back or not, freeing the key stays better than parking a bubble.
        EXPECT_GT(v, 20) << c.name;
    }
}

TEST(AutoplayBot, RefusesWhatItCannotUse)
{
    for (const char* bad :
         {R"({"autoplay": false})", R"({"autoplay": true, "maxShots": 0})", R"({"autoplay": true, "aim": 1})",
          R"({"autoplay": true, "play": "fast"})", R"({"autoplay": true, "aimFrames": -1})"}) {
        Json::Value action;
        Json::CharReaderBuilder b;
        std::string errs;
        std::istringstream in(bad);
        ASSERT_TRUE(Json::parseFromStream(b, in, &action, &errs));
        Json::Value s(Json::objectValue);
        s["actions"].append(action);
        ScenarioRunner runner;
        std::string error;
        EXPECT_FALSE(runner.load(s, &error)) << bad;
        EXPECT_EQ(error.rfind("actions[0]: ", 0), 0u) << error;
    }
    EXPECT_EQ(exitStatus("--autoplay"), 2);
    EXPECT_EQ(exitStatus("--autoplay 81"), 2);
    EXPECT_EQ(exitStatus("--autoplay 1 --seeds 5-2"), 2);
    EXPECT_EQ(exitStatus("--autoplay 1 --max-shots 0"), 2);
    EXPECT_EQ(exitStatus("--autoplay 1 --colour red"), 2);
    EXPECT_EQ(exitStatus("--autoplay 1 --play fast"), 2);
    EXPECT_EQ(exitStatus("--autoplay 1 --aim-frames 601"), 2);
    EXPECT_EQ(exitStatus("--autoplay 1 --seed 1 --max-shots 1 --play key --aim-frames 5"), 0);
}
