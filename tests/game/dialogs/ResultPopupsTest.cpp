// The level-complete and game-over popups: stars against the target (never lowered by a replay),
// the star effects, the unlock frontier, the host reports and rating, the fade order and the ad
// 1.55 s after building, the progress text, and where each button leads. The won level's result
// is saved before its popup, which, like the game-over one, writes nothing.
#include "GameSceneFixture.h"
#include "StandInGame.h"
#include "dialogs/BubbleLayerPlayFail.h"
#include "dialogs/BubbleLayerPlayWin.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"
#include "menus/LevelMain.h"
#include "menus/ShopMain.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class ResultPopupsTest : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        game = StandInGame::create();
        scene->addChild(game);
        run(1);
    }

    // Wins level `level` with `score` as the board does (the result saved at once) and lays the
    // level-complete popup on the board; the popup itself writes nothing.
    BubbleLayerPlayWin* win(int level, int score, int target)
    {
        GameData* data = GameData::getInstance();
        // The popup is handed only the target, so the current level has to be set and the result
        // saved before it is built.
        data->setCurrLevel(level);
        EXPECT_TRUE(data->saveLevelWin(level, score, BubbleLayerPlayWin::starsFor(score, target)));
        // The snapshot is taken after the save, so the comparison below catches only writes made
        // while the popup is built and added.
        const auto saved = KeyValueStore::shared().entries();
        BubbleLayerPlayWin* popup = BubbleLayerPlayWin::createWin(target);
        popup->setPosition(visibleCentre());
        game->board->addChild(popup, 20, 3007);
        EXPECT_EQ(KeyValueStore::shared().entries(), saved);
        return popup;
    }
    // Nothing is saved for a loss; the popup needs only the current level and the progress number
    // shown in its text.
    BubbleLayerPlayFail* fail(int level, int progress)
    {
        GameData::getInstance()->setCurrLevel(level);
        BubbleLayerPlayFail* popup = BubbleLayerPlayFail::createFail(progress);
        popup->setPosition(visibleCentre());
        game->board->addChild(popup, 20, 3007);
        return popup;
    }
    Vec2 visibleCentre() const
    {
        const Rect r = frameLoop->getVisibleRect();
        return Vec2(r.getMidX(), r.getMidY());
    }
    // Finds direct children by comparing texture pointers, which relies on the cache returning the
    // same texture for the same path. The result keeps child order, and the star checks depend on
    // that.
    std::vector<Sprite*> spritesOf(const Node* popup, const char* image) const
    {
        Texture2D* texture = frameLoop->getTextureCache()->addImage(image);
        std::vector<Sprite*> found;
        for (Node* child : popup->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child); s && s->getTexture() == texture) found.push_back(s);
        return found;
    }
    static std::vector<ParticleSystem*> effectsOf(const Node* popup)
    {
        std::vector<ParticleSystem*> found;
        for (Node* child : popup->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(child)) found.push_back(p);
        return found;
    }
    // Looks only at direct children of the running scene, so a layer nested deeper is not found.
    template <class T>
    bool sceneShows() const
    {
        for (Node* child : frameLoop->getRunningScene()->getChildren())
            if (dynamic_cast<T*>(child)) return true;
        return false;
    }

    StandInGame* game = nullptr;
};

TEST_F(ResultPopupsTest, StarsAgainstTheTargetAndNeverLoweredByAReplay)
{
    // The stored count is set before the win, and the larger of it and the newly earned count is
    // expected. With 3 stored, 500 of 20000 earns one star but three stay; with 1 stored, 15000 of
    // 20000 is 75 % and raises it to two.
    const struct {
        int score, target, stored, shown;
    } cases[] = {
        {21000, 21000, 0, 3},                       // the target itself earns three
        {30000, 21000, 0, 3}, {11000, 20000, 0, 1}, // exactly 55 % is not above it
        {11001, 20000, 0, 2}, {0, 20000, 0, 1},     // a win always lights the left star
        {500, 20000, 3, 3},                         // a one-star replay keeps three
        {15000, 20000, 1, 2},                       // a better replay raises the count
    };
    // Each case plays its own level, so stars saved by one case cannot affect the next.
    int level = 1;
    for (const auto& c : cases) {
        GameData::getInstance()->setStar(level, c.stored);
        BubbleLayerPlayWin* popup = win(level, c.score, c.target);
        EXPECT_EQ(popup->getShownStars(), c.shown) << "score " << c.score;
        EXPECT_EQ(GameData::getInstance()->getStar(level), c.shown) << "score " << c.score;

        // Lit stars fill left, centre, right, each 1.5 right and 1 up of its dim star; one star
        // effect under each lit star, each added just before its dim star.
        const std::vector<Sprite*> dim = spritesOf(popup, "SelectLevel/Star_Dim.png");
        const std::vector<Sprite*> lit = spritesOf(popup, "SelectLevel/Star_Light.png");
        ASSERT_EQ(dim.size(), 3u);
        ASSERT_EQ(lit.size(), static_cast<size_t>(c.shown));
        const Sprite* leftToRight[] = {dim[1], dim[0], dim[2]}; // added centre, left, right
        // The side stars stand half a dim star's width plus 36 from the centre one, which sits at
        // x = 0.
        const float gap = dim[0]->getContentSize().width / 2 + 36;
        EXPECT_FLOAT_EQ(leftToRight[0]->getPositionX(), -gap);
        EXPECT_FLOAT_EQ(leftToRight[1]->getPositionX(), 0);
        EXPECT_FLOAT_EQ(leftToRight[2]->getPositionX(), gap);
        for (int i = 0; i < c.shown; ++i)
            EXPECT_EQ(lit[i]->getPosition(), leftToRight[i]->getPosition() + Vec2(1.5f, 1));
        const std::vector<ParticleSystem*> effects = effectsOf(popup);
        EXPECT_EQ(effects.size(), static_cast<size_t>(c.shown)) << "score " << c.score;
        // Checks only that each effect shares its position with some dim star, not which one.
        for (ParticleSystem* effect : effects) {
            bool underADimStar = false;
            for (Sprite* star : dim) underADimStar |= effect->getPosition() == star->getPosition();
            EXPECT_TRUE(underADimStar);
        }
        game->board->removeChildByTag(3007);
        ++level;
    }
}

TEST_F(ResultPopupsTest, StarsEdgeOfTheFiftyFivePercentRule)
{
    // The upper bound is tested before the 55 % rule, so 0 of 0 meets its target and earns three.
    // The share must be above 55 %: 11550 of 21000 is exactly that and gives one star, while one
    // point more gives two.
    const struct {
        int score, target, stars;
    } cases[] = {
        {0, 0, 3},    {1, 1, 3},     {0, 1, 1},         {55, 100, 1},      {56, 100, 2},
        {99, 100, 2}, {100, 100, 3}, {11550, 21000, 1}, {11551, 21000, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BubbleLayerPlayWin::starsFor(c.score, c.target), c.stars) << c.score << " of " << c.target;
}

TEST_F(ResultPopupsTest, WinningTheFrontierUnlocksTheNextLevelOnly)
{
    // Only a win on the highest unlocked level moves the frontier, and it stops at 80. Winning
    // level 7 with 12 unlocked leaves 12.
    const struct {
        int unlocked, level, after;
    } cases[] = {
        {1, 1, 2},                  // the first level
        {12, 12, 13},               // the frontier
        {12, 7, 12},                // an older level
        {79, 79, 80}, {80, 80, 80}, // the last level opens nothing
    };
    for (const auto& c : cases) {
        GameSaveManage::getInstance()->setIntSave(SAVE_UNLOCK_LEVEL, c.unlocked);
        // 100 of 1000 earns a single star, so unlocking does not depend on a good score.
        win(c.level, 100, 1000);
        EXPECT_EQ(GameData::getInstance()->getUnlockLevel(), c.after) << "level " << c.level;
        game->board->removeChildByTag(3007);
    }
}

TEST_F(ResultPopupsTest, EachWinReportsToTheHostAndAsksForARatingUntilRated)
{
    win(4, 100, 1000);
    win(4, 100, 1000);
    ASSERT_EQ(hostCalls("winStatistics"), 2u);
    EXPECT_EQ(host->callsOf("winStatistics")[0].args.at(0).asInt(), 4);
    EXPECT_EQ(hostCalls("showRateDialog"), 2u);
    // Once the rated flag is set, the third win must leave the count of rating requests at two.
    LanguageData::getInstance()->setRate(true);
    win(4, 100, 1000);
    EXPECT_EQ(hostCalls("showRateDialog"), 2u);
    EXPECT_EQ(hostCalls("overStatistics"), 0u);

    fail(9, 20);
    ASSERT_EQ(hostCalls("overStatistics"), 1u);
    EXPECT_EQ(host->callsOf("overStatistics")[0].args.at(0).asInt(), 9);
}

TEST_F(ResultPopupsTest, ButtonsFadeInRestartThenNextOrShopThenBackAndTheAdComesAt1_55s)
{
    for (const bool won : {true, false}) {
        // Clearing the log lets the ad count start from zero for the lost popup as well.
        host->clearCallLog();
        std::vector<MenuItemImage*> order;
        if (won) {
            BubbleLayerPlayWin* popup = win(2, 100, 1000);
            order = {popup->getRestartItem(), popup->getNextItem(), popup->getBackItem()};
        } else {
            BubbleLayerPlayFail* popup = fail(2, 40);
            order = {popup->getRestartItem(), popup->getShopItem(), popup->getBackItem()};
        }
        for (MenuItemImage* item : order) EXPECT_EQ(item->getOpacity(), 0);
        int frame = 0;
        // Frame totals since the popup was built: each button becomes fully opaque 21 frames after
        // the one before it.
        const int expected[] = {21, 42, 63};
        for (size_t i = 0; i < order.size(); ++i) {
            frame += framesUntil([&] { return order[i]->getOpacity() == 255; }, 200);
            EXPECT_EQ(frame, expected[i]) << (won ? "win" : "fail") << " button " << i;
        }
        frame += framesUntil([&] { return hostCalls("showAD") > 0; }, 200);
        // At 60 frames a second, 93 frames are 1.55 s, which is 30 frames after the last button is
        // opaque.
        EXPECT_EQ(frame, 93) << (won ? "win" : "fail");
        // Runs on well past the ad to show that it is requested only once.
        run(200);
        EXPECT_EQ(hostCalls("showAD"), 1u);
        game->board->removeChildByTag(3007);
    }
}

TEST_F(ResultPopupsTest, GameOverShowsTheProgressAndChangesNothingSaved)
{
    GameSaveManage::getInstance()->setIntSave(SAVE_GOLD, 35);
    const auto before = KeyValueStore::shared().entries();
    BubbleLayerPlayFail* popup = fail(6, 37);
    Label* progress = popup->getProgressLabel();
    EXPECT_EQ(progress->getString(), "37/");
    EXPECT_EQ(progress->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(popup->getRestartItem()->getPosition(), progress->getPosition() - Vec2(0, 100));
    EXPECT_EQ(popup->getBackItem()->getPosition(), Vec2(-120, -85));
    EXPECT_EQ(popup->getShopItem()->getPosition(), Vec2(120, -85));
    // 120 frames take in the whole fade and the ad at frame 93, so a late write would also show up
    // in the comparison.
    run(120);
    EXPECT_EQ(KeyValueStore::shared().entries(), before);
}

TEST_F(ResultPopupsTest, ResultPopupsSwallowTouchesOutsideTheirButtons)
{
    BubbleLayerPlayWin* popup = win(2, 100, 1000);
    run(120);
    // One tap lands on bare board and one on the pause button; neither may reach the board's touch
    // counter or open the pause popup, tag 3003.
    tap(Vec2(240, 5));
    tap(worldCentre(game->pauseMenu->getPauseItem()));
    EXPECT_EQ(game->boardTouches, 0);
    EXPECT_EQ(game->board->getChildByTag(3003), nullptr) << "the pause button under the popup is deaf";
    EXPECT_EQ(game->board->getChildByTag(3007), popup);
}

TEST_F(ResultPopupsTest, NextRestartAndBackLeadOn)
{
    // button -> the level played next, and whether the game scene (true) or the level select follows
    enum Button { Next, Restart, Back };
    // Next on level 80 has nowhere further to go, so it plays 80 again. Restart and Back leave the
    // current level as it was.
    const struct {
        int level;
        bool won;
        Button button;
        int levelAfter;
        bool plays;
    } cases[] = {
        {5, true, Next, 6, true},  {80, true, Next, 80, true},   {5, true, Restart, 5, true},
        {5, true, Back, 5, false}, {7, false, Restart, 7, true}, {7, false, Back, 7, false},
    };
    for (const auto& c : cases) {
        // A fresh game screen for each press, on whatever screen the last press led to.
        scene = frameLoop->getRunningScene();
        game = StandInGame::create();
        scene->addChild(game);
        run(1);
        // Effects played by earlier presses are dropped, so the count of one click belongs to this
        // press.
        AudioEngine::getInstance().clearPlayedEffects();
        MenuItemImage* item = nullptr;
        if (c.won) {
            BubbleLayerPlayWin* popup = win(c.level, 100, 1000);
            item = c.button == Next      ? popup->getNextItem()
                   : c.button == Restart ? popup->getRestartItem()
                                         : popup->getBackItem();
        } else {
            BubbleLayerPlayFail* popup = fail(c.level, 10);
            item = c.button == Restart ? popup->getRestartItem() : popup->getBackItem();
        }
        // Must be read before the tap, since the press replaces the running scene within the next
        // frame.
        Scene* before = frameLoop->getRunningScene();
        tap(worldCentre(item)); // pressable while still transparent
        EXPECT_EQ(timesPlayed(SOUND_CLICK), 1);
        run(1);
        EXPECT_NE(frameLoop->getRunningScene(), before) << "level " << c.level << " button " << c.button;
        EXPECT_EQ(GameData::getInstance()->getCurrLevel(), c.levelAfter);
        // A game scene is recognised only by the absence of the level select among the scene's
        // children.
        EXPECT_EQ(sceneShows<LevelMain>(), !c.plays) << "level " << c.level << " button " << c.button;
        // The transition must be over before the next case takes the running scene as its parent.
        run(40); // past the fade
    }
}

TEST_F(ResultPopupsTest, ShopFromGameOverCoversThePopupAndClosingItUncoversIt)
{
    BubbleLayerPlayFail* popup = fail(3, 50);
    // Long enough for the ad at frame 93 to have been requested before the shop opens.
    run(120);
    ASSERT_EQ(hostCalls("showAD"), 1u);
    tap(worldCentre(popup->getShopItem()));
    Node* shop = game->board->getChildByTag(3006);
    ASSERT_NE(shop, nullptr);
    EXPECT_NE(dynamic_cast<ShopMain*>(shop), nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 20);
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 1);
    run(60);
    game->board->removeChildByTag(3006);
    // Longer than a full fade and ad wait, so a sequence restarted by closing the shop would show
    // as a second ad.
    run(120);
    EXPECT_EQ(game->board->getChildByTag(3007), popup);
    for (MenuItemImage* item : {popup->getRestartItem(), popup->getShopItem(), popup->getBackItem()})
        EXPECT_EQ(item->getOpacity(), 255);
    EXPECT_EQ(hostCalls("showAD"), 1u) << "no second ad";
}

} // namespace
