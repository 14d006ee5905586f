// Character-map labels drawn headless: each glyph shows its own cell of the strip and nothing of
// the cells around it, at any scale, position or turn.
#include "engine/ui/Label.h"

#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "support/SceneTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;

namespace {

// The shape of the game's score digits: 14 cells of 12 x 19 in a row; here a second row below.
constexpr int kCell = 12, kCellHigh = 19, kColumns = 23, kRows = 2;

class CharMapLabelTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        frameLoop->setView(View::createHeadless(480, 720));
        frameLoop->setRenderingEnabled(true);
    }
    // A strip whose cell `lit` (first row) is white and every other cell solid red, so that any
    // red on screen came from the wrong cell. Kept in the texture cache under `name`.
    void makeStrip(const std::string& name, int lit)
    {
        const int w = kColumns * kCell, h = kRows * kCellHigh;
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool white = x / kCell == lit && y < kCellHigh;
                uint8_t* p = &rgba[static_cast<size_t>(y * w + x) * 4];
                p[0] = p[3] = 255;
                p[1] = p[2] = white ? 255 : 0;
            }
        ASSERT_NE(frameLoop->getTextureCache()->addRGBA(name, w, h, rgba.data()), nullptr);
    }
};

TEST_F(CharMapLabelTest, GlyphsShowNothingOfTheNeighbouringCells)
{
    const struct {
        float scaleX, scaleY, rotation, x, y;
    } cases[] = {
        {1, 1, 0, 100, 100},
        {1, 1, 0, 100.5f, 100.5f},
        {0.5f, 0.5f, 0, 100.25f, 100.75f},
        {0.75f, 0.75f, 0, 100.4f, 100.1f},
        {1.37f, 1.37f, 0, 100.3f, 99.6f},
        {2, 2, 0, 100.5f, 100.5f},
        {3.3f, 3.3f, 0, 101.7f, 98.2f},
        {-1.5f, 1.5f, 0, 100.2f, 100.5f},
        {1.1f, -2.2f, 0, 100.6f, 100.3f},
        {1.2f, 1.2f, 17, 100.3f, 100.6f},
        {2.4f, 2.4f, 90, 100.5f, 100.2f},
        {1.8f, 1.8f, 200, 100.1f, 100.9f},
        {0.8f, 0.8f, 333, 100.7f, 100.3f},
    };
    for (int lit = 0; lit < kColumns; ++lit) {
        const std::string strip = "strip" + std::to_string(lit) + ".png";
        makeStrip(strip, lit);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "cell " << lit << ", scale " << c.scaleX << " x " << c.scaleY
                                            << ", turned " << c.rotation << " at (" << c.x << ", " << c.y << ")");
            Label* label = Label::createWithCharMap(strip, kCell, kCellHigh, 'a');
            label->setString(std::string(3, static_cast<char>('a' + lit)));
            label->setScaleX(c.scaleX);
            label->setScaleY(c.scaleY);
            label->setRotation(c.rotation);
            label->setPosition(c.x, c.y);
            scene->addChild(label);
            run(1);
            int white = 0, red = 0;
            for (int y = 719 - 160; y < 719 - 40; ++y)
                for (int x = 40; x < 160; ++x) {
                    Color4B p;
                    ASSERT_TRUE(frameLoop->getRenderer()->readPixel(x, y, p));
                    if (p.r > 200 && p.g > 200) ++white;
                    else if (p.r > p.g + 16) ++red;
                }
            EXPECT_GT(white, 0); // the glyphs were drawn
            EXPECT_EQ(red, 0);
            label->removeFromParent();
        }
    }
}

} // namespace
