// Runs the actions of every node, once a frame, at the scheduler's system priority (so pausing
// the game's updates leaves it running). Holds a reference to each node that has actions.
#pragma once

#include "engine/base/RefCounted.h"

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager final {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` now; it is stepped from the next frame on.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    // Pauses every target that has running actions; returns those it paused.
    std::vector<Node*> pauseAllRunningActions();
    void resumeTargets(const std::vector<Node*>& targets);

    // Steps every action that is not paused; any such action marks the frame dirty.
    void update(float dt);
    // Whether any action is there to step: one not removed, on a target not paused.
    bool hasRunningActions() const;

private:
    struct Element;
    using Elements = std::list<std::unique_ptr<Element>>; // in the order targets got their first action
    Element* find(const Node* target) const;
    // Marks the element's action `i` as gone and stops it; collectGarbage lets it go.
    void markRemoved(Element& element, size_t i);
    // Lets go of marked actions and of targets left with none. Only elements with marks are
    // visited, so each removal costs time in proportion to its own target's actions.
    void collectGarbage();

    Elements elements;
    std::unordered_map<const Node*, Element*> index;
    std::vector<Element*> marked; // elements with actions marked gone, each once
    bool updating = false;
};

} // namespace engine
