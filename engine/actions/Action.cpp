// The base classes of actions.
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* t)
{
    target = t;
    originalTarget = t;
}

// Clears only target; originalTarget stays, because ActionManager::removeAction looks the action
// up by it.
void Action::stop() { target = nullptr; }

void Action::update(float) {}

bool Action::isDone() const { return true; }

bool ActionInterval::initWithDuration(float d)
{
    duration = std::max(0.0f, d);
    return true;
}

void ActionInterval::startWithTarget(Node* t)
{
    FiniteTimeAction::startWithTarget(t);
    elapsed = 0;
    firstTick = true;
}

void ActionInterval::step(float dt)
{
    firstTick = false;
    elapsed += dt;
    const double t = duration <= 0 ? 1.0 : std::min(1.0, elapsed / duration);
    // Within the epsilon of the end, update gets exactly 1, so rounding cannot leave the action
    // just short; a zero duration gets there on its first step.
    update(elapsed + kActionTimeEpsilon >= duration ? 1.0f : static_cast<float>(t));
}

// Without firstTick, a zero-length action would count as done before it was ever stepped.
bool ActionInterval::isDone() const { return !firstTick && elapsed + kActionTimeEpsilon >= duration; }

void ActionInstant::startWithTarget(Node* t)
{
    FiniteTimeAction::startWithTarget(t);
    done = false;
}

void ActionInstant::step(float)
{
    done = true;
    update(1);
}

} // namespace engine
