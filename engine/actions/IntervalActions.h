// Time-based actions: delays, sequences, spawns, repeats, moves, jumps, scales, rotations, fades,
// tints and easing. "By" actions change the node relative to where it is and can be reversed;
// "To" actions go to an absolute value.
#pragma once

#include "engine/actions/Action.h"
#include "engine/math/Geometry.h"

#include <initializer_list>
#include <vector>

namespace engine {

class DelayTime final : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    DelayTime* clone() const override { return create(duration); }
    DelayTime* reverse() const override { return clone(); }
};

// Runs its actions one after another. Time left over when one finishes inside a frame goes to
// the next, so a sequence lasts exactly the sum of its parts; zero-length parts run in the frame
// the sequence reaches them.
class Sequence final : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions;
    std::vector<double> starts;
    size_t current = 0; // first action not yet finished
    bool currentStarted = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn final : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions;
    std::vector<bool> finished;
};

// Runs an action `times` times in a row.
class Repeat final : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

private:
    RefPtr<FiniteTimeAction> inner;
    unsigned times = 1;
    unsigned completed = 0;
};

// Runs an action again and again until it is stopped.
class RepeatForever final : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;

private:
    RefPtr<ActionInterval> inner;
};

class MoveBy final : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override { return create(duration, delta); }
    MoveBy* reverse() const override { return create(duration, -delta); }

private:
    Vec2 delta;
    float lastT = 0;
};

class MoveTo final : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override { return create(duration, end); }

private:
    Vec2 start, end;
};

// Hops `jumps` times while moving by `delta`; each hop rises `height` units.
class JumpBy final : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override { return create(duration, delta, height, jumps); }
    JumpBy* reverse() const override { return create(duration, -delta, height, jumps); }

protected:
    Vec2 delta;
    float height = 0;
    int jumps = 1;
    Vec2 lastOffset;
};

class JumpTo final : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override { return create(duration, end, height, jumps); }

private:
    Vec2 start, end;
    float height = 0;
    int jumps = 1;
};

class ScaleTo final : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override { return create(duration, endX, endY); }

private:
    float startX = 1, startY = 1, endX = 1, endY = 1;
};

// Multiplies the node's scale by (sx, sy) over the duration.
class ScaleBy final : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleBy* clone() const override { return create(duration, byX, byY); }
    ScaleBy* reverse() const override { return create(duration, 1 / byX, 1 / byY); }

private:
    float startX = 1, startY = 1, byX = 1, byY = 1;
};

class RotateTo final : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override { return create(duration, end); }

private:
    float start = 0, end = 0;
};

class RotateBy final : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override { return create(duration, by); }
    RotateBy* reverse() const override { return create(duration, -by); }

private:
    float start = 0, by = 0;
};

// Opacity to a value 0..255.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override { return create(duration, end); }

protected:
    uint8_t start = 255, end = 255;
};

// Opacity from 0 to 255.
class FadeIn final : public FadeTo {
public:
    static FadeIn* create(float duration);
    void startWithTarget(Node* target) override;
    FadeIn* clone() const override { return create(duration); }
    FiniteTimeAction* reverse() const override;
};

// Opacity from 255 to 0.
class FadeOut final : public FadeTo {
public:
    static FadeOut* create(float duration);
    void startWithTarget(Node* target) override;
    FadeOut* clone() const override { return create(duration); }
    FiniteTimeAction* reverse() const override;
};

class TintTo final : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override { return create(duration, end); }

private:
    Color3B start, end;
};

// Wraps an action and reshapes its progress with a curve.
class EaseAction final : public ActionInterval {
public:
    enum class Curve { SineIn, SineOut, SineInOut, QuadIn, QuadOut, BackOut, ElasticOut, BounceOut };
    static EaseAction* create(ActionInterval* action, Curve curve);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    EaseAction* clone() const override;
    static float apply(Curve curve, float t);

private:
    RefPtr<ActionInterval> inner;
    Curve curve = Curve::SineInOut;
};

} // namespace engine
