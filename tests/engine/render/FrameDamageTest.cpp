// Frames that cost what changes: a still screen draws and presents nothing, a running action draws
// and presents once every frame, drawing by changed rectangles gives the same pixels as drawing
// whole (random scenes of every kind of node), and the frames the loop may leave out while it
// waits for input keep the timers exactly where running them would have.
#include "HeadlessFrameLoop.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/View.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class FrameDamageTest : public ::testing::TestWithParam<Renderer::FrameMode> {
protected:
    void SetUp() override
    {
        headless.emplace(HeadlessFrameLoop::Options{480, 720, 480, 720, true});
        frameLoop = headless->frameLoop();
        ASSERT_NE(frameLoop->getView(), nullptr);
        renderer = frameLoop->getRenderer();
        renderer->setFrameMode(GetParam());
        scene = headless->runEmptyScene();
        frameLoop->mainLoop(kFrame);
    }
    void TearDown() override { headless.reset(); }

    // A w x h picture in two colours, opaque or with a clear border.
    Texture2D* picture(const std::string& key, int w, int h, bool clearBorder)
    {
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &rgba[static_cast<size_t>(y * w + x) * 4];
                const bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
                p[0] = static_cast<uint8_t>(x * 255 / w);
                p[1] = static_cast<uint8_t>(y * 255 / h);
                p[2] = static_cast<uint8_t>((x ^ y) * 7);
                p[3] = clearBorder && edge ? 0 : static_cast<uint8_t>(clearBorder ? 90 + (x + y) % 160 : 255);
            }
        return frameLoop->getTextureCache()->addRGBA(key, w, h, rgba.data());
    }
    Sprite* sprite(Texture2D* texture, const Vec2& at)
    {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(at);
        scene->addChild(s);
        return s;
    }

    // Runs a frame; whether it presented, and its draw calls.
    std::pair<bool, unsigned> frame()
    {
        const unsigned long before = frameLoop->getPresentedFrames();
        frameLoop->mainLoop(kFrame);
        return {frameLoop->getPresentedFrames() != before, renderer->getDrawCalls()};
    }

    std::optional<HeadlessFrameLoop> headless;
    FrameLoop* frameLoop = nullptr;
    Renderer* renderer = nullptr;
    Scene* scene = nullptr;
};

TEST_P(FrameDamageTest, StillScreenDrawsNothingAndARunningActionOnceAFrame)
{
    Texture2D* ground = picture("ground", 480, 720, false);
    Texture2D* ball = picture("ball", 40, 40, true);
    sprite(ground, {240, 360});
    sprite(ball, {100, 100})->setScale(1.7f);
    sprite(ball, {300, 500})->setRotation(33);
    Sprite* flipped = sprite(ball, {200, 300});
    flipped->setFlippedX(true);
    FilledLayer* dim = FilledLayer::create({0, 0, 40, 120}, 200, 100);
    dim->setPosition(50, 400);
    scene->addChild(dim);
    // Updates that change nothing on screen, as screens at rest have: not drawn for.
    scene->schedule([flipped](float) { flipped->setPosition(200, 300); }, 0, "steady");
    frame(); // the first frame is drawn whole
    for (int i = 0; i < 120; ++i) {
        const auto [presented, calls] = frame();
        EXPECT_FALSE(presented) << "frame " << i;
        EXPECT_EQ(calls, 0u) << "frame " << i;
    }
    EXPECT_EQ(frameLoop->getIdleFrames(kFrame), 0) << "a timer runs every frame";
    scene->unschedule("steady");
    EXPECT_GT(frameLoop->getIdleFrames(kFrame), 1000000L) << "nothing is due: wait for input";

    // One sprite alone, turning, moving, fading, tinted or growing: one draw call and one present
    // each frame. (Moves of more than a pixel a frame: drawn in whole pixels, a smaller move can
    // leave a frame on the very pixels of the one before, and then nothing is drawn.)
    scene->removeAllChildren();
    Sprite* mover = sprite(ball, {240, 360});
    frame();
    for (int kind = 0; kind < 5; ++kind) {
        // Made here: what is made and not kept goes with the frame.
        mover->runAction(kind == 0   ? static_cast<Action*>(RotateBy::create(2, 360))
                         : kind == 1 ? static_cast<Action*>(MoveBy::create(2, {240, -160}))
                         : kind == 2 ? static_cast<Action*>(FadeTo::create(2, 20))
                         : kind == 3 ? static_cast<Action*>(TintTo::create(2, {0, 0, 0}))
                                     : static_cast<Action*>(ScaleTo::create(2, 8)));
        EXPECT_EQ(frameLoop->getIdleFrames(kFrame), 0) << "an action runs";
        for (int i = 0; i < 120; ++i) {
            const auto [presented, calls] = frame();
            EXPECT_TRUE(presented) << "action " << kind << ", frame " << i;
            EXPECT_EQ(calls, 1u) << "action " << kind << ", frame " << i;
        }
        mover->stopAllActions();
    }
    // Stopped: the screen is still again.
    frame();
    for (int i = 0; i < 120; ++i) EXPECT_FALSE(frame().first);
}

TEST_P(FrameDamageTest, ARedrawOfTheChangedPartsEqualsTheWholeFrame)
{
    // Pictures of every sort on the move: turned, scaled, mirrored, tinted, fading, clipped by a
    // scroll view, labels, a progress bar, particles and fills, added and taken away.
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    Texture2D* textures[] = {picture("a", 47, 47, true), picture("b", 480, 16, true), picture("c", 130, 60, false),
                             picture("d", 16, 16, true)};
    sprite(picture("ground", 480, 720, false), {240, 360});
    ScrollView* view = ScrollView::create({300, 260});
    view->setPosition(90, 200);
    scene->addChild(view);
    std::vector<Node*> nodes;
    auto addNode = [&](Node* parent) {
        const unsigned pick = random() % 8;
        Sprite* s = Sprite::createWithTexture(textures[pick < 5 ? 0 : pick - 4]);
        s->setPosition(uniform(-20, 500), uniform(-20, 740));
        s->setScale(uniform(0.3f, 1.6f), uniform(0.3f, 1.6f));
        if (random() % 3 == 0) s->setRotation(uniform(0, 360));
        s->setFlippedX(random() % 5 == 0);
        s->setFlippedY(random() % 7 == 0);
        if (random() % 4 == 0) s->setColor({static_cast<uint8_t>(random()), 200, static_cast<uint8_t>(random())});
        if (random() % 4 == 0) s->setOpacity(static_cast<uint8_t>(random()));
        if (random() % 6 == 0) s->setBlendMode(BlendMode::Additive);
        switch (random() % 10) {
        case 0: s->runAction(RepeatForever::create(RotateBy::create(uniform(0.5f, 3), uniform(-360, 360)))); break;
        case 1: s->runAction(MoveBy::create(uniform(0.5f, 4), {uniform(-200, 200), uniform(-200, 200)})); break;
        case 2: s->runAction(Sequence::create({DelayTime::create(uniform(0, 2)), FadeOut::create(1)})); break;
        case 3: s->runAction(ScaleTo::create(uniform(0.5f, 3), uniform(0.2f, 3))); break;
        default: break;
        }
        parent->addChild(s, static_cast<int>(random() % 5) - 2);
        nodes.push_back(s);
    };
    for (int i = 0; i < 24; ++i) addNode(scene);
    for (int i = 0; i < 8; ++i) addNode(view->getContainer());
    view->getContainer()->runAction(Sequence::create({DelayTime::create(3), MoveBy::create(1, {-40, 90})}));
    Label* label = Label::createWithCharMap("d", 4, 8, '0');
    label->setString("0123");
    label->setPosition(200, 650);
    label->setScale(3.3f);
    scene->addChild(label, 4);
    auto* bar = ProgressTimer::create(Sprite::createWithTexture(textures[2]));
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(300, 100);
    scene->addChild(bar, 3);
    ParticleSystem* sparks = ParticleSystem::create(std::string(ORBVOLLEY_TEST_DATA) + "/particles/gravity.plist");
    ASSERT_NE(sparks, nullptr);
    sparks->setTexture(textures[3]);
    sparks->setPosition(240, 300);
    scene->addChild(sparks, 5);
    FilledLayer* dim = FilledLayer::create({0, 0, 60, 100}, 200, 90);
    scene->addChild(dim, 6);
    dim->runAction(Sequence::create({DelayTime::create(2), MoveBy::create(0.5f, {250, 500})}));

    std::vector<uint8_t> limited, whole;
    int partial = 0, silent = 0, wholeFrames = 0;
    // Drawn whole, every frame is an SDL triangle raster of the screen: fewer of them.
    const int frames = GetParam() == Renderer::FrameMode::Damage ? 300 : 90;
    for (int f = 0; f < frames; ++f) {
        if (f % 25 == 0 && !nodes.empty()) {
            const size_t k = random() % nodes.size();
            nodes[k]->removeFromParent();
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(k));
            addNode(random() % 2 ? static_cast<Node*>(scene) : view->getContainer());
        }
        if (f % 10 == 0) label->setString(std::to_string(f * 37));
        bar->setPercentage(static_cast<float>(f % 100) + 0.37f);
        const unsigned long presented = frameLoop->getPresentedFrames();
        frameLoop->mainLoop(kFrame);
        if (frameLoop->getPresentedFrames() == presented) ++silent;
        else if (!renderer->getLastDamage().empty()) ++partial;
        else ++wholeFrames;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->readPixels(w, h, limited));
        ASSERT_TRUE(frameLoop->drawWholeFrame());
        ASSERT_TRUE(renderer->readPixels(w, h, whole));
        size_t differ = 0;
        for (size_t i = 0; i < limited.size(); i += 4) differ += std::memcmp(&limited[i], &whole[i], 4) != 0;
        ASSERT_EQ(differ, 0u) << "frame " << f;
    }
    if (GetParam() == Renderer::FrameMode::Damage) {
        EXPECT_GT(partial, 150) << silent << " frames drew nothing, " << wholeFrames << " drew all";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FrameDamageTest,
                         ::testing::Values(Renderer::FrameMode::Full, Renderer::FrameMode::Damage),
                         [](const ::testing::TestParamInfo<Renderer::FrameMode>& mode) {
                             return mode.param == Renderer::FrameMode::Full ? std::string("Whole")
                                                                            : std::string("ChangedRectangles");
                         });

// A picture made while frames were drawn whole is not one the software raster can read: drawn
// by rectangles it still shows, through SDL.
TEST(FrameDamageModesTest, PicturesMadeBeforeDrawingByRectanglesStillShow)
{
    HeadlessFrameLoop headless(HeadlessFrameLoop::Options{480, 720, 480, 720, true});
    FrameLoop* frameLoop = headless.frameLoop();
    Scene* scene = headless.runEmptyScene();
    std::vector<uint8_t> red(32 * 32 * 4, 255);
    for (size_t i = 0; i < red.size(); i += 4) red[i + 1] = red[i + 2] = 0;
    Texture2D* early = frameLoop->getTextureCache()->addRGBA("early", 32, 32, red.data());
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(early->isReadable());
    frameLoop->getRenderer()->setFrameMode(Renderer::FrameMode::Damage);
    Sprite* s = Sprite::createWithTexture(early);
    s->setPosition(100, 100);
    s->setScale(1.5f);
    scene->addChild(s);
    frameLoop->mainLoop(kFrame);
    s->setPosition(200, 100);
    frameLoop->mainLoop(kFrame);
    Color4B c;
    ASSERT_TRUE(frameLoop->getRenderer()->readPixel(200, 719 - 100, c));
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    ASSERT_TRUE(frameLoop->getRenderer()->readPixel(100, 719 - 100, c));
    EXPECT_EQ(c.r, 0) << "where it was is redrawn";
}

// The rectangles of the changed commands, merged.
TEST(DrawListTest, DamageIsTheUnmatchedCommandsAndMergesNeighbours)
{
    const PixelRect screen{0, 0, 480, 720};
    auto fill = [](int x, int y, int w, int h, uint8_t shade) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        c.color = {shade, shade, shade, 255};
        c.target = c.bounds = {x, y, w, h};
        return c;
    };
    DrawList before, after;
    before.reset({0, 0, 0, 255}, screen);
    after.reset({0, 0, 0, 255}, screen);
    for (int i = 0; i < 20; ++i) {
        before.add(fill(i * 20, 10, 10, 10, 50));
        after.add(fill(i * 20, 10, 10, 10, 50));
    }
    EXPECT_TRUE(DrawList::damage(before, after).empty());
    EXPECT_TRUE(after.sameAs(before));

    // One changed, one inserted, one taken away: three places.
    DrawList changed;
    changed.reset({0, 0, 0, 255}, screen);
    for (int i = 0; i < 20; ++i) {
        if (i == 3) changed.add(fill(300, 400, 30, 30, 90)); // inserted
        if (i == 9) continue;                                // taken away
        changed.add(fill(i * 20, i == 15 ? 600 : 10, 10, 10, 50));
    }
    std::vector<PixelRect> rects = DrawList::damage(before, changed);
    auto covered = [&](const PixelRect& r) {
        for (const PixelRect& d : rects)
            if (d.contains(r)) return true;
        return false;
    };
    EXPECT_TRUE(covered({300, 400, 30, 30}));
    EXPECT_TRUE(covered({180, 10, 10, 10}));
    EXPECT_TRUE(covered({300, 10, 10, 10}));
    EXPECT_TRUE(covered({300, 600, 10, 10}));
    long area = 0;
    for (const PixelRect& d : rects) area += d.area();
    EXPECT_LT(area, 20000) << "not the whole screen";

    // A new background colour changes every pixel.
    DrawList other;
    other.reset({1, 0, 0, 255}, screen);
    rects = DrawList::damage(before, other);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], screen);
}

// The frames the desktop loop leaves out while it waits: timers fire in the same frame, with the
// same time since they last fired, as when every frame runs.
TEST(IdleFramesTest, SkippedFramesKeepTimersExact)
{
    const struct {
        float delay, interval;
        unsigned repeat;
    } cases[] = {{2.0f, 0.5f, 3}, {0.05f, 1.0f / 3, Scheduler::REPEAT_FOREVER}, {7.3f, 0, 0}, {0, 0.75f, 5}};
    for (const auto& c : cases) {
        std::vector<std::pair<long, float>> everyFrame, skipping;
        for (int mode = 0; mode < 2; ++mode) {
            Scheduler s;
            int target = 0;
            long frame = 0;
            auto& log = mode == 0 ? everyFrame : skipping;
            s.schedule([&](float since) { log.emplace_back(frame, since); }, &target, c.interval, c.repeat, c.delay,
                       false, "t");
            // An update that says it has nothing to do does not keep the loop awake.
            int idleUpdate = 0;
            s.scheduleUpdate(
                &idleUpdate, 0, false, [](float) {}, [] { return true; });
            while (frame < 1200) {
                const long idle = mode == 1 ? s.idleFrames(kFrame) : 0;
                if (idle > 0) {
                    const long skip = std::min(idle, 1200 - frame);
                    s.skipIdleFrames(skip, kFrame);
                    frame += skip;
                    continue;
                }
                ++frame;
                s.update(kFrame);
            }
        }
        EXPECT_FALSE(everyFrame.empty());
        EXPECT_EQ(skipping, everyFrame) << "delay " << c.delay << ", interval " << c.interval;
    }
    // An update with work, or one that cannot tell, keeps every frame.
    Scheduler s;
    int a = 0, b = 0;
    bool busy = true;
    s.scheduleUpdate(
        &a, 0, false, [](float) {}, [&] { return !busy; });
    EXPECT_EQ(s.idleFrames(kFrame), 0);
    busy = false;
    EXPECT_EQ(s.idleFrames(kFrame), Scheduler::kNoWorkDue);
    s.scheduleUpdate(&b, 0, false, [](float) {});
    EXPECT_EQ(s.idleFrames(kFrame), 0);
    s.pauseTarget(&b); // paused: it does not run
    EXPECT_EQ(s.idleFrames(kFrame), Scheduler::kNoWorkDue);
}

} // namespace
