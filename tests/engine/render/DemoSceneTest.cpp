// Draws the demo scene headless to a PNG and checks pixels that come out wrong when transforms,
// anchors, opacity, tint, clipping or z-order are wrong.
#include "engine/demo/DemoScene.h"

#include "HeadlessFrameLoop.h"
#include "engine/platform/AssetFiles.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace engine;

namespace {

// Each test starts from a freshly built scene already advanced and saved to disk by SetUp, so a
// test body only reads pixels back. A fatal failure in SetUp skips the body, but TearDown still
// runs.
class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AssetFiles::getInstance().setAssetRoot(ORBVOLLEY_ASSET_ROOT);
        // The 720 here goes with the 719 in at(), which turns scene points into pixels without
        // scaling; change them together.
        headless.emplace(HeadlessFrameLoop::Options{480, 720, 480, 720, false});
        frameLoop = headless->frameLoop();
        ASSERT_NE(frameLoop->getView(), nullptr);
        frameLoop->runWithScene(DemoScene::createScene());
        // 45 fixed steps of 1/60 make 0.75 s of scene time, whatever the machine's speed.
        for (int i = 0; i < 45; ++i) frameLoop->mainLoop(1.0f / 60); // particles in mid-flight
        const std::string dir = ORBVOLLEY_TEST_OUTPUT;
        std::filesystem::create_directories(dir);
        std::string error;
        ASSERT_TRUE(frameLoop->saveScreenshot(dir + "/demo.png", &error)) << error;
    }
    void TearDown() override { headless.reset(); }

    // Scene y grows upwards while pixel rows count from the top, so y = 0 reads row 719 and y =
    // 700 reads row 19. Fractions are cut off.
    Color4B at(const Vec2& p) const
    {
        Color4B c;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed read is
        // recorded and the test carries on.
        EXPECT_TRUE(frameLoop->getRenderer()->readPixel(static_cast<int>(p.x), 719 - static_cast<int>(p.y), c));
        return c;
    }
    // Each colour channel may be off by the tolerance on its own; alpha is not compared.
    static bool near(const Color4B& c, int r, int g, int b, int tolerance = 12)
    {
        return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
    }

    std::optional<HeadlessFrameLoop> headless;
    // Borrowed from headless, so not to be used after TearDown resets it.
    FrameLoop* frameLoop = nullptr;
};

TEST_F(DemoSceneTest, PixelsShowTransformsOpacityTintClippingAndOrder)
{
    using P = DemoScene::Probe;
    const Color4B bg = DemoScene::kBackground;
    const struct {
        const char* what;
        Vec2 point;
        int r, g, b;
    } probes[] = {
        {"centred anchor", P::redSquareCentre, 230, 60, 60},
        {"bottom-left anchor, inside", P::insideAnchored, 250, 210, 40},
        {"bottom-left anchor, outside", P::belowLeftOfAnchored, bg.r, bg.g, bg.b},
        {"rotated tip", P::rotatedTip, 220, 70, 200},
        {"unrotated corner stays empty", P::rotatedCorner, bg.r, bg.g, bg.b},
        {"child placed by its scaled parent", P::nestedChild, 250, 140, 30},
        {"half opacity over the background", P::fadedCentre, (255 + bg.r) / 2, (255 + bg.g) / 2, (255 + bg.b) / 2},
        {"tinted green", P::tintedCentre, 0, 255, 0},
        {"higher z-order in front", P::frontOverlap, 60, 90, 240},
    };
    for (const auto& p : probes) {
        const Color4B c = at(p.point);
        // The int casts print the channels as numbers, not characters.
        EXPECT_TRUE(near(c, p.r, p.g, p.b)) << p.what << ": got " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    // 37 % of the bar is filled.
    EXPECT_GT(at(P::progressFilled).g, 180);
    // Green alone tells the filled part from the empty one, with 120 to 180 left as a gap between
    // them.
    EXPECT_LT(at(P::progressEmpty).g, 120);
    // The list is drawn inside its view and clipped outside it.
    EXPECT_GT(at(P::listInside).r, 200);
    EXPECT_TRUE(near(at(P::listClippedAbove), bg.r, bg.g, bg.b));
    // Additive particles light up the space around their emitter.
    const Color4B glow = at(P::particlesCentre + Vec2(0, 20));
    // Relies on the particles still being in flight after SetUp's 45 frames.
    EXPECT_GT(glow.r, 150);
}

} // namespace
