// The touch listener every in-game dialog registers when it comes on screen: it swallows every
// touch (nothing under the dialog hears one) and hands each phase to the dialog's own handlers,
// which pass it on to the dialog's menu through MenuTouches.
#pragma once

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/Menu.h"

// `dialog` must outlive the listener: it removes it on leaving the screen, and the dispatcher
// drops it with the node in any case. Returns the listener (owned by the dispatcher).
template <class Dialog>
engine::EventListenerTouchOneByOne* listenForDialogTouches(Dialog* dialog)
{
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [dialog](engine::Touch* t) { return dialog->onTouchBegan(t); };
    listener->onTouchMoved = [dialog](engine::Touch* t) { dialog->onTouchMoved(t); };
    listener->onTouchEnded = [dialog](engine::Touch* t) { dialog->onTouchEnded(t); };
    listener->onTouchCancelled = [dialog](engine::Touch* t) { dialog->onTouchCancelled(t); };
    engine::FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dialog);
    return listener;
}

// A dialog's touches on their way to its menu: a touch goes on to the menu only when the menu
// accepted it on the way down; every touch counts as claimed, so nothing under the dialog hears one.
class MenuTouches final {
public:
    bool began(engine::Menu* menu, engine::Touch* t)
    {
        tracking = menu->onTouchBegan(t);
        return true;
    }
    void moved(engine::Menu* menu, engine::Touch* t)
    {
        if (tracking) menu->onTouchMoved(t);
    }
    // The menu's button may take the dialog off the screen: callers keep themselves alive.
    void ended(engine::Menu* menu, engine::Touch* t)
    {
        const bool was = tracking;
        tracking = false;
        if (was) menu->onTouchEnded(t);
    }
    void cancelled(engine::Menu* menu, engine::Touch* t)
    {
        if (tracking) menu->onTouchCancelled(t);
        tracking = false;
    }
    void reset() { tracking = false; }

private:
    bool tracking = false; // the menu accepted the touch in progress
};
