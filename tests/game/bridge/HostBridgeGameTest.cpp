// The game's side of the host: every host call with its method and argument, a host that cannot
// be found, the rating round trip, the language answer, coins from the host (also into an open
// shop), the desktop host's delayed video reward and exit, and the help texts with broken files.
#include "bridge/JniExports.h"
#include "bridge/LanguageData.h"
#include "dialogs/QuestionDialog.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"
#include "game/app/ShellFixture.h"
#include "menus/ShopMain.h"
#include "services/GameData.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Checks the bridge in both directions. Calls made on LanguageData are compared with the desktop
// host's call log, while the native entry points are called directly and their effect is read back
// from the stores, the shop's label or the frame loop. Effects that are delayed or need a screen
// show up only after show() and some frames. The coin sums count from a balance of 100.
class HostBridgeGameTest : public ShellFixture {
protected:
    LanguageData* bridge() { return LanguageData::getInstance(); }
    static int gold() { return GameData::getInstance()->getGoldNum(); }
};

TEST_F(HostBridgeGameTest, EveryCallReachesItsActivityMethod)
{
    // The lambdas capture nothing, so they convert to plain function pointers. The number a lambda
    // passes must match the row's argument column, and -1 stands for an empty argument list, so it
    // cannot be tested as a real argument.
    const struct {
        const char* method;
        void (*call)(LanguageData*);
        int argument; // -1: none
    } cases[] = {
        {"showAD", [](LanguageData* l) { l->showAD(); }, -1},
        {"watchVideo", [](LanguageData* l) { l->watchVideo(); }, -1},
        {"winStatistics", [](LanguageData* l) { l->winStatistics(12); }, 12},
        {"overStatistics", [](LanguageData* l) { l->overStatistics(80); }, 80},
        {"showRateDialog", [](LanguageData* l) { l->ShowRate(); }, -1},
        {"SignSuccee", [](LanguageData* l) { l->SignSuccee(); }, -1},
        {"potScore", [](LanguageData* l) { l->potScore(123456); }, 123456},
        {"isAdPlayable", [](LanguageData* l) { EXPECT_TRUE(l->isAdPlayable()); }, -1},
        {"exitGame", [](LanguageData* l) { l->exitGame(); }, -1},
    };
    for (const auto& c : cases) {
        // Without a fresh log for each row, the size check and the indexes 0 and 1 below would see
        // the entries of earlier rows.
        host->clearCallLog();
        c.call(bridge());
        // Each call resolves the activity afresh, then calls the one method on it.
        const auto& log = host->getCallLog();
        // Fatal on purpose, because the lines below index both entries.
        ASSERT_EQ(log.size(), 2u) << c.method;
        EXPECT_EQ(log[0].methodName, "getInstance") << c.method;
        EXPECT_TRUE(log[0].isStatic);
        EXPECT_EQ(log[1].methodName, c.method);
        EXPECT_EQ(log[1].classPath, "com/quillon/orbvolley/free/AppActivity");
        // The receiver has to be the very object that getInstance returned in the entry before,
        // not just one of the same class.
        EXPECT_EQ(log[1].target, log[0].result.asObject()) << c.method;
        if (c.argument < 0) EXPECT_TRUE(log[1].args.empty()) << c.method;
        else EXPECT_EQ(log[1].args, std::vector<HostValue>{HostValue(c.argument)}) << c.method;
    }
}

TEST_F(HostBridgeGameTest, MissingHostMeansNoAdsAndNoCalls)
{
    HostBridge::setBackend(std::make_unique<DesktopHostBackend>()); // knows no activity
    // With no activity to resolve, each call falls back by itself: false here, 0 for the language,
    // and no effect for the calls without a result.
    EXPECT_FALSE(bridge()->isAdPlayable());
    bridge()->showAD();
    bridge()->exitGame();
    bridge()->Rate();
    EXPECT_EQ(bridge()->getLanguage(), 0);
    // The shop then shows that no video is available, and pressing it does nothing.
    ShopMain* shop = ShopMain::create();
    show(shop);
    const auto items = findAll<MenuItemImage>(shop);
    // back() on an empty vector is undefined, so the test has to stop here if the shop shows no
    // image items.
    ASSERT_FALSE(items.empty());
    // The free-coins item is picked by being the last one found; a button added after it in the
    // shop would be tested in its place.
    EXPECT_EQ(items.back()->getNormalImagePath(), "shop/Shop_GetFreeNo.png");
    tap(worldCentre(items.back()));
    run(200);
    EXPECT_EQ(gold(), 100);
}

TEST_F(HostBridgeGameTest, RatingIsAskedUntilTheHostStoresIt)
{
    // Nothing is stored yet, so this asks. Storing 1 silences the next two calls and the count
    // stays at 1; storing 0 makes the last call ask again, which gives 2.
    bridge()->Rate();
    EXPECT_EQ(hostCalls("showRateDialog"), 1u);
    // Environment and object are null here, so the entry point must do its work from the last
    // argument alone.
    Java_com_quillon_orbvolley_free_Contstdata_saveRateData(nullptr, nullptr, 1);
    EXPECT_TRUE(bridge()->getRate());
    EXPECT_TRUE(KeyValueStore::shared().getBoolForKey("IS_RATE", false));
    bridge()->Rate();
    bridge()->Rate();
    EXPECT_EQ(hostCalls("showRateDialog"), 1u);
    Java_com_quillon_orbvolley_free_Contstdata_saveRateData(nullptr, nullptr, 0);
    bridge()->Rate();
    EXPECT_EQ(hostCalls("showRateDialog"), 2u);
}

TEST_F(HostBridgeGameTest, LanguageIsEightForEnglishElseTheHostsLowByte)
{
    EXPECT_EQ(bridge()->getLanguage(), DesktopHost::LANGUAGE);
    // Registering the name again replaces the host's earlier answer. 0x1FF is 511, and its low
    // byte is 0xFF, or 255.
    host->registerMethod(LanguageData::kActivityClass, "GetLanguage", "()I",
                         [](HostObject, const std::vector<HostValue>&) { return HostValue(0x1FF); });
    EXPECT_EQ(bridge()->getLanguage(), 0xFF);
    KeyValueStore::shared().setBoolForKey("isEnglish", true);
    // Cleared so that the empty log at the end proves the stored flag is answered without asking
    // the host at all.
    host->clearCallLog();
    EXPECT_EQ(bridge()->getLanguage(), 8);
    EXPECT_TRUE(host->getCallLog().empty());
}

TEST_F(HostBridgeGameTest, HostCoinsReachTheStoreAndTheShopOnTheScene)
{
    // 100 - 150 gives -50: the balance may go below zero.
    Java_com_quillon_orbvolley_free_Contstdata_addCoins(nullptr, nullptr, -150);
    EXPECT_EQ(gold(), -50) << "no bound applies";
    GameData::getInstance()->setGoldNum(100);

    // The shop of the main menu is a direct child of the running scene: its label follows.
    Scene* scene = show(nullptr);
    ShopMain* shop = ShopMain::create();
    scene->addChild(shop, 20, ShopMain::TAG_SHOP_LAYER);
    run(1);
    Java_com_quillon_orbvolley_free_Contstdata_addCoins(nullptr, nullptr, 25);
    EXPECT_EQ(gold(), 125);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "*125");

    // A shop on the board (after a lost level) is not refreshed by the host's coins.
    shop->removeFromParent();
    Node* board = Node::create();
    scene->addChild(board);
    ShopMain* boardShop = ShopMain::create();
    // Layer order and tag are the same as for the first shop, so the parent alone makes the
    // difference. The store goes from 125 to 135 while this label keeps the text it was built
    // with.
    board->addChild(boardShop, 20, ShopMain::TAG_SHOP_LAYER);
    run(1);
    Java_com_quillon_orbvolley_free_Contstdata_addCoins(nullptr, nullptr, 10);
    EXPECT_EQ(gold(), 135);
    EXPECT_EQ(boardShop->getGoldLabel()->getString(), "*125");
}

TEST_F(HostBridgeGameTest, DesktopVideoPaysOnTheGamesThreadTwoSecondsLater)
{
    show(nullptr);
    bridge()->watchVideo();
    bridge()->watchVideo(); // two videos, two rewards
    EXPECT_EQ(gold(), 100) << "nothing is granted inside the host call";
    // The two runs bracket the delay, stopping 0.1 s before it ends and then 0.1 s after, so a
    // reward that comes early or late by more than that fails.
    runSeconds(DesktopHost::VIDEO_SECONDS - 0.1f);
    EXPECT_EQ(gold(), 100);
    runSeconds(0.2f);
    EXPECT_EQ(gold(), 100 + 2 * DesktopHost::VIDEO_COINS);
    runSeconds(5);
    EXPECT_EQ(gold(), 100 + 2 * DesktopHost::VIDEO_COINS) << "each video pays once";
}

TEST_F(HostBridgeGameTest, LeavingAsksFirstAndReleaseEndsAtOnce)
{
    show(nullptr);
    // No, then the back key (answered by the screen under the question), keep the game going;
    // a second request while asking adds no second question.
    for (int answer = 0; answer < 3; ++answer) {
        // Rounds 0, 1 and 2 answer with No, the back key's close and Yes. The scene starts empty,
        // so a child count of 1 after two requests means that one question was added.
        bridge()->exitGame();
        bridge()->exitGame();
        QuestionDialog* question = QuestionDialog::getOpen();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getText(), DesktopHost::QUIT_QUESTION);
        EXPECT_EQ(frameLoop->getRunningScene()->getChildrenCount(), 1u);
        if (answer == 0) tap(worldCentre(question->getNoItem()));
        else if (answer == 1) EXPECT_TRUE(QuestionDialog::closeOpen());
        else tap(worldCentre(question->getYesItem()));
        run(1);
        EXPECT_EQ(QuestionDialog::getOpen(), nullptr);
        // Only the Yes of the last round may end the loop; the two rounds before need it still
        // running to ask again.
        EXPECT_EQ(frameLoop->isEnded(), answer == 2);
    }
    // The loop has ended by now, so releaseGame needs a new one to prove anything. The member must
    // be fetched again, as the old pointer is dead once the instance is destroyed.
    FrameLoop::destroyInstance();
    frameLoop = FrameLoop::getInstance();
    makeView(480, 720);
    show(nullptr);
    Java_com_quillon_orbvolley_free_Contstdata_releaseGame(nullptr, nullptr);
    run(1);
    EXPECT_TRUE(frameLoop->isEnded()) << "releaseGame";
    // Replaced once more so that the test leaves a running loop with a view behind, not an ended
    // one.
    FrameLoop::destroyInstance();
    frameLoop = FrameLoop::getInstance();
    makeView(480, 720);
}

TEST_F(HostBridgeGameTest, TextsComeFromTheFileAndFailSoft)
{
    for (const char* key : {"KeyTitle", "KeyText", "ControlsText", "WaveText", "moreCoins"})
        EXPECT_STRNE(bridge()->getData(key), "") << key;
    // EXPECT_STREQ tells a null pointer from an empty string, so this also proves that an unknown
    // key never yields null.
    EXPECT_STREQ(bridge()->getData("NoSuchKey"), "");
    EXPECT_EQ(bridge()->getDataString("NoSuchKey"), "");
    EXPECT_EQ(bridge()->getDataString(nullptr), "");

    namespace fs = std::filesystem;
    const fs::path root = fs::path(ORBVOLLEY_TEST_OUTPUT) / "texts";
    fs::create_directories(root / "Help");
    // The row with the NUL passes its length because a plain literal would stop at the NUL: 22
    // characters of JSON, the NUL and one stray brace make 24.
    const struct {
        const char* name;
        std::string contents; // "-" : no file at all
        const char* moreCoins;
    } cases[] = {
        {"missing file", "-", ""},
        {"not JSON", "moreCoins = free coins", ""},
        {"an array", "[\"moreCoins\"]", ""},
        {"a number member", "{\"moreCoins\": 5}", "5"},
        {"an object member", "{\"moreCoins\": {\"a\": 1}}", ""},
        {"a missing key", "{\"KeyTitle\": \"Key\"}", ""},
        {"text after a NUL", std::string("{\"moreCoins\": \"Watch\"}\0{", 24), "Watch"},
        {"a good file", "{\"moreCoins\": \"Watch a video\"}", "Watch a video"},
        {"nested past the parser's depth", std::string(1000, '['), ""},
        {"a member nested past it", "{\"moreCoins\": " + std::string(1000, '[') + "}", ""},
    };
    AssetFiles& files = AssetFiles::getInstance();
    for (const auto& c : cases) {
        // Removed first, or the row without a file would read one left by an earlier run.
        fs::remove(root / "Help" / "messages_en.json");
        // The temporary stream closes at the end of this statement, so the contents are on disk
        // before the texts are loaded below.
        if (c.contents != "-") std::ofstream(root / "Help" / "messages_en.json", std::ios::binary) << c.contents;
        files.setAssetRoot(root.string());
        // This loads the texts, so it must run while the root points at the test folder. The
        // lookup after the root is restored still answers from what was loaded here, and a failed
        // load has to drop the previous texts, or a row expecting nothing would see older ones.
        bridge()->setEnglish(true);
        files.setAssetRoot(ORBVOLLEY_ASSET_ROOT);
        EXPECT_STREQ(bridge()->getData("moreCoins"), c.moreCoins) << c.name;
    }
}

} // namespace
