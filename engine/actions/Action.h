// The base classes of actions: an Action changes its target node over time, driven by the
// ActionManager once a frame. A finite action of duration d completes in the frame in which its
// accumulated time reaches d; the first frame after it starts already counts that frame's dt.
#pragma once

#include "engine/base/RefCounted.h"

namespace engine {

class Node;

class Action : public RefCounted {
public:
    static constexpr int INVALID_TAG = -1;

    // Called when the action starts on a node; resets its progress.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed.
    virtual void stop();
    // One frame of `dt` seconds.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float t);
    virtual bool isDone() const;
    // A fresh copy that can run on another node. Never null.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target; }
    Node* getOriginalTarget() const { return originalTarget; }
    void setTag(int t) { tag = t; }
    int getTag() const { return tag; }

protected:
    Action() = default;
    Node* target = nullptr;
    Node* originalTarget = nullptr;
    int tag = INVALID_TAG;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration; }
    // The action that undoes this one (run after it, it brings the node back), or null when the
    // action cannot be reversed (the "to" actions). Autoreleased.
    virtual FiniteTimeAction* reverse() const { return nullptr; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration = 0;
};

// Time-based actions. Progress is elapsed / duration, clamped to 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed; }
    ActionInterval* clone() const override = 0;

protected:
    bool initWithDuration(float d);
    double elapsed = 0;
    bool firstTick = true;
};

// Actions that happen at once, in the frame after they start (or, inside a sequence, in the
// frame in which the sequence reaches them).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done; }
    ActionInstant* clone() const override = 0;

protected:
    bool done = false;
};

// The tolerance within which accumulated float time counts as having reached a duration, so that
// sixty frames of 1/60 s make exactly one second.
inline constexpr double kActionTimeEpsilon = 1e-6;

} // namespace engine
