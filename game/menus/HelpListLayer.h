// The help list: 25 rows (a spacer at each end and 23 entries), each entry a banner, a picture, a
// title and a wrapped paragraph from the help texts. For reading only.
#pragma once

#include "app/BaseLayer.h"
#include "engine/ui/TableView.h"

class HelpListLayer final : public BaseLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    // One help entry: its text keys, its picture and how its row is laid out.
    struct Entry {
        const char* titleKey;
        const char* textKey;
        const char* picture;
        float bannerScaleY; // vertical scale of "Banner.png"
        float extraHeight;  // added to the row base height
        float pictureX, pictureY;
        float titleX, titleY;
    };

    static HelpListLayer* create();
    bool init() override;

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // Entry 1 to 23; null for the spacers and anything else.
    static const Entry* entryAt(ssize_t idx);
    // Adds one entry to `node` as the list draws it: the banner with its picture, title and
    // text, the banner's lower left corner at the node's origin. Returns the banner's size.
    static engine::Size addEntryTo(engine::Node* node, const Entry& entry);
    // The entry that explains a board kind (the seven split kinds share one, as do the dye
    // kinds); 0 for the plain colours and anything else.
    static int entryForKind(int kind);

    engine::TableView* getTableView() const { return tableView; }

    static constexpr int ROW_COUNT = 25;
    static constexpr int ENTRY_COUNT = 23;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    HelpListLayer() = default;
    ~HelpListLayer() override;

    float rowBaseWidth = 0; // pixel size of "SelectLevel/Level_Done.png"
    float rowBaseHeight = 0;

    engine::TableView* tableView = nullptr; // our child
};
