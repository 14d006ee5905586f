// Screen metrics under the fixed-width policy: a window w x h shows 480 x 480*h/w design units,
// and window pixels map to design points with y up.
#include "engine/platform/View.h"

#include "engine/scene/FrameLoop.h"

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

} // namespace
