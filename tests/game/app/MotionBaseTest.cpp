// The motion base classes: the screen metrics and line heights taken at construction for several
// window shapes, the visible rectangle's points, and the per-frame motion step with its rest,
// stop, pause and burst rules.
#include "app/BaseLayer.h"
#include "app/BaseNode.h"
#include "app/VisibleRect.h"
#include "engine/particles/ParticleSystem.h"
#include "game/app/ShellFixture.h"
#include "services/GameData.h"

using namespace engine;

namespace {

// Adds no behaviour of its own, only getters for metrics that BaseNode holds, so what the tests
// observe is the base class's motion.
class Probe final : public BaseNode {
public:
    // The returned probe is autoreleased, so the caller doesn't own it: a parent or a retain() has
    // to keep it alive beyond the pool's next drain.
    static Probe* create()
    {
        auto* p = new Probe();
        if (!p->init()) {
            delete p;
            return nullptr;
        }
        p->autorelease();
        return p;
    }
    int width() const { return winWidth; }
    int height() const { return winHeight; }
    float scaleY() const { return winScaleY; }
};

class LayerProbe final : public BaseLayer {
public:
    static LayerProbe* create()
    {
        auto* p = new LayerProbe();
        p->init();
        p->autorelease();
        return p;
    }
    Size visible() const { return visibleSize; }
    Size design() const { return designSize; }
    float scaleX() const { return winScaleX; }
    float scaleY() const { return winScaleY; }
    int height() const { return winHeight; }
};

class MotionBaseTest : public ShellFixture {
protected:
    // Adding the probe to the running scene both keeps it alive and lets the frames of run() step
    // it.
    Probe* addProbe()
    {
        Probe* p = Probe::create();
        scene->addChild(p);
        return p;
    }
    void SetUp() override
    {
        ShellFixture::SetUp();
        scene = show(nullptr);
    }
    Scene* scene = nullptr;
};

TEST_F(MotionBaseTest, MetricsAndLinesFollowTheWindowShape)
{
    // Window pixels -> visible height, truncated height, height scale, ceiling, pop line. The
    // pop line is the floor above the launcher except on a screen far taller than any phone.
    const struct {
        int w, h;
        // The width is fitted to 480 units, so the visible height is 480 * h / w: for 1080x1920,
        // 480 * 1920 / 1080 = 853.333.
        float visibleHeight;
        int winHeight;
        // The scale comes from the truncated height: 853 / 720 = 1.18472. The first four pop lines
        // are 191 times it (191 * 1.18472 = 226.282). In the last row that product would be only
        // about 530.6, and the higher line at 1265.333 holds instead.
        float scaleY, ceiling, popLine;
    } cases[] = {
        {480, 720, 720, 720, 1.0f, 658, 191},
        {1080, 1920, 853.333f, 853, 1.18472f, 780.333f, 226.282f},
        {768, 1024, 640, 640, 0.88889f, 585, 169.778f},
        {1080, 2400, 1066.667f, 1066, 1.48056f, 975.667f, 282.786f},
        {480, 2000, 2000, 2000, 2.77778f, 1828, 1265.333f}, // 17 rows deep lies above the floor
    };
    for (const auto& c : cases) {
        // The window shape has to be set before the probe and the layer are made, since neither
        // picks up a later change.
        makeView(c.w, c.h);
        const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h);
        Probe* p = Probe::create();
        EXPECT_EQ(p->width(), 480) << label;
        EXPECT_EQ(p->height(), c.winHeight) << label;
        // The tolerance is tight enough to tell 853 / 720 = 1.18472 from the untruncated 853.333 /
        // 720 = 1.18519.
        EXPECT_NEAR(p->scaleY(), c.scaleY, 1e-4) << label;
        EXPECT_NEAR(p->getCeilingLineY(), c.ceiling, 1e-2) << label;
        EXPECT_NEAR(p->getPopLineY(), c.popLine, 1e-2) << label;

        LayerProbe* layer = LayerProbe::create();
        EXPECT_EQ(layer->design(), Size(480, 720)) << label;
        EXPECT_NEAR(layer->visible().height, c.visibleHeight, 1e-2) << label;
        EXPECT_FLOAT_EQ(layer->scaleX(), 1.0f) << label;
        EXPECT_NEAR(layer->scaleY(), c.scaleY, 1e-4) << label;

        // Taller than 3:2 puts the visible top above 720.
        EXPECT_NEAR(VisibleRect::top().y, c.visibleHeight, 1e-2) << label;
        EXPECT_NEAR(VisibleRect::center().y, c.visibleHeight / 2, 1e-2) << label;
        EXPECT_EQ(VisibleRect::leftBottom(), Vec2(0, 0)) << label;
        EXPECT_NEAR(VisibleRect::rightTop().x, 480, 1e-3) << label;
    }
}

TEST_F(MotionBaseTest, RestingNodesAreLeftToTheirActions)
{
    Probe* still = addProbe();
    still->setPosition(100, 300);
    run(1);
    // A step that wrote back a position remembered from the frame before would return the node to
    // (100, 300).
    still->setPosition(120, 310); // as an action would
    run(1);
    EXPECT_EQ(still->getPosition(), Vec2(120, 310));

    // Velocity and acceleration integrate once a frame; a velocity that reaches zero stops.
    Probe* braking = addProbe();
    braking->setPosition(0, 500);
    braking->setAccelerationY(3600);
    // The same product is used as the step's gain in velocity, so the sum is exactly zero and not
    // merely close to it.
    braking->setVelocityY(-(3600 * kFrame)); // cancelled exactly in one frame
    run(1);
    EXPECT_FLOAT_EQ(braking->getVelocityY(), 0);
    EXPECT_FLOAT_EQ(braking->getPositionY(), 500) << "the velocity just updated is the one applied";
    // With the velocity already zero, clearing the acceleration puts the node at rest, so the
    // position set next has to survive three frames.
    braking->setAccelerationY(0);
    braking->setPosition(5, 400);
    run(3);
    EXPECT_EQ(braking->getPosition(), Vec2(5, 400));

    Probe* moving = addProbe();
    moving->setPosition(0, 0);
    moving->setVelocityX(120);
    run(30);
    // 30 frames at 60 a second are half a second: 120 * 0.5 = 60.
    EXPECT_NEAR(moving->getPositionX(), 60, 1e-3);
}

TEST_F(MotionBaseTest, PauseFreezesMotionAndBursts)
{
    Probe* falling = addProbe();
    falling->setPosition(240, 150); // below the 191 pop line
    falling->setStatus(2);
    falling->setVelocityY(-100);
    falling->setAccelerationY(-1000);
    // The pause is a flag in the shared GameData, not in the node, so it has to be cleared again
    // before the burst can be seen.
    GameData::getInstance()->setIsGamePause(true);
    run(300);
    EXPECT_EQ(falling->getParent(), scene) << "no burst while paused";
    EXPECT_FLOAT_EQ(falling->getVelocityY(), -100);
    EXPECT_EQ(falling->getPosition(), Vec2(240, 150));
    GameData::getInstance()->setIsGamePause(false);
    // The burst takes the node out of the scene, which drops the parent's reference. This one
    // keeps it valid for the checks up to release().
    falling->retain();
    run(1);
    EXPECT_EQ(falling->getParent(), nullptr);
    EXPECT_FLOAT_EQ(falling->getVelocityY(), 0);
    EXPECT_FLOAT_EQ(falling->getAccelerationY(), 0);
    falling->release();
    // One sound in all: the 300 paused frames played none and the single frame after them played
    // one.
    EXPECT_EQ(timesPlayed(SOUND_HIT_AIR), 1);
}

TEST_F(MotionBaseTest, ThrownOffNodeBurstsBelowThePopLineEvenAtRest)
{
    // The two thrown-off nodes lie either side of the line at 191 and have no velocity, so
    // position and status alone decide the burst.
    Probe* above = addProbe();
    above->setPosition(240, 200);
    above->setStatus(2);
    Probe* below = addProbe();
    below->setPosition(240, 190);
    below->setStatus(2);
    Probe* resting = addProbe(); // status 1 never bursts
    resting->setPosition(240, 10);
    run(1);
    EXPECT_EQ(above->getParent(), scene);
    EXPECT_EQ(resting->getParent(), scene);
    EXPECT_EQ(timesPlayed(SOUND_HIT_AIR), 1);
    // The one puff stands where the burst node was. That node isn't retained, so it is not read
    // after the frame; its position is checked through the puff.
    const auto puffs = findAll<ParticleSystem>(scene);
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(puffs[0]->getPosition(), Vec2(240, 190));
    EXPECT_FLOAT_EQ(puffs[0]->getScale(), 0.8f);
    EXPECT_EQ(puffs[0]->getLocalZOrder(), 6);
}

TEST_F(MotionBaseTest, LayerIntegratesOnlyWhenAsked)
{
    LayerProbe* layer = LayerProbe::create();
    scene->addChild(layer);
    layer->setVelocityY(-60);
    run(10);
    EXPECT_EQ(layer->getManagedPosition(), Vec2(0, 0)) << "the engine does not drive it";
    // Called by hand with half a second: -60 * 0.5 = -30.
    layer->onManagedUpdate(0.5f);
    EXPECT_EQ(layer->getManagedPosition(), Vec2(0, -30));
    layer->setAccelerationY(120);
    layer->onManagedUpdate(0.5f); // velocity -60 + 60 = 0: no motion
    EXPECT_EQ(layer->getManagedPosition(), Vec2(0, -30));
    layer->registUpdateHandler();
    // Left at 120, the acceleration would build up vertical speed again once frames drive the
    // layer.
    layer->setAccelerationY(0);
    layer->setVelocityX(60);
    run(60);
    EXPECT_NEAR(layer->getManagedPosition().x, 60, 1e-3);
    layer->unregistUpdateHandler();
    run(60);
    // The velocity is still 60, so a layer still being driven would have reached 120 by now.
    EXPECT_NEAR(layer->getManagedPosition().x, 60, 1e-3);
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0)) << "the managed position is not the drawn one";
}

} // namespace
