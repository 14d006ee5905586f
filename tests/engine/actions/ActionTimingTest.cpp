// Action timing: completion frames at duration boundaries, zero-length parts in sequences,
// spawns of unequal length, repeats, reverses, and pausing every running action.
#include "engine/actions/ActionManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "support/SceneTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

class ActionTimingTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }

    Node* node = nullptr;
};

// Never done; calls `fn` at every step.
class Ticker final : public Action {
public:
    static Ticker* create(std::function<void(Ticker*)> fn)
    {
        auto* t = new Ticker;
        t->fn = std::move(fn);
        t->autorelease();
        return t;
    }
    void step(float) override { fn(this); }
    bool isDone() const override { return false; }
    Ticker* clone() const override { return create(fn); }

private:
    std::function<void(Ticker*)> fn;
};

TEST_F(ActionTimingTest, CompletesInTheFrameItsTimeReachesTheDuration)
{
    // duration in frames of 1/60 s -> frame in which the callback after it runs
    const struct {
        float duration;
        int frame;
    } cases[] = {
        {0.0f, 1}, {kDt, 1}, {2 * kDt, 2}, {0.5f, 30}, {0.5f + 0.001f, 31}, {1.0f, 60}, {0.04f, 3},
    };
    for (const auto& c : cases) {
        bool called = false;
        node->runAction(Sequence::create({DelayTime::create(c.duration), CallFunc::create([&] { called = true; })}));
        EXPECT_EQ(framesUntil([&] { return called; }), c.frame) << "duration " << c.duration;
    }
}

TEST_F(ActionTimingTest, ZeroLengthPartsRunWhenTheSequenceReachesThem)
{
    std::vector<std::string> log;
    int frame = 0;
    auto mark = [&](const char* what) {
        return CallFunc::create([&, what] { log.push_back(std::string(what) + "@" + std::to_string(frame)); });
    };
    node->runAction(Sequence::create({mark("a"), DelayTime::create(0), mark("b"), DelayTime::create(2 * kDt), mark("c"),
                                      mark("d"), DelayTime::create(0), mark("e")}));
    for (frame = 1; frame <= 4; ++frame) frameLoop->mainLoop(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "c@2", "d@2", "e@2"}));
}

TEST_F(ActionTimingTest, MovesLandExactlyAndTimeCarriesAcrossSequenceParts)
{
    node->setPosition(0, 0);
    node->runAction(Sequence::create({MoveBy::create(0.1f, {60, 0}), MoveBy::create(0.1f, {0, 30})}));
    for (int i = 0; i < 9; ++i) frameLoop->mainLoop(kDt); // 0.15 s: half way through the second move
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    EXPECT_NEAR(node->getPositionY(), 15, 1e-3);
    for (int i = 0; i < 3; ++i) frameLoop->mainLoop(kDt);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, SpawnOfUnequalPartsEndsWithTheLongest)
{
    bool done = false;
    node->runAction(Sequence::create({Spawn::create({MoveTo::create(0.1f, {10, 0}), ScaleTo::create(0.3f, 2.0f)}),
                                      CallFunc::create([&] { done = true; })}));
    for (int i = 0; i < 6; ++i) frameLoop->mainLoop(kDt);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0)); // the short part is done and stays done
    EXPECT_LT(node->getScale(), 2.0f);
    EXPECT_EQ(framesUntil([&] { return done; }), 12);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
}

TEST_F(ActionTimingTest, RepeatAndRepeatForeverCountRounds)
{
    int rounds = 0;
    auto round = [&] { return Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; })}); };
    bool finished = false;
    node->runAction(Sequence::create({Repeat::create(round(), 3), CallFunc::create([&] { finished = true; })}));
    EXPECT_EQ(framesUntil([&] { return finished; }), 18);
    EXPECT_EQ(rounds, 3);

    rounds = 0;
    node->runAction(RepeatForever::create(round()));
    for (int i = 0; i < 60; ++i) frameLoop->mainLoop(kDt);
    EXPECT_EQ(rounds, 10); // no drift: one round every 6 frames
    node->stopAllActions();
    for (int i = 0; i < 12; ++i) frameLoop->mainLoop(kDt);
    EXPECT_EQ(rounds, 10);
}

TEST_F(ActionTimingTest, ReversesUndoByActions)
{
    node->setPosition(5, 5);
    node->setScale(1);
    node->setRotation(10);
    auto* go = Spawn::create({MoveBy::create(0.2f, {40, -20}), ScaleBy::create(0.2f, 2.0f), RotateBy::create(0.1f, 90),
                              JumpBy::create(0.2f, {10, 0}, 30, 2)});
    node->runAction(Sequence::create({go, go->reverse()}));
    for (int i = 0; i < 12; ++i) frameLoop->mainLoop(kDt);
    EXPECT_NEAR(node->getPositionX(), 55, 1e-3);
    EXPECT_NEAR(node->getPositionY(), -15, 1e-3);
    EXPECT_NEAR(node->getScale(), 2, 1e-5);
    for (int i = 0; i < 12; ++i) frameLoop->mainLoop(kDt);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-3);
    EXPECT_NEAR(node->getScale(), 1, 1e-5);
    EXPECT_NEAR(node->getRotation(), 10, 1e-4);
    // Absolute actions have no reverse.
    EXPECT_EQ(MoveTo::create(1, {0, 0})->reverse(), nullptr);
    // A sequence reverses in the opposite order.
    node->setOpacity(255);
    node->runAction(Sequence::create({FadeOut::create(0.1f), DelayTime::create(0.1f)})->reverse());
    for (int i = 0; i < 6; ++i) frameLoop->mainLoop(kDt);
    EXPECT_EQ(node->getOpacity(), 255); // the delay came first
    for (int i = 0; i < 6; ++i) frameLoop->mainLoop(kDt);
    EXPECT_EQ(node->getOpacity(), 255); // fade-in from 255 stays at 255
}

TEST_F(ActionTimingTest, PauseAllRunningActionsReturnsThePausedNodesAndResumes)
{
    Node* other = Node::create();
    Node* idle = Node::create();
    scene->addChild(other);
    scene->addChild(idle);
    node->runAction(MoveBy::create(1, {60, 0}));
    other->runAction(FadeTo::create(1, 0));
    other->pause();
    std::vector<Node*> paused = frameLoop->getActionManager()->pauseAllRunningActions();
    EXPECT_EQ(paused, std::vector<Node*>{node}); // `other` was paused already, `idle` has none
    for (int i = 0; i < 30; ++i) frameLoop->mainLoop(kDt);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    frameLoop->getActionManager()->resumeTargets(paused);
    for (int i = 0; i < 30; ++i) frameLoop->mainLoop(kDt);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(other->getOpacity(), 255);
}

TEST_F(ActionTimingTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters)
{
    Node* loose = Node::create();
    loose->retain();
    loose->runAction(MoveBy::create(0.1f, {10, 0}));
    for (int i = 0; i < 10; ++i) frameLoop->mainLoop(kDt);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    scene->addChild(loose);
    for (int i = 0; i < 6; ++i) frameLoop->mainLoop(kDt);
    EXPECT_EQ(loose->getPosition(), Vec2(10, 0));
    loose->release();
}

TEST_F(ActionTimingTest, RemoveSelfInsideASequenceStopsIt)
{
    bool after = false;
    RefPtr<Node> doomed = Node::create(); // our own reference, to look at it after its removal
    scene->addChild(doomed.get());
    doomed->runAction(
        Sequence::create({DelayTime::create(kDt), RemoveSelf::create(), CallFunc::create([&] { after = true; })}));
    frameLoop->mainLoop(kDt);
    EXPECT_EQ(doomed->getParent(), nullptr); // gone (kept alive only until the frame ended)
    frameLoop->mainLoop(kDt);
    EXPECT_FALSE(after);
}

// Nodes step in the order they got their first action; removals during a frame take effect at
// once, actions added during it wait for the next frame, and a node that lost every action
// queues up again at the end.
TEST_F(ActionTimingTest, RemovalsAndAdditionsDuringAFrameKeepTheStepOrder)
{
    Node* b = Node::create();
    Node* c = Node::create();
    scene->addChild(b);
    scene->addChild(c);
    std::string log;
    auto ticker = [&](const char* name) { return Ticker::create([&log, name](Ticker*) { log += name; }); };
    node->runAction(Ticker::create([&](Ticker* self) {
        log += "A";
        b->stopAllActions();
        c->runAction(ticker("d"));
        node->stopAction(self);
    }));
    node->runAction(ticker("a"));
    b->runAction(ticker("b"));
    c->runAction(ticker("c"));
    frameLoop->mainLoop(kDt);
    EXPECT_EQ(log, "Aac");
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    b->runAction(ticker("b"));
    log.clear();
    frameLoop->mainLoop(kDt);
    EXPECT_EQ(log, "acdb");
    c->stopAction(c->getActionByTag(Action::INVALID_TAG));
    log.clear();
    frameLoop->mainLoop(kDt);
    EXPECT_EQ(log, "adb");
}

} // namespace

namespace {

// Removing every action lets go of callbacks that may hold the last reference to other nodes
// with actions of their own; those nodes then leave the manager while it is tidying up.
TEST_F(ActionTimingTest, RemovingAllActionsSurvivesNodesFreedByTheirCallbacks)
{
    for (int i = 0; i < 8; ++i) {
        RefPtr<Node> held = Node::create(); // only the callback keeps it once this loop turns
        held->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
        node->runAction(
            Sequence::create({DelayTime::create(5), CallFunc::create([held] { held->setVisible(false); })}));
    }
    run(2);
    frameLoop->getActionManager()->removeAllActions();
    run(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
