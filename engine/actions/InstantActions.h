// Actions that happen at once: callbacks, showing, hiding, placing and removing a node.
#pragma once

#include "engine/actions/Action.h"
#include "engine/math/Geometry.h"

#include <functional>

namespace engine {

// Calls a function. The usual last step of a sequence.
class CallFunc final : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;
    CallFunc* clone() const override { return create(fn); }
    CallFunc* reverse() const override { return clone(); }

private:
    std::function<void()> fn;
};

// Calls a function with the action's target node.
class CallFuncN final : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;
    CallFuncN* clone() const override { return create(fn); }
    CallFuncN* reverse() const override { return clone(); }

private:
    std::function<void(Node*)> fn;
};

class Show final : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override { return create(); }
    FiniteTimeAction* reverse() const override;
};

class Hide final : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override { return create(); }
    FiniteTimeAction* reverse() const override;
};

class Place final : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override { return create(position); }

private:
    Vec2 position;
};

// Removes the target from its parent (with cleanup). The node is kept alive by the running
// action until the frame ends.
class RemoveSelf final : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
    RemoveSelf* clone() const override { return create(); }
};

} // namespace engine
