// The level checker: what a level map must be for the game to play it as designed. The file
// contract (a readable tile map, a tile layer "Layer" 9 wide and at most 1000 rows tall, a tile
// set whose first id is 1), the kinds (0 to 39, never the two-colour kind, which only a shot can
// place), exactly one key, the key out of reach at the start (no first shot touches or frees it,
// straight or off one wall, played with the board's own geometry and contact rules), nothing
// below the danger line at the start, and no bubble hanging from nothing at the start (each is
// joined to the top row by a chain of neighbours). Each fault is one line naming the file and, where there is
// one, the cell.
#pragma once

#include <string>
#include <vector>

class LevelChecker final {
public:
    struct Options {
        float angleStep = 0.02f; // degrees between the directions tried across the aiming cone
        int maxReachLines = 4;   // reach faults listed per file (the rest are counted)
    };

    LevelChecker() = default;
    explicit LevelChecker(const Options& o) : options(o) {}

    // Checks one file; appends one line per fault ("FILE: row R, column C: ..."). True when the
    // file passes. `name` is how the messages call the file (the path as given by default).
    bool check(const std::string& path, std::vector<std::string>& faults, const std::string& name = "") const;

private:
    void checkHold(const std::vector<std::vector<int>>& kinds, const std::string& name,
                   std::vector<std::string>& faults) const;
    void checkReach(const std::vector<std::vector<int>>& kinds, int keyRow, int keyCol, const std::string& name,
                    std::vector<std::string>& faults) const;

    Options options;
};
