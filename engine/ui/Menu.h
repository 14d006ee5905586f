// A group of buttons with one touch listener: a press selects the item under the finger, moving
// follows the finger from item to item, and release activates the item under it. The touch
// handlers are public so that a dialog can feed touches to its menu itself. By keys, a menu on
// screen is a KeyFocus group: the arrows move the focus ring between its items, Enter presses.
#pragma once

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "engine/ui/KeyFocus.h"

#include <initializer_list>
#include <vector>

namespace engine {

class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class FocusRing;
class MenuItem;
class Touch;

class Menu final : public Layer, public KeyFocus::Group {
public:
    // A menu sits at the centre of the visible area unless placed; its items are its children.
    static Menu* create(std::initializer_list<MenuItem*> items = {});
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }
    // A menu that is part of play (the board's own buttons) takes no focus: the keys play then.
    void setKeyFocusable(bool on) { keyFocusable = on; }
    bool isKeyFocusActive() const override;
    // The focused item, null before the first arrow key.
    MenuItem* getFocusedItem() const;
    // Handles a pressed key as the group with the focus; true when it was the menu's.
    bool onFocusKey(int keyCode);
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    Menu() = default;
    MenuItem* itemForTouch(Touch* touch) const;
    std::vector<MenuItem*> focusTargets() const;

    bool enabled = true;
    bool tracking = false;
    MenuItem* selectedItem = nullptr; // one of our children while tracking
    EventListenerTouchOneByOne* listener = nullptr;
    EventListenerKeyboard* keyListener = nullptr;
    bool keyFocusable = true;
    MenuItem* focused = nullptr; // one of our children, or null
    FocusRing* ring = nullptr;   // child, made with the first focus
};

} // namespace engine
