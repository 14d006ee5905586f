// The game-over popup.
#include "dialogs/BubbleLayerPlayFail.h"

#include "bridge/LanguageData.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"
#include "menus/ShopMain.h"
#include "services/GameData.h"
#include "services/GameSoundManage.h"

#include <string>

using namespace engine;

namespace {
// Builds the game-over popup in one pass: init stores the progress, reports the loss and lays out
// title, caption, number and buttons from the top down. The base class supplies the panel, the
// buttons and the fades. This class adds the shop button, its step in the fade chain and the way
// into the shop.
constexpr int kShopTag = 3006;
constexpr int kShopZ = 20;
} // namespace

BubbleLayerPlayFail* BubbleLayerPlayFail::createFail(int progressPercent)
{
    return engine::create<BubbleLayerPlayFail>(progressPercent);
}

BubbleLayerPlayFail::~BubbleLayerPlayFail() = default;

bool BubbleLayerPlayFail::init(int progress)
{
    if (!BaseLayer::init()) return false;
    // Must be set before addPopupMenu, which prints it.
    progressPercent = progress;
    LanguageData::getInstance()->overStatistics(GameData::getInstance()->getCurrLevel());
    addPopupMenu();
    return true;
}

void BubbleLayerPlayFail::addPopupMenu()
{
    const float H = visibleSize.height;
    addPanel();
    Sprite* title = addTitle("showText/Txt_Title_GameOver.png");
    const float th = title->getContentSize().height;

    Sprite* caption = Sprite::create("showText/Txt_Porgress.png");
    const float ph = caption->getContentSize().height;
    // With a height of 960 and a title 80 high, y is 480 - 80 - 120 = 280.
    caption->setPosition(0, H / 2 - th - 120);
    addChild(caption, 0);

    // The progress number followed by the strip's slash glyph, e.g. "37/".
    progressLabel = Label::createWithCharMap("SelectLevel/scoreFnt.png", 12, 19, ',');
    progressLabel->setString(std::to_string(progressPercent) + "/");
    progressLabel->setAnchorPoint(Vec2(0, 0));
    const float lh = progressLabel->getContentSize().height;
    // The label is anchored at its lower-left corner, so the number starts at the caption's x and
    // grows to the right.
    progressLabel->setPosition(caption->getPosition() - Vec2(0, ph / 2 + lh / 2 + 20));
    addChild(progressLabel, 0);

    shopItem = addButtons(
        progressLabel->getPosition() - Vec2(0, 100), "buttom/Btn_Shop.png",
        [this](RefCounted* sender) { goShop(sender); }, [this] { showShop(); });
}

void BubbleLayerPlayFail::showShop()
{
    // shopItem is set from what addButtons returns, so this callback must not run before
    // addButtons has finished.
    fadeInThen(shopItem, [this] { showMenu(); });
}

void BubbleLayerPlayFail::goShop(RefCounted*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    Node* board = getParent();
    if (!board) return;
    // The shop covers this popup; closing it takes it off the board and uncovers the popup.
    if (Node* shop = ShopMain::create()) board->addChild(shop, kShopZ, kShopTag);
}
