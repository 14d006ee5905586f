// Runs the actions of every node, once a frame, at the scheduler's system priority (so pausing
// the game's updates leaves it running). Holds a reference to each node that has actions.
#pragma once

#include "engine/base/RefCounted.h"

#include <cstddef>
#include <memory>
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

    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    void collectGarbage();

    std::vector<std::unique_ptr<Element>> elements;
    bool updating = false;
};

} // namespace engine
