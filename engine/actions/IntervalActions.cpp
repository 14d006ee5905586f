// Time-based actions.
#include "engine/actions/IntervalActions.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Turns progress from 0 to 1 into changes of a node, and builds larger actions out of smaller
// ones. Simple actions that depend on the node's state read it in startWithTarget and work from it
// in update, so an action must be started before it is updated. Sequence, Spawn and Repeat turn
// their own progress into seconds and then into progress for each part, starting and stopping the
// parts themselves. A part may stop the whole action from inside its update, so these three check
// their target before going on.
constexpr float kPi = 3.14159265358979323846f;

// The difference is taken as an int, so fading down works too: from 255 to 0 at t = 0.25 gives
// 191.25, rounded to 191.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); }

// Progress of a part that lasts `d` seconds at time `time` into it.
float partProgress(double time, double d)
{
    // A part of no length counts as complete, which also avoids dividing by zero. The epsilon
    // keeps a tiny rounding error from holding a part back for one more frame.
    if (d <= 0 || time + kActionTimeEpsilon >= d) return 1.0f;
    return static_cast<float>(std::max(0.0, time / d));
}

} // namespace

// --- DelayTime -------------------------------------------------------------------------------

DelayTime* DelayTime::create(float seconds)
{
    auto* a = new DelayTime();
    a->initWithDuration(seconds);
    a->autorelease();
    return a;
}

// --- Sequence --------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> list)
{
    return create(std::vector<FiniteTimeAction*>(list));
}

// Adds up the durations as it goes, noting when each part begins: parts of 1, 2 and 0.5 seconds
// get starts 0, 1 and 3, and a total of 3.5.
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& list)
{
    auto* a = new Sequence();
    double total = 0;
    for (FiniteTimeAction* part : list) {
        // Null entries are left out of both vectors, so actions and starts keep matching indexes.
        if (!part) continue;
        a->actions.emplace_back(part);
        a->starts.push_back(total);
        total += part->getDuration();
    }
    a->initWithDuration(static_cast<float>(total));
    a->autorelease();
    return a;
}

// Starts no part yet. Each is started when update reaches it, so that a MoveTo, for example, reads
// the position the earlier parts have left.
void Sequence::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    current = 0;
    currentStarted = false;
}

// Runs through as many parts as the time covers. With parts of 1 and 2 seconds, t = 0.5 means time
// 1.5: the first part gets progress 1 and is stopped, then the second is started and gets 0.5 / 2
// = 0.25. The position only moves forward, so finished parts are not run again until a new start.
void Sequence::update(float t)
{
    const double time = t >= 1.0f ? static_cast<double>(duration) : static_cast<double>(t) * duration;
    while (current < actions.size()) {
        FiniteTimeAction* part = actions[current].get();
        if (!currentStarted) {
            part->startWithTarget(target);
            currentStarted = true;
        }
        const double local = time - starts[current];
        // At the end every remaining part is completed, whatever rounding has done to the start
        // times.
        const float progress = t >= 1.0f ? 1.0f : partProgress(local, part->getDuration());
        part->update(progress);
        if (!target) return; // the part stopped us (removed the node, stopped its actions)
        // This part needs more time, so the later ones must wait.
        if (progress < 1.0f) return;
        part->stop();
        ++current;
        currentStarted = false;
    }
}

void Sequence::stop()
{
    // Only the current part can be running: earlier ones were stopped as they finished, and later
    // ones have not been started.
    if (current < actions.size() && currentStarted) actions[current]->stop();
    ActionInterval::stop();
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    // The parts are cloned as well, since each holds the state of its own run and cannot be shared
    // by two sequences.
    for (const auto& part : actions) copies.push_back(part->clone());
    return create(copies);
}

// Reverses each part and their order. One part without a reverse makes the whole result null, so
// callers must check for it.
Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Spawn -----------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> list)
{
    return create(std::vector<FiniteTimeAction*>(list));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& list)
{
    auto* a = new Spawn();
    float longest = 0;
    for (FiniteTimeAction* part : list) {
        if (!part) continue;
        a->actions.emplace_back(part);
        // The longest part sets the length; an empty list gives a duration of 0.
        longest = std::max(longest, part->getDuration());
    }
    a->initWithDuration(longest);
    a->autorelease();
    return a;
}

void Spawn::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    // Cleared at each start, because the same spawn may be run again, for instance inside a
    // Repeat.
    finished.assign(actions.size(), false);
    for (auto& part : actions) part->startWithTarget(t);
}

// Gives every unfinished part the same time, measured against its own duration. With parts of 1
// and 4 seconds, t = 0.5 means time 2: the short part is completed and stopped, the long one gets
// 0.5.
void Spawn::update(float t)
{
    const double time = static_cast<double>(t) * duration;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (finished[i]) continue;
        const float progress = t >= 1.0f ? 1.0f : partProgress(time, actions[i]->getDuration());
        actions[i]->update(progress);
        if (!target) return;
        if (progress >= 1.0f) {
            actions[i]->stop();
            // Marked so that later updates, and stop, leave this part alone.
            finished[i] = true;
        }
    }
}

void Spawn::stop()
{
    // The size check covers a stop before the first start, when finished is still empty.
    for (size_t i = 0; i < actions.size(); ++i)
        if (i < finished.size() && !finished[i]) actions[i]->stop();
    ActionInterval::stop();
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (const auto& part : actions) copies.push_back(part->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const
{
    // Each part reversed, padded so that all end together (the reverse of "start together").
    std::vector<FiniteTimeAction*> parts;
    for (const auto& part : actions) {
        FiniteTimeAction* r = part->reverse();
        if (!r) return nullptr;
        // With parts of 1 and 4 seconds, the short one is given a delay of 3 seconds first. The
        // longest needs no delay and is used as it is.
        const float pad = duration - part->getDuration();
        parts.push_back(pad > 0 ? Sequence::create({DelayTime::create(pad), r}) : r);
    }
    return create(parts);
}

// --- Repeat ----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    auto* a = new Repeat();
    a->inner = action;
    a->times = times;
    // The duration covers all rounds; a null action gives 0, and update then does nothing.
    a->initWithDuration(action ? action->getDuration() * static_cast<float>(times) : 0);
    a->autorelease();
    return a;
}

void Repeat::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    completed = 0;
    // While completed is below times, inner is started. The other methods rely on this, so with
    // zero rounds it must not be started at all.
    if (inner && times > 0) inner->startWithTarget(t);
}

// Finishes each round whose end has been reached, then updates the one in progress. With a 2
// second action run 3 times, t = 0.75 means time 4.5: the rounds ending at 2 and 4 are completed,
// and the third gets 0.5 / 2 = 0.25.
void Repeat::update(float t)
{
    if (!inner) return;
    const double d = inner->getDuration();
    const double time = t >= 1.0f ? static_cast<double>(d) * times : static_cast<double>(t) * duration;
    auto finishRound = [&] {
        inner->update(1);
        // False tells the loop that the action was stopped during the round, so nothing more may
        // be touched.
        if (!target) return false;
        inner->stop();
        ++completed;
        // No restart after the last round, so that stop has nothing left to stop.
        if (completed < times) inner->startWithTarget(target);
        return true;
    };
    // An action of no length runs all its rounds in a single update, and t = 1 completes whatever
    // rounds remain.
    while (completed < times && (d <= 0 || t >= 1.0f || time + kActionTimeEpsilon >= (completed + 1) * d))
        if (!finishRound()) return;
    if (completed < times) inner->update(partProgress(time - completed * d, d));
}

void Repeat::stop()
{
    if (inner && completed < times) inner->stop();
    ActionInterval::stop();
}

Repeat* Repeat::clone() const { return create(inner ? inner->clone() : nullptr, times); }

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* r = inner ? inner->reverse() : nullptr;
    return r ? create(r, times) : nullptr;
}

// --- RepeatForever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    auto* a = new RepeatForever();
    a->inner = action;
    a->autorelease();
    return a;
}

void RepeatForever::startWithTarget(Node* t)
{
    Action::startWithTarget(t);
    if (inner) inner->startWithTarget(t);
}

// Drives inner by its own step, not by update, as there is no overall duration to measure progress
// against.
void RepeatForever::step(float dt)
{
    if (!inner) return;
    inner->step(dt);
    if (!target) return;
    // Carry the time past the end of one round into the next, so rounds do not drift.
    for (int guard = 0; inner->isDone() && guard < 64; ++guard) {
        // If a round of 0.5 seconds has reached 0.6, the remaining 0.1 goes to the new round. The
        // guard limits how many restarts one frame can make when the frame is long and the action
        // short.
        const double over = inner->getElapsed() - inner->getDuration();
        inner->stop();
        inner->startWithTarget(target);
        // An action of no length would be done again at once, so it is restarted only once a
        // frame.
        if (inner->getDuration() <= 0 || over <= kActionTimeEpsilon) break;
        inner->step(static_cast<float>(over));
        if (!target) return;
    }
}

void RepeatForever::stop()
{
    if (inner) inner->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const { return create(inner ? inner->clone() : nullptr); }

// --- Moves -----------------------------------------------------------------------------------

MoveBy* MoveBy::create(float d, const Vec2& delta)
{
    auto* a = new MoveBy();
    a->initWithDuration(d);
    a->delta = delta;
    a->autorelease();
    return a;
}

void MoveBy::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    // Without this reset, a second run would begin with a jump backwards.
    lastT = 0;
}

void MoveBy::update(float t)
{
    // Relative steps, so a move combines with other moves and with the node's own motion.
    if (!target) return;
    // With a delta of 100 across, going from t = 0.25 to 0.4 adds 15 to whatever position the node
    // has now.
    target->setPosition(target->getPosition() + delta * (t - lastT));
    lastT = t;
}

MoveTo* MoveTo::create(float d, const Vec2& position)
{
    auto* a = new MoveTo();
    a->initWithDuration(d);
    a->end = position;
    a->autorelease();
    return a;
}

void MoveTo::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    start = t->getPosition();
}

void MoveTo::update(float t)
{
    // Sets the position outright from the stored start, so other motion of the node during the
    // move is overwritten, unlike in MoveBy.
    if (target) target->setPosition(start + (end - start) * t);
}

namespace {
// A straight line plus one parabola for each hop. 4 * frac * (1 - frac) is 0 at take-off and
// landing and 1 halfway, so height is the peak: with 2 jumps and height 50, t = 0.25 is the middle
// of the first hop and adds 50.
Vec2 jumpOffset(const Vec2& delta, float height, int jumps, float t)
{
    const float frac = std::fmod(t * static_cast<float>(jumps), 1.0f);
    return {delta.x * t, delta.y * t + height * 4 * frac * (1 - frac)};
}
} // namespace

JumpBy* JumpBy::create(float d, const Vec2& delta, float height, int jumps)
{
    auto* a = new JumpBy();
    a->initWithDuration(d);
    a->delta = delta;
    a->height = height;
    // At least one hop, even if zero or a negative count is passed.
    a->jumps = std::max(1, jumps);
    a->autorelease();
    return a;
}

void JumpBy::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    lastOffset = {};
}

void JumpBy::update(float t)
{
    if (!target) return;
    // The last step uses delta itself, so the landing does not depend on rounding in the hop
    // formula.
    const Vec2 offset = t >= 1.0f ? delta : jumpOffset(delta, height, jumps, t);
    // Only the change since the last update is added, which lets the jump combine with other
    // moves.
    target->setPosition(target->getPosition() + (offset - lastOffset));
    lastOffset = offset;
}

JumpTo* JumpTo::create(float d, const Vec2& position, float height, int jumps)
{
    auto* a = new JumpTo();
    a->initWithDuration(d);
    a->end = position;
    a->height = height;
    a->jumps = std::max(1, jumps);
    a->autorelease();
    return a;
}

void JumpTo::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    start = t->getPosition();
}

void JumpTo::update(float t)
{
    if (!target) return;
    // Measured from the stored start, so the node lands on end whatever else has moved it.
    const Vec2 offset = t >= 1.0f ? end - start : jumpOffset(end - start, height, jumps, t);
    target->setPosition(start + offset);
}

// --- Scale and rotation ----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float d, float sx, float sy)
{
    auto* a = new ScaleTo();
    a->initWithDuration(d);
    a->endX = sx;
    a->endY = sy;
    a->autorelease();
    return a;
}

void ScaleTo::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    startX = t->getScaleX();
    startY = t->getScaleY();
}

void ScaleTo::update(float t)
{
    if (target) target->setScale(startX + (endX - startX) * t, startY + (endY - startY) * t);
}

ScaleBy* ScaleBy::create(float d, float sx, float sy)
{
    auto* a = new ScaleBy();
    a->initWithDuration(d);
    a->byX = sx;
    a->byY = sy;
    a->autorelease();
    return a;
}

void ScaleBy::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    startX = t->getScaleX();
    startY = t->getScaleY();
}

void ScaleBy::update(float t)
{
    if (!target) return;
    // The factor grows evenly from 1 to byX: a start of 2 with byX = 3 gives 2 * 2 = 4 halfway and
    // 6 at the end.
    target->setScale(startX * (1 + (byX - 1) * t), startY * (1 + (byY - 1) * t));
}

RotateTo* RotateTo::create(float d, float degrees)
{
    auto* a = new RotateTo();
    a->initWithDuration(d);
    a->end = degrees;
    a->autorelease();
    return a;
}

void RotateTo::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    start = t->getRotation();
}

void RotateTo::update(float t)
{
    if (!target) return;
    // The short way round.
    float diff = std::fmod(end - start, 360.0f);
    // The difference is brought within -180 to 180. From 350 to 10 it is -340, which becomes 20,
    // so the node turns 20 degrees forward.
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    // Ends on the exact value asked for; in that example start + diff would leave 370 where 10 was
    // wanted.
    target->setRotation(t >= 1.0f ? end : start + diff * t);
}

RotateBy* RotateBy::create(float d, float degrees)
{
    auto* a = new RotateBy();
    a->initWithDuration(d);
    a->by = degrees;
    a->autorelease();
    return a;
}

void RotateBy::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    start = t->getRotation();
}

void RotateBy::update(float t)
{
    // The angle is not reduced, so 720 makes two full turns.
    if (target) target->setRotation(start + by * t);
}

// --- Fades and tints -------------------------------------------------------------------------

FadeTo* FadeTo::create(float d, uint8_t opacity)
{
    auto* a = new FadeTo();
    a->initWithDuration(d);
    a->end = opacity;
    a->autorelease();
    return a;
}

void FadeTo::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    // The fade begins at whatever opacity the node has when the action starts.
    start = t->getOpacity();
}

void FadeTo::update(float t)
{
    if (target) target->setOpacity(lerpByte(start, end, t));
}

FadeIn* FadeIn::create(float d)
{
    auto* a = new FadeIn();
    a->initWithDuration(d);
    a->end = 255;
    a->autorelease();
    return a;
}

void FadeIn::startWithTarget(Node* t) { FadeTo::startWithTarget(t); }

FiniteTimeAction* FadeIn::reverse() const { return FadeOut::create(duration); }

FadeOut* FadeOut::create(float d)
{
    auto* a = new FadeOut();
    a->initWithDuration(d);
    a->end = 0;
    a->autorelease();
    return a;
}

void FadeOut::startWithTarget(Node* t) { FadeTo::startWithTarget(t); }

FiniteTimeAction* FadeOut::reverse() const { return FadeIn::create(duration); }

TintTo* TintTo::create(float d, const Color3B& color)
{
    auto* a = new TintTo();
    a->initWithDuration(d);
    a->end = color;
    a->autorelease();
    return a;
}

void TintTo::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    start = t->getColor();
}

void TintTo::update(float t)
{
    if (target)
        target->setColor({lerpByte(start.r, end.r, t), lerpByte(start.g, end.g, t), lerpByte(start.b, end.b, t)});
}

// --- Easing ----------------------------------------------------------------------------------

EaseAction* EaseAction::create(ActionInterval* action, Curve curve)
{
    auto* a = new EaseAction();
    // Takes the duration of the wrapped action: easing changes its pace, not its length.
    a->initWithDuration(action ? action->getDuration() : 0);
    a->inner = action;
    a->curve = curve;
    a->autorelease();
    return a;
}

void EaseAction::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    if (inner) inner->startWithTarget(t);
}

void EaseAction::update(float t)
{
    // Some curves go past 1 on the way, but the end is always exactly 1, so the wrapped action
    // finishes on its own end value.
    if (inner) inner->update(t >= 1.0f ? 1.0f : apply(curve, t));
}

void EaseAction::stop()
{
    if (inner) inner->stop();
    ActionInterval::stop();
}

EaseAction* EaseAction::clone() const { return create(inner ? inner->clone() : nullptr, curve); }

// Maps even progress to eased progress. The In curves start slowly and the Out curves slow down
// towards the end: at t = 0.5, QuadIn gives 0.25 and QuadOut 0.75.
float EaseAction::apply(Curve c, float t)
{
    switch (c) {
    case Curve::SineIn: return 1 - std::cos(t * kPi / 2);
    case Curve::SineOut: return std::sin(t * kPi / 2);
    case Curve::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
    case Curve::QuadIn: return t * t;
    case Curve::QuadOut: return t * (2 - t);
    case Curve::BackOut: {
        const float s = 1.70158f, u = t - 1;
        // Overshoots and comes back: at t = 0.5, u is -0.5 and the result is about 1.088.
        return u * u * ((s + 1) * u + s) + 1;
    }
    case Curve::ElasticOut:
        // The ends are returned as they are, since at t = 1 the formula below would give about
        // 1.0005.
        if (t <= 0 || t >= 1) return t;
        // A wave with a period of 0.3 around 1, which dies away as t grows.
        return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * (2 * kPi) / 0.3f) + 1;
    case Curve::BounceOut: {
        // Four parabolas in turn, the first rising from 0 to 1 and each later one dipping less: to
        // 0.75, 0.9375 and 0.984375. At t = 0.5 the second applies and gives about 0.766.
        if (t < 1 / 2.75f) return 7.5625f * t * t;
        if (t < 2 / 2.75f) {
            t -= 1.5f / 2.75f;
            return 7.5625f * t * t + 0.75f;
        }
        if (t < 2.5f / 2.75f) {
            t -= 2.25f / 2.75f;
            return 7.5625f * t * t + 0.9375f;
        }
        t -= 2.625f / 2.75f;
        return 7.5625f * t * t + 0.984375f;
    }
    }
    // Reached only by a value outside the enumerators, which leaves progress unchanged.
    return t;
}

} // namespace engine
