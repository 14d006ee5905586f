// orbvolley-sim: the scenario checks (unknown keys, wrong types, impossible values give exit
// status 2 and one line), the report's keys, determinism, the sample scenarios, and where the
// files a scenario names are read and written.
#include "ScenarioRunner.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct RunResult {
    int status = -1;
    std::string out, err;
};

// Runs a shell command that starts the real program with its stderr sent to `errPath`.
RunResult runCommand(const std::string& cmd, const std::string& errPath)
{
    RunResult r;
    FILE* pipe = popen((cmd + " 2>'" + errPath + "'").c_str(), "r");
    std::array<char, 4096> buf{};
    while (pipe && fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
    const int raw = pipe ? pclose(pipe) : -1;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream errIn(errPath);
    std::getline(errIn, r.err);
    return r;
}

// Runs the real program on a scenario text.
RunResult runSim(const std::string& scenario)
{
    // Tests run in parallel processes: each keeps its own files.
    const std::string dir = std::string(ORBVOLLEY_TEST_OUTPUT) + "/scenarios-" + std::to_string(::getpid());
    std::system(("mkdir -p " + dir).c_str());
    const std::string path = dir + "/scenario_case.json";
    std::ofstream(path) << scenario;
    return runCommand(std::string("SDL_AUDIODRIVER=dummy ") + ORBVOLLEY_SIM + " " + path, dir + "/scenario_err.txt");
}

Json::Value parse(const std::string& text)
{
    Json::Value v;
    std::istringstream in(text);
    Json::CharReaderBuilder b;
    std::string errs;
    EXPECT_TRUE(Json::parseFromStream(b, in, &v, &errs)) << errs;
    return v;
}

Json::Value runFile(const std::string& name)
{
    ScenarioRunner runner;
    std::string error;
    EXPECT_TRUE(runner.loadFile(std::string(ORBVOLLEY_SCENARIOS) + "/" + name, &error)) << error;
    EXPECT_TRUE(runner.run(&error)) << error;
    return runner.getReport();
}

} // namespace

TEST(ScenarioTest, MalformedScenariosExitTwoWithOneLine)
{
    const struct {
        const char* scenario;
        const char* reason;
    } cases[] = {
        {"[1, 2]", "a scenario is a JSON object"},
        {"{\"levl\": 1}", "unknown key \"levl\""},
        {"{\"level\": \"one\"}", "\"level\" must be a whole number"},
        {"{\"level\": 81}", "1 to 80"},
        {"{\"window\": [480]}", "\"window\""},
        {"{\"window\": [20, 720]}", "64 to 8192"},
        {"{\"save\": {\"GOLD\": \"lots\"}}", "\"GOLD\" must be a whole number or a bool"},
        {"{\"shots\": [0, 12]}", "\"shots\"[1]"},
        {"{\"actions\": [{\"jump\": 3}]}", "unknown action \"jump\""},
        {"{\"actions\": [{\"until\": \"forever\"}]}", "\"until\" must be one of"},
        {"{\"actions\": [{\"until\": \"won\", \"max\": 0}]}", "\"max\""},
        {"{\"actions\": [{\"touch\": \"began\", \"x\": 1}]}", "\"y\" must be a number"},
        {"{\"actions\": [{\"frames\": 3, \"extra\": 1}]}", "unknown key \"extra\""},
        {"{\"actions\": [{\"button\": \"jump\"}]}", "\"button\""},
        {"{\"actions\": [{\"key\": \"home\"}]}", "\"key\" must name a key"},
        {"{\"actions\": [{\"key\": \"Pad A\"}]}", "\"key\" must name a key"},
        {"{\"actions\": [{\"key\": \"Left\", \"shift\": 1}]}", "\"shift\" must be true or false"},
        {"{\"actions\": [{\"key\": \"Left\", \"hold\": -1}]}", "\"hold\" must be a whole number"},
        {"{\"actions\": [{\"pad\": \"Z\"}]}", "\"pad\" must be one of"},
        {"{\"actions\": [{\"pad\": \"A\", \"shift\": true}]}", "unknown key \"shift\""},
        {"{\"actions\": [{\"stick\": [2, 0]}]}", "\"stick\" must be [x, y]"},
        {"{\"actions\": [{\"pointer\": [1]}]}", "\"pointer\" must be [x, y]"},
        {"{\"actions\": [{\"press\": \"Pad B\"}]}", "\"press\" must name a key"},
        {"{\"actions\": [{\"release\": 21}]}", "\"release\" must name a key"},
        {"{\"actions\": [{\"focus\": true}]}", "\"focus\" must be \"lost\""},
        {"{\"actions\": [{\"press\": \"Left\", \"hold\": 3}]}", "unknown key \"hold\""},
        {"{\"seed\": 1.5}", "\"seed\""},
        {"{\"newKindCards\": 1}", "\"newKindCards\" must be true or false"},
        {"{\"level\": 1,", "not valid JSON"},
    };
    for (const auto& c : cases) {
        const RunResult r = runSim(c.scenario);
        EXPECT_EQ(r.status, 2) << c.scenario;
        EXPECT_TRUE(r.out.empty()) << c.scenario;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.scenario << " -> " << r.err;
    }
}

TEST(ScenarioTest, ReportHasEveryKeyAndIsDeterministic)
{
    const RunResult first = runSim(R"({"level": 2, "seed": 5, "actions": [{"until": "playing"}, {"until": "settled"},
        {"shoot": [180, 600]}, {"report": "one"}, {"frames": 20}]})");
    ASSERT_EQ(first.status, 0) << first.err;
    const RunResult second = runSim(R"({"level": 2, "seed": 5, "actions": [{"until": "playing"}, {"until": "settled"},
        {"shoot": [180, 600]}, {"report": "one"}, {"frames": 20}]})");
    EXPECT_EQ(first.out, second.out);
    const Json::Value r = parse(first.out);
    for (const char* key : {"frame", "playState", "totalScore", "targetScore", "comboCount", "progressPercent", "stars",
                            "specialsGiven", "lastRow", "boardY", "boardSpeed", "launcher", "grid", "currentShot",
                            "nextShot", "popup", "sounds", "save", "reports"})
        EXPECT_TRUE(r.isMember(key)) << key;
    EXPECT_EQ(r["targetScore"].asInt(), 24000);
    EXPECT_EQ(r["grid"].size(), static_cast<unsigned>(r["lastRow"].asInt() + 1));
    for (const Json::Value& row : r["grid"]) EXPECT_EQ(row.size(), 9u);
    ASSERT_EQ(r["reports"].size(), 1u);
    EXPECT_EQ(r["reports"][0]["name"].asString(), "one");
    ASSERT_FALSE(r["sounds"].empty());
    for (const Json::Value& sound : r["sounds"]) EXPECT_EQ(sound.asString().rfind("SOUND_", 0), 0u) << sound.asString();
}

TEST(ScenarioTest, SampleScenarios)
{
    const Json::Value play = runFile("level1_first_shots.json");
    EXPECT_EQ(play["reports"][1]["popup"].asString(), "pause");
    EXPECT_TRUE(play["popup"].isNull()); // the back key closed it again
    EXPECT_EQ(play["save"]["FIRE_NUM"].asInt(), 1);
    EXPECT_EQ(play["playState"].asInt(), 1);

    const Json::Value win = runFile("key_win.json");
    EXPECT_EQ(win["playState"].asInt(), 3);
    EXPECT_EQ(win["popup"].asString(), "win");
    EXPECT_EQ(win["save"]["UNLOCK_LEVEL"].asInt(), 2);
}

// A level and the pause popup by keys alone, then by pad alone: the report after each step.
TEST(ScenarioTest, KeyboardAndPadPlay)
{
    auto byName = [](const Json::Value& report) {
        std::map<std::string, Json::Value> steps;
        for (const Json::Value& r : report["reports"]) steps[r["name"].asString()] = r;
        return steps;
    };
    auto keys = byName(runFile("keyboard_play.json"));
    EXPECT_DOUBLE_EQ(keys["turned-left"]["launcher"].asDouble(), -37.5); // 75 degrees a second, half a second
    EXPECT_DOUBLE_EQ(keys["fine-right"]["launcher"].asDouble(), -31.5);  // Shift: 12 degrees a second
    EXPECT_DOUBLE_EQ(keys["widest-left"]["launcher"].asDouble(), -69.9); // no wider than a touch may aim
    EXPECT_TRUE(keys["fired"]["currentShot"]["onShot"].asBool());
    EXPECT_LT(keys["fired"]["currentShot"]["x"].asDouble(), 240); // flies left, along the launcher
    EXPECT_EQ(keys["swapped"]["currentShot"]["kind"], keys["settled"]["nextShot"]["kind"]);
    EXPECT_EQ(keys["fire-ball"]["save"]["FIRE_NUM"].asInt(), 0);
    EXPECT_EQ(keys["wave"]["save"]["WAVE_NUM"].asInt(), 0);
    EXPECT_TRUE(keys["fired-up"]["currentShot"]["onShot"].asBool());
    EXPECT_EQ(keys["paused"]["popup"].asString(), "pause");
    // In the popup the arrows move the focus and leave the launcher alone; Enter presses Resume.
    EXPECT_EQ(keys["arrows-in-the-popup"]["launcher"], keys["paused"]["launcher"]);
    EXPECT_TRUE(keys["resumed"]["popup"].isNull());
    EXPECT_EQ(keys["paused-again"]["popup"].asString(), "pause");

    auto pad = byName(runFile("pad_play.json"));
    EXPECT_DOUBLE_EQ(pad["d-pad-left"]["launcher"].asDouble(), -37.5);
    EXPECT_DOUBLE_EQ(pad["stick-right"]["launcher"].asDouble(), 37.5);
    EXPECT_EQ(pad["stick-resting"]["launcher"], pad["stick-right"]["launcher"]); // under half way is at rest
    EXPECT_GT(pad["fired"]["currentShot"]["x"].asDouble(), 240);
    EXPECT_EQ(pad["swapped"]["currentShot"]["kind"].asInt(), 2);
    EXPECT_EQ(pad["items"]["save"]["FIRE_NUM"].asInt(), 0);
    EXPECT_EQ(pad["items"]["save"]["WAVE_NUM"].asInt(), 0);
    EXPECT_EQ(pad["paused"]["popup"].asString(), "pause");
    // A shows the focus on Resume, A again presses it, and the shot stays on the launcher.
    EXPECT_TRUE(pad["resumed"]["popup"].isNull());
    EXPECT_FALSE(pad["resumed"]["currentShot"]["onShot"].asBool());
    EXPECT_TRUE(pad["closed-by-b"]["popup"].isNull());
}

// "Point and click": the launcher follows the pointer (within the aims a touch may take) and a
// click fires there. Left at its default (drag and release), the pointer alone turns nothing.
TEST(ScenarioTest, PointAndClickFollowsThePointerOnlyWhenChosen)
{
    const Json::Value on = runFile("point_and_click.json");
    ASSERT_EQ(on["reports"].size(), 3u);
    EXPECT_NEAR(on["reports"][0]["launcher"].asDouble(), 30.28, 0.01);     // towards (400, 400)
    EXPECT_EQ(on["reports"][1]["launcher"], on["reports"][0]["launcher"]); // no aim below the launcher
    EXPECT_TRUE(on["reports"][2]["currentShot"]["onShot"].asBool());

    std::ifstream in(std::string(ORBVOLLEY_SCENARIOS) + "/point_and_click.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.replace(text.find("\"INPUT_POINT_AND_CLICK\": 1"), 26, "\"INPUT_POINT_AND_CLICK\": 0");
    const RunResult off = runSim(text);
    ASSERT_EQ(off.status, 0) << off.err;
    const Json::Value r = parse(off.out);
    EXPECT_DOUBLE_EQ(r["reports"][0]["launcher"].asDouble(), 0);
    EXPECT_TRUE(r["reports"][2]["currentShot"]["onShot"].asBool()) << "a click still fires as a drag and release";
}

TEST(ScenarioTest, ResultPopupsLeadOn)
{
    // won on level 1: the result is saved, Next builds the game of level 2
    const Json::Value win = runFile("win_next.json");
    ASSERT_EQ(win["reports"].size(), 3u);
    EXPECT_EQ(win["reports"][0]["playState"].asInt(), 3);
    EXPECT_TRUE(win["reports"][0]["popup"].isNull()); // the popup comes 2.5 s later
    EXPECT_EQ(win["reports"][1]["popup"].asString(), "win");
    EXPECT_EQ(win["reports"][1]["frame"].asInt() - win["reports"][0]["frame"].asInt(), 150);
    EXPECT_EQ(win["targetScore"].asInt(), 24000);
    EXPECT_EQ(win["totalScore"].asInt(), 0);
    EXPECT_TRUE(win["popup"].isNull());
    EXPECT_EQ(win["save"]["UNLOCK_LEVEL"].asInt(), 2);
    EXPECT_EQ(win["save"]["GOLD"].asInt(), 4);

    // lost against the death wall: the shop covers the popup, Restart plays the level again
    const Json::Value loss = runFile("loss_shop_restart.json");
    ASSERT_EQ(loss["reports"].size(), 4u);
    EXPECT_EQ(loss["reports"][0]["playState"].asInt(), 2);
    EXPECT_EQ(loss["reports"][1]["popup"].asString(), "fail");
    EXPECT_EQ(loss["reports"][1]["frame"].asInt() - loss["reports"][0]["frame"].asInt(), 240);
    for (const Json::Value& row : loss["reports"][1]["grid"])
        for (const Json::Value& cell : row) EXPECT_EQ(cell.asInt(), -1); // all thrown off
    EXPECT_EQ(loss["reports"][2]["popup"].asString(), "shop");
    const Json::Value& again = loss["reports"][3];
    EXPECT_TRUE(again["popup"].isNull());
    EXPECT_EQ(again["playState"].asInt(), 1);
    EXPECT_EQ(again["grid"].size(), 6u);
    EXPECT_EQ(again["grid"][5][3].asInt(), 21); // the death wall is back
}

TEST(ScenarioTest, NewKindCardsShowOnceAndHoldTheBoard)
{
    // The map brings a coin, a shadow bubble and a death wall; the key is known already.
    const Json::Value cards = runFile("new_kind_cards.json");
    ASSERT_EQ(cards["reports"].size(), 4u);
    const Json::Value& waiting = cards["reports"][0];
    EXPECT_EQ(waiting["popup"].asString(), "card");
    EXPECT_EQ(waiting["playState"].asInt(), 0);
    EXPECT_FALSE(waiting["save"].isMember("SEEN_GoldTitle"));
    // One card a kind, in the order of the help list; a tap and the back key both turn it.
    const Json::Value& second = cards["reports"][1];
    EXPECT_EQ(second["popup"].asString(), "card");
    EXPECT_EQ(second["save"]["SEEN_GoldTitle"].asInt(), 1);
    EXPECT_FALSE(second["save"].isMember("SEEN_AirTitle"));
    const Json::Value& read = cards["reports"][2];
    EXPECT_TRUE(read["popup"].isNull());
    for (const char* key : {"SEEN_GoldTitle", "SEEN_AirTitle", "SEEN_DeathTitle"})
        EXPECT_EQ(read["save"][key].asInt(), 1) << key;
    EXPECT_FALSE(read["save"].isMember("SEEN_BoxTitle")); // no box on the map

    // Without cards the level starts exactly as it does once the last card is turned, and the
    // cards read before do not come back.
    const std::string map = "\"map\": \"" + std::string(ORBVOLLEY_TEST_DATA) + "/maps/tall_new_kinds.tmx\", ";
    const std::string plain = "{" + map + R"("actions": [{"until": "playing", "max": 600}]})";
    const std::string again = "{" + map + R"("newKindCards": true, "save": {"SEEN_KeyTitle": 1,
        "SEEN_GoldTitle": 1, "SEEN_AirTitle": 1, "SEEN_DeathTitle": 1}, "actions": [{"report": "start"},
        {"until": "playing", "max": 600}]})";
    const Json::Value without = parse(runSim(plain).out);
    const Json::Value remembered = parse(runSim(again).out);
    EXPECT_TRUE(remembered["reports"][0]["popup"].isNull());
    const Json::Value& playing = cards["reports"][3];
    EXPECT_GT(without["frame"].asInt(), 2); // the board scrolls into place first
    for (const Json::Value* r : {&playing, &remembered}) {
        EXPECT_EQ((*r)["playState"].asInt(), 1);
        EXPECT_EQ((*r)["grid"], without["grid"]);
        EXPECT_EQ((*r)["boardY"], without["boardY"]);
        EXPECT_EQ((*r)["currentShot"], without["currentShot"]);
    }
    EXPECT_EQ(playing["frame"].asInt() - read["frame"].asInt(), without["frame"].asInt() - 1);
    EXPECT_EQ(remembered["frame"], without["frame"]);

    // A board that starts in place waits too: no "Ready?" and no shot under the card.
    const Json::Value shortBoard = parse(runSim("{\"map\": \"" + std::string(ORBVOLLEY_TEST_DATA) +
                                                R"(/maps/bomb_coin_key.tmx", "newKindCards": true,
        "actions": [{"frames": 60}]})")
                                             .out);
    EXPECT_EQ(shortBoard["popup"].asString(), "card");
    EXPECT_EQ(shortBoard["playState"].asInt(), 0);
    EXPECT_TRUE(shortBoard["currentShot"].isNull());
}

TEST(ScenarioTest, MapsComeFromBesideTheFileAndScreenshotsGoToTheOutFolder)
{
    namespace fs = std::filesystem;
    // A shared replay in its own folder, with its map beside it, played from another folder.
    const fs::path dir = fs::path(ORBVOLLEY_TEST_OUTPUT) / ("scenario-paths-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* sub : {"shared/maps", "run", "out"}) fs::create_directories(dir / sub);
    fs::copy_file(fs::path(ORBVOLLEY_TEST_DATA) / "maps/key_direct.tmx", dir / "shared/maps/key.tmx");
    std::ofstream(dir / "shared/replay.json") << R"({"map": "maps/key.tmx", "shots": [0], "actions": [
        {"until": "playing", "max": 60}, {"until": "settled", "max": 60}, {"shoot": [226.5, 600]},
        {"screenshot": "won.png"}]})";
    auto play = [&](const std::string& flags) {
        return runCommand("cd '" + (dir / "run").string() + "' && SDL_AUDIODRIVER=dummy " + ORBVOLLEY_SIM + " " +
                              flags + " ../shared/replay.json",
                          (dir / "err.txt").string());
    };

    const RunResult toOut = play("--out ../out");
    ASSERT_EQ(toOut.status, 0) << toOut.err;
    EXPECT_EQ(parse(toOut.out)["playState"].asInt(), 3); // the key map was played, and won
    EXPECT_TRUE(fs::is_regular_file(dir / "out/won.png"));
    EXPECT_FALSE(fs::exists(dir / "run/won.png"));
    EXPECT_FALSE(fs::exists(dir / "shared/won.png"));

    // Without --out the screenshot lands in the folder the runner was started in.
    ASSERT_EQ(play("").status, 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "run/won.png"));
    EXPECT_FALSE(fs::exists(dir / "shared/won.png"));
}
