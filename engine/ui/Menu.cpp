// A group of buttons.
#include "engine/ui/Menu.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/MenuItem.h"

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
        const Vec2 local = item->getParent()->convertToNodeSpace(touch->getLocation());
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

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
    tracking = false;
    MenuItem* item = selectedItem;
    selectedItem = nullptr;
    if (item) {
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

void Menu::removeChild(Node* child, bool cleanup)
{
    if (child == selectedItem) {
        selectedItem = nullptr;
        tracking = false;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onEnter()
{
    Layer::onEnter();
    if (listener) return;
    listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Menu::onExit()
{
    if (listener) {
        FrameLoop::getInstance()->getEventDispatcher()->removeEventListener(listener);
        listener = nullptr;
    }
    tracking = false;
    selectedItem = nullptr;
    Layer::onExit();
}

} // namespace engine
