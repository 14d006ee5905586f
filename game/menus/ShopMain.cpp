// The shop overlay.
#include "menus/ShopMain.h"

#include "app/VisibleRect.h"
#include "bridge/LanguageData.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "menus/WachtVedio.h"
#include "services/GameData.h"
#include "services/GameSaveManage.h"
#include "services/GameSoundManage.h"

#include <string>

using namespace engine;

namespace {

// Builds the shop screen and carries out its purchases. init lays out the counters, the four
// offers and the menu, and keeps the labels and icon positions that the later methods rely on. A
// buy button leads through its callback to buy, which checks the balance, saves items and price
// together and starts a flight to the matching icon. The amounts live in GameData and the labels
// are rewritten from it: gold right after the purchase, fire and wave when the sprite lands.
constexpr const char* kFont = "shop/shopFnt.fnt";

std::string starCount(int n) { return "*" + std::to_string(n); }

Label* shopLabel(const std::string& text) { return Label::createWithBMFont(kFont, text, TextAlignment::Left, 0); }

// Places a counter label by its icon: scaled to 0.34 and set by the size it had when made.
void placeCounter(Label* label, const Sprite* icon)
{
    const Size l = label->getContentSize();
    const Size i = icon->getContentSize();
    const Vec2 at = icon->getPosition();
    label->setScale(0.34f);
    // l is the unscaled size, so 0.34f * l.width is the width as drawn. An icon 60 wide at x 200
    // and a label 100 wide give 200 - 30 + 50 + 50 - 34 = 236. This is worked out once; a later
    // setString with more digits does not place the label again.
    label->setPosition(at.x - i.width / 2 + l.width / 2 + 50 - 0.34f * l.width, at.y - i.height / 2 + l.height / 2 + 6);
}

} // namespace

ShopMain* ShopMain::create() { return engine::create<ShopMain>(); }

bool ShopMain::init()
{
    if (!BaseLayer::init()) return false;
    GameData* data = GameData::getInstance();
    const float ox = visibleOrigin.x, oy = visibleOrigin.y;
    const float w = visibleSize.width, h = visibleSize.height;

    // --- top bar: balance and stocks ------------------------------------------------------------
    Sprite* background = Sprite::create("MainScene_BG.jpg");
    background->setScaleY(winScaleY);
    background->setPosition(VisibleRect::center());
    addChild(background);

    Sprite* top = Sprite::create("shop/Shop_Top.png");
    top->setPosition(VisibleRect::top() - Vec2(0, top->getContentSize().height / 2));
    addChild(top);

    Sprite* title = Sprite::create("showText/Txt_Title_Shop.png");
    title->setPosition(top->getPosition() - Vec2(0, title->getContentSize().height + 10));
    addChild(title);

    Sprite* coin = Sprite::create("shop/Shop_Coin.png");
    // The layout is a chain: fire is placed from the coin, wave from fire, and the offer banners
    // from fire too, so moving the coin moves them all.
    coin->setPosition(top->getPosition() - Vec2(120, coin->getContentSize().height + 120));
    addChild(coin);
    goldLabel = shopLabel(starCount(data->getGoldNum()));
    placeCounter(goldLabel, coin);
    addChild(goldLabel);

    Sprite* fire = Sprite::create("shop/Shop_Fire.png");
    fire->setPosition(coin->getPosition() + Vec2(fire->getContentSize().width / 2 + 100, 0));
    fireTarget = fire->getPosition();
    addChild(fire);
    fireLabel = shopLabel(starCount(data->getFireNum()));
    placeCounter(fireLabel, fire);
    addChild(fireLabel);

    Sprite* wave = Sprite::create("shop/Shop_Wave.png");
    wave->setPosition(fire->getPosition() + Vec2(wave->getContentSize().width / 2 + 100, 0));
    waveTarget = wave->getPosition();
    addChild(wave);
    waveLabel = shopLabel(starCount(data->getWaveNum()));
    placeCounter(waveLabel, wave);
    addChild(waveLabel);

    // --- the four offers ------------------------------------------------------------------------
    struct Offer {
        bool fire;
        int quantity;
        const char* button;
        void (ShopMain::*action)(RefCounted*);
    };
    // The quantity here sets only the text and its offset. What a press buys and costs stands in
    // the callback, so the two must be changed together.
    const Offer offers[4] = {
        {true, 5, "shop/Shop_Item_2.png", &ShopMain::menuFire1Callback},
        {true, 10, "shop/Shop_Item_3.png", &ShopMain::menuFire2Callback},
        {false, 5, "shop/Shop_Item_1.png", &ShopMain::menuWave1Callback},
        {false, 10, "shop/Shop_Item_2.png", &ShopMain::menuWave2Callback},
    };
    std::vector<MenuItem*> items;
    MenuItemImage* back = MenuItemImage::create("SelectLevel/Btn_Back.png", "SelectLevel/Btn_Back.png",
                                                [this](RefCounted* sender) { menuCloseCallback(sender); });
    const float backWidth = back->getContentSize().width;
    back->setPosition(ox + backWidth / 2 + 30, oy + 0.25f * h - 60 * winScaleY);
    items.push_back(back);

    Vec2 bannerAt = fire->getPosition() + Vec2(0, -80);
    for (int i = 0; i < 4; ++i) {
        const Offer& offer = offers[i];
        Sprite* banner = Sprite::create("shop/Shop_Banner.png");
        const Size bs = banner->getContentSize();
        // Each banner sits its own height less 10 below the one before, so neighbours overlap by
        // 10: with a height of 120 the steps are 110.
        if (i > 0) bannerAt += Vec2(0, 10 - bs.height);
        banner->setPosition(bannerAt);
        addChild(banner);

        Sprite* icon = Sprite::create(offer.fire ? "shop/Shop_Fire.png" : "shop/Shop_Wave.png");
        const Size is = icon->getContentSize();
        icon->setPosition(bannerAt + Vec2(-bs.width / 2 + is.width / 2 + 30, 5));
        addChild(icon);

        Label* quantity = shopLabel(starCount(offer.quantity));
        const Size ls = quantity->getContentSize();
        // Extra gap between icon and text, wider for the two-digit bundles. For "*5" at 100 wide
        // beside an icon 60 wide, the text lands 30 - 50 + 55 + 15 = 50 to the right of the icon's
        // centre.
        const float d = offer.quantity == 5 ? 15 : 25;
        quantity->setScale(0.55f);
        quantity->setPosition(icon->getPosition() + Vec2(is.width / 2 - ls.width / 2, is.height / 2 - ls.height / 2) +
                              Vec2(0.55f * ls.width + d, -6));
        addChild(quantity);

        // Copied so that the lambda holds the member pointer itself: offers is local to init and
        // is gone by the time a button is pressed.
        auto action = offer.action;
        MenuItemImage* buy = MenuItemImage::create(offer.button, offer.button,
                                                   [this, action](RefCounted* sender) { (this->*action)(sender); });
        buy->setPosition(bannerAt + Vec2(bs.width / 2 - buy->getContentSize().width / 2 - 27, 5));
        items.push_back(buy);
    }

    // The image tells whether a video was available when the shop opened; a press asks again.
    const char* freeImage = LanguageData::getInstance()->isAdPlayable() ? "shop/Shop_GetFree.png"
                                                                        : "shop/Shop_GetFreeNo.png";
    MenuItemImage* more = MenuItemImage::create(freeImage, freeImage,
                                                [this](RefCounted* sender) { menuMoreGoldCallback(sender); });
    more->setPosition(ox + w - more->getContentSize().width / 2 - 50, back->getPositionY());
    items.push_back(more);

    Menu* buttons = Menu::createWithArray(items);
    // With the menu at the origin, a button's position is also its position in the shop, which buy
    // relies on when it starts a flight from the button.
    buttons->setPosition(0, 0);
    addChild(buttons, 6);
    return true;
}

void ShopMain::onEnter()
{
    BaseLayer::onEnter();
    makeModal();
}

// The price is for the whole bundle: a fire ball costs 20 coins and a wave 10, in the small bundle
// as in the large one.
void ShopMain::menuFire1Callback(RefCounted* sender) { buy(sender, true, 5, 100); }
void ShopMain::menuFire2Callback(RefCounted* sender) { buy(sender, true, 10, 200); }
void ShopMain::menuWave1Callback(RefCounted* sender) { buy(sender, false, 5, 50); }
void ShopMain::menuWave2Callback(RefCounted* sender) { buy(sender, false, 10, 100); }

void ShopMain::buy(RefCounted* sender, bool fire, int quantity, int price)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    GameData* data = GameData::getInstance();
    // A balance equal to the price is enough: 100 coins buy five fire balls and leave 0.
    if (data->getGoldNum() < price) {
        // Short of coins: offer the video instead; nothing is bought.
        if (WachtVedio* dialog = WachtVedio::create()) getParent()->addChild(dialog, 20, TAG_VIDEO_DIALOG);
        return;
    }
    // The items and their price are saved as one: never paid for and not received.
    const bool bought = GameSaveManage::getInstance()->saveTogether([&] {
        if (fire) data->addFire(quantity);
        else data->addWave(quantity);
        data->addGoldNum(-price);
    });
    // Read back from the saved data, not computed from the price, so after a failed save the label
    // still shows the true balance.
    goldLabel->setString(starCount(data->getGoldNum()));
    if (!bought) return; // the save failed: nothing changed, so nothing flies
    // The stock is saved already; its counter changes when the flight lands.
    const auto* button = dynamic_cast<Node*>(sender);
    // Starts the flight 230 to the left of the button. A sender that is not a Node counts as the
    // origin.
    const Vec2 from = (button ? button->getPosition() : Vec2()) - Vec2(230, 0);
    if (fire) ShowFire(from);
    else ShowWave(from);
}

void ShopMain::ShowFire(const Vec2& from) { flight(from, true); }

void ShopMain::ShowWave(const Vec2& from) { flight(from, false); }

void ShopMain::flight(const Vec2& from, bool fire)
{
    Sprite* item = Sprite::create(fire ? "shop/Shop_Fire.png" : "shop/Shop_Wave.png");
    item->setPosition(from);
    item->setOpacity(0); // so that the fade-in shows
    addChild(item, 17);
    const Vec2 target = fire ? fireTarget : waveTarget;
    // The time follows from the distance, so the speed is the same from every offer: 1000 units
    // take 2 seconds.
    const float seconds = from.distance(target) / FLIGHT_SPEED;
    Label* counter = fire ? fireLabel : waveLabel;
    // Each landing shows the stock saved at that moment, so overlapping flights end right.
    auto land = [item, counter, fire]() {
        GameSoundManage::getInstance()->playSound(SOUND_GET_COIN);
        GameData* data = GameData::getInstance();
        counter->setString(starCount(fire ? data->getFireNum() : data->getWaveNum()));
        // Kept last, because the shop's child list may hold the last reference to the sprite.
        item->removeFromParent();
    };
    // The landing runs after the fade-out, so the counter changes FLIGHT_FADE seconds after the
    // sprite reaches the icon.
    item->runAction(Sequence::create({FadeIn::create(FLIGHT_FADE), MoveTo::create(seconds, target),
                                      FadeOut::create(FLIGHT_FADE), CallFunc::create(land)}));
}

// Takes no amount: new coins must be saved before the call, or the label shows the old balance.
void ShopMain::updateGold() { goldLabel->setString(starCount(GameData::getInstance()->getGoldNum())); }

// Adds no coins and leaves the balance label alone; it only asks the host for the video, and does
// nothing when none can be played.
void ShopMain::menuMoreGoldCallback(RefCounted*)
{
    LanguageData* host = LanguageData::getInstance();
    if (host->isAdPlayable()) host->watchVideo();
}

void ShopMain::menuCloseCallback(RefCounted*)
{
    RefPtr<ShopMain> keep(this); // removal may drop the last reference
    // The shop is found by its tag, so it must have been added to its parent under TAG_SHOP_LAYER
    // for this to remove it.
    if (Node* parent = getParent()) parent->removeChildByTag(TAG_SHOP_LAYER, true);
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
}
