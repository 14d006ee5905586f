// Replay files: writing, reading, and the folder that keeps the last games and the best ones.
#include "services/ReplayFile.h"

#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/storage/KeyValueStore.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Compared with the unsigned 64-bit value as read, before fromJson narrows the seed to long.
constexpr long kLargestSeed = 0xffffffffL;
// Bounds both the running total of waits in fromJson and the "frames" an "end" object states.
constexpr long kMostFrames = 1000000000L;
constexpr double kFarthestTouch = 100000;
constexpr int kDeepestNesting = 32;
// A replay of a long game is a few hundred kilobytes; anything far past that is no replay.
constexpr std::uintmax_t kLargestFile = 64u << 20;

// Hands back false so that a check can refuse in one statement; a null `why` just drops the
// reason.
bool fail(std::string* why, const std::string& text)
{
    if (why) *why = text;
    return false;
}

// True only for numbers that fit an int, so asInt cannot throw afterwards. A missing key reads as
// null and fails here too, which is why callers test required fields without isMember.
bool isWhole(const Json::Value& v) { return v.isInt() || (v.isUInt() && v.asUInt() <= 0x7fffffffu); }

// The size is tested before a byte is read, so an oversized file never reaches memory. `text` is
// left alone on failure.
bool readAll(const std::string& path, std::string& text)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kLargestFile) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    // An empty file inserts nothing and sets the fail bit of `bytes`; that bit is not tested, so
    // the result is an empty text and true, and the parser refuses it later.
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

} // namespace

std::string ReplayFile::levelTagFor(int level, const std::string& mapHash)
{
    // A hash wins over the number, so games on one map share a tag whatever level they carry.
    if (!mapHash.empty()) return "map-" + mapHash;
    char buf[24] = {};
    // Padded to two digits: 7 gives "level-07", 12 gives "level-12".
    std::snprintf(buf, sizeof buf, "level-%02d", level);
    return buf;
}

// The hash counts only when a map is set. A replay that has a map but no recorded hash falls back
// to its level's tag.
std::string ReplayFile::levelTag() const { return levelTagFor(level, map.empty() ? std::string() : mapHash); }

std::string ReplayFile::contentHash(std::string_view bytes)
{
    // FNV-1a, 64 bits: enough to tell the player's own levels apart, and the same on every machine.
    std::uint64_t h = 1469598103934665603ull;
    // Reading as unsigned char matters: a signed char above 127 would be sign-extended and flip
    // the upper bits of the hash, giving other results on other platforms.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[20] = {};
    // Leading zeros are kept, so a hash is 16 digits long whatever its value.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Goes through readAll, so a file over the size limit gives "" just as an unreadable one does.
std::string ReplayFile::fileHash(const std::string& path)
{
    std::string text;
    return readAll(path, text) ? contentHash(text) : std::string();
}

// Builds the parts as JSON values first, then lays out the outer object by hand. Inputs carry
// absolute frames in memory but are written as waits between actions, which fromJson adds up
// again.
std::string ReplayFile::toText() const
{
    Json::Value root(Json::objectValue);
    root["level"] = level;
    // Left out when empty, because fromJson refuses an empty map name.
    if (!map.empty()) root["map"] = map;
    root["seed"] = static_cast<Json::UInt64>(seed);
    // The window's shape sets how much of the board shows, and with it where the danger line is.
    if (windowWidth > 0 && windowHeight > 0) {
        root["window"].append(windowWidth);
        root["window"].append(windowHeight);
    }
    Json::Value saveValues(Json::objectValue);
    // A key listed twice in `save` ends up with its last value, since a JSON object holds a key
    // once.
    for (const auto& [key, value] : save) saveValues[key] = value;
    root["save"] = saveValues;
    Json::Value actions(Json::arrayValue);
    long at = 0;
    // Adds a wait from the frame reached so far, `at`, up to `frame`. Inputs at frames 10, 10 and
    // 25 give a wait of 10, two actions, a wait of 15 and the third action. An input with a frame
    // earlier than `at` adds no wait and would be played at `at`, so inputs must be in frame
    // order.
    auto waitUntil = [&](long frame) {
        if (frame <= at) return;
        Json::Value wait(Json::objectValue);
        wait["frames"] = static_cast<Json::Int64>(frame - at);
        actions.append(wait);
        at = frame;
    };
    for (const Input& input : inputs) {
        waitUntil(input.frame);
        Json::Value a(Json::objectValue);
        // Places are kept exactly as they came (ten digits give a float back bit for bit): a shot
        // aimed a hundredth of a unit off can land in another cell.
        if (input.what == "press" || input.what == "release") {
            a[input.what] = engine::keyName(input.key);
        } else if (input.what == "focus lost") {
            a["focus"] = "lost";
        } else if (input.what == "pointer") {
            // The first append turns the null member into an array, so the order of these two
            // lines is the order x, y that fromJson reads.
            a["pointer"].append(input.x);
            a["pointer"].append(input.y);
        } else {
            // Whatever is not named above is taken as a touch phase and written unchecked;
            // fromJson accepts only began, moved, ended and cancelled.
            a["touch"] = input.what;
            a["x"] = input.x;
            a["y"] = input.y;
        }
        actions.append(a);
    }
    // Covers the time after the last input: with the last one at 25 and a game of 40 frames it
    // adds a wait of 15. The length thus survives even when no "end" is written.
    waitUntil(result.frames);
    Json::Value replay(Json::objectValue);
    replay["version"] = 1;
    if (!mapHash.empty()) replay["mapHash"] = mapHash;
    Json::Value dealt(Json::arrayValue);
    for (int kind : deal) dealt.append(kind);
    replay["deal"] = dealt;
    Json::Value r(Json::objectValue);
    r["result"] = result.state;
    r["totalScore"] = result.totalScore;
    r["stars"] = result.stars;
    r["coins"] = result.coins;
    r["frames"] = static_cast<Json::Int64>(result.frames);
    Json::Value grid(Json::arrayValue);
    for (const std::vector<int>& row : result.grid) {
        Json::Value line(Json::arrayValue);
        for (int kind : row) line.append(kind);
        grid.append(line);
    }
    r["grid"] = grid;
    // An empty state means the game has no result yet. "end" is then left out, as resultFromJson
    // takes no state but "won" or "lost".
    if (!result.state.empty()) replay["end"] = r;
    root["replay"] = replay;

    // One action a line reads well and keeps the file small.
    Json::StreamWriterBuilder builder;
    // With no indentation the writer puts a whole value on one line; the line breaks come from the
    // text built below.
    builder["indentation"] = "";
    builder["precision"] = 10;
    auto line = [&](const Json::Value& v) { return Json::writeString(builder, v); };
    std::string text = "{\n";
    // The order is spelled out because a JsonCpp object yields its members sorted by name. Members
    // that were not set are skipped.
    for (const char* key : {"level", "map", "seed", "window", "save"})
        if (root.isMember(key)) text += " \"" + std::string(key) + "\": " + line(root[key]) + ",\n";
    text += " \"actions\": [";
    // The comma goes before each action but the first, so none trails after the last one.
    for (Json::ArrayIndex i = 0; i < actions.size(); ++i) text += (i ? ",\n  " : "\n  ") + line(actions[i]);
    text += "\n ],\n \"replay\": " + line(replay) + "\n}\n";
    return text;
}

// Fills `out` field by field, so after a false return it may be partly changed. Numbers are
// checked before conversion, as JsonCpp throws on a value that does not fit.
bool ReplayFile::resultFromJson(const Json::Value& replay, Result& out, std::string* why)
{
    if (!replay.isObject()) return fail(why, "\"replay\" must be an object");
    // A replay without an end is valid: `out` stays as the caller set it, including the frame
    // count fromJson has put there.
    if (!replay.isMember("end")) return true;
    const Json::Value& r = replay["end"];
    if (!r.isObject()) return fail(why, "\"replay\": \"end\" must be an object");
    const Json::Value& state = r["result"];
    if (!state.isString() || (state.asString() != "won" && state.asString() != "lost"))
        return fail(why, "\"replay\": \"end\": \"result\" must be \"won\" or \"lost\"");
    out.state = state.asString();
    // Each name is paired with the field it fills, so one check serves all three. Negative whole
    // numbers pass.
    for (auto [key, field] :
         {std::pair<const char*, int*>{"totalScore", &out.totalScore}, {"stars", &out.stars}, {"coins", &out.coins}}) {
        if (!isWhole(r[key]))
            return fail(why, std::string("\"replay\": \"end\": \"") + key + "\" must be a whole number");
        *field = r[key].asInt();
    }
    // isUInt64 refuses negative and fractional numbers, and the limit is applied before the cast
    // to long.
    if (!r["frames"].isUInt64() || r["frames"].asUInt64() > static_cast<Json::UInt64>(kMostFrames))
        return fail(why, "\"replay\": \"end\": \"frames\" must be a whole number of frames");
    out.frames = static_cast<long>(r["frames"].asUInt64());
    const Json::Value& grid = r["grid"];
    if (!grid.isArray()) return fail(why, "\"replay\": \"end\": \"grid\" must be an array of rows");
    // The caller may hand in a result that already has rows; without this the new ones would be
    // added after them.
    out.grid.clear();
    for (const Json::Value& row : grid) {
        if (!row.isArray()) return fail(why, "\"replay\": \"end\": \"grid\" must be an array of rows");
        std::vector<int> line;
        for (const Json::Value& kind : row) {
            if (!kind.isInt()) return fail(why, "\"replay\": \"end\": \"grid\" holds kinds, whole numbers");
            line.push_back(kind.asInt());
        }
        out.grid.push_back(std::move(line));
    }
    return true;
}

// Reads top-level members in turn, then plays the actions through a frame counter, and last takes
// the recorded end. A false return can leave `out` half filled, so callers must not use it then.
bool ReplayFile::fromJson(const Json::Value& root, ReplayFile& out, std::string* why)
{
    if (!root.isObject()) return fail(why, "a replay is a JSON object");
    // An unknown member is refused, not skipped: ignoring it would play a different game from the
    // one the file describes.
    for (const std::string& key : root.getMemberNames())
        if (key != "level" && key != "map" && key != "seed" && key != "window" && key != "save" && key != "actions" &&
            key != "replay")
            return fail(why, "\"" + key + "\" cannot be played in the window (only by orbvolley-sim)");
    // Starts from the defaults, so members the file leaves out do not keep values of an earlier
    // read: no "level" means 1, no "seed" means 0.
    out = ReplayFile();
    if (root.isMember("level")) {
        if (!isWhole(root["level"]) || root["level"].asInt() < 1 || root["level"].asInt() > 80)
            return fail(why, "\"level\" must be a level 1 to 80");
        out.level = root["level"].asInt();
    }
    if (root.isMember("map")) {
        if (!root["map"].isString() || root["map"].asString().empty()) return fail(why, "\"map\" must be a file name");
        out.map = root["map"].asString();
    }
    if (root.isMember("seed")) {
        if (!root["seed"].isUInt64() || root["seed"].asUInt64() > static_cast<Json::UInt64>(kLargestSeed))
            return fail(why, "\"seed\" must be a whole number from 0 to " + std::to_string(kLargestSeed));
        out.seed = static_cast<long>(root["seed"].asUInt64());
    }
    if (root.isMember("window")) {
        const Json::Value& w = root["window"];
        // Type and size are tested before the items are converted. Height must be at least the
        // width and at most 8192, which bounds the width as well: 720 by 1280 passes, 1280 by 720
        // does not, and a square does.
        if (!w.isArray() || w.size() != 2 || !isWhole(w[0]) || !isWhole(w[1]) || w[0].asInt() < 64 ||
            w[1].asInt() < w[0].asInt() || w[1].asInt() > 8192)
            return fail(why, "\"window\" must be [width, height], portrait, each 64 to 8192 pixels");
        out.windowWidth = w[0].asInt();
        out.windowHeight = w[1].asInt();
    }
    if (root.isMember("save")) {
        const Json::Value& s = root["save"];
        if (!s.isObject()) return fail(why, "\"save\" must be an object of keys and values");
        for (const std::string& key : s.getMemberNames()) {
            if (!isWhole(s[key]) && !s[key].isBool())
                return fail(why, "\"save\": \"" + key + "\" must be a whole number or a bool");
            // Bools become 1 or 0, as the list holds ints. The entries come in the order of their
            // names, not in that of the file.
            out.save.emplace_back(key, s[key].isBool() ? (s[key].asBool() ? 1 : 0) : s[key].asInt());
        }
    }
    // The frame reached so far, the reverse of waitUntil in toText. A wait of 10, a press, a
    // release, a wait of 15 and a touch stamp the inputs 10, 10 and 25.
    long frame = 0;
    const Json::Value& actions = root["actions"];
    if (root.isMember("actions") && !actions.isArray()) return fail(why, "\"actions\" must be an array");
    for (Json::ArrayIndex i = 0; root.isMember("actions") && i < actions.size(); ++i) {
        const Json::Value& a = actions[i];
        const std::string at = "actions[" + std::to_string(i) + "]: ";
        if (!a.isObject()) return fail(why, at + "an action is an object");
        // The first member found in this chain decides the kind, and the size tests refuse any
        // extra one: an action with both "frames" and "touch" is taken as a wait and refused.
        if (a.isMember("frames")) {
            // Here `frame` is the sum of the earlier waits, so the limit is on the whole game, not
            // on a single wait. A wait of 0 is accepted and changes nothing.
            if (a.size() != 1 || !isWhole(a["frames"]) || a["frames"].asInt() < 0 ||
                frame + a["frames"].asInt() > kMostFrames)
                return fail(why, at + "\"frames\" must be a whole number, 0 or more");
            frame += a["frames"].asInt();
        } else if (a.isMember("touch")) {
            const std::string phase = a["touch"].isString() ? a["touch"].asString() : "";
            if (phase != "began" && phase != "moved" && phase != "ended" && phase != "cancelled")
                return fail(why, at + "\"touch\" must be one of began, moved, ended, cancelled");
            // Exactly three members: the phase, x and y. The distance is tested as a double,
            // before the values are narrowed to float.
            if (a.size() != 3 || !a["x"].isNumeric() || !a["y"].isNumeric() ||
                std::abs(a["x"].asDouble()) > kFarthestTouch || std::abs(a["y"].asDouble()) > kFarthestTouch)
                return fail(why, at + "a touch has \"x\" and \"y\", numbers within 100000");
            out.inputs.push_back({frame, phase, a["x"].asFloat(), a["y"].asFloat()});
        } else if (a.isMember("press") || a.isMember("release")) {
            const std::string what = a.isMember("press") ? "press" : "release";
            // Unknown stands both for a value that is not a string and for a name no key has, so
            // the test below covers the two at once.
            const int code = a[what].isString() ? engine::keyFromName(a[what].asString()) : engine::KeyCode::Unknown;
            if (a.size() != 1 || code == engine::KeyCode::Unknown)
                return fail(why,
                            at + "\"" + what + "\" must name a key as keys are named: Left, Space, A, F1, Pad A, ...");
            out.inputs.push_back({frame, what, 0, 0, code});
        } else if (a.isMember("pointer")) {
            const Json::Value& p = a["pointer"];
            if (a.size() != 1 || !p.isArray() || p.size() != 2 || !p[0].isNumeric() || !p[1].isNumeric() ||
                std::abs(p[0].asDouble()) > kFarthestTouch || std::abs(p[1].asDouble()) > kFarthestTouch)
                return fail(why, at + "\"pointer\" must be [x, y], numbers within 100000");
            out.inputs.push_back({frame, "pointer", p[0].asFloat(), p[1].asFloat()});
        } else if (a.isMember("focus")) {
            if (a.size() != 1 || a["focus"] != "lost") return fail(why, at + "\"focus\" must be \"lost\"");
            out.inputs.push_back({frame, "focus lost"});
        } else if (a.isMember("key")) {
            // Replays made before keys were kept note only the back key, pressed and let go at once.
            if (a.size() != 1 || !a["key"].isString() || a["key"].asString() != "back")
                return fail(why, at + "\"key\" must be \"back\"");
            out.inputs.push_back({frame, "press", 0, 0, engine::KeyCode::Back});
            out.inputs.push_back({frame, "release", 0, 0, engine::KeyCode::Back});
        } else {
            return fail(why,
                        at + "the window plays only frames, touch, press, release, pointer, focus and key actions");
        }
    }
    // Set before the "replay" object is read, so a scenario without a recorded end still has its
    // length, the sum of its waits.
    out.result.frames = frame;
    if (root.isMember("replay")) {
        const Json::Value& replay = root["replay"];
        if (!resultFromJson(replay, out.result, why)) return false;
        // The actions may run longer than the recorded end says: 40 frames of waits against an end
        // of 30 gives 40. No input is therefore stamped later than result.frames.
        out.result.frames = std::max(out.result.frames, frame);
        if (replay["mapHash"].isString()) out.mapHash = replay["mapHash"].asString();
        // A missing "deal" reads as null and gives no rounds of the loop. Entries that are not
        // ints are passed over here, while in the grid they refuse the file.
        for (const Json::Value& kind : replay["deal"])
            if (kind.isInt()) out.deal.push_back(kind.asInt());
    }
    return true;
}

bool ReplayFile::parseJson(std::istream& in, Json::Value& root, std::string* why)
{
    Json::CharReaderBuilder builder;
    // Only an object or an array may stand at the top; fromJson then narrows that to an object.
    builder["strictRoot"] = true;
    // Otherwise a repeated key would silently leave just one of its values.
    builder["rejectDupKeys"] = true;
    // A scenario is a few levels deep; a file nested deeper is refused before the parser's
    // recursion could run the stack out.
    builder["stackLimit"] = kDeepestNesting;
    std::string errs;
    bool parsed = false;
    try {
        parsed = Json::parseFromStream(builder, in, &root, &errs);
    } catch (const Json::Exception&) {
        // The parser throws, rather than reports, only when the nesting is too deep.
        errs = "nested deeper than " + std::to_string(kDeepestNesting) + " levels";
    }
    // JsonCpp reports over several lines, and callers want one. With no line break find returns
    // npos, and substr then takes the whole text.
    if (!parsed) return fail(why, "not valid JSON: " + errs.substr(0, errs.find('\n')));
    return true;
}

// Reads the whole file first, so the size limit holds before the parser starts. A map
// "../maps/a.txt" in /games/old/r.json becomes /games/maps/a.txt; the path is tidied as text,
// without a look at the disk.
bool ReplayFile::read(const std::string& path, ReplayFile& out, std::string* error)
{
    std::string text;
    if (!readAll(path, text)) return fail(error, path + ": cannot be read");
    Json::Value root;
    std::istringstream in(text);
    std::string why;
    if (!parseJson(in, root, &why)) return fail(error, path + ": " + why);
    if (!fromJson(root, out, &why)) return fail(error, path + ": " + why);
    // A relative map is taken from the replay's own folder, as orbvolley-sim takes it.
    if (!out.map.empty() && fs::path(out.map).is_relative())
        out.map = (fs::absolute(fs::path(path)).parent_path() / out.map).lexically_normal().string();
    return true;
}

bool ReplayFile::write(const std::string& path, std::string* error) const
{
    // Next to the target, so the rename stays within one file system. The name ends in ".part", so
    // replaysIn does not list a leftover as a replay.
    const std::string temp = path + ".part";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << toText();
        // Pushes the buffered bytes out while the stream can still be tested; a full disk noticed
        // only in the destructor would go unreported.
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return fail(error, temp + ": cannot be written");
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail(error, path + ": cannot be written: " + ec.message());
    }
    return true;
}

// --- the folder ---------------------------------------------------------------------------------

std::string ReplayFolder::defaultPath()
{
    const std::string data = engine::KeyValueStore::dataFolder();
    // An unknown data folder stays "", since joining it would give a relative "replays" under the
    // working directory.
    return data.empty() ? std::string() : (fs::path(data) / "replays").string();
}

namespace {

// The replays of a folder, oldest first: their names begin with the moment they were made.
std::vector<fs::path> replaysIn(const std::string& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // A folder that is missing or cannot be opened sets `ec` and gives an empty list, not an
    // exception. An error on the way ends the listing with what was found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    // Directory order is unspecified. prune and bestFor both rely on oldest first, to count the
    // newest and to settle equal scores.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Makes the folder, picks an unused name, writes, then prunes. The name must begin with the time
// and end with the tag: replaysIn sorts by the first, bestFor searches by the second.
std::string ReplayFolder::add(const std::string& folder, const ReplayFile& replay, std::string* error)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        fail(error, folder + ": cannot be made: " + ec.message());
        return "";
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const long millis = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    // UTC, because a local hour repeats when daylight saving ends and names would then sort out of
    // order.
    gmtime_r(&seconds, &utc);
    char stamp[40] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string path;
    // Tells games stored in the same millisecond apart: the first gets 000, the next 001. The
    // counter stands before the tag so that these sort in the order they were stored too.
    for (int n = 0; n < 1000; ++n) {
        char name[96] = {};
        std::snprintf(name, sizeof name, "%s-%03ld-%03d-%s.json", stamp, millis, n, replay.levelTag().c_str());
        path = (fs::path(folder) / name).string();
        if (!fs::exists(path, ec)) break;
    }
    // A failed write returns before the pruning, so no old game is given up for one that was not
    // stored.
    if (!replay.write(path, error)) return "";
    prune(folder);
    return path;
}

// Marks what to keep in two ways, by age and by score, and deletes only after every file has been
// looked at.
void ReplayFolder::prune(const std::string& folder)
{
    const std::vector<fs::path> files = replaysIn(folder);
    // Also guards the subtraction below, which would wrap around with fewer than KEEP_LAST files.
    if (files.size() <= static_cast<size_t>(KEEP_LAST)) return;
    std::map<std::string, std::pair<int, size_t>> best; // tag: score and index
    // Files that fail to read stay false here and are not deleted, though they still take up
    // places among the newest KEEP_LAST.
    std::vector<bool> readable(files.size(), false);
    for (size_t i = 0; i < files.size(); ++i) {
        ReplayFile r;
        std::string error;
        if (!ReplayFile::read(files[i].string(), r, &error)) {
            engine::Log::warning("replay", "%s", error.c_str());
            continue;
        }
        readable[i] = true;
        // Enters the game when its tag is new; otherwise the entry is left as it was and `it`
        // points to it.
        auto [it, fresh] = best.try_emplace(r.levelTag(), r.result.totalScore, i);
        // An equal score replaces the entry, and files come oldest first, so the newer game wins:
        // 500, 900, 900 keeps the third. bestFor settles ties the same way, so the file it finds
        // is one prune keeps.
        if (!fresh && r.result.totalScore >= it->second.first) it->second = {r.result.totalScore, i};
    }
    std::vector<bool> keep(files.size(), false);
    // With 53 files, indices 3 to 52 are kept by age. If index 1 is the best of its level it stays
    // too, and 0 and 2 go.
    for (size_t i = files.size() - KEEP_LAST; i < files.size(); ++i) keep[i] = true;
    for (const auto& [tag, entry] : best) keep[entry.second] = true;
    for (size_t i = 0; i < files.size(); ++i) {
        if (keep[i] || !readable[i]) continue;
        std::error_code ec;
        // A file that cannot be removed is passed over; the next prune lists it again.
        fs::remove(files[i], ec);
    }
}

std::string ReplayFolder::bestFor(const std::string& folder, const std::string& tag)
{
    std::string found;
    // Below zero, so that a game with score 0 can still be found.
    int score = -1;
    // The length test comes first because the subtraction would wrap around on a stem shorter than
    // the tag.
    for (const fs::path& file : replaysIn(folder)) {
        // The tag is in the name; only those files are read.
        if (file.stem().string().size() < tag.size() ||
            file.stem().string().compare(file.stem().string().size() - tag.size(), tag.size(), tag) != 0)
            continue;
        ReplayFile r;
        std::string error;
        if (!ReplayFile::read(file.string(), r, &error)) {
            engine::Log::warning("replay", "%s", error.c_str());
            continue;
        }
        // The name only preselects: a file may have been renamed, or its longer tag may end in the
        // same letters, so the tag from the contents decides.
        if (r.levelTag() == tag && r.result.totalScore >= score) {
            score = r.result.totalScore;
            found = file.string();
        }
    }
    return found;
}
