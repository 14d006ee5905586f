// The help overlay: its 25 rows and their sizes, what an entry row holds and where, touches on
// rows doing nothing, and the back button removing the overlay with a click.
#include "board/BubbleKind.h"
#include "bridge/LanguageData.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"
#include "game/app/ShellFixture.h"
#include "menus/HelpListLayer.h"
#include "menus/HelpMain.h"
#include "menus/MainLayer.h"

#include <set>

using namespace engine;

namespace {

class HelpTest : public ShellFixture {
protected:
    void open()
    {
        scene = show(MainLayer::create());
        help = HelpMain::create();
        ASSERT_NE(help, nullptr);
        scene->addChild(help, 20, HelpMain::TAG_HELP_LAYER);
        run(1);
        list = help->getHelpList();
    }
    TableView* table() const { return list->getTableView(); }

    Scene* scene = nullptr;
    HelpMain* help = nullptr;
    HelpListLayer* list = nullptr;
};

TEST_F(HelpTest, RowsAndTheirSizes)
{
    open();
    EXPECT_EQ(list->numberOfCellsInTableView(table()), 25);
    const struct {
        ssize_t idx;
        float height;
    } cases[] = {{0, 98}, {24, 98}, {1, 98}, {2, 149}, {8, 184}, {14, 163}, {23, 98}};
    for (const auto& c : cases) EXPECT_EQ(list->tableCellSizeForIndex(table(), c.idx), Size(460, c.height)) << c.idx;
    float tallest = 0;
    for (ssize_t i = 1; i <= 23; ++i) tallest = std::max(tallest, list->tableCellSizeForIndex(table(), i).height);
    EXPECT_EQ(tallest, 99 + 85) << "the fire ball's row";
    EXPECT_FLOAT_EQ(HelpListLayer::entryAt(8)->bannerScaleY, 2.8f);
    EXPECT_EQ(HelpListLayer::entryAt(0), nullptr);
    EXPECT_EQ(HelpListLayer::entryAt(24), nullptr);
    // Every entry has its own texts, and every picture exists.
    std::set<std::string> keys;
    for (ssize_t i = 1; i <= 23; ++i) {
        const HelpListLayer::Entry* e = HelpListLayer::entryAt(i);
        keys.insert(e->titleKey);
        keys.insert(e->textKey);
        EXPECT_TRUE(AssetFiles::getInstance().isFileExist(e->picture)) << e->picture;
        EXPECT_NE(LanguageData::getInstance()->getDataString(e->textKey), "") << e->textKey;
    }
    EXPECT_EQ(keys.size(), 46u);
    // The list opens at its top.
    EXPECT_EQ(table()->getContentOffset(), table()->minContainerOffset());
}

TEST_F(HelpTest, EntryRowHoldsBannerPictureTitleAndText)
{
    open();
    TableViewCell* fire = list->tableCellAtIndex(table(), 8);
    ASSERT_EQ(fire->getChildrenCount(), 4u);
    auto* banner = dynamic_cast<Sprite*>(fire->getChildren()[0]);
    auto* picture = dynamic_cast<Sprite*>(fire->getChildren()[1]);
    auto* title = dynamic_cast<Label*>(fire->getChildren()[2]);
    auto* text = dynamic_cast<Label*>(fire->getChildren()[3]);
    ASSERT_TRUE(banner && picture && title && text);
    EXPECT_FLOAT_EQ(banner->getScaleY(), 2.8f);
    EXPECT_EQ(banner->getAnchorPoint(), Vec2(0, 0));
    // "Prop/Bubble_Fire.png" is 56 x 56; offset (-5, 10).
    EXPECT_EQ(picture->getPosition(), Vec2(28 - 5, 28 + 10));
    EXPECT_EQ(title->getString(), LanguageData::getInstance()->getDataString("FireballTitle"));
    EXPECT_FLOAT_EQ(title->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(title->getMaxLineWidth(), 456 + 120);
    EXPECT_NEAR(title->getPositionX(), 23 + 80, 1e-3);
    EXPECT_NEAR(title->getPositionY(), 38 + title->getContentSize().height / 2 + 63, 1e-3);
    // The text's top edge meets the title's bottom edge.
    EXPECT_NEAR(text->getPositionY() + text->getContentSize().height * 0.5f, title->getPositionY(), 1e-3);
    EXPECT_EQ(text->getPositionX(), title->getPositionX());
    EXPECT_GT(text->getLineCount(), 1) << "the paragraph wraps";

    EXPECT_TRUE(list->tableCellAtIndex(table(), 0)->getChildren().empty());
    EXPECT_TRUE(list->tableCellAtIndex(table(), 24)->getChildren().empty());
}

// Only an object is a text table; any other text file leaves the help without texts, and the
// next good file brings them back.
TEST_F(HelpTest, TextFilesThatAreNoTableGiveNoTexts)
{
    LanguageData* texts = LanguageData::getInstance();
    const std::string notTables[] = {
        "",
        "not json",
        R"(["FireballTitle"])",
        R"({"FireballTitle": )",
        std::string(2000, '['), // deeper than the JSON reader goes: it throws rather than fails
    };
    for (const std::string& text : notTables) {
        texts->readTexts(text);
        EXPECT_EQ(texts->getDataString("FireballTitle"), "") << text.substr(0, 20);
    }
    texts->readTexts(R"({"FireballTitle": "Fireball", "Count": 3})");
    EXPECT_EQ(texts->getDataString("FireballTitle"), "Fireball");
    EXPECT_EQ(texts->getDataString("Count"), "3");
    texts->initLanguage();
}

TEST_F(HelpTest, RowsAreForReadingAndBackLeaves)
{
    open();
    // A tap on a row (inside the list) changes nothing and makes no sound.
    const Vec2 inList = table()->convertToWorldSpace(Vec2(200, table()->getViewSize().height - 150));
    tap(inList);
    run(1);
    EXPECT_EQ(scene->getChildByTag(HelpMain::TAG_HELP_LAYER), help);
    EXPECT_TRUE(AudioEngine::getInstance().getPlayedEffects().empty());
    EXPECT_FALSE(frameLoop->isInTransition());

    const auto buttons = findAll<MenuItemImage>(help);
    ASSERT_EQ(buttons.size(), 2u); // Back, and Controls
    EXPECT_EQ(buttons[0]->getNormalImagePath(), "SelectLevel/Btn_Back.png");
    tap(worldCentre(buttons[0]));
    EXPECT_EQ(scene->getChildByTag(HelpMain::TAG_HELP_LAYER), nullptr);
    EXPECT_EQ(timesPlayed(SOUND_CLICK), 1);
}

} // namespace

// A board kind's card is the help entry that shows the kind's own picture (the split and dye
// kinds share the entry of their family); plain colours have none.
TEST(HelpEntryForKind, EachKindGetsTheEntryWithItsPicture)
{
    auto fileName = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
    auto family = [](const std::string& name) { return name.substr(0, name.find('_', name.find('_') + 1)); };
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        const int entry = HelpListLayer::entryForKind(kind);
        if (bubblekind::isPlainColour(kind)) {
            EXPECT_EQ(entry, 0) << bubblekind::kindName(kind);
            continue;
        }
        const HelpListLayer::Entry* e = HelpListLayer::entryAt(entry);
        ASSERT_NE(e, nullptr) << bubblekind::kindName(kind);
        // the two-colour kind has no single grid picture; its entry shows the red and yellow pair
        const std::string own = fileName(kind == KIND_TWO_COLOUR
                                             ? bubblekind::pairPicture(bubblekind::pairIndexOf(KIND_RED, KIND_YELLOW))
                                             : bubblekind::gridPicture(kind));
        const std::string shown = fileName(e->picture);
        if (bubblekind::isSplit(kind) || bubblekind::isDye(kind))
            EXPECT_EQ(family(own), family(shown)) << bubblekind::kindName(kind);
        else EXPECT_EQ(own, shown) << bubblekind::kindName(kind);
    }
    EXPECT_EQ(HelpListLayer::entryForKind(-1), 0);
}
