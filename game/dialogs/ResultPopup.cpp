// The common part of the level-complete and game-over popups.
#include "dialogs/ResultPopup.h"

#include "app/GameReplay.h"
#include "app/SceneManage.h"
#include "bridge/LanguageData.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "services/GameSettings.h"
#include "services/GameSoundManage.h"

#include <utility>

using namespace engine;

namespace {
constexpr float kFadeSeconds = 0.35f;
constexpr float kAdDelaySeconds = 0.5f;
} // namespace

void ResultPopup::addPanel()
{
    Sprite* background = Sprite::create("popup_bg.png");
    background->setPosition(0, 0);
    background->setScaleY(winScaleY);
    addChild(background, 0);
    addCreepBadge();
}

void ResultPopup::addCreepBadge()
{
    // The level was played with the board creeping slower than usual: the result says so.
    const int creep = GameSettings::getInstance()->getCreepPercent();
    if (creep >= 100) return;
    Sprite* badge = Sprite::create(creep >= 75 ? "Options/Badge_Creep75.png" : "Options/Badge_Creep50.png");
    if (!badge) return;
    badge->setPosition(0, -200 * winScaleY);
    addChild(badge, 1, TAG_CREEP_BADGE);
}

Sprite* ResultPopup::addTitle(const std::string& image)
{
    Sprite* title = Sprite::create(image);
    const float th = title->getContentSize().height;
    title->setPosition(0, visibleSize.height / 2 - th / 2 - 100);
    addChild(title, 0);
    return title;
}

MenuItemImage* ResultPopup::addButtons(const Vec2& restartAt, const std::string& thirdImage,
                                       std::function<void(RefCounted*)> onThird, std::function<void()> afterRestart)
{
    restartItem = MenuItemImage::create("buttom/Btn_Restart.png", "buttom/Btn_Restart.png",
                                        [this](RefCounted* sender) { goRestart(sender); });
    restartItem->setPosition(restartAt);
    backItem = MenuItemImage::create("buttom/Btn_Back.png", "buttom/Btn_Back.png",
                                     [this](RefCounted* sender) { goMainMenu(sender); });
    backItem->setPosition(-120, -85);
    MenuItemImage* third = MenuItemImage::create(thirdImage, thirdImage, std::move(onThird));
    third->setPosition(120, -85);
    menu = Menu::create({restartItem, backItem, third});
    // Below the row of three: the best game of this level (the one just played is kept by the
    // time the button shows).
    if (GameReplay::keepsGames()) {
        watchItem = MenuItemImage::create("buttom/Btn_Watch_Best.png", "buttom/Btn_Watch_Best.png", [](RefCounted*) {
            GameSoundManage::getInstance()->playSound(SOUND_CLICK);
            GameReplay::watchBestOfCurrentLevel();
        });
        watchItem->setPosition(0, -188);
        menu->addChild(watchItem);
    }
    menu->setPosition(0, 0);
    addChild(menu, 6);

    for (Node* item : menu->getChildren()) item->setOpacity(0);
    fadeInThen(restartItem, std::move(afterRestart));
    return third;
}

void ResultPopup::fadeInThen(Node* item, std::function<void()> next)
{
    item->runAction(Sequence::create({FadeIn::create(kFadeSeconds), CallFunc::create(std::move(next))}));
}

void ResultPopup::showMenu()
{
    if (watchItem) watchItem->runAction(FadeIn::create(kFadeSeconds));
    backItem->runAction(Sequence::create(
        {FadeIn::create(kFadeSeconds), DelayTime::create(kAdDelaySeconds), CallFunc::create([this] { showAD(); })}));
}

void ResultPopup::showAD() { LanguageData::getInstance()->showAD(); }

void ResultPopup::onEnter()
{
    BaseLayer::onEnter();
    if (touchListener) return;
    touchListener = listenForDialogTouches(this);
}

void ResultPopup::onTouchCancelled(Touch* touch) { menuTouches.cancelled(menu, touch); }

bool ResultPopup::onTouchBegan(Touch* touch) { return menuTouches.began(menu, touch); }

void ResultPopup::onTouchMoved(Touch* touch) { menuTouches.moved(menu, touch); }

void ResultPopup::onTouchEnded(Touch* touch)
{
    // A button may take the popup off the board; stay alive to the end of this call.
    RefPtr<ResultPopup> keep(this);
    menuTouches.ended(menu, touch);
}

// The back key leaves for the level select, as the game scene does while this popup shows.
void ResultPopup::keyBackEvent() { SceneManage::getInstance()->goSelectScene(); }

void ResultPopup::goRestart(RefCounted*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    SceneManage::getInstance()->playScene();
}

void ResultPopup::goMainMenu(RefCounted*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    SceneManage::getInstance()->goSelectScene();
}
