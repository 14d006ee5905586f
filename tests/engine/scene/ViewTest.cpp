// Screen metrics under the fixed-width policy: a window w x h shows 480 x 480*h/w design units,
// and window pixels map to design points with y up; with the visible height held to a range, the
// rest of the window is black bars and nothing is drawn on them.
#include "engine/platform/View.h"

#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ViewTest, FixedWidthVisibleRectangles)
{
    const struct {
        int w, h;
        float visibleHeight;
    } cases[] = {
        {480, 720, 720},
        {1080, 1920, 853.3333f},
        {600, 800, 640},
        {720, 1280, 853.3333f},
    };
    for (const auto& c : cases) {
        FrameLoop::destroyInstance();
        FrameLoop* frameLoop = FrameLoop::getInstance();
        View* view = View::createHeadless(c.w, c.h);
        ASSERT_NE(view, nullptr);
        view->setDesignResolutionSize(480, 720, ResolutionPolicy::FixedWidth);
        frameLoop->setView(view);
        const Rect r = frameLoop->getVisibleRect();
        EXPECT_FLOAT_EQ(r.origin.x, 0) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.origin.y, 0);
        EXPECT_FLOAT_EQ(r.size.width, 480);
        EXPECT_NEAR(r.size.height, c.visibleHeight, 1e-3);
        EXPECT_EQ(frameLoop->getDesignResolutionSize(), Size(480, 720));
        EXPECT_EQ(frameLoop->getWinSize(), r.size);
        // The bottom-left pixel is the design origin; the top-right pixel the visible top right.
        const Vec2 bl = view->pixelToDesign({0, static_cast<float>(c.h)});
        const Vec2 tr = view->pixelToDesign({static_cast<float>(c.w), 0});
        EXPECT_NEAR(bl.x, 0, 1e-3);
        EXPECT_NEAR(bl.y, 0, 1e-3);
        EXPECT_NEAR(tr.x, 480, 1e-3);
        EXPECT_NEAR(tr.y, c.visibleHeight, 1e-3);
    }
    FrameLoop::destroyInstance();
}

TEST(ViewTest, AHeightRangeLetterboxesTheRest)
{
    const struct {
        int w, h;
        float visibleHeight;
        Rect viewport; // pixels, origin top-left
    } cases[] = {
        {1920, 1080, 720, {600, 0, 720, 1080}},    // wide: bars at the sides
        {480, 1280, 1040, {0, 120, 480, 1040}},    // taller than the tallest phone: above and below
        {960, 1440, 720, {0, 0, 960, 1440}},       // the design shape: no bars
        {540, 1000, 888.8889f, {0, 0, 540, 1000}}, // within the range: the fixed-width policy as it was
    };
    for (const auto& c : cases) {
        FrameLoop::destroyInstance();
        FrameLoop* frameLoop = FrameLoop::getInstance();
        View* view = View::createHeadless(c.w, c.h);
        ASSERT_NE(view, nullptr);
        view->setDesignResolutionSize(480, 720, ResolutionPolicy::FixedWidth);
        view->setVisibleHeightRange(720, 1040);
        frameLoop->setView(view);
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_FLOAT_EQ(view->getVisibleSize().width, 480) << name;
        EXPECT_NEAR(view->getVisibleSize().height, c.visibleHeight, 1e-3) << name;
        const Rect v = view->getViewportRect();
        EXPECT_NEAR(v.origin.x, c.viewport.origin.x, 0.01) << name;
        EXPECT_NEAR(v.origin.y, c.viewport.origin.y, 0.01) << name;
        EXPECT_NEAR(v.size.width, c.viewport.size.width, 0.01) << name;
        EXPECT_NEAR(v.size.height, c.viewport.size.height, 0.01) << name;
        // The viewport's corners are the visible area's.
        const Vec2 bl = view->pixelToDesign({v.getMinX(), v.getMaxY()});
        const Vec2 tr = view->pixelToDesign({v.getMaxX(), v.getMinY()});
        EXPECT_NEAR(bl.x, 0, 1e-3) << name;
        EXPECT_NEAR(bl.y, 0, 1e-3) << name;
        EXPECT_NEAR(tr.x, 480, 1e-3) << name;
        EXPECT_NEAR(tr.y, c.visibleHeight, 1e-3) << name;

        // A layer far wider and taller than the screen shows inside the viewport only.
        Scene* scene = Scene::create();
        FilledLayer* layer = FilledLayer::create({255, 0, 0, 255}, 4000, 4000);
        layer->setPosition(-2000, -2000);
        scene->addChild(layer);
        frameLoop->runWithScene(scene);
        frameLoop->setRenderingEnabled(true);
        frameLoop->mainLoop(1.0f / 60);
        Renderer& renderer = view->getPlatform().getRenderer();
        Color4B inside, outside;
        ASSERT_TRUE(renderer.readPixel(static_cast<int>(v.getMidX()), static_cast<int>(v.getMidY()), inside));
        EXPECT_EQ(inside.r, 255) << name;
        if (v.origin.x >= 1) {
            ASSERT_TRUE(renderer.readPixel(static_cast<int>(v.origin.x / 2), c.h / 2, outside));
            EXPECT_EQ(outside.r, 0) << name << ": drawn on the side bar";
        }
        if (v.origin.y >= 1) {
            ASSERT_TRUE(renderer.readPixel(c.w / 2, static_cast<int>(v.origin.y / 2), outside));
            EXPECT_EQ(outside.r, 0) << name << ": drawn on the top bar";
        }
    }
    FrameLoop::destroyInstance();
}

} // namespace
