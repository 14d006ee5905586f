// A group of buttons.
#include "engine/ui/Menu.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/MenuItem.h"

#include <algorithm>

namespace engine {

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    Menu* menu = engine::create<Menu>();
    if (!menu) return nullptr;
    menu->setCascadeOpacityEnabled(true);
    const Rect visible = FrameLoop::getInstance()->getVisibleRect();
    menu->setPosition(visible.getMidX(), visible.getMidY());
    // Layers place their origin at their position: items are relative to the menu's point.
    menu->setContentSize(visible.size);
    int z = 0;
    for (MenuItem* item : items) menu->addChild(item, z);
    return menu;
}

// Stacks the children downwards in child order, centred on the menu's point. The first pass adds
// up the scaled heights, starting at -padding so that there is one gap fewer than children.
// Heights 20 and 30 with padding 10 give 60: the first child is placed at y = 20, the second at
// -15.
void Menu::alignItemsVertically(float padding)
{
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

// The same two passes from left to right. Widths 40 and 60 with padding 10 give 110, so x starts
// at -55 and the children land at -35 and 25.
void Menu::alignItemsHorizontally(float padding)
{
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

MenuItem* Menu::itemForTouch(Touch* touch) const
{
    const auto& children = getChildren();
    // Front-most first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // The touch is brought into the space of the item's parent, the one rect() is compared in.
        const Vec2 local = item->getParent()->convertToNodeSpace(touch->getLocation());
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

// Returning true claims the touch for this menu. While one touch is tracked a second is refused,
// so selectedItem belongs to a single finger. A hidden ancestor counts as hiding the menu.
bool Menu::onTouchBegan(Touch* touch)
{
    if (tracking || !enabled || !isVisible()) return false;
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    selectedItem = itemForTouch(touch);
    if (!selectedItem) return false;
    selectedItem->selected();
    tracking = true;
    return true;
}

// Sliding off a button leaves selectedItem null but keeps tracking, so the finger can come back or
// slide onto another button, which then becomes the one pressed on release.
void Menu::onTouchMoved(Touch* touch)
{
    if (!tracking) return;
    MenuItem* current = itemForTouch(touch);
    if (current == selectedItem) return;
    if (selectedItem) selectedItem->unselected();
    selectedItem = current;
    if (selectedItem) selectedItem->selected();
}

void Menu::onTouchEnded(Touch* touch)
{
    if (!tracking) return;
    (void)touch;
    // The touch state is cleared before the callback runs, so whatever activate() sets off finds
    // the menu idle.
    tracking = false;
    MenuItem* item = selectedItem;
    selectedItem = nullptr;
    if (item) {
        // The callback may remove this menu from its parent; the reference keeps it alive until
        // the call is over.
        RefPtr<Menu> keep(this);
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*)
{
    if (!tracking) return;
    tracking = false;
    if (selectedItem) selectedItem->unselected();
    selectedItem = nullptr;
}

// These pointers don't own the child, so they are cleared before the base class can release it. If
// the pressed button goes, tracking ends too and the rest of that touch is ignored.
void Menu::removeChild(Node* child, bool cleanup)
{
    if (child == focused) focused = nullptr;
    if (child == ring) ring = nullptr;
    if (child == selectedItem) {
        selectedItem = nullptr;
        tracking = false;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onEnter()
{
    Layer::onEnter();
    // Both listeners are made and dropped together, so this one check covers the pair.
    if (listener) return;
    listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    keyListener = EventListenerKeyboard::create();
    keyListener->onKeyPressed = [this](int code) {
        // The order matters: takeKey() uses up the press, so it is asked last, once this menu is
        // known to be on top and the key is one it handles. Other keys stay free for other
        // handlers.
        if (KeyFocus::top() == this && (keyDirectionX(code) || keyDirectionY(code) || isPressKey(code)) &&
            KeyFocus::takeKey())
            onFocusKey(code);
    };
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener, this);
    KeyFocus::enter(this);
}

void Menu::onExit()
{
    KeyFocus::leave(this);
    if (listener) {
        FrameLoop::getInstance()->getEventDispatcher()->removeEventListener(listener);
        FrameLoop::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
        listener = nullptr;
        keyListener = nullptr;
    }
    // A touch cut short by leaving the screen must not block onTouchBegan() on return. The focused
    // item is kept.
    tracking = false;
    selectedItem = nullptr;
    Layer::onExit();
}

// --- keys ------------------------------------------------------------------------------------------

bool Menu::isKeyFocusActive() const
{
    if (!keyFocusable || !enabled || !isRunning() || !isVisible()) return false;
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    // Called every frame by screens that play by keys: no list is built here.
    for (Node* child : getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(child); item && item->isVisible() && item->isEnabled()) return true;
    // A menu with no usable button doesn't answer, so KeyFocus::top() goes on to an older group.
    return false;
}

std::vector<MenuItem*> Menu::focusTargets() const
{
    std::vector<MenuItem*> items;
    for (Node* child : getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(child); item && item->isVisible() && item->isEnabled())
            items.push_back(item);
    return items;
}

MenuItem* Menu::getFocusedItem() const { return focused; }

// Handles one press, as index `from` among the usable items. A focused item that has since been
// hidden or disabled isn't found, so `from` is -1 and the press puts the focus on the first item
// again. At least one usable item is required, which the key listener ensures by checking
// KeyFocus::top() first.
bool Menu::onFocusKey(int keyCode)
{
    const std::vector<MenuItem*> items = focusTargets();
    const auto at = std::find(items.begin(), items.end(), focused);
    const int from = at == items.end() ? -1 : static_cast<int>(at - items.begin());
    if (isPressKey(keyCode) && from >= 0) {
        // Activating may close the menu or drop the item, so both are held through the call.
        RefPtr<Menu> keep(this);
        RefPtr<MenuItem> item(focused);
        item->activate();
        return true;
    }
    const int dx = keyDirectionX(keyCode), dy = keyDirectionY(keyCode);
    if (!dx && !dy && !isPressKey(keyCode)) return false;
    std::vector<Rect> boxes;
    for (MenuItem* item : items) boxes.push_back(item->rect());
    // The first key only shows where the focus is; the arrows move it from there.
    const int next = from < 0 ? 0 : KeyFocus::pickInDirection(boxes, from, dx, dy);
    // No button lies that way: the focus stays put and the key still counts as handled.
    if (next < 0) return true;
    focused = items[static_cast<size_t>(next)];
    // The ring is made on the first key, so a menu used only by touch has none. Its order of 1000
    // puts it above the items, which are added at 0. The boxes are already in the menu's space,
    // the one surround() expects.
    if (!ring && (ring = FocusRing::create())) addChild(ring, 1000);
    if (ring) ring->surround(boxes[static_cast<size_t>(next)]);
    return true;
}

} // namespace engine
