// The help list.
#include "menus/HelpListLayer.h"

#include "board/BubbleKind.h"
#include "bridge/LanguageData.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"

#include <algorithm>

using namespace engine;

namespace {

// Rows 1 to 23. A taller text gets a taller banner and row; (1.4, -1) is the usual pair.
const HelpListLayer::Entry kEntries[HelpListLayer::ENTRY_COUNT] = {
    {"KeyTitle", "KeyText", "Bubble/Bubble_Key.png", 1.4f, -1, 10, -11, 80, 15},
    {"Controls", "ControlsText", "GameMain_Control.png", 2.2f, 50, 7, 10, 80, 35},
    {"GoldTitle", "GoldText", "Bubble/Bubble_Coin.png", 1.4f, -1, 10, -11, 80, 15},
    {"BoxTitle", "BoxText", "Bubble/Bubble_Box.png", 1.4f, -1, 10, -11, 80, 15},
    {"RainbowTitle", "RainbowText", "Prop/Bubble_Rainbow.png", 1.7f, 20, 10, 5, 80, 15},
    {"BombTitle", "BombText", "Prop/Bubble_Bomb.png", 1.7f, 20, 10, 6, 80, 15},
    {"SteelTitle", "SteelText", "Prop/Bubble_Steel.png", 1.4f, -1, 10, -11, 80, 15},
    {"FireballTitle", "FireballText", "Prop/Bubble_Fire.png", 2.8f, 85, -5, 10, 80, 63},
    {"AirTitle", "AirText", "Bubble/Bubble_Shadow.png", 1.4f, -1, 0, -22, 80, 20},
    {"FissionTitle", "FissionText", "Bubble/Bubble_Split_Blue.png", 1.7f, 15, 10, 3, 80, 20},
    {"StainingTitle", "StainingText", "Bubble/Bubble_Dye_Purple.png", 1.4f, -1, 10, -11, 80, 10},
    {"TwoColorTitle", "TwoColorText", "Bubble/Bubble_Red_Yellow.png", 2.1f, 40, 10, 10, 80, 30},
    {"MysteriousTitle", "MysteriousText", "Bubble/Bubble_Mystery.png", 1.4f, -1, 10, -11, 80, 10},
    {"LifeTitle", "LifeText", "Bubble/Bubble_Laser_L.png", 2.6f, 64, -30, 26, 100, 40},
    {"RightTitle", "RightText", "Bubble/Bubble_Laser_R.png", 2.6f, 64, -30, 26, 100, 40},
    {"WoodTitle", "WoodText", "Bubble/Wall_Wood.png", 1.4f, -1, 10, -6, 80, 10},
    {"StoneTitle", "StoneText", "Bubble/Wall_Stone.png", 1.4f, -1, 10, -11, 80, 10},
    {"MetalTitle", "MetalText", "Bubble/Wall_Iron.png", 1.7f, 20, 10, 0, 80, 20},
    {"DiamondTitle", "DiamondText", "Bubble/Wall_Diamond.png", 2.1f, 40, 10, 15, 80, 26},
    {"DescentsTitle", "DescentsText", "Bubble/Wall_Fall.png", 1.7f, 10, 10, 0, 80, 20},
    {"AscentsTitle", "AscentsText", "Bubble/Wall_Rise.png", 1.7f, 10, 10, 0, 80, 20},
    {"DeathTitle", "DeathText", "Bubble/Wall_Death.png", 1.4f, -1, 10, -11, 80, 15},
    {"WaveTitle", "WaveText", "GameMain_Wave.png", 1.4f, -1, 10, 5, 80, 6},
};

} // namespace

HelpListLayer* HelpListLayer::create() { return engine::create<HelpListLayer>(); }

// The table points back at this layer as its data source and delegate. Both are cleared so that a
// table still held elsewhere cannot call into a destroyed layer. The pointer is null when init
// stopped before making the table.
HelpListLayer::~HelpListLayer()
{
    if (tableView) {
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
}

// Table rows count from 0 and the spacers are rows 0 and 24, so row 1 gives kEntries[0] and row 23
// gives kEntries[22].
const HelpListLayer::Entry* HelpListLayer::entryAt(ssize_t idx)
{
    if (idx < 1 || idx > ENTRY_COUNT) return nullptr;
    return &kEntries[idx - 1];
}

// The borrowed picture size must be read before the table is made: the table's own size uses it,
// and so does every row height that tableCellSizeForIndex returns.
bool HelpListLayer::init()
{
    if (!BaseLayer::init()) return false;
    // Only the size of this picture is borrowed; it is not shown here.
    if (Texture2D* done = FrameLoop::getInstance()->getTextureCache()->addImage("SelectLevel/Level_Done.png")) {
        rowBaseWidth = done->getContentSize().width;
        rowBaseHeight = done->getContentSize().height;
    }
    const float ox = visibleOrigin.x, oy = visibleOrigin.y;
    const float w = visibleSize.width, h = visibleSize.height;
    const float bh = rowBaseHeight;

    // The window is six rows high, less 22 units for each: a base height of 100 gives 78 * 6 =
    // 468.
    tableView = TableView::create(this, Size(rowBaseWidth, (bh - 22) * 6));
    if (!tableView) return false;
    tableView->setDirection(ScrollView::Direction::Vertical);
    tableView->setPosition(ox + 10 * winScaleX, oy + 0.25f * h - 25);
    tableView->setDelegate(this);
    tableView->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    addChild(tableView);
    // Comes after the delegate and the fill order are set, so that the rows are laid out with both
    // in place.
    tableView->reloadData(); // opens at the top of the list

    // By keys: Up and Down scroll the list by about a row (the back button keeps the focus).
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int code) {
        // Zero means the key is not a vertical direction, and it is then ignored.
        const int dir = keyDirectionY(code);
        if (!dir || !tableView) return;
        Vec2 offset = tableView->getContentOffset();
        // A step moves the content 90 units against the key's sign: from -500, a direction of 1
        // leads to -590. The clamp stops the list at its first and last rows.
        offset.y = std::clamp(offset.y - static_cast<float>(dir) * 90, tableView->minContainerOffset().y,
                              tableView->maxContainerOffset().y);
        tableView->setContentOffsetInDuration(offset, 0.15f);
    };
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // Two shades on each edge, one over the other, for a deeper edge.
    const float tableY = tableView->getPositionY();
    // Each height is listed twice to get the doubled shade. The upper pair lies 12 units above the
    // window's top edge, since it uses 20 where the window uses 22: for a base height of 100, 480
    // against 468.
    for (float y : {tableY, tableY, tableY + (bh - 20) * 6, tableY + (bh - 20) * 6}) {
        Sprite* shade = Sprite::create("SelectLevel/Shade.png");
        shade->setPosition(ox + w / 2, y);
        addChild(shade);
    }
    return true;
}

// The count includes the two spacers, so it must stay ENTRY_COUNT + 2 when entries are added.
ssize_t HelpListLayer::numberOfCellsInTableView(TableView*) { return ROW_COUNT; }

// A spacer gets the same -1 as a usual entry. With a base height of 100, spacers and usual rows
// are 99 high, and the fireball row, with its extra 85, is 185.
Size HelpListLayer::tableCellSizeForIndex(TableView*, ssize_t idx)
{
    const Entry* entry = entryAt(idx);
    return {rowBaseWidth, rowBaseHeight + (entry ? entry->extraHeight : -1)};
}

// Builds a new cell on each call and takes none back from the table for reuse. A spacer is simply
// a cell with nothing in it.
TableViewCell* HelpListLayer::tableCellAtIndex(TableView*, ssize_t idx)
{
    TableViewCell* cell = TableViewCell::create();
    if (const Entry* entry = entryAt(idx)) addEntryTo(cell, *entry);
    return cell;
}

// Works without a layer, so any node can show an entry. The parts are placed in a chain: the title
// from the picture's corner and the text from the title, so changing pictureX or pictureY moves
// all three.
Size HelpListLayer::addEntryTo(Node* node, const Entry& entry)
{
    Sprite* banner = Sprite::create("Banner.png");
    // With the anchor in the lower left corner, the vertical scale stretches the banner upwards
    // only and its bottom stays on the node's origin.
    banner->setAnchorPoint({0, 0});
    banner->setPosition(0, 0);
    banner->setScaleY(entry.bannerScaleY);

    Sprite* picture = Sprite::create(entry.picture);
    const Size ps = picture->getContentSize();
    picture->setAnchorPoint({0, 0});
    // The corner is offset by half the picture's own size as well as by the entry's values: a 60
    // by 60 picture with (10, -11) has its corner at (40, 19). A picture of another size therefore
    // needs new offsets.
    picture->setPosition(ps.width / 2 + entry.pictureX, ps.height / 2 + entry.pictureY);

    // The line width is given before the half scale, so lines are drawn (banner + 120) / 2 wide.
    const float lineWidth = banner->getContentSize().width + 120;
    Label* title = Label::createWithBMFont("Help/title.fnt", LanguageData::getInstance()->getData(entry.titleKey),
                                           TextAlignment::Left, lineWidth);
    title->setAnchorPoint({0, 0});
    title->setScale(0.5f);
    // The content size ignores the scale, so half of it is the drawn height. A title 40 high with
    // titleY 15 starts 35 above the picture's corner.
    title->setPosition(picture->getPosition() + Vec2(entry.titleX, title->getContentSize().height / 2 + entry.titleY));

    // Anchored at its bottom and drawn at half size, the text's top edge meets the title's bottom.
    Label* text = Label::createWithBMFont("Help/info.fnt", LanguageData::getInstance()->getData(entry.textKey),
                                          TextAlignment::Left, lineWidth);
    text->setAnchorPoint({0, 0});
    text->setScale(0.5f);
    // A longer text grows downwards from the title: a content height of 120 puts its bottom 60
    // lower. The entry's banner scale and extra height have to leave room for the wrapped lines.
    text->setPosition(title->getPosition() - Vec2(0, text->getContentSize().height / 2));

    // The banner goes in first so that the picture and the words are drawn over it.
    node->addChild(banner);
    node->addChild(picture);
    node->addChild(title);
    node->addChild(text);
    // The content size leaves out the scale, so the height is multiplied here: a banner 100 high
    // at 1.4 counts as 140.
    return {banner->getContentSize().width, banner->getContentSize().height * entry.bannerScaleY};
}

// The numbers are positions in kEntries counted from 1, as entryAt takes them, so inserting or
// moving an entry means renumbering here. Entries 2 and 23 are never returned, and entryAt turns
// the 0 into null.
int HelpListLayer::entryForKind(int kind)
{
    // Split and dye cover several kinds each, so they are tested as groups before the switch on
    // single kinds.
    if (bubblekind::isSplit(kind)) return 10;
    if (bubblekind::isDye(kind)) return 11;
    switch (kind) {
    case KIND_KEY: return 1;
    case KIND_COIN: return 3;
    case KIND_BOX: return 4;
    case KIND_RAINBOW: return 5;
    case KIND_BOMB: return 6;
    case KIND_STEEL: return 7;
    case KIND_FIRE: return 8;
    case KIND_SHADOW: return 9;
    case KIND_TWO_COLOUR: return 12;
    case KIND_MYSTERY: return 13;
    case KIND_LASER_LEFT: return 14;
    case KIND_LASER_RIGHT: return 15;
    case KIND_WALL_WOOD: return 16;
    case KIND_WALL_STONE: return 17;
    case KIND_WALL_IRON: return 18;
    case KIND_WALL_DIAMOND: return 19;
    case KIND_WALL_FALL: return 20;
    case KIND_WALL_RISE: return 21;
    case KIND_WALL_DEATH: return 22;
    default: return 0;
    }
}

void HelpListLayer::tableCellTouched(TableView*, TableViewCell*) {}
