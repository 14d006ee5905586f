// The frame scheduler.
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Accumulated float time reaches a threshold within this tolerance: 60 frames of 1/60 s make
// exactly one second.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

struct Scheduler::TargetState {
    Target target = nullptr;
    bool paused = false;
};

struct Scheduler::Entry {
    Target target = nullptr;
    Callback callback;
    int priority = 0;
    // Timers only.
    std::string key;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeatsLeft = 0; // firings after the first
    bool fired = false;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetState& Scheduler::stateFor(Target target)
{
    for (auto& s : targets)
        if (s->target == target) return *s;
    targets.push_back(std::make_unique<TargetState>());
    targets.back()->target = target;
    return *targets.back();
}

const Scheduler::TargetState* Scheduler::findState(Target target) const
{
    for (const auto& s : targets)
        if (s->target == target) return s.get();
    return nullptr;
}

void Scheduler::scheduleUpdate(Target target, int priority, bool paused, Callback callback)
{
    unscheduleUpdate(target);
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = std::move(callback);
    auto pos = std::upper_bound(updates.begin(), updates.end(), priority,
                                [](int p, const std::unique_ptr<Entry>& e) { return p < e->priority; });
    updates.insert(pos, std::move(entry));
    adoptTarget(target, paused);
}

void Scheduler::adoptTarget(Target target, bool paused)
{
    // A target that is already known keeps its pause state (the pause popup may hold it paused);
    // a new one takes the caller's.
    const bool known = findState(target) != nullptr;
    TargetState& state = stateFor(target);
    if (!known) state.paused = paused;
}

void Scheduler::unscheduleUpdate(Target target)
{
    for (auto& e : updates)
        if (e->target == target) e->removed = true;
    if (!updating) collectGarbage();
}

void Scheduler::schedule(Callback callback, Target target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key)
{
    unschedule(key, target);
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->callback = std::move(callback);
    entry->key = key;
    entry->interval = interval;
    entry->delay = delay;
    entry->repeatsLeft = repeat;
    timers.push_back(std::move(entry));
    adoptTarget(target, paused);
}

void Scheduler::scheduleOnce(Callback callback, Target target, float delay, const std::string& key)
{
    schedule(std::move(callback), target, 0, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, Target target)
{
    for (auto& e : timers)
        if (e->target == target && e->key == key) e->removed = true;
    if (!updating) collectGarbage();
}

void Scheduler::unscheduleAllForTarget(Target target)
{
    for (auto& e : timers)
        if (e->target == target) e->removed = true;
    for (auto& e : updates)
        if (e->target == target) e->removed = true;
    if (!updating) collectGarbage();
}

bool Scheduler::isScheduled(const std::string& key, Target target) const
{
    return std::any_of(timers.begin(), timers.end(),
                       [&](const auto& e) { return e->target == target && e->key == key && !e->removed; });
}

void Scheduler::pauseTarget(Target target) { stateFor(target).paused = true; }

void Scheduler::resumeTarget(Target target)
{
    // Only targets still known are resumed: a target that went away meanwhile is not revived.
    for (auto& s : targets)
        if (s->target == target) s->paused = false;
}

bool Scheduler::isTargetPaused(Target target) const
{
    const TargetState* s = findState(target);
    return s && s->paused;
}

std::set<Scheduler::Target> Scheduler::pauseAllTargetsWithMinPriority(int minPriority)
{
    std::set<Target> paused;
    auto pauseIt = [&](Target t) {
        TargetState& s = stateFor(t);
        if (!s.paused) {
            s.paused = true;
            paused.insert(t);
        }
    };
    for (auto& e : updates)
        if (!e->removed && e->priority >= minPriority) pauseIt(e->target);
    if (minPriority <= 0)
        for (auto& e : timers)
            if (!e->removed) pauseIt(e->target);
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
    frameUpdates.clear();
    for (auto& e : updates) frameUpdates.push_back(e.get());
    for (Entry* e : frameUpdates) {
        if (e->removed || isTargetPaused(e->target)) continue;
        e->callback(dt);
    }

    frameTimers.clear();
    for (auto& e : timers) frameTimers.push_back(e.get());
    for (Entry* e : frameTimers) {
        if (e->removed || isTargetPaused(e->target)) continue;
        e->elapsed += dt;
        const double due = e->fired ? e->interval : e->delay;
        if (e->elapsed + kTimeEpsilon < due) continue;
        const auto since = static_cast<float>(e->elapsed);
        e->elapsed = e->fired && e->interval > 0 ? std::max(0.0, e->elapsed - e->interval) : 0.0;
        if (e->fired && e->repeatsLeft != REPEAT_FOREVER) --e->repeatsLeft;
        e->fired = true;
        if (e->repeatsLeft == 0) e->removed = true;
        // Copy: the callback may unschedule (and so replace) its own entry.
        Callback callback = e->callback;
        callback(since);
    }
    updating = false;
    collectGarbage();
}

void Scheduler::collectGarbage()
{
    auto gone = [](const std::unique_ptr<Entry>& e) { return e->removed; };
    updates.erase(std::remove_if(updates.begin(), updates.end(), gone), updates.end());
    timers.erase(std::remove_if(timers.begin(), timers.end(), gone), timers.end());
    targets.erase(std::remove_if(targets.begin(), targets.end(),
                                 [&](const std::unique_ptr<TargetState>& s) {
                                     auto uses = [&](const std::unique_ptr<Entry>& e) {
                                         return e->target == s->target;
                                     };
                                     return std::none_of(updates.begin(), updates.end(), uses) &&
                                            std::none_of(timers.begin(), timers.end(), uses);
                                 }),
                  targets.end());
}

} // namespace engine
