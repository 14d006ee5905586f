// The frame scheduler: per-frame updates ordered by priority and timers (repeating or one-shot),
// each belonging to a target. Targets can be paused and resumed one by one or wholesale, as the
// pause popup freezes the game. Time comes only from the dt given to update().
#pragma once

#include <climits>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler final {
public:
    using Callback = std::function<void(float dt)>;
    // Whether an update would do nothing if it ran now (see idleFrames).
    using IdleTest = std::function<bool()>;
    using Target = const void*;

    // The engine's own updates (the action driver) run at this priority and survive
    // pauseAllTargetsWithMinPriority(PRIORITY_NON_SYSTEM_MIN).
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One update per target, called every frame with the frame's dt; lower priorities run first.
    // Scheduling again replaces the callback and priority. `idle`, when given, tells whether the
    // update would do nothing if it ran now; without it the update always counts as work.
    void scheduleUpdate(Target target, int priority, bool paused, Callback callback, IdleTest idle = {});
    void unscheduleUpdate(Target target);

    // A timer: fires after `delay` seconds, then every `interval` seconds (0 = every frame),
    // `repeat` more times (REPEAT_FOREVER for ever). The callback receives the time since the
    // previous firing. A key identifies the timer within its target; reusing it replaces it.
    void schedule(Callback callback, Target target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    // Fires once, `delay` seconds from now (in the first frame whose accumulated time reaches it).
    void scheduleOnce(Callback callback, Target target, float delay, const std::string& key);
    void unschedule(const std::string& key, Target target);
    void unscheduleAllForTarget(Target target);
    bool isScheduled(const std::string& key, Target target) const;

    void pauseTarget(Target target);
    void resumeTarget(Target target);
    bool isTargetPaused(Target target) const;
    // Pauses every target with an update of at least minPriority, and every timer target (timers
    // count as priority 0). Returns the targets that were running and are now paused.
    std::set<Target> pauseAllTargetsWithMinPriority(int minPriority);
    std::set<Target> pauseAllTargets() { return pauseAllTargetsWithMinPriority(PRIORITY_SYSTEM); }
    void resumeTargets(const std::set<Target>& targets);

    // Runs one frame: updates in priority order, then timers.
    void update(float dt);

    // How many of the coming frames of `dt` seconds would run no callback at all: every update
    // that is not paused says it is idle, and no timer falls due in them (the next one fires in
    // the frame after). 0 when the next frame has work; kNoWorkDue when nothing will ever come
    // due by itself. Such frames may be left out with skipIdleFrames.
    static constexpr long kNoWorkDue = 1L << 40;
    long idleFrames(float dt) const;
    // Leaves out `frames` frames that idleFrames promised would run nothing: the timers advance
    // by exactly the time those frames would have added, and nothing is called.
    void skipIdleFrames(long frames, float dt);
    // The targets that keep the next frame busy: an update not paused that is not idle, or a
    // timer due in it (for finding what keeps a screen at rest awake).
    std::vector<Target> busyTargets(float dt) const;

private:
    struct Entry;
    struct TargetState;
    using Updates = std::multimap<int, std::unique_ptr<Entry>>; // by priority, then as scheduled
    using Timers = std::list<std::unique_ptr<Entry>>;           // in the order they were scheduled

    TargetState& stateFor(Target target);
    const TargetState* findState(Target target) const;
    void adoptTarget(Target target, bool paused, Entry& entry);
    // Takes a live entry out of its target's books; the entry itself stays, marked, until the
    // next collectGarbage (after the frame when update() is running).
    void retire(Entry& entry);
    // Lets go of retired entries and of targets left with no entries. Runs after each unschedule
    // outside update() and after each frame.
    void collectGarbage();

    // Each operation touches only its own target's entries, so scheduling and unscheduling N
    // targets costs time in proportion to N.
    Updates updates;
    Timers timers;
    std::unordered_map<Target, std::unique_ptr<TargetState>> targets;
    std::vector<Target> idleTargets;               // may have no entries left; checked by collectGarbage
    std::vector<Entry*> retired;                   // still in updates or timers, erased by collectGarbage
    std::vector<Entry*> frameUpdates, frameTimers; // reused by update()
    // Whether entries were added to or erased from `updates` / `timers` since their lists above
    // were made: most frames change neither, and walking the books each frame costs.
    bool updatesChanged = true, timersChanged = true;
    bool updating = false;
};

} // namespace engine
