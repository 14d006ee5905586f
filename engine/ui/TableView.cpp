// The scrolling table: cell layout by running sums of the cell sizes, lazy building as cells
// scroll into view, and taps told from drags.
#include "engine/ui/TableView.h"

#include "engine/input/Touch.h"

#include <algorithm>
#include <vector>

namespace engine {

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize)
{
    TableView* table = engine::create<TableView>(initWith<&TableView::initWithViewSize>, viewSize);
    if (table) table->setDataSource(source);
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize)
{
    if (!ScrollView::initWithViewSize(viewSize, nullptr)) return false;
    setDirection(Direction::Vertical);
    return true;
}

void TableView::setDelegate(TableViewDelegate* d)
{
    tableDelegate = d;
    ScrollView::setDelegate(d);
}

// --- layout ----------------------------------------------------------------------------------

Vec2 TableView::offsetFromIndex(ssize_t idx) const
{
    if (idx < 0 || idx >= cellCount) return {};
    const auto i = static_cast<size_t>(idx);
    if (!isVerticalLayout()) return {cellPositions[i], 0};
    if (fillOrder == VerticalFillOrder::BottomUp) return {0, cellPositions[i]};
    return {0, getContentSize().height - cellPositions[i + 1]};
}

ssize_t TableView::indexFromOffset(const Vec2& p) const
{
    if (cellCount <= 0) return TableViewCell::INVALID_INDEX;
    float along = p.x;
    if (isVerticalLayout()) along = fillOrder == VerticalFillOrder::TopDown ? getContentSize().height - p.y : p.y;
    if (along < 0 || along > cellPositions.back()) return TableViewCell::INVALID_INDEX;
    const auto it = std::upper_bound(cellPositions.begin(), cellPositions.end(), along);
    const auto idx = static_cast<ssize_t>(it - cellPositions.begin()) - 1;
    return std::clamp<ssize_t>(idx, 0, cellCount - 1);
}

ssize_t TableView::indexAtWorldPoint(const Vec2& worldPoint) const
{
    if (!isPointInView(worldPoint)) return TableViewCell::INVALID_INDEX;
    return indexFromOffset(getContainer()->convertToNodeSpace(worldPoint));
}

void TableView::reloadData()
{
    // Where the view stood, measured from the start of the list.
    const Vec2 offset = getContentOffset();
    const float oldHeight = getContentSize().height;

    std::vector<ssize_t> shown;
    for (const auto& [idx, cell] : used) shown.push_back(idx);
    for (ssize_t idx : shown) recycle(idx);
    pressedCell = nullptr;

    cellCount = dataSource ? std::max<ssize_t>(0, dataSource->numberOfCellsInTableView(this)) : 0;
    cellPositions.assign(1, 0.0f);
    float across = 0;
    for (ssize_t i = 0; i < cellCount; ++i) {
        const Size s = dataSource->tableCellSizeForIndex(this, i);
        const float along = std::max(0.0f, isVerticalLayout() ? s.height : s.width);
        across = std::max(across, isVerticalLayout() ? s.width : s.height);
        cellPositions.push_back(cellPositions.back() + along);
    }
    const float total = cellPositions.back();
    setContentSize(isVerticalLayout() ? Size(across, total) : Size(total, across));

    Vec2 target;
    if (!loaded) {
        // The start of the list: cell 0 at the top, the bottom or the left.
        const bool topDown = isVerticalLayout() && fillOrder == VerticalFillOrder::TopDown;
        target = {maxContainerOffset().x, topDown ? minContainerOffset().y : maxContainerOffset().y};
        loaded = true;
    } else {
        target = offset;
        // Top-down rows are counted from the content's top: keep it where it was.
        if (isVerticalLayout() && fillOrder == VerticalFillOrder::TopDown) target.y = offset.y + oldHeight - total;
        target = clamped(target);
    }
    setContentOffset(target);
    layoutCells();
}

void TableView::layoutCells()
{
    if (layingOut) return; // a data source that scrolls us from inside tableCellAtIndex
    layingOut = true;

    // The view, grown by the margin, in the container's space, as a span along the scroll axis
    // measured from the start of the list.
    const Size& view = getViewSize();
    const AffineTransform toContainer = getContainer()->getNodeToParentTransform().inverted();
    const Vec2 a = toContainer.apply({-cellMargin, -cellMargin});
    const Vec2 b = toContainer.apply({view.width + cellMargin, view.height + cellMargin});
    float from = std::min(a.x, b.x), to = std::max(a.x, b.x);
    if (isVerticalLayout()) {
        const float lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        const float height = getContentSize().height;
        from = fillOrder == VerticalFillOrder::TopDown ? height - hi : lo;
        to = fillOrder == VerticalFillOrder::TopDown ? height - lo : hi;
    }

    ssize_t first = 0, last = -1; // none
    const float total = cellPositions.back();
    if (cellCount > 0 && to > 0 && from < total) {
        // Cells that only touch the span's edges stay out.
        const auto firstIt = std::upper_bound(cellPositions.begin(), cellPositions.end(), from);
        const auto lastIt = std::lower_bound(cellPositions.begin(), cellPositions.end(), to);
        first = std::max<ssize_t>(0, static_cast<ssize_t>(firstIt - cellPositions.begin()) - 1);
        last = std::min<ssize_t>(cellCount - 1, static_cast<ssize_t>(lastIt - cellPositions.begin()) - 1);
    }

    std::vector<ssize_t> leaving;
    for (const auto& [idx, cell] : used)
        if (idx < first || idx > last) leaving.push_back(idx);
    for (ssize_t idx : leaving) recycle(idx);
    for (ssize_t idx = first; idx <= last; ++idx)
        if (!used.count(idx)) placeCell(idx);

    // Enough spare cells to refill a whole view; a data source that never reuses them would
    // otherwise pile them up.
    while (freeCells.size() > used.size() + 2) freeCells.eraseObject(freeCells.at(0));
    layingOut = false;
}

void TableView::recycle(ssize_t idx)
{
    const auto it = used.find(idx);
    if (it == used.end()) return;
    RefPtr<TableViewCell> cell = it->second;
    used.erase(it);
    if (pressedCell == cell) endPress();
    if (tableDelegate) tableDelegate->tableCellWillRecycle(this, cell.get());
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell.get(), true);
    cell->reset();
    freeCells.pushBack(cell.get());
}

void TableView::placeCell(ssize_t idx)
{
    if (!dataSource) return;
    RefPtr<TableViewCell> cell = dataSource->tableCellAtIndex(this, idx);
    if (!cell) return;
    // A cell shown in another slot, or kept aside without dequeueCell(), moves here.
    const auto other = used.find(cell->getIdx());
    if (other != used.end() && other->second == cell) used.erase(other);
    freeCells.eraseObject(cell.get());
    if (cell->getParent() && cell->getParent() != getContainer()) cell->removeFromParentAndCleanup(true);
    cell->setIdx(idx);
    cell->setPosition(offsetFromIndex(idx));
    if (!cell->getParent()) getContainer()->addChild(cell.get());
    used[idx] = cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const
{
    const auto it = used.find(idx);
    return it == used.end() ? nullptr : it->second.get();
}

TableViewCell* TableView::dequeueCell()
{
    if (freeCells.empty()) return nullptr;
    TableViewCell* cell = freeCells.at(0);
    cell->retain();
    cell->autorelease();
    freeCells.eraseObject(cell);
    return cell;
}

void TableView::updateCellAtIndex(ssize_t idx)
{
    if (idx < 0 || idx >= cellCount || !used.count(idx)) return;
    recycle(idx);
    placeCell(idx);
}

void TableView::onScroll()
{
    layoutCells();
    ScrollView::onScroll();
}

// --- taps ------------------------------------------------------------------------------------

void TableView::endPress()
{
    if (!pressedCell) return;
    RefPtr<TableViewCell> cell = pressedCell;
    pressedCell = nullptr;
    if (tableDelegate) tableDelegate->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch)
{
    if (!ScrollView::onTouchBegan(touch)) return false;
    endPress();
    // A touch that stops a gliding list only stops it.
    if (didTouchStopScrolling()) return true;
    if (TableViewCell* cell = cellAtIndex(indexAtWorldPoint(touch->getLocation()))) {
        pressedCell = cell;
        if (tableDelegate) tableDelegate->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch)
{
    if (!isTracking(touch)) return;
    ScrollView::onTouchMoved(touch);
    if (isTouchMoved()) endPress();
}

void TableView::onTouchEnded(Touch* touch)
{
    if (!isTracking(touch)) return;
    RefPtr<TableView> self(this); // the delegate may take us off the screen
    ScrollView::onTouchEnded(touch);
    RefPtr<TableViewCell> cell = pressedCell;
    endPress();
    if (!cell || isTouchMoved() || !tableDelegate) return;
    const ssize_t idx = cell->getIdx();
    if (cellAtIndex(idx) != cell.get() || indexAtWorldPoint(touch->getLocation()) != idx) return;
    tableDelegate->tableCellTouched(this, cell.get());
}

void TableView::onTouchCancelled(Touch* touch)
{
    if (!isTracking(touch)) return;
    ScrollView::onTouchCancelled(touch);
    endPress();
}

} // namespace engine
