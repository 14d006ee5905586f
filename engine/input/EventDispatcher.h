// Delivers touches and keys to listeners. Node-bound listeners are asked front-most first (the
// reverse of drawing order); fixed-priority listeners below 0 come before them and above 0 after.
// Listeners of nodes that are not in the running scene are skipped.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/math/Geometry.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class EventListener;
class Node;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher final {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher holds a reference to each listener until it is removed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeAllEventListeners();
    size_t getListenerCount() const;

    // While disabled (a scene transition runs) nothing is delivered.
    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }

    // One touch event, location in design units. Touches are tracked by id between phases.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
    void dispatchKey(int keyCode, bool pressed);
    // Counts the key events dispatched: tells one key event from the next.
    unsigned long getKeySerial() const { return keySerial; }
    // Cancels every touch in progress (the window lost focus, the scene changed).
    void cancelAllTouches();

    // Told of every touch and key as it is delivered (not while disabled, nor a move or end of a
    // touch that never began); a replay records the game's input here. Empty for none.
    struct Observer {
        std::function<void(TouchPhase phase, const Vec2& location)> touch;
        std::function<void(int keyCode, bool pressed)> key;
    };
    void setObserver(Observer o) { observer = std::move(o); }

private:
    std::vector<EventListener*> ordered(int kind);
    void removeDead();

    std::vector<RefPtr<EventListener>> listeners;
    std::map<int, std::unique_ptr<Touch>> touches;
    bool enabled = true;
    Observer observer;
    int dispatching = 0;
    unsigned nextSerial = 1;
    unsigned long keySerial = 0;
};

} // namespace engine
