// The level-complete popup.
#include "dialogs/BubbleLayerPlayWin.h"

#include "dialogs/DialogTouches.h"

#include "app/SceneManage.h"
#include "board/BoardRules.h"
#include "bridge/LanguageData.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "services/GameData.h"
#include "services/GameSoundManage.h"
#include "widgets/ParticleManager.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr float kFadeSeconds = 0.35f;
constexpr float kAdDelaySeconds = 0.5f;
constexpr int kLastLevel = 80;

// The sparkle under an earned star, from the cached stars template.
void addStarEffect(Node* parent, const Vec2& position)
{
    ParticleSystem* effect = ParticleSystem::create(ParticleManager::getInstance()->GetPlistData("particle/stars.plist"));
    if (!effect) return;
    if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage("particle/stars.png")) {
        const Size s = texture->getContentSize();
        effect->setDisplayFrame(SpriteFrame::create(texture, Rect(0, 0, s.width, s.height)));
    }
    effect->setPosition(position);
    parent->addChild(effect, 0);
}
} // namespace

BubbleLayerPlayWin* BubbleLayerPlayWin::createWin(int targetScore)
{
    return engine::create<BubbleLayerPlayWin>(targetScore);
}

BubbleLayerPlayWin::~BubbleLayerPlayWin() = default;

int BubbleLayerPlayWin::starsFor(int score, int targetScore)
{
    return boardrules::earnedStars(score, targetScore);
}

bool BubbleLayerPlayWin::init(int target)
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
    targetScore = target;
    addPopupMenu();
    return true;
}

void BubbleLayerPlayWin::addPopupMenu()
{
    const float H = visibleSize.height;

    Sprite* background = Sprite::create("popup_bg.png");
    background->setPosition(0, 0);
    background->setScaleY(winScaleY);
    addChild(background, 0);

    // Settle the result first: a replay never lowers the saved stars.
    GameData* data = GameData::getInstance();
    const int level = data->getCurrLevel();
    const int score = data->getScore(level);
    const int stored = data->getStar(level);
    const int earned = starsFor(score, targetScore);
    if (earned > stored) {
        data->setStar(level, earned);
        shownStars = earned;
    } else {
        shownStars = stored;
    }
    LanguageData::getInstance()->winStatistics(level);
    if (level < kLastLevel) data->setUnlockLevel();

    Sprite* title = Sprite::create("showText/Txt_Title_Complete.png");
    const float th = title->getContentSize().height;
    title->setPosition(0, H / 2 - th / 2 - 100);
    addChild(title, 0);

    // Effects go in before their dim star so that each sparkles from under it.
    Sprite* centreStar = Sprite::create("SelectLevel/Star_Dim.png");
    const float sw = centreStar->getContentSize().width;
    const Vec2 centre = title->getPosition() - Vec2(0, th / 2 + 40);
    const Vec2 left = centre - Vec2(sw / 2 + 36, 0);
    const Vec2 right = centre + Vec2(sw / 2 + 36, 0);
    if (shownStars >= 2) addStarEffect(this, centre);
    centreStar->setPosition(centre);
    addChild(centreStar, 0);
    if (shownStars >= 1) addStarEffect(this, left);
    Sprite* leftStar = Sprite::create("SelectLevel/Star_Dim.png");
    leftStar->setPosition(left);
    addChild(leftStar, 0);
    if (shownStars >= 3) addStarEffect(this, right);
    Sprite* rightStar = Sprite::create("SelectLevel/Star_Dim.png");
    rightStar->setPosition(right);
    addChild(rightStar, 0);
    const Vec2 slots[] = {left, centre, right};
    for (int i = 0; i < std::min(shownStars, 3); ++i) {
        Sprite* lit = Sprite::create("SelectLevel/Star_Light.png");
        lit->setPosition(slots[i] + Vec2(1.5f, 1));
        addChild(lit, 0);
    }

    // The Restart button sits where the game-over popup shows its progress, so both line up.
    float ph = 0;
    if (Texture2D* caption = Director::getInstance()->getTextureCache()->addImage("showText/Txt_Porgress.png"))
        ph = caption->getContentSize().height;
    const Vec2 P(0, H / 2 - th - 120 - ph / 2 - 40);

    restartItem = MenuItemImage::create("buttom/Btn_Restart.png", "buttom/Btn_Restart.png",
                                        [this](Ref* sender) { goRestart(sender); });
    restartItem->setPosition(P - Vec2(0, 100));
    backItem = MenuItemImage::create("buttom/Btn_Back.png", "buttom/Btn_Back.png",
                                     [this](Ref* sender) { goMainMenu(sender); });
    backItem->setPosition(-120, -85);
    nextItem = MenuItemImage::create("buttom/Btn_Next.png", "buttom/Btn_Next.png",
                                     [this](Ref* sender) { goNext(sender); });
    nextItem->setPosition(120, -85);
    menu = Menu::create({restartItem, backItem, nextItem});
    menu->setPosition(0, 0);
    addChild(menu, 6);

    for (Node* item : menu->getChildren()) item->setOpacity(0);
    fadeInThen(restartItem, &BubbleLayerPlayWin::showNext);

    LanguageData::getInstance()->Rate();
}

void BubbleLayerPlayWin::fadeInThen(Node* item, void (BubbleLayerPlayWin::*next)())
{
    item->runAction(Sequence::create({FadeIn::create(kFadeSeconds), CallFunc::create([this, next] { (this->*next)(); })}));
}

void BubbleLayerPlayWin::showNext() { fadeInThen(nextItem, &BubbleLayerPlayWin::showMenu); }

void BubbleLayerPlayWin::showMenu()
{
    backItem->runAction(Sequence::create({FadeIn::create(kFadeSeconds), DelayTime::create(kAdDelaySeconds),
                                          CallFunc::create([this] { showAD(); })}));
}

void BubbleLayerPlayWin::showAD() { LanguageData::getInstance()->showAD(); }

void BubbleLayerPlayWin::onEnter()
{
    Layer::onEnter();
    if (touchListener) return;
    touchListener = listenForDialogTouches(this);
}

void BubbleLayerPlayWin::onTouchCancelled(Touch* touch) { menuTouches.cancelled(menu, touch); }

bool BubbleLayerPlayWin::onTouchBegan(Touch* touch) { return menuTouches.began(menu, touch); }

void BubbleLayerPlayWin::onTouchMoved(Touch* touch) { menuTouches.moved(menu, touch); }

void BubbleLayerPlayWin::onTouchEnded(Touch* touch)
{
    // A button may take the popup off the board; stay alive to the end of this call.
    RefPtr<BubbleLayerPlayWin> keep(this);
    menuTouches.ended(menu, touch);
}

// The back key leaves for the level select, as the game scene does while this popup shows.
void BubbleLayerPlayWin::keyBackEvent() { SceneManage::getInstance()->goSelectScene(); }

void BubbleLayerPlayWin::goRestart(Ref*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    SceneManage::getInstance()->playScene();
}

void BubbleLayerPlayWin::goMainMenu(Ref*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    SceneManage::getInstance()->goSelectScene();
}

void BubbleLayerPlayWin::goNext(Ref*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    GameData* data = GameData::getInstance();
    const int level = data->getCurrLevel();
    // The last level has no next one: Next plays it again.
    data->setCurrLevel(level < kLastLevel ? level + 1 : level);
    SceneManage::getInstance()->playScene();
}
