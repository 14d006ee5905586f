// Touch delivery: front-most listener first across z-orders and nested nodes, swallowing, and a
// listener removed while a touch is being delivered.
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "support/SceneTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Listeners write "phase:name" to a shared log, so comparing the log with a list checks who was
// called and in what order at once.
class TouchDispatchTest : public SceneTest {
protected:
    // `claim` is what onTouchBegan returns, and `swallow` matters only together with it. The name
    // is captured by value because the callbacks run after this call has returned. The returned
    // pointer is needed only by a test that removes the listener itself.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow)
    {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*) {
            log.push_back("began:" + name);
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*) { log.push_back("moved:" + name); };
        l->onTouchEnded = [this, name](Touch*) { log.push_back("ended:" + name); };
        l->onTouchCancelled = [this, name](Touch*) { log.push_back("cancelled:" + name); };
        frameLoop->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // These listeners never look at the position, so one fixed point will do. With the default id,
    // successive calls describe one and the same finger.
    void touch(TouchPhase phase, int id = 0) { frameLoop->getEventDispatcher()->dispatchTouch(phase, id, {10, 10}); }

    std::vector<std::string> log;
};

TEST_F(TouchDispatchTest, FrontMostFirstAcrossZOrdersAndNesting)
{
    Node* back = Node::create();
    Node* front = Node::create();
    Node* child = Node::create();
    Node* behindParent = Node::create();
    scene->addChild(front, 5);
    scene->addChild(back, 1);
    front->addChild(child, 1);
    front->addChild(behindParent, -1); // drawn before `front` itself
    // Registered in an order that gives the expected log neither forwards nor backwards, so only
    // the scene graph can explain it. Drawing goes back, behind, front, child; touches go the
    // other way.
    listen(back, "back", false, false);
    listen(front, "front", false, false);
    listen(child, "child", false, false);
    listen(behindParent, "behind", false, false);
    touch(TouchPhase::Began);
    EXPECT_EQ(log, (std::vector<std::string>{"began:child", "began:front", "began:behind", "began:back"}));
}

TEST_F(TouchDispatchTest, SwallowingStopsAtTheClaimingListenerAndOnlyClaimersHearTheRest)
{
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    scene->addChild(a, 3);
    scene->addChild(b, 2);
    scene->addChild(c, 1);
    listen(a, "a", false, true); // refuses: swallowing does not apply
    listen(b, "b", true, false); // claims, lets it through
    listen(c, "c", true, true);  // claims and swallows
    // All three are asked, as neither a nor b stops the touch. Only b and c claimed it, so a is
    // missing from the moves and the end.
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    touch(TouchPhase::Moved); // after the end: nobody
    EXPECT_EQ(log,
              (std::vector<std::string>{"began:a", "began:b", "began:c", "moved:b", "moved:c", "ended:b", "ended:c"}));
}

TEST_F(TouchDispatchTest, ListenerRemovedDuringDispatchIsSkipped)
{
    Node* top = Node::create();
    Node* bottom = Node::create();
    scene->addChild(top, 2);
    scene->addChild(bottom, 1);
    // Would claim the touch and log it if it were reached, so its absence from the log shows it
    // was skipped.
    auto* victim = listen(bottom, "bottom", true, false);
    auto* killer = EventListenerTouchOneByOne::create();
    killer->onTouchBegan = [&](Touch*) {
        log.push_back("began:killer");
        frameLoop->getEventDispatcher()->removeEventListener(victim);
        // Refuses the touch, so nothing but the removal can keep it from the listener below.
        return false;
    };
    frameLoop->getEventDispatcher()->addEventListenerWithSceneGraphPriority(killer, top);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"began:killer"}));
    // The killer alone is left: the removal made in mid-delivery has taken effect by now.
    EXPECT_EQ(frameLoop->getEventDispatcher()->getListenerCount(), 1u);
}

TEST_F(TouchDispatchTest, NodesOutsideTheRunningSceneHearNothingAndRemovedNodesLoseTheirListeners)
{
    Node* loose = Node::create();
    // This node has no parent to hold it. Without the extra reference the pool drain in mainLoop
    // would free it, and its listener would be gone before the count below.
    loose->retain();
    listen(loose, "loose", true, true);
    Node* gone = Node::create();
    scene->addChild(gone);
    listen(gone, "gone", true, true);
    scene->removeChild(gone);
    frameLoop->mainLoop(1.0f / 60); // the removed node is freed with the frame's pool
    touch(TouchPhase::Began);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(frameLoop->getEventDispatcher()->getListenerCount(), 1u);
    // Drops the last reference; a destroyed node takes its listener with it.
    loose->release();
    EXPECT_EQ(frameLoop->getEventDispatcher()->getListenerCount(), 0u);
}

TEST_F(TouchDispatchTest, CancelReachesClaimersAndTouchesAreTrackedById)
{
    Node* n = Node::create();
    scene->addChild(n);
    listen(n, "n", true, false);
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Began, 2);
    touch(TouchPhase::Ended, 1);
    // Touch 1 has already ended, so only touch 2 is still open and exactly one cancel is expected.
    frameLoop->getEventDispatcher()->cancelAllTouches();
    EXPECT_EQ(log, (std::vector<std::string>{"began:n", "began:n", "ended:n", "cancelled:n"}));
}

} // namespace
