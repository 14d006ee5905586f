// The board's feedback widgets: the floating score's text and 1.5 s rise, the praise word's 1.7 s
// run and its replay, the ceiling strip, and the coin's frame cycle.
#include "../dialogs/GameSceneFixture.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Label.h"
#include "widgets/Coin.h"
#include "widgets/PraiseText.h"
#include "widgets/ScoreText.h"
#include "widgets/TipSprite.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace engine;

namespace {

// Plays the feedback widgets in a scene at 60 frames a second and compares position, scale,
// opacity or picture with tables of expected values. The tables give frames counted from the start
// of the animation, while run() takes a number of further frames, so a local count of frames
// already run turns one into the other. Table rows must therefore stay in rising frame order. The
// small tolerances absorb rounding in the time steps and in whole-number opacities.
class FeedbackWidgetsTest : public GameSceneFixture {};

TEST_F(FeedbackWidgetsTest, ScoreTextReadsDotThenTheScore)
{
    ScoreText* text = ScoreText::create(25);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getLabel()->getString(), ".25");
    EXPECT_FLOAT_EQ(text->getLabel()->getScale(), 0.5f);
    EXPECT_EQ(text->getLabel()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // setScore() replaces the whole text, dot included, which leaves the two characters that the
    // width check counts.
    text->setScore(25);
    EXPECT_EQ(text->getLabel()->getString(), "25");
    EXPECT_EQ(text->getScore(), 25);
    // Twelve-wide cells: two digits make a label 24 wide.
    EXPECT_FLOAT_EQ(text->getLabel()->getContentSize().width, 24);
}

TEST_F(FeedbackWidgetsTest, ScoreTextRisesSixtyWithAWobbleAndRemovesItself)
{
    ScoreText* text = ScoreText::create(300);
    text->setPosition(100, 200);
    scene->addChild(text, 5);
    text->setScore(300);
    text->runSpriteAction();
    Label* label = text->getLabel();
    EXPECT_EQ(label->getOpacity(), 0);
    EXPECT_FLOAT_EQ(label->getScale(), 0.6f);

    // frame (of 1/60 s) -> label position and opacity after it
    const struct {
        // The rise is even, 60 units in 90 frames: frame 30 gives 20 and frame 75 gives 50.
        // Opacity climbs to 255 by frame 60 and is half gone at 75, midway to the end at 90.
        int frame;
        float x, y;
        int opacity;
    } timeline[] = {
        {30, 0, 20, 128},
        {60, 2, 40, 255},
        {75, 1, 50, 128},
    };
    int at = 0;
    for (const auto& t : timeline) {
        run(t.frame - at);
        at = t.frame;
        // The label's position is relative to the ScoreText, so the node's own place at (100, 200)
        // doesn't enter into it.
        EXPECT_NEAR(label->getPositionX(), t.x, 0.01f) << "frame " << t.frame;
        EXPECT_NEAR(label->getPositionY(), t.y, 0.01f) << "frame " << t.frame;
        EXPECT_NEAR(label->getOpacity(), t.opacity, 2) << "frame " << t.frame;
        EXPECT_EQ(text->getParent(), scene) << "frame " << t.frame;
    }
    // The scene lets go of the text at 1.5 s; this reference keeps it and its label alive for the
    // checks made after that.
    RefPtr<ScoreText> watch(text);
    // 1.5 s is 90 frames. With 75 already run, this runs 14 more and stops one frame short of the
    // end.
    run(89 - at);
    EXPECT_EQ(text->getParent(), scene) << "still there in the frame before 1.5 s";
    run(1);
    EXPECT_EQ(text->getParent(), nullptr) << "gone at 1.5 s";
    EXPECT_NEAR(label->getPositionY(), 60, 0.01f);
    EXPECT_NEAR(label->getPositionX(), 0, 0.01f);
}

TEST_F(FeedbackWidgetsTest, PraiseKindsPickTheirWordAndOthersAreEmpty)
{
    const struct {
        int kind;
        const char* image;
    } kinds[] = {
        {0, "showText/Txt_Excellent.png"},
        {1, "showText/Txt_Good.png"},
        {2, "showText/Txt_Great.png"},
        {3, "showText/Txt_Nice.png"},
        {4, "showText/Txt_Ready.png"},
        {5, "showText/Txt_Go.png"},
        {-1, nullptr},
        {6, nullptr},
        {7, nullptr},
    };
    for (const auto& k : kinds) {
        PraiseText* word = PraiseText::create(k.kind);
        ASSERT_NE(word, nullptr) << "kind " << k.kind;
        // A kind outside 0 to 5 still yields a node, only without a sprite, so a null check on the
        // result of create() doesn't detect it.
        if (!k.image) {
            EXPECT_EQ(word->getSprite(), nullptr) << "kind " << k.kind;
            EXPECT_EQ(word->getChildrenCount(), 0u) << "kind " << k.kind;
            word->spriteRunAction(); // nothing to animate, and no harm done
            word->spriteRunActionDown();
            continue;
        }
        EXPECT_STREQ(PraiseText::imageForKind(k.kind), k.image);
        ASSERT_NE(word->getSprite(), nullptr) << "kind " << k.kind;
        EXPECT_EQ(word->getSprite()->getLocalZOrder(), 6);
        EXPECT_GT(word->getSprite()->getContentSize().width, 0) << k.image << " is missing";
    }
}

TEST_F(FeedbackWidgetsTest, PraiseRunPopsGrowsDriftsAndHidesIn1_7Seconds)
{
    // Both directions share one timeline and differ only in the sign of y: kind 0 drifts up, kind
    // 4 drifts down.
    for (const float direction : {1.0f, -1.0f}) {
        PraiseText* word = PraiseText::create(direction > 0 ? 0 : 4);
        scene->addChild(word, 15);
        Sprite* sprite = word->getSprite();
        direction > 0 ? word->spriteRunAction() : word->spriteRunActionDown();
        // frame -> scale, opacity, y / 100 (signed by direction)
        const struct {
            // The run is 12 frames of waiting, 30 of pop and 60 of drift, 102 in all or 1.7 s.
            // Frame 48 is 6 frames into the drift: 6/60 of the way gives a rise of 0.1 and an
            // opacity of 255 * 0.9, about 230, while the scale is half-way from 1.5 back to 1 in
            // its 12 frames.
            int frame;
            float scale;
            int opacity;
            float rise;
        } timeline[] = {
            {12, 0, 0, 0},          // the 0.2 s wait
            {27, 0.75f, 128, 0},    // half-way through the pop
            {42, 1.5f, 255, 0},     // popped
            {48, 1.25f, 230, 0.1f}, // shrinking back within the first 0.2 s of the drift
            {54, 1.0f, 204, 0.2f},  {72, 1.0f, 128, 0.5f}, {101, 1.0f, 4, 0.983f},
        };
        int at = 0;
        for (const auto& t : timeline) {
            run(t.frame - at);
            at = t.frame;
            EXPECT_NEAR(sprite->getScale(), t.scale, 0.01f) << "frame " << t.frame;
            EXPECT_NEAR(sprite->getOpacity(), t.opacity, 2) << "frame " << t.frame;
            EXPECT_NEAR(sprite->getPositionY(), direction * 100 * t.rise, 0.1f) << "frame " << t.frame;
        }
        run(1); // 1.7 s: hidden again, left where the drift ended, the node still on the board
        EXPECT_EQ(sprite->getOpacity(), 0);
        EXPECT_FLOAT_EQ(sprite->getScale(), 0);
        EXPECT_NEAR(sprite->getPositionY(), direction * 100, 0.01f);
        EXPECT_EQ(word->getParent(), scene);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(FeedbackWidgetsTest, PraiseReplayRestartsAtHomeWithoutStoppingTheOlderRun)
{
    PraiseText* word = PraiseText::create(2);
    scene->addChild(word, 15);
    Sprite* sprite = word->getSprite();
    word->spriteRunAction();
    run(72); // mid-drift: 50 up, half faded
    ASSERT_NEAR(sprite->getPositionY(), 50, 0.1f);
    word->spriteRunAction();
    // The replay resets position, opacity and scale within the call itself; no frame has run
    // since, so these values don't come from an action step.
    EXPECT_EQ(sprite->getPosition(), Vec2(0, 0));
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_FLOAT_EQ(sprite->getScale(), 0);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 2u) << "both runs act on the word";
    // The older run had 102 - 72 = 30 frames left. The newer one is then 18 frames into its
    // 30-frame pop, so its opacity is near 255 * 18/30 = 153. The bound of 100 fails if the older
    // run's final hiding wins in this frame.
    run(30); // the older run ends; the newer one, mid-pop, still shows the word
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    EXPECT_GT(sprite->getOpacity(), 100);
    // 30 + 71 = 101 frames of the newer run, one short of its 102.
    run(71);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u) << "the newer run lasts its full 1.7 s";
    run(1);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getOpacity(), 0);
}

TEST_F(FeedbackWidgetsTest, TipSpriteHangsFromItsBottomCentreAndMovesByVelocity)
{
    TipSprite* tip = TipSprite::creatTipSprite(0);
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->getSprite(), nullptr);
    // With the anchor at y 0, the picture extends upward from the sprite's position.
    EXPECT_EQ(tip->getSprite()->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(tip->getSprite()->getScaleX(), 1.06f);
    EXPECT_FLOAT_EQ(tip->getSprite()->getScaleY(), 1.0f);
    EXPECT_GT(tip->getSprite()->getContentSize().width, 0) << "GameMain_Top.png is missing";
    tip->setPosition(240, 600);
    scene->addChild(tip, 5);
    // The velocity is in units per second: 60 frames make one second, which takes y from 600 to
    // 570.
    tip->setVelocityY(-30);
    run(60);
    EXPECT_NEAR(tip->getPositionY(), 570, 0.05f);
    EXPECT_NEAR(tip->getPositionX(), 240, 0.001f);
}

TEST_F(FeedbackWidgetsTest, CoinTurnsThroughItsEightFramesEvery0_8Seconds)
{
    SpriteFrameCache* cache = frameLoop->getSpriteFrameCache();
    // The sheet must be in the cache first, since the checks below look its frames up there by
    // name.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("coin/coin_action.plist"));
    Coin* coin = Coin::create();
    ASSERT_NE(coin, nullptr);
    scene->addChild(coin, 17);
    ASSERT_NE(coin->getAnimation(), nullptr);
    EXPECT_EQ(coin->getAnimation()->getFrames().size(), 8u);
    EXPECT_FLOAT_EQ(coin->getAnimation()->getDelayPerUnit(), 0.1f);

    auto frameName = [](int i) {
        char name[32];
        // Two digits with a leading zero, as in the sheet: 1 becomes coin_01.png.
        std::snprintf(name, sizeof name, "coin_%02d.png", i);
        return std::string(name);
    };
    // The first picture is in place before any frame has run.
    EXPECT_EQ(coin->getSprite()->getSpriteFrame(), cache->getSpriteFrameByName("coin_01.png"));
    // After frame f (of 1/60 s), in the middle of a 0.1 s step: the k-th coin picture.
    const struct {
        // Each picture lasts 6 frames and the cycle 48, so the picture is (frame / 6) % 8 + 1 in
        // whole numbers: 45 gives 8, 51 wraps to 1, and 99 is 1 again in the third cycle. Sampling
        // 3 frames away from each change keeps rounding of the step time from deciding the result.
        int frame;
        int picture;
    } steps[] = {
        {3, 1}, {9, 2}, {27, 5}, {45, 8}, {51, 1}, {57, 2}, {93, 8}, {99, 1},
    };
    int at = 0;
    for (const auto& s : steps) {
        run(s.frame - at);
        at = s.frame;
        EXPECT_EQ(coin->getSprite()->getSpriteFrame(), cache->getSpriteFrameByName(frameName(s.picture)))
            << "frame " << s.frame << " should show " << frameName(s.picture);
    }
}

} // namespace
