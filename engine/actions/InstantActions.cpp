// Actions that happen at once.
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Every create returns an autoreleased action, so a caller that means to keep one must retain it.
// The updates ignore their progress argument and act on the target each time they are called. Show
// and Hide reverse into each other.
template <class T>
T* autoreleased(T* action)
{
    action->autorelease();
    return action;
}
} // namespace

CallFunc* CallFunc::create(std::function<void()> f)
{
    auto* a = new CallFunc();
    a->fn = std::move(f);
    return autoreleased(a);
}

void CallFunc::update(float)
{
    // An empty function is allowed; the action then does nothing.
    if (fn) fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> f)
{
    auto* a = new CallFuncN();
    a->fn = std::move(f);
    return autoreleased(a);
}

void CallFuncN::update(float)
{
    if (fn) fn(target);
}

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float)
{
    if (target) target->setVisible(true);
}
// Defined here because the header declares Hide after Show.
FiniteTimeAction* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float)
{
    if (target) target->setVisible(false);
}
FiniteTimeAction* Hide::reverse() const { return Show::create(); }

Place* Place::create(const Vec2& p)
{
    auto* a = new Place();
    a->position = p;
    return autoreleased(a);
}

void Place::update(float)
{
    if (target) target->setPosition(position);
}

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }

void RemoveSelf::update(float)
{
    // This can stop the very action that is running, which is why Sequence and Spawn look at their
    // target again after updating a part.
    if (target) target->removeFromParentAndCleanup(true);
}

} // namespace engine
