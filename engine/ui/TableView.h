// A scrolling list of cells (rows, or columns when horizontal) of sizes the data source gives.
// Only the cells that meet the view are built, asked from the data source as they scroll in and
// let go as they scroll out. A touch that stays put is a tap on the cell under it; a drag never is.
#pragma once

#include "engine/base/Create.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

#include <sys/types.h>

#include <algorithm>
#include <map>
#include <vector>

namespace engine {

class TableView;

// Answers what the table shows. Not owned by the table: it must outlive the table, or be unset
// (setDataSource(nullptr)) first. The table never calls it from its destructor.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of cell `idx` in design units; by default cellSizeForTable.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx)
    {
        (void)idx;
        return cellSizeForTable(table);
    }
    // One size for every cell, for tables whose cells are alike.
    virtual Size cellSizeForTable(TableView*) { return {}; }
    // The cell to show at `idx`: a new one, or one from dequeueCell(). Returned autoreleased; the
    // table adopts it. Null leaves the slot empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

// Told about taps and the cells' comings and goings. Not owned; same lifetime rule as the data
// source. The table is kept alive while it calls its delegate.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap: the touch began and ended on this cell without moving more than the tap slop.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // The finger went down on the cell / the press ended or turned into a drag.
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    // The cell is about to leave the table (scrolled out or reloaded) and become reusable.
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder {
        TopDown,  // cell 0 at the top of the content
        BottomUp, // cell 0 at the bottom
    };

    // A vertical table; null on failure. Call reloadData() to fill it.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithViewSize(const Size& viewSize);

    void setDataSource(TableViewDataSource* source) { dataSource = source; }
    TableViewDataSource* getDataSource() const { return dataSource; }
    // Also the scroll delegate.
    void setDelegate(TableViewDelegate* d);
    TableViewDelegate* getDelegate() const { return tableDelegate; }

    // Takes effect at the next reloadData().
    void setVerticalFillOrder(VerticalFillOrder order) { fillOrder = order; }
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder; }

    // How far beyond the view (design units) cells are still built; 0 by default.
    void setCellMargin(float units) { cellMargin = std::max(0.0f, units); }
    float getCellMargin() const { return cellMargin; }

    // Asks the data source again for the count, the sizes and the cells in view; every cell
    // shown before is let go. The first load shows the start of the list (cell 0: the top for
    // top-down tables, the bottom for bottom-up ones, the left for horizontal ones); later loads
    // keep the same distance from the start, within the new range.
    void reloadData();
    // The cell shown at `idx`, or null when it is not built (out of view or out of range).
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // A cell the table let go, for the data source to fill again; null when there is none.
    // Returned autoreleased.
    TableViewCell* dequeueCell();
    // Builds cell `idx` anew if it is in view (sizes stay as loaded).
    void updateCellAtIndex(ssize_t idx);
    ssize_t numberOfCells() const { return cellCount; }

    // Where cell `idx` sits in the container: its bottom-left corner.
    Vec2 offsetFromIndex(ssize_t idx) const;
    // The cell under a point of the container, or INVALID_INDEX.
    ssize_t indexFromOffset(const Vec2& containerPoint) const;

protected:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    TableView() = default;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onScroll() override;

private:
    bool isVerticalLayout() const { return getDirection() != Direction::Horizontal; }
    // The cell under a point in design (world) units, or INVALID_INDEX.
    ssize_t indexAtWorldPoint(const Vec2& worldPoint) const;
    // Builds the cells that meet the view and lets the others go.
    void layoutCells();
    void recycle(ssize_t idx);
    void placeCell(ssize_t idx);
    void endPress();

    TableViewDataSource* dataSource = nullptr;
    TableViewDelegate* tableDelegate = nullptr;
    VerticalFillOrder fillOrder = VerticalFillOrder::TopDown;
    float cellMargin = 0;
    bool loaded = false;
    bool layingOut = false;

    ssize_t cellCount = 0;
    std::vector<float> cellPositions;              // cellCount + 1 running sums along the scroll axis
    std::map<ssize_t, RefPtr<TableViewCell>> used; // cells in the container, by index
    RefVector<TableViewCell> freeCells;            // let go, waiting for dequeueCell()
    RefPtr<TableViewCell> pressedCell;             // under the finger while a tap is possible
};

} // namespace engine
