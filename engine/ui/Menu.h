// A group of buttons with one touch listener: a press selects the item under the finger, moving
// follows the finger from item to item, and release activates the item under it. The touch
// handlers are public so that a dialog can feed touches to its menu itself.
#pragma once

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

#include <initializer_list>
#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

class Menu final : public Layer {
public:
    // A menu sits at the centre of the visible area unless placed; its items are its children.
    static Menu* create(std::initializer_list<MenuItem*> items = {});
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }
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

    bool enabled = true;
    bool tracking = false;
    MenuItem* selectedItem = nullptr; // one of our children while tracking
    EventListenerTouchOneByOne* listener = nullptr;
};

} // namespace engine
