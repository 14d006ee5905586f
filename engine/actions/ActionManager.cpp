// Runs the actions of every node.
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/DamageTracker.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <iterator>

namespace engine {

struct ActionManager::Element {
    RefPtr<Node> target;
    std::vector<RefPtr<Action>> actions;
    std::vector<bool> removed; // parallel to actions, set until collectGarbage runs
    bool paused = false;
    bool isMarked = false; // listed in `marked`
    Elements::iterator slot;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    // Nodes may reach back into the manager while they are released; empty it first.
    auto doomed = std::move(elements);
    elements.clear();
    index.clear();
    marked.clear();
}

ActionManager::Element* ActionManager::find(const Node* target) const
{
    const auto it = index.find(target);
    return it == index.end() ? nullptr : it->second;
}

void ActionManager::markRemoved(Element& e, size_t i)
{
    e.removed[i] = true;
    e.actions[i]->stop();
    if (!e.isMarked) {
        e.isMarked = true;
        marked.push_back(&e);
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        e = elements.emplace_back(std::make_unique<Element>()).get();
        e->slot = std::prev(elements.end());
        e->target = target;
        e->paused = paused;
        index.emplace(target, e);
    }
    e->actions.emplace_back(action);
    e->removed.push_back(false);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    // An action runs on one node at a time, the one addAction started it on.
    Element* e = action ? find(action->getOriginalTarget()) : nullptr;
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i].get() == action && !e->removed[i]) {
            markRemoved(*e, i);
            if (!updating) collectGarbage();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target)
{
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (!e->removed[i] && e->actions[i]->getTag() == tag) {
            markRemoved(*e, i);
            break;
        }
    }
    if (!updating) collectGarbage();
}

void ActionManager::removeAllActionsFromTarget(const Node* target)
{
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (!e->removed[i]) markRemoved(*e, i);
    if (!updating) collectGarbage();
}

void ActionManager::removeAllActions()
{
    // Mark everything first and collect once: collecting drops elements (and may delete their
    // targets), so it must not run while the list is being walked.
    for (auto& e : elements)
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (!e->removed[i]) markRemoved(*e, i);
    if (!updating) collectGarbage();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    Element* e = find(target);
    if (!e) return nullptr;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (!e->removed[i] && e->actions[i]->getTag() == tag) return e->actions[i].get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count(e->removed.begin(), e->removed.end(), false));
}

void ActionManager::pauseTarget(const Node* target)
{
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target)
{
    if (Element* e = find(target)) e->paused = false;
}

std::vector<Node*> ActionManager::pauseAllRunningActions()
{
    std::vector<Node*> paused;
    for (auto& e : elements) {
        if (e->paused) continue;
        if (std::find(e->removed.begin(), e->removed.end(), false) == e->removed.end()) continue;
        e->paused = true;
        paused.push_back(e->target.get());
    }
    return paused;
}

void ActionManager::resumeTargets(const std::vector<Node*>& targets)
{
    for (Node* t : targets) resumeTarget(t);
}

bool ActionManager::hasRunningActions() const
{
    for (const auto& e : elements) {
        if (e->paused) continue;
        if (std::find(e->removed.begin(), e->removed.end(), false) != e->removed.end()) return true;
    }
    return false;
}

void ActionManager::update(float dt)
{
    updating = true;
    // Actions added during this frame are stepped from the next frame on.
    std::vector<std::pair<Element*, size_t>> work;
    for (auto& e : elements)
        if (!e->paused) work.emplace_back(e.get(), e->actions.size());
    // A running action is taken to change what is drawn (a delay may not, but drawing a frame
    // that turns out unchanged costs little: the renderer finds nothing to redraw).
    if (!work.empty()) DamageTracker::markDirty();
    for (auto& [e, count] : work) {
        RefPtr<Node> keepAlive = e->target;
        for (size_t i = 0; i < count; ++i) {
            if (e->removed[i] || e->paused) continue;
            RefPtr<Action> action = e->actions[i];
            action->step(dt);
            if (!e->removed[i] && action->isDone()) markRemoved(*e, i);
        }
    }
    updating = false;
    collectGarbage();
}

void ActionManager::collectGarbage()
{
    // Letting an action or a target go may delete nodes (an action's callback can hold the last
    // reference to one), and their destructors call back into us. Everything that leaves is taken
    // out of the lists first and let go only once the lists are whole again.
    std::vector<RefPtr<Action>> finished;
    std::vector<std::unique_ptr<Element>> dead;
    std::vector<Element*> work;
    work.swap(marked);
    for (Element* e : work) {
        e->isMarked = false;
        std::vector<RefPtr<Action>> kept;
        for (size_t r = 0; r < e->actions.size(); ++r) {
            if (e->removed[r]) finished.push_back(std::move(e->actions[r]));
            else kept.push_back(std::move(e->actions[r]));
        }
        e->actions = std::move(kept);
        e->removed.assign(e->actions.size(), false);
        if (e->actions.empty()) {
            index.erase(e->target.get());
            dead.push_back(std::move(*e->slot));
            elements.erase(e->slot);
        }
    }
    finished.clear();
    dead.clear();
}

} // namespace engine
