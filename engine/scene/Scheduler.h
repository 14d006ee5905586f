// The frame scheduler: per-frame updates ordered by priority and timers (repeating or one-shot),
// each belonging to a target. Targets can be paused and resumed one by one or wholesale, as the
// pause popup freezes the game. Time comes only from the dt given to update().
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Scheduler final {
public:
    using Callback = std::function<void(float dt)>;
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
    // Scheduling again replaces the callback and priority.
    void scheduleUpdate(Target target, int priority, bool paused, Callback callback);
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

private:
    struct Entry;
    struct TargetState;
    TargetState& stateFor(Target target);
    void adoptTarget(Target target, bool paused);
    const TargetState* findState(Target target) const;
    void collectGarbage();

    std::vector<std::unique_ptr<Entry>> updates; // kept sorted by priority (stable)
    std::vector<std::unique_ptr<Entry>> timers;  // in the order they were scheduled
    std::vector<std::unique_ptr<TargetState>> targets;
    std::vector<Entry*> frameUpdates, frameTimers; // reused by update()
    bool updating = false;
};

} // namespace engine
