// The scrolling list of levels: 82 rows (an empty spacer above level 1 and below level 80), each
// level locked, current or done with its scores and stars; touching an open level starts it.
// Level files of the player's own follow under a "Your levels" heading, always open, each with
// its name, best score and stars.
#pragma once

#include "app/BaseLayer.h"
#include "engine/ui/TableView.h"

#include <string>
#include <vector>

class LevelListLayer final : public BaseLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    enum class LevelState { Locked, Current, Done };

    static LevelListLayer* create();
    bool init() override;
    void onEnter() override;

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // Level i against unlock level L.
    static LevelState stateOf(int level, int unlockLevel);
    // "999", "1,000", "1,005", "1234,567": one thousands separator at most.
    static std::string formatScore(int value);
    // The offset the list opens at for unlock level L, in design units.
    static engine::Vec2 initialOffset(int unlockLevel);

    engine::TableView* getTableView() const { return tableView; }

    // Where the player's own level files (*.tmx) are listed from; "" (the default) lists none.
    static void setOwnLevelFolder(const std::string& folder);
    // The level files of `folder`, by name (at most MAX_OWN_LEVELS).
    static std::vector<std::string> ownLevelFiles(const std::string& folder);
    static constexpr int MAX_OWN_LEVELS = 200;

    static constexpr int ROW_COUNT = 82;
    static constexpr int LEVEL_COUNT = 80;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    LevelListLayer();
    ~LevelListLayer() override;

    float rowBaseWidth = 0; // pixel size of "SelectLevel/Level_Done.png"
    float rowBaseHeight = 0;
    int unlockLevel = 1;                // re-read at every row build
    std::vector<std::string> ownLevels; // paths of the player's own levels, read once at init
    engine::TableViewCell* ownLevelCell(int index);

    engine::TableView* tableView = nullptr; // our child
};
