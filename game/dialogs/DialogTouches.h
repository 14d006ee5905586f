// The touch listener every in-game dialog registers when it comes on screen: it swallows every
// touch (nothing under the dialog hears one) and hands each phase to the dialog's own handlers.
#pragma once

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"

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
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dialog);
    return listener;
}
