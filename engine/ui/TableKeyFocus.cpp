// The focus in a table view.
#include "engine/ui/TableKeyFocus.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kRepeatDelay = 0.4f; // seconds a held key waits before it moves the focus again
constexpr float kRepeatStep = 0.08f; // then seconds a row
} // namespace

TableKeyFocus* TableKeyFocus::create(TableView* table, std::function<bool(ssize_t)> canFocus,
                                     std::function<ssize_t()> start)
{
    TableKeyFocus* node = engine::create<TableKeyFocus>();
    if (!node) return nullptr;
    node->table = table;
    node->canFocus = std::move(canFocus);
    node->start = std::move(start);
    return node;
}

bool TableKeyFocus::isKeyFocusActive() const
{
    if (!table || !isRunning() || !table->isVisible()) return false;
    for (const Node* p = this; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void TableKeyFocus::onEnter()
{
    Node::onEnter();
    keyListener = EventListenerKeyboard::create();
    keyListener->onKeyPressed = [this](int code) {
        // takeKey() is asked last, so it is not called for a key this group ignores or while
        // another group is on top.
        if (KeyFocus::top() != this || !(keyDirectionY(code) || isPressKey(code)) || !KeyFocus::takeKey()) return;
        onFocusKey(code);
        // Only direction keys repeat. A press key stores 0, which also ends a repeat already under
        // way.
        heldKey = keyDirectionY(code) ? code : 0;
        // Starting below zero puts the first repeat 0.4 + 0.08 = 0.48 seconds after the press;
        // later ones come 0.08 apart.
        heldSeconds = -kRepeatDelay;
    };
    keyListener->onKeyReleased = [this](int code) {
        // With Up held, pressing Down makes Down the held key, so letting go of Up does not stop
        // it.
        if (code == heldKey) heldKey = 0;
    };
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener, this);
    KeyFocus::enter(this);
    scheduleUpdate();
}

void TableKeyFocus::onExit()
{
    KeyFocus::leave(this);
    FrameLoop::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
    keyListener = nullptr;
    Node::onExit();
}

bool TableKeyFocus::onFocusKey(int keyCode)
{
    if (!table) return false;
    const ssize_t count = table->numberOfCells();
    // Nothing is focused yet, or a reload left fewer cells. This key, even a press key, only
    // places the focus: on the first cell from start() downward that canFocus accepts, without
    // wrapping.
    if (focused < 0 || focused >= count) {
        ssize_t first = start ? start() : 0;
        for (ssize_t i = std::clamp<ssize_t>(first, 0, count); i < count; ++i)
            if (!canFocus || canFocus(i)) {
                focus(i);
                return true;
            }
        return false;
    }
    if (isPressKey(keyCode)) {
        // A touch may have scrolled the focused row away, and cellAtIndex() gives null for a row
        // that is not built.
        scrollIntoView(focused);
        TableViewCell* cell = table->cellAtIndex(focused);
        if (cell && table->getDelegate()) {
            RefPtr<TableView> keep(table);
            table->getDelegate()->tableCellTouched(table, cell);
        }
        return true;
    }
    // Rows are listed top down: Up goes to the one before.
    const ssize_t step = keyDirectionY(keyCode) > 0 ? -1 : 1;
    // Refused cells are skipped: from row 2 going down, with row 3 refused, the focus lands on row
    // 4. With none left that way it stays put.
    for (ssize_t i = focused + step; i >= 0 && i < count; i += step)
        if (!canFocus || canFocus(i)) {
            focus(i);
            break;
        }
    return true;
}

void TableKeyFocus::focus(ssize_t idx)
{
    focused = idx;
    scrollIntoView(idx);
    if (!ring && (ring = FocusRing::create())) addChild(ring);
    placeRing();
}

void TableKeyFocus::scrollIntoView(ssize_t idx)
{
    // The container moves by the offset; a cell shows while its box lies within the view.
    const Vec2 cell = table->offsetFromIndex(idx);
    const float h = table->getDataSource() ? table->getDataSource()->tableCellSizeForIndex(table, idx).height : 0;
    const float viewH = table->getViewSize().height;
    Vec2 offset = table->getContentOffset();
    // Moves the list no further than needed. In a view 300 high at offset -250, a row at y 500 and
    // 100 high ends at 350, so the offset becomes 300 - 500 - 100 = -300.
    if (cell.y + offset.y < 0) offset.y = -cell.y;
    else if (cell.y + h + offset.y > viewH) offset.y = viewH - cell.y - h;
    const Vec2 lo = table->minContainerOffset(), hi = table->maxContainerOffset();
    offset.y = std::clamp(offset.y, lo.y, hi.y);
    if (!(offset == table->getContentOffset())) table->setContentOffset(offset, false);
}

// The ring follows its cell as the list scrolls (by touch too) and hides while the cell is away.
void TableKeyFocus::update(float dt)
{
    if (heldKey && KeyFocus::top() == this) {
        // A slow frame can make several steps: 0.2 seconds counted moves two rows and carries 0.04
        // over.
        for (heldSeconds += dt; heldSeconds >= kRepeatStep; heldSeconds -= kRepeatStep) onFocusKey(heldKey);
    } else {
        // Once another group is on top the hold is forgotten, so moving on takes a new press.
        heldKey = 0;
    }
    placeRing();
}

bool TableKeyFocus::isUpdateIdle() const
{
    return heldKey == 0 && ringFor == focused && (!table || table->getContentOffset() == ringOffset);
}

void TableKeyFocus::placeRing()
{
    // Noted before the early returns, so isUpdateIdle() can turn true even when there is no ring
    // or cell to show.
    ringFor = focused;
    if (table) ringOffset = table->getContentOffset();
    if (!ring) return;
    TableViewCell* cell = focused >= 0 && table ? table->cellAtIndex(focused) : nullptr;
    ring->setVisible(cell != nullptr);
    if (!cell || !table->getDataSource()) return;
    const Size size = table->getDataSource()->tableCellSizeForIndex(table, focused);
    // Both corners go through world space to take in any scaling; min and abs keep the size
    // positive if mirroring swaps them.
    const Vec2 a = convertToNodeSpace(cell->convertToWorldSpace(Vec2()));
    const Vec2 b = convertToNodeSpace(cell->convertToWorldSpace(Vec2(size.width, size.height)));
    ring->surround(Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

} // namespace engine
