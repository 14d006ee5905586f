// The scenario runner behind orbvolley-sim: reads a scenario (level or map, seed, window, save
// entries, scripted shots, actions), plays it on the real game scene headless at 1/60 s a frame
// and builds the JSON report. Deterministic for a given scenario: it seeds the 48-bit generator
// and fixes the local time that shadow bubbles read.
#pragma once

#include "HeadlessSession.h"
#include "services/ReplayFile.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace engine {
class Node;
}
class BubbleList;

class ScenarioRunner final {
public:
    // The 48-bit generator takes the low 32 bits of its seed: each seed 0 to this is its own game.
    static constexpr long kLargestSeed = 0xffffffffL;

    // Checks a parsed scenario; false with a one-line reason for unknown keys, wrong types,
    // impossible values, a "map" that is no file and a screenshot that would leave the output folder.
    bool load(const Json::Value& scenario, std::string* error);
    // Reads and checks a scenario file.
    bool loadFile(const std::string& path, std::string* error);
    // Plays the scenario from a fresh engine and game; the report is in getReport(). False with
    // a reason only when the runner itself cannot start (no headless view).
    bool run(std::string* error);
    const Json::Value& getReport() const { return report; }
    // The report as one line of JSON.
    std::string reportText() const;
    // False when the scenario is a replay whose end (result, score, coins, grid) came out other
    // than its recording showed; the report's "replay" says where.
    bool matchesRecording() const;

    // Where a relative "map" of the scenario is taken from: the scenario file's folder when it is
    // read with loadFile, else the current folder.
    void setBaseDirectory(const std::string& dir) { baseDir = dir; }
    // The folder screenshots are written in ("" for the current folder). A scenario names its
    // screenshots inside it: load refuses absolute paths and "..".
    void setOutputDirectory(const std::string& dir) { outputDir = dir; }

private:
    struct Action {
        enum class Kind {
            Frames,
            Until,
            Touch,
            Shoot,
            Button,
            Key,
            KeyChange, // one key pressed or let go, no frame stepped
            Pointer,
            FocusLost, // the window lost focus: the game pauses itself
            Report,
            Screenshot,
            Autoplay
        } kind = Kind::Frames;
        int count = 0;    // frames, the limit of an until, or the bot's shots
        std::string word; // until state, touch phase, button, key, press or release, report name, path, the bot's play
        float x = 0, y = 0;    // design coordinates of the game scene (the bot's aim error in x)
        int aimFrames = 0;     // frames the bot rests on its aim before it lets go
        std::vector<int> keys; // key codes pressed in order (Shift first), let go in reverse
    };

    bool parseAction(const Json::Value& a, size_t index, std::string* error);
    HeadlessSession::Options sessionOptions() const;
    void step();
    void autoplay(const Action& a);
    bool conditionHolds(const std::string& what) const;
    void pressButton(const std::string& which);
    void touch(const std::string& phase, float x, float y);
    void pressKeys(const Action& a);
    Json::Value snapshot() const;
    Json::Value compareWithRecording() const;
    BubbleList* board() const;
    std::string popupName() const;
    // `path` taken from `dir` ("" for the current folder), as an absolute path.
    static std::string resolve(const std::string& dir, const std::string& path);

    int level = 1;
    std::string mapPath;
    long seed = 0;
    int windowW = 480, windowH = 720;
    std::vector<std::pair<std::string, Json::Value>> saveEntries;
    std::vector<int> shots;
    bool newKindCards = false; // levels show the cards of kinds not met yet
    std::vector<Action> actions;
    bool hasRecording = false;
    ReplayFile::Result recorded; // the end a replay's recording showed
    std::string baseDir;
    std::string outputDir;

    long frame = 0;
    Json::Value report;
    Json::Value reports{Json::arrayValue};
    Json::Value autoplayReport;
};
