// Delivers touches and keys to listeners.
#include "engine/input/EventDispatcher.h"

#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// Drawing order of every node of the scene: later means more in front.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, unsigned>& order, unsigned& next)
{
    // Children are split at z-order 0: negative ones are numbered before the node itself, the rest
    // after it. Sorting first is what lets one index split the list. A node with leaf children at
    // z-order -1 and 2 gives child 0, node 1, child 2.
    node->sortChildrenIfNeeded();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

} // namespace

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    // A listener that is already registered keeps its node or priority; it has to be removed
    // before it can be tied to something else.
    if (!listener || !node || listener->registered) return;
    listener->node = node;
    listener->fixedPriority = 0;
    listener->registered = true;
    listener->serial = nextSerial++;
    listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    // Priority 0 is refused because ordered() reads it as "placed by the scene graph", and with no
    // node the listener would never be picked.
    if (!listener || listener->registered || priority == 0) return;
    listener->node = nullptr;
    listener->fixedPriority = priority;
    listener->registered = true;
    listener->serial = nextSerial++;
    listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener) return;
    // Clearing the flag works at once, even in the middle of a dispatch: the dispatch loops test
    // it before calling a listener, while the list entry stays until removeDead() may erase it.
    listener->registered = false;
    // Claims are dropped so that a listener registered again later does not receive the rest of a
    // touch from its earlier registration.
    if (listener->getKind() == EventListener::Kind::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed.clear();
    removeDead();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node)
{
    bool any = false;
    // The loop only flags the matches, because erasing here would invalidate the iteration.
    for (auto& l : listeners) {
        if (l->node == node && l->registered) {
            l->registered = false;
            any = true;
        }
    }
    if (any) removeDead();
}

void EventDispatcher::removeAllEventListeners()
{
    for (auto& l : listeners) l->registered = false;
    removeDead();
}

size_t EventDispatcher::getListenerCount() const
{
    // Counts flags instead of taking the list's size, since listeners removed during a dispatch
    // are still in the list.
    return static_cast<size_t>(
        std::count_if(listeners.begin(), listeners.end(), [](const auto& l) { return l->registered; }));
}

void EventDispatcher::removeDead()
{
    // A handler further up the stack may be iterating. The outermost dispatch calls this again
    // once its counter is back to 0.
    if (dispatching > 0) return;
    // Erase first, release after: a listener's release may destroy captured objects that call
    // back into us.
    std::vector<RefPtr<EventListener>> dead;
    for (auto& l : listeners)
        if (!l->registered) dead.push_back(l);
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [](const auto& l) { return !l->registered; }),
                    listeners.end());
}

std::vector<EventListener*> EventDispatcher::ordered(int kind)
{
    std::unordered_map<const Node*, unsigned> drawOrder;
    unsigned next = 0;
    // With no running scene the map stays empty, so node-bound listeners drop out and only
    // fixed-priority ones remain.
    if (Scene* scene = FrameLoop::getInstance()->getRunningScene()) numberInDrawOrder(scene, drawOrder, next);

    std::vector<EventListener*> before, graph, after;
    for (auto& l : listeners) {
        if (!l->registered || !l->enabled || static_cast<int>(l->getKind()) != kind) continue;
        if (l->fixedPriority < 0) before.push_back(l.get());
        else if (l->fixedPriority > 0) after.push_back(l.get());
        else if (l->node && l->node->isRunning() && drawOrder.count(l->node)) graph.push_back(l.get());
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority < b->fixedPriority || (a->fixedPriority == b->fixedPriority && a->serial < b->serial);
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // The highest drawing number comes first, so the front-most node is asked first; listeners on
    // one node keep their order of registration. The lookups find existing entries, as only nodes
    // in the map reach this group.
    std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
        const unsigned oa = drawOrder[a->node], ob = drawOrder[b->node];
        return oa > ob || (oa == ob && a->serial < b->serial);
    });
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location)
{
    if (!enabled) return;
    Touch* touch = nullptr;
    if (phase == TouchPhase::Began) {
        touches[id] = std::make_unique<Touch>(id, location);
        touch = touches[id].get();
    } else {
        auto it = touches.find(id);
        if (it == touches.end()) return; // never began (or already ended)
        touch = it->second.get();
        touch->moveTo(location);
    }
    if (observer.touch) observer.touch(phase, location);

    ++dispatching;
    const auto kind = static_cast<int>(EventListener::Kind::TouchOneByOne);
    // The snapshot retains its listeners, so a handler may remove one without destroying it under
    // the loop. A listener added by a handler waits for the next event.
    std::vector<RefPtr<EventListener>> snapshot;
    for (EventListener* l : ordered(kind)) snapshot.emplace_back(l);
    for (auto& base : snapshot) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (!l->registered || !l->enabled) continue; // removed by an earlier handler
        if (phase == TouchPhase::Began) {
            if (l->onTouchBegan && l->onTouchBegan(touch)) {
                // The handler may have removed its own listener; recording the claim then would
                // leave an id in the set that removal has just cleared.
                if (l->registered) l->claimed.insert(id);
                if (l->swallow) break;
            }
            continue;
        }
        if (!l->claimed.count(id)) continue;
        // The claim goes before the handler runs, so a handler that cancels touches itself does
        // not make this listener hear the end twice.
        if (phase != TouchPhase::Moved) l->claimed.erase(id);
        switch (phase) {
        case TouchPhase::Moved:
            if (l->onTouchMoved) l->onTouchMoved(touch);
            break;
        case TouchPhase::Ended:
            if (l->onTouchEnded) l->onTouchEnded(touch);
            break;
        case TouchPhase::Cancelled:
            if (l->onTouchCancelled) l->onTouchCancelled(touch);
            break;
        case TouchPhase::Began: break;
        }
        if (l->swallow) break;
    }
    --dispatching;
    // Erased after the loop because handlers receive a raw pointer to the Touch this map owns.
    // They must not keep it beyond the touch's end.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touches.erase(id);
    removeDead();
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed)
{
    if (!enabled) return;
    // Counted before the observer and handlers run, so they already see the serial of the key
    // event they are handling.
    ++keySerial;
    if (observer.key) observer.key(keyCode, pressed);
    ++dispatching;
    const auto kind = static_cast<int>(EventListener::Kind::Keyboard);
    std::vector<RefPtr<EventListener>> snapshot;
    for (EventListener* l : ordered(kind)) snapshot.emplace_back(l);
    for (auto& base : snapshot) {
        auto* l = static_cast<EventListenerKeyboard*>(base.get());
        if (!l->registered || !l->enabled) continue;
        // Keys are not claimed or swallowed: a listener cannot stop the event itself, only remove
        // or disable those after it.
        if (pressed && l->onKeyPressed) l->onKeyPressed(keyCode);
        if (!pressed && l->onKeyReleased) l->onKeyReleased(keyCode);
    }
    --dispatching;
    removeDead();
}

void EventDispatcher::cancelAllTouches()
{
    // The ids are copied first because each cancel erases from the map. The second lookup covers a
    // touch that a handler ended in the meantime.
    std::vector<int> ids;
    for (const auto& [id, touch] : touches) ids.push_back(id);
    for (int id : ids) {
        auto it = touches.find(id);
        if (it != touches.end()) dispatchTouch(TouchPhase::Cancelled, id, it->second->getLocation());
    }
}

} // namespace engine
