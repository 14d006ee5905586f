// The shop and its free-coins dialog: a fresh save's counters, each offer at the edge of
// affordability, the flights of bought items, the dialog's buttons and closing, and the free-coins
// request with and without a video on offer.
#include "bridge/LanguageData.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"
#include "game/app/ShellFixture.h"
#include "menus/MainLayer.h"
#include "menus/ShopMain.h"
#include "menus/WachtVedio.h"
#include "services/GameData.h"

using namespace engine;

namespace {

// Works a real shop by taps and checks the outcome on several sides: the counts stored in
// GameData, the labels on screen, and the sounds and host calls that were recorded. open() builds
// a new menu scene, lays the shop over it and refills scene, shop and buttons, so a test calls it
// before using the accessors. Balances a test needs are put into the game data before open(), and
// the shop starts from them. After that a test taps, lets the frame loop run and compares.
class ShopTest : public ShellFixture {
protected:
    void open()
    {
        scene = show(MainLayer::create());
        shop = ShopMain::create();
        ASSERT_NE(shop, nullptr);
        scene->addChild(shop, 20, ShopMain::TAG_SHOP_LAYER);
        run(1);
        // The accessors below index this list by position, so the count is pinned here: a button
        // added or missing fails at once instead of shifting offer() onto a wrong one.
        buttons = findAll<MenuItemImage>(shop);
        ASSERT_EQ(buttons.size(), 6u); // back, the four offers, free coins
    }
    // Back holds index 0, so the offer number is the index as it stands.
    MenuItemImage* offer(int n) const { return buttons[static_cast<size_t>(n)]; } // 1 to 4
    MenuItemImage* back() const { return buttons[0]; }
    MenuItemImage* freeCoins() const { return buttons[5]; }
    // Looked up in the scene and not in the shop, because the dialog is added beside the shop.
    // With no child under the tag the cast passes the null on, so nullptr means that no dialog is
    // open.
    WachtVedio* dialog() const { return dynamic_cast<WachtVedio*>(scene->getChildByTag(ShopMain::TAG_VIDEO_DIALOG)); }
    static GameData* data() { return GameData::getInstance(); }

    Scene* scene = nullptr;
    ShopMain* shop = nullptr;
    std::vector<MenuItemImage*> buttons;
};

TEST_F(ShopTest, FreshSaveShowsTheDefaultBalanceAndNoItems)
{
    open();
    EXPECT_EQ(shop->getGoldLabel()->getString(), "*100");
    EXPECT_EQ(shop->getFireLabel()->getString(), "*0");
    EXPECT_EQ(shop->getWaveLabel()->getString(), "*0");
    // In the order of buttons. The picture numbers do not follow the offer numbers: offer 1 shows
    // Shop_Item_2, offer 3 shows Shop_Item_1, and offers 1 and 4 share a picture.
    const char* images[] = {"SelectLevel/Btn_Back.png", "shop/Shop_Item_2.png", "shop/Shop_Item_3.png",
                            "shop/Shop_Item_1.png",     "shop/Shop_Item_2.png", "shop/Shop_GetFree.png"};
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->getNormalImagePath(), images[i]) << i;
    // Items fly to the icons of the top bar; the wave icon sits right of the fire icon.
    EXPECT_EQ(shop->getFireTarget().y, shop->getWaveTarget().y);
    EXPECT_GT(shop->getWaveTarget().x, shop->getFireTarget().x);
}

TEST_F(ShopTest, EachOfferAtTheEdgeOfAffordability)
{
    // The rows pin the prices: 100 coins for 5 fire balls, 200 for 10, 50 for 5 waves and 100 for
    // 10. Each offer is tried with exactly its price and with one coin less. The last row has
    // coins to spare and must keep 199 - 100 = 99.
    const struct {
        int offer, gold;
        bool buys;
        int goldAfter, fireAfter, waveAfter;
    } cases[] = {
        {1, 100, true, 0, 5, 0},    {1, 99, false, 99, 0, 0}, {2, 200, true, 0, 10, 0},
        {2, 199, false, 199, 0, 0}, {3, 50, true, 0, 0, 5},   {3, 49, false, 49, 0, 0},
        {4, 100, true, 0, 0, 10},   {4, 99, false, 99, 0, 0}, {1, 199, true, 99, 5, 0},
    };
    for (const auto& c : cases) {
        data()->setGoldNum(c.gold);
        data()->setFireNum(0);
        data()->setWaveNum(0);
        // Played effects add up across the cases; without clearing them the single click expected
        // below would be counted on top of the earlier ones.
        AudioEngine::getInstance().clearPlayedEffects();
        open();
        tap(worldCentre(offer(c.offer)));
        run(1);
        const std::string label = "offer " + std::to_string(c.offer) + " with " + std::to_string(c.gold);
        EXPECT_EQ(data()->getGoldNum(), c.goldAfter) << label;
        EXPECT_EQ(data()->getFireNum(), c.fireAfter) << label;
        EXPECT_EQ(data()->getWaveNum(), c.waveAfter) << label;
        // The coin label follows at once, while the item counters wait for a flight to land.
        EXPECT_EQ(shop->getGoldLabel()->getString(), "*" + std::to_string(c.goldAfter)) << label;
        EXPECT_EQ(timesPlayed(SOUND_CLICK), 1) << label;
        // A tap either buys or opens the dialog, never both and never neither.
        ASSERT_EQ(dialog() != nullptr, !c.buys) << label;
        if (dialog()) {
            EXPECT_EQ(dialog()->getLocalZOrder(), 20);
            EXPECT_EQ(dialog()->getParent(), shop->getParent()) << "beside the shop";
        }
    }
}

TEST_F(ShopTest, BoughtItemsFlyToTheirCounter)
{
    data()->setGoldNum(400);
    open();
    // Each flies from 230 units left of its button at 500 units a second, with 0.2 s fades.
    auto flightTime = [this](int n) {
        // The 0.4 is the two fades together: a path of 250 units takes 0.5 + 0.4 = 0.9 s. The
        // distance is measured to the wave counter, so this fits offers 3 and 4 only.
        return (offer(n)->getPosition() - Vec2(230, 0)).distance(shop->getWaveTarget()) / 500 + 0.4f;
    };
    const float first = flightTime(3), second = flightTime(4);
    // The checks below fall 0.04 s before the first landing, 0.02 s after it and 0.02 s after the
    // second. With a gap above 0.08 s the second item is still more than 0.06 s from landing at
    // the middle check, so the two sounds can be told apart.
    ASSERT_GT(second - first, 0.08f);
    tap(worldCentre(offer(3)));
    tap(worldCentre(offer(4))); // a second flight before the first lands
    // 5 + 10 waves, paid with 50 + 100 of the 400 coins.
    EXPECT_EQ(data()->getWaveNum(), 15) << "saved at once";
    EXPECT_EQ(shop->getWaveLabel()->getString(), "*0") << "shown when a flight lands";
    std::vector<Node*> flying;
    // The local order 17 is what tells a flying item from the shop's other children, here and in
    // the check after the landings.
    for (Node* child : shop->getChildren())
        if (child->getLocalZOrder() == 17) flying.push_back(child);
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_EQ(flying[0]->getPosition(), offer(3)->getPosition() - Vec2(230, 0));

    runSeconds(first - 0.04f);
    EXPECT_EQ(timesPlayed(SOUND_GET_COIN), 0);
    EXPECT_EQ(shop->getWaveLabel()->getString(), "*0");
    runSeconds(0.06f);
    EXPECT_EQ(timesPlayed(SOUND_GET_COIN), 1);
    EXPECT_EQ(shop->getWaveLabel()->getString(), "*15") << "each landing shows the stock stored then";
    runSeconds(second - first);
    EXPECT_EQ(timesPlayed(SOUND_GET_COIN), 2);
    EXPECT_EQ(shop->getWaveLabel()->getString(), "*15");
    for (Node* child : shop->getChildren()) EXPECT_NE(child->getLocalZOrder(), 17) << "landed items are gone";
    EXPECT_EQ(shop->getFireLabel()->getString(), "*0");
}

TEST_F(ShopTest, VideoDialogOffersTheVideoAndTakesEveryTouch)
{
    // Less than the cheapest price, so pressing an offer opens the dialog.
    data()->setGoldNum(10);
    open();
    tap(worldCentre(offer(1)));
    run(1);
    WachtVedio* video = dialog();
    ASSERT_NE(video, nullptr);
    const auto dialogButtons = findAll<MenuItemImage>(video);
    ASSERT_EQ(dialogButtons.size(), 2u);
    EXPECT_EQ(dialogButtons[0]->getNormalImagePath(), "shop/pay_cancel_down.png");
    EXPECT_EQ(dialogButtons[1]->getNormalImagePath(), "shop/Shop_GetFree.png");
    bool message = false;
    for (Label* l : findAll<Label>(video))
        message = message || l->getString() == LanguageData::getInstance()->getDataString("moreCoins");
    EXPECT_TRUE(message);

    // The shop underneath cannot open a second dialog.
    tap(worldCentre(offer(2)));
    run(1);
    // The menu, the shop and the first dialog; a second dialog would make four.
    EXPECT_EQ(scene->getChildrenCount(), 3u);

    // Watch: the host is asked whether a video is there, then told to play it; the dialog stays.
    host->clearCallLog();
    tap(worldCentre(dialogButtons[1]));
    EXPECT_EQ(hostCalls("isAdPlayable"), 1u);
    EXPECT_EQ(hostCalls("watchVideo"), 1u);
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 1) << "only the failed purchase clicked";
    // The coins are in by 2.1 s after the press, and the label of the shop underneath must follow
    // while the dialog is still open.
    runSeconds(2.1f);
    EXPECT_EQ(data()->getGoldNum(), 10 + DesktopHost::VIDEO_COINS);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "*" + std::to_string(10 + DesktopHost::VIDEO_COINS));
    EXPECT_EQ(dialog(), video);

    tap(worldCentre(dialogButtons[0]));
    run(1);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 2);
    // The shop answers again: with 60 coins, 5 waves.
    tap(worldCentre(offer(3)));
    EXPECT_EQ(data()->getWaveNum(), 5);
}

TEST_F(ShopTest, FreeCoinsAskTheHostOnlyWhenAVideoIsThere)
{
    bool available = false;
    // The flag is captured by reference, so changing it later changes the next answer. The method
    // is replaced before open(), because the button already has its picture when the shop is first
    // looked at.
    host->registerMethod(LanguageData::kActivityClass, "isAdPlayable", "()Z",
                         [&available](HostObject, const std::vector<HostValue>&) { return HostValue(available); });
    open();
    EXPECT_EQ(freeCoins()->getNormalImagePath(), "shop/Shop_GetFreeNo.png");
    tap(worldCentre(freeCoins()));
    EXPECT_EQ(hostCalls("watchVideo"), 0u);
    available = true; // asked again at the press
    tap(worldCentre(freeCoins()));
    EXPECT_EQ(hostCalls("watchVideo"), 1u);
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 0);
    // This button goes straight to the host, so neither press may bring up the dialog.
    EXPECT_EQ(scene->getChildByTag(ShopMain::TAG_VIDEO_DIALOG), nullptr);
}

TEST_F(ShopTest, BackRemovesTheShopThenClicks)
{
    open();
    tap(worldCentre(back()));
    EXPECT_EQ(scene->getChildByTag(ShopMain::TAG_SHOP_LAYER), nullptr);
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 1);
    run(2);
    // The menu underneath answers again.
    const auto menuButtons = findAll<MenuItemImage>(scene->getChildren().front());
    // The menu is the scene's first child, since open() adds the shop after it. A new shop must
    // appear under the same tag.
    tap(worldCentre(menuButtons[2])); // Shop
    run(1);
    EXPECT_NE(scene->getChildByTag(ShopMain::TAG_SHOP_LAYER), nullptr);
}

} // namespace
