// Playing a scenario on the real game scene, headless.
#include "ScenarioRunner.h"

#include "AutoplayBot.h"
#include "app/MainGame.h"
#include "board/BubbleList.h"
#include "board/Shooter.h"
#include "board/Shot.h"
#include "dialogs/BubbleLayerPlayFail.h"
#include "dialogs/BubbleLayerPlayMenu.h"
#include "dialogs/BubbleLayerPlayPopup.h"
#include "dialogs/BubbleLayerPlayWin.h"
#include "dialogs/NewKindCard.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/MenuItem.h"
#include "services/GameData.h"
#include "services/GameSoundMapping.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Turns a JSON scenario into a checked list of actions and plays them on the real game scene,
// stepping the frames by hand. Loading comes first and refuses a bad scenario before any game
// starts; run then opens a HeadlessSession from the loaded settings and walks the list. Input goes
// through the event dispatcher or straight to menu items, while the board is looked up anew for
// each question about it. The results gather in one JSON report, which the comparison with a
// recording and the text output read after the actions are done.
constexpr float kFrame = 1.0f / 60;
// Frames, so ten seconds of play. It bounds an "until" without "max" and the wait after each
// "shoot", so that a condition that never comes true cannot hang a run.
constexpr int kDefaultUntilLimit = 600;
// Design coordinates a touch may name; far beyond the screen, short of anything that could overflow.
constexpr int kFarthestTouch = 100000;

// A key outside this set is refused, so a misspelt setting gives an error instead of silently
// playing with the default. A new setting has to be named here as well as read in load.
const std::set<std::string> kTopKeys = {"level", "map",          "seed",    "window", "save",
                                        "shots", "newKindCards", "actions", "replay"};
const std::set<std::string> kUntil = {"playing", "settled", "won", "lost", "popup"};
const std::set<std::string> kPhases = {"began", "moved", "ended", "cancelled"};
// A pad's buttons by the names scenarios use, and its stick's directions past half way.
const std::pair<const char*, int> kPadButtons[] = {
    {"A", KeyCode::PadA},
    {"B", KeyCode::Back},
    {"X", KeyCode::PadX},
    {"Y", KeyCode::PadY},
    {"LB", KeyCode::PadLeftShoulder},
    {"RB", KeyCode::PadRightShoulder},
    {"Start", KeyCode::PadStart},
    {"Up", KeyCode::PadUp},
    {"Down", KeyCode::PadDown},
    {"Left", KeyCode::PadLeft},
    {"Right", KeyCode::PadRight},
};
// The limit itself counts as pushed: 0.5 presses a direction, 0.49 does not.
constexpr float kStickPushed = 0.5f;
// In frames: 100 seconds at 60 frames a second.
constexpr int kLongestHold = 6000;

const std::set<std::string> kButtons = {"swap", "fire", "wave", "pause", "resume", "restart", "next", "back", "shop"};

// Lets a check store its message and return false in one statement. The caller may pass null when
// it doesn't want the reason.
bool fail(std::string* error, const std::string& why)
{
    if (error) *error = why;
    return false;
}

// Guards each asInt that follows, since JsonCpp throws when a value doesn't fit an int. Negative
// numbers pass, and so does 3.0, so callers test the lower bound themselves.
bool isWholeNumber(const Json::Value& v) { return v.isInt() || (v.isUInt() && v.asUInt() <= 0x7fffffffu); }

// The range is tested on the double, before the value is narrowed to float. Both ends are allowed.
bool isCoordinate(const Json::Value& v) { return v.isNumeric() && std::abs(v.asDouble()) <= kFarthestTouch; }

std::string coordinateRange()
{
    return "from -" + std::to_string(kFarthestTouch) + " to " + std::to_string(kFarthestTouch);
}

// A relative path that stays inside the folder it is taken from: scenarios are passed around, and
// one must not write a file wherever it likes.
bool isInsideFolder(const std::string& path)
{
    // Judged from the text of the path alone, without asking the disk. "shots/end.png" passes;
    // "a/../b.png" is refused although it would stay inside, because one ".." part is enough.
    const fs::path p(path);
    if (path.empty() || p.has_root_name() || p.has_root_directory()) return false;
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

// Keeps two decimals, so 12.3456 is reported as 12.35 and tiny float differences don't clutter a
// report. Halves round away from zero.
double round2(double v) { return std::round(v * 100) / 100; }

} // namespace

// Parses the file and hands the result to load, putting the file's path in front of whatever
// message comes back.
bool ScenarioRunner::loadFile(const std::string& path, std::string* error)
{
    std::ifstream in(path);
    if (!in) return fail(error, path + ": cannot be opened");
    Json::Value root;
    std::string why;
    if (!ReplayFile::parseJson(in, root, &why)) return fail(error, path + ": " + why);
    // Has to be set before load, which already looks for the map under this folder. A folder
    // chosen beforehand is kept; otherwise a scenario finds its map next to itself.
    if (baseDir.empty()) baseDir = fs::path(path).parent_path().string();
    if (!load(root, &why)) return fail(error, path + ": " + why);
    return true;
}

// Checks and stores in one pass and stops at the first mistake, so after false the runner holds
// whatever was read up to there and must not be run. Settings the scenario leaves out keep the
// values the members already had. Save entries, shots and actions are added to their lists, not
// put in place of them, so a runner is meant for one scenario.
bool ScenarioRunner::load(const Json::Value& s, std::string* error)
{
    if (!s.isObject()) return fail(error, "a scenario is a JSON object");
    for (const std::string& key : s.getMemberNames())
        if (!kTopKeys.count(key)) return fail(error, "unknown key \"" + key + "\"");
    if (s.isMember("level")) {
        if (!isWholeNumber(s["level"])) return fail(error, "\"level\" must be a whole number");
        level = s["level"].asInt();
        if (level < 1 || level > 80) return fail(error, "\"level\" must lie in 1 to 80");
    }
    if (s.isMember("map")) {
        if (!s["map"].isString() || s["map"].asString().empty()) return fail(error, "\"map\" must be a file name");
        mapPath = s["map"].asString();
        std::error_code ec;
        // The error_code form makes a missing or unreadable path come back as false instead of an
        // exception.
        if (!fs::is_regular_file(resolve(baseDir, mapPath), ec))
            return fail(error, "\"map\": no such file: " + resolve(baseDir, mapPath));
    }
    if (s.isMember("seed")) {
        const Json::Value& v = s["seed"];
        // Tested while still an unsigned 64-bit value: negative numbers and fractions fail
        // isUInt64, and too large a seed is refused before the cast to long could change it.
        if (!v.isUInt64() || v.asUInt64() > static_cast<Json::UInt64>(kLargestSeed))
            return fail(error, "\"seed\" must be a whole number from 0 to " + std::to_string(kLargestSeed));
        seed = static_cast<long>(v.asUInt64());
    }
    if (s.isMember("window")) {
        const Json::Value& w = s["window"];
        if (!w.isArray() || w.size() != 2 || !isWholeNumber(w[0]) || !isWholeNumber(w[1]))
            return fail(error, "\"window\" must be [width, height] in whole pixels");
        windowW = w[0].asInt();
        windowH = w[1].asInt();
        if (windowW < 64 || windowH < 64 || windowW > 8192 || windowH > 8192)
            return fail(error, "\"window\" sizes must lie in 64 to 8192");
        // 480 x 720 gives 1.5 and a square gives 1.0, which both pass; 720 x 480 gives 0.67 and is
        // refused. The size check above has already ruled out a width of zero.
        if (static_cast<double>(windowH) / windowW < 1.0)
            return fail(error, "\"window\" must be portrait (at least as high as wide)");
    }
    if (s.isMember("save")) {
        const Json::Value& save = s["save"];
        if (!save.isObject()) return fail(error, "\"save\" must be an object of keys and values");
        for (const std::string& key : save.getMemberNames()) {
            const Json::Value& v = save[key];
            // These are the two types HeadlessSession::SaveValue can hold. The JSON value is kept
            // as it is, and sessionOptions sorts the two apart later.
            if (!v.isBool() && !isWholeNumber(v))
                return fail(error, "\"save\": \"" + key + "\" must be a whole number or a bool");
            saveEntries.emplace_back(key, v);
        }
    }
    if (s.isMember("newKindCards")) {
        if (!s["newKindCards"].isBool()) return fail(error, "\"newKindCards\" must be true or false");
        newKindCards = s["newKindCards"].asBool();
    }
    if (s.isMember("shots")) {
        const Json::Value& list = s["shots"];
        if (!list.isArray()) return fail(error, "\"shots\" must be an array of kinds");
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
            // The type test must stay in front: asInt throws on a string or an object, and ||
            // stops before reaching it.
            if (!isWholeNumber(list[i]) || list[i].asInt() < 0 || list[i].asInt() > 11)
                return fail(error, "\"shots\"[" + std::to_string(i) + "] must be a shot kind 0 to 11");
            shots.push_back(list[i].asInt());
        }
    }
    if (s.isMember("replay")) {
        std::string why;
        if (!ReplayFile::resultFromJson(s["replay"], recorded, &why)) return fail(error, why);
        // A replay without "end" still loads and plays, but there is no outcome to compare with,
        // so run adds no "replay" part to the report.
        hasRecording = s["replay"].isMember("end");
    }
    if (s.isMember("actions")) {
        const Json::Value& list = s["actions"];
        if (!list.isArray()) return fail(error, "\"actions\" must be an array");
        for (Json::ArrayIndex i = 0; i < list.size(); ++i)
            if (!parseAction(list[i], i, error)) return false;
    }
    return true;
}

// The first action key found, in the order of the branches below, decides the kind, and `only`
// then refuses whatever doesn't belong to it. So {"frames": 10, "touch": "began"} is read as
// frames and fails on "touch", instead of one of the two being dropped without a word.
bool ScenarioRunner::parseAction(const Json::Value& a, size_t index, std::string* error)
{
    const std::string at = "actions[" + std::to_string(index) + "]: ";
    if (!a.isObject()) return fail(error, at + "an action is an object");
    // The fields change meaning with the kind. `count` is frames to play, the limit of an "until",
    // the frames a key is held or the most shots of an autoplay; `x` is a coordinate, or the
    // autoplay's aim error in degrees.
    Action act;
    // Names the first key outside the allowed ones in the error. Each branch calls it before
    // reading its values.
    auto only = [&](std::initializer_list<const char*> allowed) -> bool {
        for (const std::string& key : a.getMemberNames()) {
            bool ok = false;
            for (const char* k : allowed) ok = ok || key == k;
            if (!ok) return fail(error, at + "unknown key \"" + key + "\"");
        }
        return true;
    };
    // A missing coordinate is an error, not zero, so a touch can't land at the origin by
    // oversight.
    auto number = [&](const char* key, float& out) -> bool {
        if (!a.isMember(key) || !isCoordinate(a[key]))
            return fail(error, at + "\"" + key + "\" must be a number " + coordinateRange());
        out = a[key].asFloat();
        return true;
    };
    if (a.isMember("frames")) {
        if (!only({"frames"})) return false;
        if (!isWholeNumber(a["frames"]) || a["frames"].asInt() < 0)
            return fail(error, at + "\"frames\" must be a whole number, 0 or more");
        act.kind = Action::Kind::Frames;
        act.count = a["frames"].asInt();
    } else if (a.isMember("until")) {
        if (!only({"until", "max"})) return false;
        if (!a["until"].isString() || !kUntil.count(a["until"].asString()))
            return fail(error, at + "\"until\" must be one of playing, settled, won, lost, popup");
        act.kind = Action::Kind::Until;
        act.word = a["until"].asString();
        act.count = kDefaultUntilLimit;
        if (a.isMember("max")) {
            if (!isWholeNumber(a["max"]) || a["max"].asInt() < 1)
                return fail(error, at + "\"max\" must be a whole number above 0");
            act.count = a["max"].asInt();
        }
    } else if (a.isMember("touch")) {
        if (!only({"touch", "x", "y"})) return false;
        if (!a["touch"].isString() || !kPhases.count(a["touch"].asString()))
            return fail(error, at + "\"touch\" must be one of began, moved, ended, cancelled");
        act.kind = Action::Kind::Touch;
        act.word = a["touch"].asString();
        if (!number("x", act.x) || !number("y", act.y)) return false;
    } else if (a.isMember("shoot")) {
        if (!only({"shoot"})) return false;
        const Json::Value& p = a["shoot"];
        if (!p.isArray() || p.size() != 2 || !isCoordinate(p[0]) || !isCoordinate(p[1]))
            return fail(error, at + "\"shoot\" must be [x, y], each " + coordinateRange());
        act.kind = Action::Kind::Shoot;
        act.x = p[0].asFloat();
        act.y = p[1].asFloat();
    } else if (a.isMember("button")) {
        if (!only({"button"})) return false;
        if (!a["button"].isString() || !kButtons.count(a["button"].asString()))
            return fail(error,
                        at + "\"button\" must be one of swap, fire, wave, pause, resume, restart, next, back, shop");
        act.kind = Action::Kind::Button;
        act.word = a["button"].asString();
    } else if (a.isMember("key") || a.isMember("pad") || a.isMember("stick")) {
        // When several of the three are present the first in this order wins, and the check on the
        // next line refuses the others.
        const char* what = a.isMember("key") ? "key" : a.isMember("pad") ? "pad" : "stick";
        if (std::string(what) == "key" ? !only({"key", "hold", "shift"}) : !only({what, "hold"})) return false;
        act.kind = Action::Kind::Key;
        const Json::Value& v = a[what];
        if (std::string(what) == "key") {
            // "back" is the back key's old name here.
            const int code = !v.isString()            ? KeyCode::Unknown
                             : v.asString() == "back" ? KeyCode::Back
                                                      : keyFromName(v.asString());
            // Codes from PadA upward are refused, as pad buttons have their own "pad" action. This
            // relies on the pad's codes being numbered from PadA on, with the keyboard's and Back
            // below it.
            if (code == KeyCode::Unknown || code >= KeyCode::PadA)
                return fail(error, at + "\"key\" must name a key: Left, Right, Up, Down, Space, Enter, Tab, Escape, "
                                        "Backspace, Shift, Ctrl, Alt, A to Z, 0 to 9 or F1 to F12");
            if (a.isMember("shift")) {
                if (!a["shift"].isBool()) return fail(error, at + "\"shift\" must be true or false");
                // Goes in ahead of the key itself: pressKeys presses in list order and releases in
                // reverse, so Shift is down for as long as the key is.
                if (a["shift"].asBool()) act.keys.push_back(KeyCode::Shift);
            }
            act.keys.push_back(code);
        } else if (std::string(what) == "pad") {
            // A value that is not a string matches no row, leaves the list empty and ends in the
            // error below.
            for (const auto& [name, code] : kPadButtons)
                if (v.isString() && v.asString() == name) act.keys.push_back(code);
            if (act.keys.empty())
                return fail(error, at + "\"pad\" must be one of A, B, X, Y, LB, RB, Start, Up, Down, Left, Right");
        } else {
            if (!v.isArray() || v.size() != 2 || !v[0].isNumeric() || !v[1].isNumeric() ||
                std::abs(v[0].asDouble()) > 1 || std::abs(v[1].asDouble()) > 1)
                return fail(error, at + "\"stick\" must be [x, y], each from -1 to 1 (y down, as on a pad)");
            const float x = v[0].asFloat(), y = v[1].asFloat();
            // Each axis is tested by itself, so a diagonal holds two directions: [0.7, -0.7]
            // presses PadRight and PadUp. A weak push such as [0.2, 0.3] is valid and presses
            // nothing; the action then only lets its hold frames pass.
            if (x <= -kStickPushed) act.keys.push_back(KeyCode::PadLeft);
            if (x >= kStickPushed) act.keys.push_back(KeyCode::PadRight);
            if (y <= -kStickPushed) act.keys.push_back(KeyCode::PadUp);
            if (y >= kStickPushed) act.keys.push_back(KeyCode::PadDown);
        }
        if (a.isMember("hold")) {
            if (!isWholeNumber(a["hold"]) || a["hold"].asInt() < 0 || a["hold"].asInt() > kLongestHold)
                return fail(error,
                            at + "\"hold\" must be a whole number of frames from 0 to " + std::to_string(kLongestHold));
            act.count = a["hold"].asInt();
        }
    } else if (a.isMember("press") || a.isMember("release")) {
        // One edge of a key at a time, so that holds can overlap as a player's do.
        const char* what = a.isMember("press") ? "press" : "release";
        if (!only({what})) return false;
        // Unlike "key", this takes keyboard and pad names alike. Press and release are not paired
        // here: the scenario lists both, with the frames between them as actions of their own.
        const int code = a[what].isString() ? keyFromName(a[what].asString()) : KeyCode::Unknown;
        if (code == KeyCode::Unknown)
            return fail(error, at + "\"" + what +
                                   "\" must name a key as the controls screen shows it: Left, Space, "
                                   "Shift, A to Z, 0 to 9, F1 to F12, Escape, Pad A, Pad Left, ...");
        act.kind = Action::Kind::KeyChange;
        act.word = what;
        act.keys.push_back(code);
    } else if (a.isMember("pointer")) {
        if (!only({"pointer"})) return false;
        const Json::Value& p = a["pointer"];
        if (!p.isArray() || p.size() != 2 || !isCoordinate(p[0]) || !isCoordinate(p[1]))
            return fail(error, at + "\"pointer\" must be [x, y], each " + coordinateRange());
        act.kind = Action::Kind::Pointer;
        act.x = p[0].asFloat();
        act.y = p[1].asFloat();
    } else if (a.isMember("focus")) {
        if (!only({"focus"})) return false;
        // Compares whole JSON values, so a number or an object is merely unequal and gets the
        // message instead of an exception.
        if (a["focus"] != "lost") return fail(error, at + "\"focus\" must be \"lost\"");
        act.kind = Action::Kind::FocusLost;
    } else if (a.isMember("report")) {
        if (!only({"report"})) return false;
        if (!a["report"].isString()) return fail(error, at + "\"report\" must be a name");
        act.kind = Action::Kind::Report;
        act.word = a["report"].asString();
    } else if (a.isMember("screenshot")) {
        if (!only({"screenshot"})) return false;
        // Checked at load, so a bad name is refused before the game starts and not in the middle
        // of a run. The output folder is put in front only when the picture is taken.
        if (!a["screenshot"].isString() || !isInsideFolder(a["screenshot"].asString()))
            return fail(error, at + "\"screenshot\" must be a file name inside the output folder, with no \"..\" "
                                    "and not starting at \"/\"");
        act.kind = Action::Kind::Screenshot;
        act.word = a["screenshot"].asString();
    } else if (a.isMember("autoplay")) {
        if (!only({"autoplay", "maxShots", "aimError", "play", "aimFrames"})) return false;
        // The key only marks the kind of action. False is refused, because an autoplay that
        // doesn't play would mean nothing.
        if (!a["autoplay"].isBool() || !a["autoplay"].asBool()) return fail(error, at + "\"autoplay\" must be true");
        act.kind = Action::Kind::Autoplay;
        act.count = 400;
        if (a.isMember("maxShots")) {
            if (!isWholeNumber(a["maxShots"]) || a["maxShots"].asInt() < 1)
                return fail(error, at + "\"maxShots\" must be a whole number above 0");
            act.count = a["maxShots"].asInt();
        }
        if (a.isMember("aimError")) {
            if (!a["aimError"].isNumeric() || a["aimError"].asFloat() < 0 || a["aimError"].asFloat() > 20)
                return fail(error, at + "\"aimError\" must be degrees from 0 to 20");
            act.x = a["aimError"].asFloat();
        }
        if (a.isMember("aimFrames")) {
            if (!isWholeNumber(a["aimFrames"]) || a["aimFrames"].asInt() < 0 || a["aimFrames"].asInt() > 600)
                return fail(error, at + "\"aimFrames\" must be a whole number from 0 to 600");
            act.aimFrames = a["aimFrames"].asInt();
        }
        // The default goal, set before "play" is read. autoplay plays for stars unless this word
        // is "key".
        act.word = "stars";
        if (a.isMember("play")) {
            if (!a["play"].isString() || (a["play"].asString() != "stars" && a["play"].asString() != "key"))
                return fail(error, at + "\"play\" must be \"stars\" or \"key\"");
            act.word = a["play"].asString();
        }
    } else {
        // JsonCpp returns member names sorted, so the name in the message is the first by
        // alphabet, not the first in the file.
        const std::vector<std::string> keys = a.getMemberNames();
        return fail(error,
                    at + (keys.empty() ? std::string("an empty action") : "unknown action \"" + keys.front() + "\""));
    }
    // Reached only when all checks have passed, so the list never holds a half-read action.
    actions.push_back(act);
    return true;
}

// Gives an absolute path with "." and ".." folded away, by text alone. An empty folder means the
// working directory: resolve("", "maps/../a.json") gives a.json in it. A path that is already
// absolute replaces the folder, as the / operator of std::filesystem does.
std::string ScenarioRunner::resolve(const std::string& dir, const std::string& path)
{
    std::error_code ec;
    const fs::path full = fs::absolute(dir.empty() ? fs::path(".") : fs::path(dir), ec) / path;
    return full.lexically_normal().string();
}

HeadlessSession::Options ScenarioRunner::sessionOptions() const
{
    HeadlessSession::Options o;
    o.windowWidth = windowW;
    o.windowHeight = windowH;
    o.quietLog = true;
    for (const auto& [key, value] : saveEntries) {
        if (value.isBool()) o.save.emplace_back(key, value.asBool());
        else o.save.emplace_back(key, value.asInt());
    }
    o.level = level;
    // Made absolute here, so that the asset files never look the map up under the asset root.
    o.levelFile = mapPath.empty() ? std::string() : resolve(baseDir, mapPath);
    o.scriptedShots = shots;
    // Shadow bubbles reseed the deal from the clock, so the clock follows the seed: a fixed clock
    // would deal every seed the same shots on a level with shadows.
    o.clock = HeadlessSession::Clock::FollowsSeed;
    // Always handed on, even when the scenario names no seed, so each run starts the generator
    // from a known value.
    o.seed = seed;
    return o;
}

// The runner plays its frames through here alone, which keeps `frame` equal to the frames played.
// A second call to mainLoop elsewhere would upset the reported frame and the limits in autoplay.
void ScenarioRunner::step()
{
    FrameLoop::getInstance()->mainLoop(kFrame);
    ++frame;
}

// Searched anew on each call, because a restart or the next level may bring another scene. Don't
// keep the pointer over a step. It is null when no scene runs or the running one has no MainGame
// child.
BubbleList* ScenarioRunner::board() const
{
    Scene* scene = FrameLoop::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren())
        if (auto* game = dynamic_cast<MainGame*>(child)) return game->getBoardLayer();
    return nullptr;
}

// The order of the tests settles which name is given when several are up: the shop comes before
// the result popup, and a result before the pause popup. An empty string means no popup, or no
// board to hold one.
std::string ScenarioRunner::popupName() const
{
    BubbleList* b = board();
    if (!b) return "";
    if (b->getChildByTag(BubbleList::TAG_SHOP)) return "shop";
    if (Node* result = b->getChildByTag(BubbleList::TAG_RESULT_POPUP)) {
        if (dynamic_cast<BubbleLayerPlayWin*>(result)) return "win";
        if (dynamic_cast<BubbleLayerPlayFail*>(result)) return "fail";
    }
    if (b->getChildByTag(BubbleList::TAG_PAUSE_POPUP)) return "pause";
    if (b->getChildByTag(BubbleList::TAG_LOAD_ERROR)) return "error";
    if (b->getChildByTag(BubbleList::TAG_NEW_KIND_CARD)) return "card";
    return "";
}

// Answers for an "until" and for the wait after a shot. The play states are 1 for playing, 2 for
// lost and 3 for won.
bool ScenarioRunner::conditionHolds(const std::string& what) const
{
    BubbleList* b = board();
    if (what == "popup") return !popupName().empty();
    // With no board there is nothing left to wait for, so won, lost and settled count as reached
    // and the wait ends at once. Only playing, which needs a board, stays false.
    if (!b) return what != "playing";
    const int state = b->getPlayState();
    if (what == "playing") return state == 1;
    if (what == "won") return state == 3;
    if (what == "lost") return state == 2;
    // settled: no shot in flight and none on its way onto the launcher
    if (state != 1) return true;
    Shot* s = b->getCurrentShot();
    if (!s) return true;
    // Standing on the launcher's spot is not enough: an action may still be running on the shot,
    // and the next one would be fired too early.
    return !s->isOnShot() && s->getPosition() == b->getLauncherPosition() && s->getNumberOfRunningActions() == 0;
}

// Sends one event and plays no frame; the scenario decides how many frames lie between the phases.
// The id is 1 each time, so began, moved and ended belong to the same finger. The phase was
// checked at load, and what isn't named below is taken as began.
void ScenarioRunner::touch(const std::string& phase, float x, float y)
{
    TouchPhase p = TouchPhase::Began;
    if (phase == "moved") p = TouchPhase::Moved;
    else if (phase == "ended") p = TouchPhase::Ended;
    else if (phase == "cancelled") p = TouchPhase::Cancelled;
    FrameLoop::getInstance()->getEventDispatcher()->dispatchTouch(p, 1, Vec2(x, y));
}

// Presses the keys, holds them `count` frames (none: let go at once, as a tap between frames) and
// lets go of them in reverse.
void ScenarioRunner::pressKeys(const Action& a)
{
    EventDispatcher* keys = FrameLoop::getInstance()->getEventDispatcher();
    for (int code : a.keys) keys->dispatchKey(code, true);
    for (int i = 0; i < a.count; ++i) step();
    for (auto it = a.keys.rbegin(); it != a.keys.rend(); ++it) keys->dispatchKey(*it, false);
}

// Finds the menu item behind the name and activates it directly, without a touch, so the button's
// place on screen doesn't matter. The casts give null for a popup that isn't up, which leaves
// `item` null and the press without effect.
void ScenarioRunner::pressButton(const std::string& which)
{
    BubbleList* b = board();
    if (!b) return;
    MenuItem* item = nullptr;
    Node* result = b->getChildByTag(BubbleList::TAG_RESULT_POPUP);
    auto* win = dynamic_cast<BubbleLayerPlayWin*>(result);
    auto* lose = dynamic_cast<BubbleLayerPlayFail*>(result);
    auto* pause = dynamic_cast<BubbleLayerPlayPopup*>(b->getChildByTag(BubbleList::TAG_PAUSE_POPUP));
    // The item buttons go by index: 2 swaps, 1 is fire and 0 is wave.
    if (which == "swap") item = dynamic_cast<MenuItem*>(b->getItemButton(2));
    else if (which == "fire") item = dynamic_cast<MenuItem*>(b->getItemButton(1));
    else if (which == "wave") item = dynamic_cast<MenuItem*>(b->getItemButton(0));
    else if (which == "pause") {
        if (auto* menu = dynamic_cast<BubbleLayerPlayMenu*>(b->getChildByTag(BubbleList::TAG_PLAY_MENU)))
            item = menu->getPauseItem();
    } else if (which == "resume") {
        if (pause) item = pause->getResumeItem();
    } else if (which == "restart") {
        item = win ? win->getRestartItem() : lose ? lose->getRestartItem() : nullptr;
    } else if (which == "next") {
        if (win) item = win->getNextItem();
    } else if (which == "shop") {
        if (lose) item = lose->getShopItem();
    } else if (which == "back") {
        // Three popups have a back button. A result popup is asked before the pause popup.
        item = win ? win->getBackItem() : lose ? lose->getBackItem() : pause ? pause->getBackItem() : nullptr;
    }
    // A button that is not on screen cannot be pressed; nothing happens, as for a player.
    if (item && item->isEnabled()) item->activate();
}

// Describes the game at this moment without playing a frame. The main fields are there with or
// without a board, so a reader of reports needs no special case; "loadError" appears only when
// there is one.
Json::Value ScenarioRunner::snapshot() const
{
    Json::Value r(Json::objectValue);
    r["frame"] = static_cast<Json::Int64>(frame);
    BubbleList* b = board();
    // A missing shot becomes null, which keeps it apart from a shot of kind 0.
    auto shotValue = [](const std::optional<ShotSnapshot>& s) -> Json::Value {
        if (!s) return Json::Value(Json::nullValue);
        Json::Value v(Json::objectValue);
        v["kind"] = s->kind;
        v["x"] = round2(s->position.x);
        v["y"] = round2(s->position.y);
        v["onShot"] = s->onShot;
        return v;
    };
    if (b) {
        const BoardSnapshot s = b->snapshot();
        r["playState"] = s.playState;
        r["totalScore"] = s.totalScore;
        r["targetScore"] = s.targetScore;
        r["comboCount"] = s.comboCount;
        r["progressPercent"] = s.progressPercent;
        r["stars"] = s.stars;
        r["specialsGiven"] = s.specialsGiven;
        r["lastRow"] = s.lastRow;
        r["boardY"] = round2(s.boardY);
        r["boardSpeed"] = round2(s.boardSpeed);
        r["launcher"] = b->getShooter() ? round2(b->getShooter()->getRotation()) : 0.0;
        Json::Value grid(Json::arrayValue);
        // Rows run up to and including lastRow, so a value of -1 gives an empty grid, the same as
        // the branch without a board.
        for (int row = 0; row <= s.lastRow; ++row) {
            Json::Value line(Json::arrayValue);
            for (int col = 0; col < boardrules::COLUMNS; ++col) line.append(s.board.kindAt(row, col));
            grid.append(line);
        }
        r["grid"] = grid;
        r["currentShot"] = shotValue(s.currentShot);
        r["nextShot"] = shotValue(s.nextShot);
        if (!s.loadError.empty()) r["loadError"] = s.loadError;
    } else {
        for (const char* key :
             {"playState", "totalScore", "targetScore", "comboCount", "progressPercent", "stars", "specialsGiven"})
            r[key] = 0;
        r["lastRow"] = -1;
        r["boardY"] = 0.0;
        r["boardSpeed"] = 0.0;
        r["launcher"] = 0.0;
        r["grid"] = Json::Value(Json::arrayValue);
        r["currentShot"] = Json::Value(Json::nullValue);
        r["nextShot"] = Json::Value(Json::nullValue);
    }
    const std::string popup = popupName();
    r["popup"] = popup.empty() ? Json::Value(Json::nullValue) : Json::Value(popup);

    Json::Value sounds(Json::arrayValue);
    // Turns the played files back into the game's sound names. A path may carry folders in front
    // of the one the mapping knows, so its tail is compared too; the first id that fits wins. A
    // file that fits none is listed by its path.
    for (const std::string& path : AudioEngine::getInstance().getPlayedEffects()) {
        std::string name = path;
        for (int id = 0; id < SOUND_ID_COUNT; ++id) {
            const std::string p = GameSoundMapping::getSoundPath(static_cast<GAME_RES_SOUND_ID>(id));
            if (path == p || (path.size() > p.size() && path.compare(path.size() - p.size(), p.size(), p) == 0)) {
                name = GameSoundMapping::getSoundName(static_cast<GAME_RES_SOUND_ID>(id));
                break;
            }
        }
        sounds.append(name);
    }
    r["sounds"] = sounds;

    Json::Value save(Json::objectValue);
    // Lists the whole store, both the scenario's own entries and those the game wrote. Values
    // other than Int and Double are written as text.
    for (const auto& [key, value] : KeyValueStore::shared().entries()) {
        switch (value.getType()) {
        case Value::Type::Int: save[key] = value.asInt(); break;
        case Value::Type::Double: save[key] = value.asDouble(); break;
        default: save[key] = value.asString(); break;
        }
    }
    r["save"] = save;
    return r;
}

// Lets the bot play until the level ends, its shots are used up, no shot is dealt or the frame
// limit is reached. The outcome goes into autoplayReport, which run adds to the final report; a
// later autoplay in the same scenario replaces it.
void ScenarioRunner::autoplay(const Action& a)
{
    const int maxShots = a.count;
    AutoplayBot::Options options;
    options.playForStars = a.word != "key";
    options.maxShots = maxShots;
    options.aimError = a.x;
    options.aimFrames = a.aimFrames;
    // Taken from the scenario's seed, so that an unsteady hand makes the same errors when the
    // scenario is played again.
    options.handSeed = static_cast<unsigned long>(seed);
    // The steady hand playing for stars weighs its six best first shots two shots ahead.
    options.lookAhead = 6;
    AutoplayBot bot(options);
    const long start = frame;
    // A shot takes well under 200 frames from release to the next shot on the launcher.
    const long cap = start + (200L + a.aimFrames) * maxShots + 600;
    long spent = -1;  // the frame the last allowed shot was fired in
    int shotless = 0; // frames in a row with no shot on the board while playing
    bool stuck = false;
    while (frame < cap) {
        const std::string state = AutoplayBot::boardState();
        if (state != "playing") break;
        BubbleList* b = board();
        // One frame with a shot on the launcher sets the count back to zero, so the short gaps
        // between shots never add up.
        shotless = b && b->getPlayState() == 1 && !b->getCurrentShot() ? shotless + 1 : 0;
        if (shotless > 300) {
            // Five seconds without a shot to fire: the game dealt none; nothing a player can do.
            stuck = true;
            break;
        }
        if (bot.getShotsFired() >= maxShots) {
            // Remembers the frame only once. The loop then runs on for 180 more, three seconds, so
            // that a level the last shot wins still counts as won.
            if (spent < 0) spent = frame;
            if (frame - spent > 180) break; // the last shot has landed and what it freed has fallen
        }
        // The bot acts before the frame is played, so that frame already sees its input.
        bot.tick();
        step();
    }
    // Asked again, since the loop can also end on the frame limit or the shot limit, after its
    // last look at the state.
    const std::string state = AutoplayBot::boardState();
    // A won level shows its popup, which settles the stars. (A lost one is left as it is: its
    // bubbles are being thrown off the board.)
    if (state == "won")
        for (int i = 0; i < 600 && popupName().empty(); ++i) step();
    Json::Value r(Json::objectValue);
    // Stuck comes first, because the board still says playing then. Running out of shots or frames
    // gives "unfinished".
    r["result"] = stuck ? "stuck" : state == "won" || state == "lost" ? state : "unfinished";
    r["shots"] = bot.getShotsFired();
    r["swaps"] = bot.getSwaps();
    r["frames"] = static_cast<Json::Int64>(frame - start);
    // Read from the game data only after a win; otherwise 0, whatever the store holds for the
    // level.
    r["stars"] = state == "won" ? GameData::getInstance()->getStar(GameData::getInstance()->getCurrLevel()) : 0;
    autoplayReport = r;
}

// Plays the loaded scenario from start to end. It returns false only when no view could be made; a
// wait that runs out or a failed screenshot doesn't stop it.
bool ScenarioRunner::run(std::string* error)
{
    // Cards only where the scenario asks for them; the game's own default is not ours to keep.
    NewKindCard::setEnabled(newKindCards);
    // Declared ahead of the session, so it is destroyed after it: the cards are switched off once
    // the scene is gone, also on the early return below.
    struct CardsOff {
        ~CardsOff() { NewKindCard::setEnabled(false); }
    } cardsOff;
    HeadlessSession session(sessionOptions());
    if (!session.frameLoop()->getView()) return fail(error, "no headless view could be made");
    session.runGameScene();
    // Set before the step that brings the scene in, so that step counts as frame 1.
    frame = 0;
    step(); // the game scene takes over
    reports = Json::Value(Json::arrayValue);
    for (const Action& a : actions) {
        switch (a.kind) {
        case Action::Kind::Frames:
            for (int i = 0; i < a.count; ++i) step();
            break;
        case Action::Kind::Until:
            // The condition is tested before each step, so one that already holds costs no frame.
            // Reaching the limit is no error; the next action simply follows.
            for (int i = 0; i < a.count && !conditionHolds(a.word); ++i) step();
            break;
        case Action::Kind::Touch: touch(a.word, a.x, a.y); break;
        case Action::Kind::Shoot:
            // A tap: both events arrive between two frames. One frame is then played before
            // settled is asked for the first time, so the release has had a chance to act.
            touch("began", a.x, a.y);
            touch("ended", a.x, a.y);
            step();
            for (int i = 0; i < kDefaultUntilLimit && !conditionHolds("settled"); ++i) step();
            break;
        case Action::Kind::Button: pressButton(a.word); break;
        case Action::Kind::Key: pressKeys(a); break;
        case Action::Kind::KeyChange:
            // parseAction stores exactly one key for this kind, so front is the whole list.
            FrameLoop::getInstance()->getEventDispatcher()->dispatchKey(a.keys.front(), a.word == "press");
            break;
        case Action::Kind::Pointer: FrameLoop::getInstance()->movePointer(Vec2(a.x, a.y)); break;
        case Action::Kind::FocusLost: MainGame::pauseForFocusLoss(); break;
        case Action::Kind::Report: {
            Json::Value r = snapshot();
            r["name"] = a.word;
            reports.append(r);
            break;
        }
        case Action::Kind::Autoplay: autoplay(a); break;
        case Action::Kind::Screenshot: {
            std::string why;
            // A picture that can't be saved is logged and the run goes on. The session's quiet log
            // still lets errors through.
            if (!FrameLoop::getInstance()->saveScreenshot(resolve(outputDir, a.word), &why))
                Log::error("sim", "screenshot %s: %s", a.word.c_str(), why.c_str());
            break;
        }
        }
    }
    // Taken while the session is alive, since the board and the store go with it when this method
    // returns. It must also come before compareWithRecording, which reads the score and the grid
    // from `report`.
    report = snapshot();
    report["reports"] = reports;
    if (!autoplayReport.isNull()) report["autoplay"] = autoplayReport;
    if (hasRecording) report["replay"] = compareWithRecording();
    return true;
}

// Compares result, score, coins and the bubbles left with the recording, and collects a readable
// line for each difference, such as "coins: 40, recorded 45". The result is read from the popup,
// so a won level whose popup isn't up yet counts as unfinished.
Json::Value ScenarioRunner::compareWithRecording() const
{
    const std::string popup = popupName();
    const std::string state = popup == "win" ? "won" : popup == "fail" ? "lost" : "unfinished";
    Json::Value recordedGrid(Json::arrayValue);
    // Built as an array of rows, the shape snapshot gives its grid, so that the two can be
    // compared as whole values.
    for (const std::vector<int>& row : recorded.grid) {
        Json::Value line(Json::arrayValue);
        for (int kind : row) line.append(kind);
        recordedGrid.append(line);
    }
    Json::Value r(Json::objectValue);
    r["result"] = state;
    r["coins"] = GameData::getInstance()->getGoldNum();
    Json::Value differences(Json::arrayValue);
    if (state != recorded.state) differences.append("result: " + state + ", recorded " + recorded.state);
    if (report["totalScore"].asInt() != recorded.totalScore)
        differences.append("totalScore: " + report["totalScore"].asString() + ", recorded " +
                           std::to_string(recorded.totalScore));
    if (r["coins"].asInt() != recorded.coins)
        differences.append("coins: " + r["coins"].asString() + ", recorded " + std::to_string(recorded.coins));
    if (report["grid"] != recordedGrid) differences.append("grid: the bubbles left differ from the recording's");
    r["differences"] = differences;
    r["matches"] = differences.empty();
    return r;
}

// True when there was no recording to compare with, so a plain scenario counts as matching.
bool ScenarioRunner::matchesRecording() const
{
    return !report.isMember("replay") || report["replay"]["matches"].asBool();
}

std::string ScenarioRunner::reportText() const
{
    Json::StreamWriterBuilder builder;
    // An empty indentation makes JsonCpp write the report on a single line.
    builder["indentation"] = "";
    // Ten significant digits instead of JsonCpp's 17, so a rounded 0.1 is written as 0.1 and not
    // as 0.10000000000000001.
    builder["precision"] = 10;
    return Json::writeString(builder, report);
}
