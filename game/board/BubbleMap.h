// A level's starting layout: the tile layer "Layer" of the level's TMX file read into a table of
// bubble kinds (-1 for an empty cell). A file that is missing, malformed, not 9 wide, taller than
// MAX_ROWS or holding a code no level may hold (the two-colour kind, codes past the key) is refused
// with a one-line reason naming the file.
#pragma once

#include "engine/base/Create.h"
#include "engine/base/RefCounted.h"

#include <string>
#include <string_view>
#include <vector>

class BubbleMap final : public engine::RefCounted {
public:
    // The most rows a level may have. The shipped levels have at most 20; a board of this many
    // rows still loads in a fraction of a second.
    static constexpr int MAX_ROWS = 1000;

    // The map of "Bubble/<level>.tmx" (or of the file set by setLevelFileOverride), autoreleased;
    // null when the file cannot be used, with the reason in getLastError().
    static BubbleMap* creatMap(int level);
    // The map of any TMX file.
    static BubbleMap* creatMapFromFile(const std::string& path, std::string* error);
    // Plays this file instead of the level's own (empty: the level's own). Scenarios use it.
    static void setLevelFileOverride(const std::string& path);
    static const std::string& getLevelFileOverride();
    static const std::string& getLastError();
    static std::string levelFileName(int level);
    // The contract of a level file, which the game and the level checker both hold a file to: a
    // readable tile map, a tile layer "Layer" 9 tiles wide with 1 to MAX_ROWS rows, a tile set whose
    // first id is 1 (tile k stands for kind k), and kinds 0 to 39 but the two-colour kind, which only
    // a shot can place. Appends one line per fault, naming the file `name` and the cell; fills
    // `kinds` (rows from the top, -1 empty, faulty codes as the file holds them) whenever the layer
    // could be read. True when the file keeps the contract. `path` is opened as the engine opens
    // asset paths.
    static bool readLevelFile(const std::string& path, const std::string& name, std::vector<std::vector<int>>& kinds,
                              std::vector<std::string>& faults);
    // The same contract for a level file's text already in memory, named `name`.
    static bool readLevelText(std::string_view text, const std::string& name, std::vector<std::vector<int>>& kinds,
                              std::vector<std::string>& faults);

    bool init(int level);
    bool initWithFile(const std::string& path, std::string* error);

    virtual int getRowCount() const { return rowCount; }
    virtual int getColCount() const { return colCount; }
    // A kind code or -1; callers stay inside rowCount x colCount.
    int getBubble(int row, int col) const { return cells[static_cast<size_t>(row)][static_cast<size_t>(col)]; }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    BubbleMap() = default;

    int rowCount = 0;
    int colCount = 0;
    std::vector<std::vector<int>> cells; // rowCount rows of colCount codes
};
