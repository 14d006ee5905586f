// Keys for a list: Up and Down move the focus ring from cell to cell of a table view, scrolling
// the cell into view (held, they go on moving it after a moment), and Enter (or a pad's A) taps the focused cell as a
// touch would. It is a KeyFocus group; add it beside its table, to the same parent.
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/KeyFocus.h"

#include <sys/types.h>

#include <functional>

namespace engine {

class EventListenerKeyboard;
class FocusRing;
class TableView;

class TableKeyFocus final : public Node, public KeyFocus::Group {
public:
    // `table` must stay as long as this node (both are children of one parent). `canFocus` tells
    // which cells take the focus; `start` where the first key puts it.
    static TableKeyFocus* create(TableView* table, std::function<bool(ssize_t)> canFocus,
                                 std::function<ssize_t()> start);
    bool isKeyFocusActive() const override;
    // The focused cell's index, -1 before the first key.
    ssize_t getFocusedIndex() const { return focused; }
    bool onFocusKey(int keyCode);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // Nothing to follow: no key held, and the ring already sits on its cell as the list lies.
    bool isUpdateIdle() const override;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    TableKeyFocus() = default;
    void focus(ssize_t idx);
    void scrollIntoView(ssize_t idx);
    void placeRing();

    TableView* table = nullptr; // not owned: our sibling
    std::function<bool(ssize_t)> canFocus;
    std::function<ssize_t()> start;
    ssize_t focused = -1;
    int heldKey = 0;           // the Up or Down key held down, 0 for none
    float heldSeconds = 0;     // how long it has been held, less the steps it has made
    FocusRing* ring = nullptr; // child
    ssize_t ringFor = -1;      // the cell and the list's offset the ring was last placed for
    Vec2 ringOffset;
    EventListenerKeyboard* keyListener = nullptr;
};

} // namespace engine
