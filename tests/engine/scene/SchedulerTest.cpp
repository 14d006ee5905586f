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

} // namespace
