// Listeners for touches (one touch at a time, optionally swallowing) and keys. A listener is
// registered with the EventDispatcher, either tied to a node (front-most node first) or with a
// fixed priority.
#pragma once

#include "engine/base/RefCounted.h"

#include <functional>
#include <set>

namespace engine {

class Node;
class Touch;

class EventListener : public RefCounted {
public:
    enum class Kind { TouchOneByOne, Keyboard };
    Kind getKind() const { return kind; }
    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }
    Node* getNode() const { return node; }

protected:
    explicit EventListener(Kind k) : kind(k) {}

private:
    friend class EventDispatcher;
    Kind kind;
    bool enabled = true;
    bool registered = false;
    Node* node = nullptr;  // not retained: the node removes its listeners when it goes away
    int fixedPriority = 0; // 0 = ordered by the scene graph
    unsigned serial = 0;   // order of registration, breaks ties
};

class EventListenerTouchOneByOne final : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    // Return true to claim the touch: only then do moved, ended and cancelled arrive.
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    // A swallowing listener that claims a touch keeps it from every listener behind it.
    void setSwallowTouches(bool on) { swallow = on; }
    bool isSwallowTouches() const { return swallow; }

private:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    friend class EventDispatcher;
    bool swallow = false;
    std::set<int> claimed; // ids of the touches this listener claimed
};

class EventListenerKeyboard final : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(int keyCode)> onKeyPressed;
    std::function<void(int keyCode)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

} // namespace engine
