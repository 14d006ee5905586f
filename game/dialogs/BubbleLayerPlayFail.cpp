// The game-over popup.
#include "dialogs/BubbleLayerPlayFail.h"

#include "dialogs/DialogTouches.h"

#include "app/SceneManage.h"
#include "bridge/LanguageData.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "menus/ShopMain.h"
#include "services/GameData.h"
#include "services/GameSoundManage.h"

#include <string>

using namespace engine;

namespace {
constexpr float kFadeSeconds = 0.35f;
constexpr float kAdDelaySeconds = 0.5f;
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
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    designSize = director->getDesignResolutionSize();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    const Size win = director->getWinSize();
    winWidth = static_cast<int>(win.width);
    winHeight = static_cast<int>(win.height);
    winScaleX = static_cast<float>(winWidth) / 480.0f;
    winScaleY = static_cast<float>(winHeight) / 720.0f;
    progressPercent = progress;
    LanguageData::getInstance()->overStatistics(GameData::getInstance()->getCurrLevel());
    addPopupMenu();
    return true;
}

void BubbleLayerPlayFail::addPopupMenu()
{
    const float H = visibleSize.height;

    Sprite* background = Sprite::create("popup_bg.png");
    background->setPosition(0, 0);
    background->setScaleY(winScaleY);
    addChild(background, 0);

    Sprite* title = Sprite::create("showText/Txt_Title_GameOver.png");
    const float th = title->getContentSize().height;
    title->setPosition(0, H / 2 - th / 2 - 100);
    addChild(title, 0);

    Sprite* caption = Sprite::create("showText/Txt_Porgress.png");
    const float ph = caption->getContentSize().height;
    caption->setPosition(0, H / 2 - th - 120);
    addChild(caption, 0);

    // The progress number followed by the strip's slash glyph, e.g. "37/".
    progressLabel = Label::createWithCharMap("SelectLevel/scoreFnt.png", 12, 19, ',');
    progressLabel->setString(std::to_string(progressPercent) + "/");
    progressLabel->setAnchorPoint(Vec2(0, 0));
    const float lh = progressLabel->getContentSize().height;
    progressLabel->setPosition(caption->getPosition() - Vec2(0, ph / 2 + lh / 2 + 20));
    addChild(progressLabel, 0);

    restartItem = MenuItemImage::create("buttom/Btn_Restart.png", "buttom/Btn_Restart.png",
                                        [this](Ref* sender) { goRestart(sender); });
    restartItem->setPosition(progressLabel->getPosition() - Vec2(0, 100));
    backItem = MenuItemImage::create("buttom/Btn_Back.png", "buttom/Btn_Back.png",
                                     [this](Ref* sender) { goMainMenu(sender); });
    backItem->setPosition(-120, -85);
    shopItem = MenuItemImage::create("buttom/Btn_Shop.png", "buttom/Btn_Shop.png",
                                     [this](Ref* sender) { goShop(sender); });
    shopItem->setPosition(120, -85);
    menu = Menu::create({restartItem, backItem, shopItem});
    menu->setPosition(0, 0);
    addChild(menu, 6);

    for (Node* item : menu->getChildren()) item->setOpacity(0);
    fadeInThen(restartItem, &BubbleLayerPlayFail::showShop);
}

void BubbleLayerPlayFail::fadeInThen(Node* item, void (BubbleLayerPlayFail::*next)())
{
    item->runAction(Sequence::create({FadeIn::create(kFadeSeconds), CallFunc::create([this, next] { (this->*next)(); })}));
}

void BubbleLayerPlayFail::showShop() { fadeInThen(shopItem, &BubbleLayerPlayFail::showMenu); }

void BubbleLayerPlayFail::showMenu()
{
    backItem->runAction(Sequence::create({FadeIn::create(kFadeSeconds), DelayTime::create(kAdDelaySeconds),
                                          CallFunc::create([this] { showAD(); })}));
}

void BubbleLayerPlayFail::showAD() { LanguageData::getInstance()->showAD(); }

void BubbleLayerPlayFail::onEnter()
{
    Layer::onEnter();
    if (touchListener) return;
    touchListener = listenForDialogTouches(this);
}

void BubbleLayerPlayFail::onTouchCancelled(Touch* touch) { menuTouches.cancelled(menu, touch); }

bool BubbleLayerPlayFail::onTouchBegan(Touch* touch) { return menuTouches.began(menu, touch); }

void BubbleLayerPlayFail::onTouchMoved(Touch* touch) { menuTouches.moved(menu, touch); }

void BubbleLayerPlayFail::onTouchEnded(Touch* touch)
{
    // A button may take the popup off the board; stay alive to the end of this call.
    RefPtr<BubbleLayerPlayFail> keep(this);
    menuTouches.ended(menu, touch);
}

// The back key leaves for the level select, as the game scene does while this popup shows.
void BubbleLayerPlayFail::keyBackEvent() { SceneManage::getInstance()->goSelectScene(); }

void BubbleLayerPlayFail::goRestart(Ref*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    SceneManage::getInstance()->playScene();
}

void BubbleLayerPlayFail::goMainMenu(Ref*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    SceneManage::getInstance()->goSelectScene();
}

void BubbleLayerPlayFail::goShop(Ref*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    Node* board = getParent();
    if (!board) return;
    // The shop covers this popup; closing it takes it off the board and uncovers the popup.
    if (Node* shop = ShopMain::create()) board->addChild(shop, kShopZ, kShopTag);
}
