// Touch and key listeners.
#include "engine/input/EventListener.h"

namespace engine {

// Both factories return autoreleased listeners, so a caller that neither registers nor retains one
// must not keep the pointer.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

} // namespace engine
