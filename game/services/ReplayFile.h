// A recorded game and the folder the desktop game keeps them in. A replay file is a scenario the
// headless runner (orbvolley-sim) plays as it is: the level (or a map file), the seed, the save
// entries that shape play, and every input as frame counts, touches, key presses and releases (pad
// buttons and the stick arrive as keys) and pointer moves. A "replay" object adds
// what the recording showed at its end (the result, score, coins and grid), the shots dealt and
// the map's content hash; the runner checks its own end against it.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Json {
class Value;
}

class ReplayFile final {
public:
    // One input, delivered after `frame` frames of the game scene (counted from the frame it
    // takes over in).
    struct Input {
        long frame = 0;
        // began, moved, ended, cancelled (a touch); "press" or "release" (of `key`); "pointer" (a
        // move of the mouse pointer with no button held); "focus lost" (the window lost focus and
        // the game paused itself, as its options said)
        std::string what;
        float x = 0, y = 0; // design units (touches and the pointer)
        int key = 0;        // engine key code
    };
    // The game as it stood when its result popup came up.
    struct Result {
        std::string state; // "won" or "lost"
        int totalScore = 0;
        int stars = 0;
        int coins = 0;
        long frames = 0;                    // frames from the start to the popup
        std::vector<std::vector<int>> grid; // rows from the top, kinds, -1 empty
    };

    int level = 1;                         // the level number, also the rules a map is played by
    std::string map;                       // a map file played in place of the level's own ("" for none), absolute
    std::string mapHash;                   // content hash of that map
    long seed = 0;                         // 0 to 4294967295
    int windowWidth = 0, windowHeight = 0; // pixels of the window it was played in (0: not known)
    std::vector<std::pair<std::string, int>> save;
    std::vector<Input> inputs;
    std::vector<int> deal; // the shot kinds dealt, in order
    Result result;

    // The level a replay belongs to for "the best game": "level-07", or "map-<hash>".
    std::string levelTag() const;
    static std::string levelTagFor(int level, const std::string& mapHash);

    // The scenario and its "replay" object, as JSON text.
    std::string toText() const;
    // Reads a replay's scenario; false with a reason for anything it cannot use.
    static bool fromJson(const Json::Value& root, ReplayFile& out, std::string* why);
    // Reads the "replay" object of a scenario into `out`.
    static bool resultFromJson(const Json::Value& replay, Result& out, std::string* why);
    // Parses the JSON of a scenario or a replay (one object, no repeated keys, at most a few
    // levels deep); false with the fault in one line.
    static bool parseJson(std::istream& in, Json::Value& root, std::string* why);
    // Reads a file; false with one line naming the file and the fault.
    static bool read(const std::string& path, ReplayFile& out, std::string* error);
    // Writes through a temporary file and a rename, so a kill leaves the old file or the new one.
    bool write(const std::string& path, std::string* error) const;

    // A hex content hash of a file's bytes ("" when it cannot be read).
    static std::string contentHash(std::string_view bytes);
    static std::string fileHash(const std::string& path);
};

// The replays folder: $XDG_DATA_HOME/orbvolley/replays (see KeyValueStore::dataFolder).
class ReplayFolder final {
public:
    static constexpr int KEEP_LAST = 50;

    // "" when the data folder is unknown.
    static std::string defaultPath();
    // Stores `replay` under a new name in `folder` (made when missing) and prunes the folder.
    // The new file's path, or "" with one line in `error`.
    static std::string add(const std::string& folder, const ReplayFile& replay, std::string* error);
    // Removes all but the newest KEEP_LAST games and the best game (by score) of each level.
    // A file that cannot be read is left alone and named in one log line.
    static void prune(const std::string& folder);
    // The best game of a level tag in `folder`, "" for none.
    static std::string bestFor(const std::string& folder, const std::string& tag);
};
