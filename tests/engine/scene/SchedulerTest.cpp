// The scheduler: update order by priority, one-shot timers, and pausing every target at or above
// a priority while the engine's own updates keep running.
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Scheduler;

namespace {

constexpr float kDt = 1.0f / 60;

TEST(SchedulerTest, UpdatesRunInPriorityOrderThenTimers)
{
    Scheduler s;
    std::vector<std::string> log;
    int a, b, c, d;
    s.scheduleUpdate(&a, 5, false, [&](float) { log.push_back("a5"); });
    s.scheduleUpdate(&b, -3, false, [&](float) { log.push_back("b-3"); });
    s.scheduleUpdate(&c, 5, false, [&](float) { log.push_back("c5"); });
    s.schedule([&](float) { log.push_back("timer"); }, &d, 0, Scheduler::REPEAT_FOREVER, 0, false, "t");
    s.update(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"b-3", "a5", "c5", "timer"}));
}

TEST(SchedulerTest, OneShotTimersFireOnceWhenTheirTimeIsReached)
{
    const struct {
        float delay;
        int frame;
    } cases[] = {{0, 1}, {1.0f / 30, 2}, {2.0f, 120}, {0.05f, 3}};
    for (const auto& c : cases) {
        Scheduler s;
        int target = 0, fired = 0, firstFrame = -1;
        s.scheduleOnce([&](float) { ++fired; }, &target, c.delay, "once");
        for (int f = 1; f <= 200; ++f) {
            s.update(kDt);
            if (fired && firstFrame < 0) firstFrame = f;
        }
        EXPECT_EQ(firstFrame, c.frame) << "delay " << c.delay;
        EXPECT_EQ(fired, 1);
        EXPECT_FALSE(s.isScheduled("once", &target));
    }
}

TEST(SchedulerTest, RepeatCountsAndIntervals)
{
    Scheduler s;
    int target = 0;
    std::vector<int> frames;
    int frame = 0;
    s.schedule([&](float) { frames.push_back(frame); }, &target, 0.1f, 2, 0.05f, false, "r");
    for (frame = 1; frame <= 40; ++frame) s.update(kDt);
    EXPECT_EQ(frames, (std::vector<int>{3, 9, 15})); // after 0.05 s, then every 0.1 s, 2 repeats
}

TEST(SchedulerTest, PausingByMinimumPriorityKeepsSystemUpdates)
{
    Scheduler s;
    int system = 0, game = 0, timerOwner = 0, alreadyPaused = 0;
    int systemRuns = 0, gameRuns = 0, timerRuns = 0;
    s.scheduleUpdate(&system, Scheduler::PRIORITY_SYSTEM, false, [&](float) { ++systemRuns; });
    s.scheduleUpdate(&game, 0, false, [&](float) { ++gameRuns; });
    s.schedule([&](float) { ++timerRuns; }, &timerOwner, 0, Scheduler::REPEAT_FOREVER, 0, false, "t");
    s.scheduleUpdate(&alreadyPaused, 1, true, [](float) {});

    auto paused = s.pauseAllTargetsWithMinPriority(Scheduler::PRIORITY_NON_SYSTEM_MIN);
    EXPECT_EQ(paused, (std::set<Scheduler::Target>{&game, &timerOwner}));
    for (int i = 0; i < 10; ++i) s.update(kDt);
    EXPECT_EQ(systemRuns, 10);
    EXPECT_EQ(gameRuns, 0);
    EXPECT_EQ(timerRuns, 0);

    s.resumeTargets(paused);
    s.update(kDt);
    EXPECT_EQ(gameRuns, 1);
    EXPECT_EQ(timerRuns, 1);
    EXPECT_TRUE(s.isTargetPaused(&alreadyPaused)); // it was not ours to resume
}

TEST(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers)
{
    Scheduler s;
    int a = 0, b = 0, runsA = 0, runsB = 0;
    s.scheduleUpdate(&a, 0, false, [&](float) {
        ++runsA;
        s.unscheduleUpdate(&a);
        s.unscheduleUpdate(&b);
    });
    s.scheduleUpdate(&b, 1, false, [&](float) { ++runsB; });
    s.update(kDt);
    s.update(kDt);
    EXPECT_EQ(runsA, 1);
    EXPECT_EQ(runsB, 0);
}

TEST(SchedulerTest, EntriesScheduledDuringAFrameWaitForTheirTurn)
{
    // Each turn of a frame (updates, then timers) runs what it held when it began: an update
    // scheduled by an update runs from the next frame on, a timer it schedules in this frame's
    // timer turn, and a timer scheduled by a timer in the next frame.
    Scheduler s;
    std::vector<std::string> log;
    int a = 0, b = 0, c = 0, d = 0;
    s.scheduleUpdate(&a, 0, false, [&](float) {
        log.push_back("a");
        if (s.isScheduled("c", &c)) return;
        s.scheduleUpdate(&b, 1, false, [&](float) { log.push_back("b"); });
        s.schedule(
            [&](float) {
                log.push_back("c");
                if (!s.isScheduled("d", &d))
                    s.schedule([&](float) { log.push_back("d"); }, &d, 0, Scheduler::REPEAT_FOREVER, 0, false, "d");
            },
            &c, 0, Scheduler::REPEAT_FOREVER, 0, false, "c");
    });
    s.update(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    s.update(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "a", "b", "c", "d"}));
}

TEST(SchedulerTest, TimersMayUnscheduleOrReplaceThemselvesWhileFiring)
{
    Scheduler s;
    int target = 0, stopped = 0, replaced = 0, later = 0, other = 0;
    std::vector<int> framesOfLater;
    int frame = 0;
    s.schedule(
        [&](float) {
            ++stopped;
            s.unschedule("stop", &target);
        },
        &target, 0, Scheduler::REPEAT_FOREVER, 0, false, "stop");
    // Replaces itself under its own key with a slower timer; the old one never fires again.
    s.schedule(
        [&](float) {
            ++replaced;
            s.schedule(
                [&](float) {
                    framesOfLater.push_back(frame);
                    ++later;
                },
                &target, 0.5f, Scheduler::REPEAT_FOREVER, 0.5f, false, "swap");
        },
        &target, 0, Scheduler::REPEAT_FOREVER, 0, false, "swap");
    // A timer of the same target that the others leave alone.
    s.schedule([&](float) { ++other; }, &target, 0, Scheduler::REPEAT_FOREVER, 0, false, "other");
    for (frame = 1; frame <= 61; ++frame) s.update(kDt);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(s.isScheduled("stop", &target));
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(framesOfLater, (std::vector<int>{31, 61})); // counted from the frame after the swap
    EXPECT_EQ(later, 2);
    EXPECT_TRUE(s.isScheduled("swap", &target));
    EXPECT_EQ(other, 61);
}

TEST(SchedulerTest, ATargetRemovedDuringItsOwnUpdateStopsAtOnceAndIsForgotten)
{
    Scheduler s;
    int doomed = 0, after = 0, updates = 0, timers = 0, afterRuns = 0;
    // The other target's update comes later in the frame and still runs.
    s.scheduleUpdate(&doomed, 0, false, [&](float) {
        ++updates;
        s.unscheduleAllForTarget(&doomed);
    });
    s.schedule([&](float) { ++timers; }, &doomed, 0, Scheduler::REPEAT_FOREVER, 0, false, "t");
    s.scheduleUpdate(&after, 1, false, [&](float) { ++afterRuns; });
    s.update(kDt);
    s.update(kDt);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(timers, 0); // its timer was gone before the timers' turn
    EXPECT_EQ(afterRuns, 2);
    EXPECT_FALSE(s.isScheduled("t", &doomed));
    // A target with nothing scheduled keeps no pause state: a new update of it runs.
    s.pauseTarget(&doomed);
    s.scheduleUpdate(&doomed, 0, false, [&](float) { ++updates; });
    s.update(kDt);
    EXPECT_EQ(updates, 2);
}

TEST(SchedulerTest, ReschedulingReplacesPriorityAndIntervalAndKeepsThePause)
{
    Scheduler s;
    std::vector<std::string> log;
    int a = 0, b = 0, timer = 0;
    s.scheduleUpdate(&a, 0, false, [&](float) { log.push_back("a0"); });
    s.scheduleUpdate(&b, 1, false, [&](float) { log.push_back("b"); });
    s.scheduleUpdate(&a, 2, false, [&](float) { log.push_back("a2"); });
    s.update(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a2"}));

    // A paused target stays paused when it gets a new entry, whatever the caller asks, as long as
    // it has something else scheduled (here an update) to keep it known.
    std::vector<float> since;
    s.scheduleUpdate(&timer, 0, false, [](float) {});
    s.schedule([&](float dt) { since.push_back(dt); }, &timer, 0.1f, Scheduler::REPEAT_FOREVER, 0.1f, false, "t");
    s.pauseTarget(&timer);
    s.schedule([&](float dt) { since.push_back(dt); }, &timer, 0.25f, Scheduler::REPEAT_FOREVER, 0.25f, false, "t");
    EXPECT_TRUE(s.isTargetPaused(&timer));
    for (int f = 0; f < 30; ++f) s.update(kDt);
    EXPECT_TRUE(since.empty());
    s.resumeTarget(&timer);
    for (int f = 0; f < 30; ++f) s.update(kDt);
    ASSERT_EQ(since.size(), 2u); // at 0.25 and 0.5 s of running time
    EXPECT_NEAR(since[0], 0.25f, 1e-4f);
    EXPECT_NEAR(since[1], 0.25f, 1e-4f);
}

} // namespace
