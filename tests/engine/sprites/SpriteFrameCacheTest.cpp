// Sprite sheets: frames by name with their rectangles, trimming offsets and rotation, drawn the
// right way up; sheets that name a texture outside their folder are refused.
#include "engine/sprites/SpriteFrameCache.h"

#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "support/SceneTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const std::string kSheets = std::string(ORBVOLLEY_TEST_DATA) + "/sheets/";

class SpriteFrameCacheTest : public SceneTest {};

TEST_F(SpriteFrameCacheTest, LoadsFramesEvenBeforeAViewExists)
{
    SpriteFrameCache* cache = frameLoop->getSpriteFrameCache(); // made before any view
    ASSERT_TRUE(cache->addSpriteFramesWithFile(kSheets + "sheet.plist"));
    SpriteFrame* tall = cache->getSpriteFrameByName("tall.png");
    SpriteFrame* green = cache->getSpriteFrameByName("green.png");
    ASSERT_NE(tall, nullptr);
    ASSERT_NE(green, nullptr);
    EXPECT_TRUE(tall->isRotated());
    EXPECT_EQ(tall->getRect(), Rect(0, 0, 8, 16));
    EXPECT_EQ(tall->getRegionInTexture(), Rect(0, 0, 16, 8));
    EXPECT_EQ(green->getOffset(), Vec2(1, -1));
    EXPECT_EQ(green->getOriginalSize(), Size(10, 10));
    EXPECT_EQ(cache->getSpriteFrameByName("missing.png"), nullptr);
    EXPECT_FALSE(cache->addSpriteFramesWithFile(kSheets + "escaping.plist"));
}

TEST_F(SpriteFrameCacheTest, RotatedFramesDrawUprightAndTrimmedOnesSitAtTheirOffset)
{
    frameLoop->setView(View::createHeadless(480, 720));
    SpriteFrameCache* cache = frameLoop->getSpriteFrameCache();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(kSheets + "sheet.plist"));
    Sprite* tall = Sprite::createWithSpriteFrameName("tall.png");
    tall->setScale(4); // 32 x 64 on screen, centred at (100, 100)
    tall->setPosition(100, 100);
    scene->addChild(tall);
    Sprite* green = Sprite::createWithSpriteFrameName("green.png");
    green->setScale(4); // original 40 x 40 centred at (300, 100); the picture 32 x 32, moved (4, -4)
    green->setPosition(300, 100);
    scene->addChild(green);
    ASSERT_TRUE(frameLoop->saveScreenshot(std::string(ORBVOLLEY_TEST_OUTPUT) + "/sheet.png"));
    auto at = [&](int x, int y) {
        Color4B c;
        EXPECT_TRUE(frameLoop->getRenderer()->readPixel(x, 719 - y, c));
        return c;
    };
    EXPECT_EQ(at(100, 125).r, 255); // upright: tall, not wide
    EXPECT_EQ(at(125, 100).a, 255);
    EXPECT_EQ(at(125, 100).r, 0);  // beyond its 16-unit half width: background
    EXPECT_EQ(at(304, 96).g, 255); // the trimmed picture's centre
    EXPECT_EQ(at(283, 117).g, 0);  // the original's corner is transparent trim
}

} // namespace
