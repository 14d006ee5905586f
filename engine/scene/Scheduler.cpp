// The frame scheduler.
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Accumulated float time reaches a threshold within this tolerance: 60 frames of 1/60 s make
// exactly one second.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

struct Scheduler::Entry {
    Target target = nullptr;
    Callback callback;
    IdleTest idle; // updates only; empty: always work
    int priority = 0;
    bool isTimer = false;
    bool removed = false;
    TargetState* state = nullptr; // the target's books; valid while the entry is not removed
    Updates::iterator updateSlot; // where an update sits in `updates`
    Timers::iterator timerSlot;   // where a timer sits in `timers`
    // Timers only.
    std::string key;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeatsLeft = 0; // firings after the first
    bool fired = false;
};

// What the scheduler knows of one target: its pause state and its live entries.
struct Scheduler::TargetState {
    bool paused = false;
    Entry* update = nullptr;
    std::unordered_map<std::string, Entry*> timers; // by key
    bool idle() const { return !update && timers.empty(); }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetState& Scheduler::stateFor(Target target)
{
    auto& state = targets[target];
    if (!state) {
        state = std::make_unique<TargetState>();
        idleTargets.push_back(target);
    }
    return *state;
}

const Scheduler::TargetState* Scheduler::findState(Target target) const
{
    const auto it = targets.find(target);
    return it == targets.end() ? nullptr : it->second.get();
}

void Scheduler::scheduleUpdate(Target target, int priority, bool paused, Callback callback, IdleTest idle)
{
    unscheduleUpdate(target);
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.target = target;
    e.priority = priority;
    e.callback = std::move(callback);
    e.idle = std::move(idle);
    // A multimap puts an equal key after those already there: same priorities run as scheduled.
    e.updateSlot = updates.emplace(priority, std::move(entry));
    updatesChanged = true;
    adoptTarget(target, paused, e);
    e.state->update = &e;
}

void Scheduler::adoptTarget(Target target, bool paused, Entry& entry)
{
    // A target that is already known keeps its pause state (the pause popup may hold it paused);
    // a new one takes the caller's.
    const bool known = findState(target) != nullptr;
    TargetState& state = stateFor(target);
    if (!known) state.paused = paused;
    entry.state = &state;
}

void Scheduler::retire(Entry& e)
{
    if (e.removed) return;
    e.removed = true;
    TargetState& state = *e.state;
    if (e.isTimer) state.timers.erase(e.key);
    else state.update = nullptr;
    if (state.idle()) idleTargets.push_back(e.target);
    retired.push_back(&e);
}

void Scheduler::unscheduleUpdate(Target target)
{
    auto it = targets.find(target);
    if (it != targets.end() && it->second->update) retire(*it->second->update);
    if (!updating) collectGarbage();
}

void Scheduler::schedule(Callback callback, Target target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key)
{
    unschedule(key, target);
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.target = target;
    e.isTimer = true;
    e.callback = std::move(callback);
    e.key = key;
    e.interval = interval;
    e.delay = delay;
    e.repeatsLeft = repeat;
    e.timerSlot = timers.insert(timers.end(), std::move(entry));
    timersChanged = true;
    adoptTarget(target, paused, e);
    e.state->timers[key] = &e;
}

void Scheduler::scheduleOnce(Callback callback, Target target, float delay, const std::string& key)
{
    schedule(std::move(callback), target, 0, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, Target target)
{
    auto it = targets.find(target);
    if (it != targets.end()) {
        auto timer = it->second->timers.find(key);
        if (timer != it->second->timers.end()) retire(*timer->second);
    }
    if (!updating) collectGarbage();
}

void Scheduler::unscheduleAllForTarget(Target target)
{
    auto it = targets.find(target);
    if (it != targets.end()) {
        TargetState& state = *it->second;
        std::vector<Entry*> doomed; // retiring takes them out of state.timers
        for (auto& [key, e] : state.timers) doomed.push_back(e);
        for (Entry* e : doomed) retire(*e);
        if (state.update) retire(*state.update);
    }
    if (!updating) collectGarbage();
}

bool Scheduler::isScheduled(const std::string& key, Target target) const
{
    const TargetState* s = findState(target);
    return s && s->timers.count(key) > 0;
}

void Scheduler::pauseTarget(Target target) { stateFor(target).paused = true; }

void Scheduler::resumeTarget(Target target)
{
    // Only targets still known are resumed: a target that went away meanwhile is not revived.
    auto it = targets.find(target);
    if (it != targets.end()) it->second->paused = false;
}

bool Scheduler::isTargetPaused(Target target) const
{
    const TargetState* s = findState(target);
    return s && s->paused;
}

std::set<Scheduler::Target> Scheduler::pauseAllTargetsWithMinPriority(int minPriority)
{
    std::set<Target> paused;
    auto pauseIt = [&](Entry& e) {
        if (!e.state->paused) {
            e.state->paused = true;
            paused.insert(e.target);
        }
    };
    for (auto it = updates.lower_bound(minPriority); it != updates.end(); ++it)
        if (!it->second->removed) pauseIt(*it->second);
    if (minPriority <= 0)
        for (auto& e : timers)
            if (!e->removed) pauseIt(*e);
    return paused;
}

void Scheduler::resumeTargets(const std::set<Target>& set)
{
    for (Target t : set) resumeTarget(t);
}

void Scheduler::update(float dt)
{
    updating = true;
    // Entries added during this frame start in the next one: iterate over what exists now.
    // Entries retired meanwhile stay in place, marked, until the frame is over.
    if (updatesChanged) {
        frameUpdates.clear();
        for (auto& [priority, e] : updates) frameUpdates.push_back(e.get());
        updatesChanged = false;
    }
    for (Entry* e : frameUpdates) {
        if (e->removed || e->state->paused) continue;
        e->callback(dt);
    }

    if (timersChanged) {
        frameTimers.clear();
        for (auto& e : timers) frameTimers.push_back(e.get());
        timersChanged = false;
    }
    for (Entry* e : frameTimers) {
        if (e->removed || e->state->paused) continue;
        e->elapsed += dt;
        const double due = e->fired ? e->interval : e->delay;
        if (e->elapsed + kTimeEpsilon < due) continue;
        const auto since = static_cast<float>(e->elapsed);
        e->elapsed = e->fired && e->interval > 0 ? std::max(0.0, e->elapsed - e->interval) : 0.0;
        if (e->fired && e->repeatsLeft != REPEAT_FOREVER) --e->repeatsLeft;
        e->fired = true;
        // Copy: the callback may unschedule (and so replace) its own entry.
        Callback callback = e->callback;
        if (e->repeatsLeft == 0) retire(*e);
        callback(since);
    }
    updating = false;
    collectGarbage();
}

namespace {

// Frames of `dt` until a timer with `elapsed` of `due` seconds fires, counting the firing frame,
// summed one frame at a time as update() sums them; at most `limit`.
long framesUntilDue(double elapsed, double due, float dt, long limit)
{
    if (dt <= 0) return limit;
    long frames = 0;
    while (frames < limit) {
        ++frames;
        elapsed += dt;
        if (elapsed + kTimeEpsilon >= due) break;
    }
    return frames;
}

} // namespace

long Scheduler::idleFrames(float dt) const
{
    for (const auto& [priority, e] : updates) {
        if (e->removed || e->state->paused) continue;
        if (!e->idle || !e->idle()) return 0;
    }
    // A timer a long way off still lets the loop sleep that long; past this it sleeps again.
    constexpr long kLookAhead = 60L * 60 * 60; // an hour of 1/60 s frames
    long idle = kNoWorkDue;
    for (const auto& e : timers) {
        if (e->removed || e->state->paused) continue;
        const double due = e->fired ? e->interval : e->delay;
        idle = std::min(idle, framesUntilDue(e->elapsed, due, dt, kLookAhead) - 1);
        if (idle <= 0) return 0;
    }
    return idle;
}

std::vector<Scheduler::Target> Scheduler::busyTargets(float dt) const
{
    std::vector<Target> busy;
    for (const auto& [priority, e] : updates)
        if (!e->removed && !e->state->paused && (!e->idle || !e->idle())) busy.push_back(e->target);
    for (const auto& e : timers) {
        if (e->removed || e->state->paused) continue;
        if (framesUntilDue(e->elapsed, e->fired ? e->interval : e->delay, dt, 2) <= 1) busy.push_back(e->target);
    }
    return busy;
}

void Scheduler::skipIdleFrames(long frames, float dt)
{
    if (frames <= 0) return;
    for (auto& e : timers) {
        if (e->removed || e->state->paused) continue;
        // The same sums, in the same order, as the frames themselves would have made.
        for (long i = 0; i < frames; ++i) e->elapsed += dt;
    }
}

void Scheduler::collectGarbage()
{
    // Letting a callback go may free what it holds, and a node freed so unschedules itself:
    // the entries are taken out first and destroyed only once the books are whole again.
    std::vector<std::unique_ptr<Entry>> dying;
    dying.reserve(retired.size());
    for (Entry* e : retired) {
        if (e->isTimer) {
            dying.push_back(std::move(*e->timerSlot));
            timers.erase(e->timerSlot);
            timersChanged = true;
        } else {
            dying.push_back(std::move(e->updateSlot->second));
            updates.erase(e->updateSlot);
            updatesChanged = true;
        }
    }
    retired.clear();
    // A target with no entries left is forgotten, pause state and all.
    for (Target t : idleTargets) {
        auto it = targets.find(t);
        if (it != targets.end() && it->second->idle()) targets.erase(it);
    }
    idleTargets.clear();
}

} // namespace engine
