// The pause popup: freezes the game while it is on screen.
#include "dialogs/BubbleLayerPlayPopup.h"

#include "app/SceneManage.h"
#include "bridge/LanguageData.h"
#include "dialogs/DialogTouches.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scheduler.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "menus/OptionsLayer.h"
#include "services/GameSoundManage.h"

using namespace engine;

namespace {
// Shows the pause menu and holds the game frozen from the moment the menu is built until the popup
// leaves the screen or is destroyed. addPopupMenu records what it pauses, wakes the popup's own
// nodes and starts a chain of fades that ends in an ad request. endPause undoes the freeze from
// that record. Touches arrive through a listener that lives from onEnter to onExit, and
// menuTouches applies them to the menu.
constexpr int kPausePopupTag = 3003;
constexpr float kFadeSeconds = 0.35f;
constexpr float kAdDelaySeconds = 0.5f;

// The path follows the setting at the time of the call, so it has to be asked for again after a
// toggle.
const char* musicImagePath()
{
    return GameSoundManage::getInstance()->isMusicOn() ? "buttom/Btn_Music_On.png" : "buttom/Btn_Music_Off.png";
}

const char* soundImagePath()
{
    return GameSoundManage::getInstance()->isSoundOn() ? "buttom/Btn_Sound_On.png" : "buttom/Btn_Sound_Off.png";
}
} // namespace

BubbleLayerPlayPopup* BubbleLayerPlayPopup::create() { return engine::create<BubbleLayerPlayPopup>(); }

BubbleLayerPlayPopup::~BubbleLayerPlayPopup()
{
    // A popup that never reached the screen must not leave the game frozen.
    endPause();
}

bool BubbleLayerPlayPopup::init()
{
    if (!BaseLayer::init()) return false;
    addPopupMenu();
    return true;
}

void BubbleLayerPlayPopup::addPopupMenu()
{
    const float H = visibleSize.height;

    Sprite* background = Sprite::create("popup_bg.png");
    background->setPosition(0, 0);
    background->setScaleY(winScaleY);
    addChild(background, 0);

    Sprite* title = Sprite::create("showText/Txt_Title_Pause.png");
    const float th = title->getContentSize().height;
    title->setPosition(0, H / 2 - th / 2 - 100);
    addChild(title, 0);

    resumeItem = MenuItemImage::create("buttom/Btn_Resume.png", "buttom/Btn_Resume.png",
                                       [this](RefCounted* sender) { goResume(sender); });
    resumeItem->setPosition(120, 85);
    backItem = MenuItemImage::create("buttom/Btn_Back.png", "buttom/Btn_Back.png",
                                     [this](RefCounted* sender) { goMainMenu(sender); });
    backItem->setPosition(-120, 85);
    musicItem = MenuItemImage::create(musicImagePath(), musicImagePath(),
                                      [this](RefCounted* sender) { menuMusicCallback(sender); });
    // Taken from the back button, which must be placed first: (-120, 85) + (50, -140) = (-70,
    // -55).
    musicItem->setPosition(backItem->getPosition() + Vec2(50, -140));
    soundItem = MenuItemImage::create(soundImagePath(), soundImagePath(),
                                      [this](RefCounted* sender) { menuSoundCallback(sender); });
    // Likewise from the resume button: (120, 85) + (-20, -140) = (100, -55).
    soundItem->setPosition(resumeItem->getPosition() + Vec2(-20, -140));

    optionsItem = MenuItemImage::create("buttom/Btn_Options.png", "buttom/Btn_Options.png", [](RefCounted*) {
        GameSoundManage::getInstance()->playSound(SOUND_CLICK);
        OptionsLayer::open();
    });
    optionsItem->setScale(0.8f);
    optionsItem->setPosition(0, -175);

    menu = Menu::create({resumeItem, backItem, musicItem, soundItem, optionsItem});
    menu->setPosition(0, 0);
    addChild(menu, 6);

    // Freeze the game: every update above the engine's own (the action driver keeps running) and
    // every running action. The popup is not on screen yet, so nothing of its own is caught.
    FrameLoop* frameLoop = FrameLoop::getInstance();
    Scheduler* scheduler = frameLoop->getScheduler();
    ActionManager* actions = frameLoop->getActionManager();
    // The returned targets are kept so that endPause resumes this group and not everything in the
    // scheduler.
    pausedTargets = scheduler->pauseAllTargetsWithMinPriority(Scheduler::PRIORITY_NON_SYSTEM_MIN);
    // Held by counted references, so a node removed during the pause still exists when endPause
    // resumes it.
    for (Node* node : actions->pauseAllRunningActions()) pausedActionTargets.emplace_back(node);
    // From here on, onExit or the destructor has a freeze to undo.
    pauseHeld = true;
    // The popup itself stays alive: its buttons animate and it may schedule.
    for (Node* item : {static_cast<Node*>(resumeItem), static_cast<Node*>(backItem), static_cast<Node*>(musicItem),
                       static_cast<Node*>(soundItem), static_cast<Node*>(optionsItem)})
        actions->resumeTarget(item);
    scheduler->resumeTarget(this);
    actions->resumeTarget(this);
    LanguageData::getInstance()->setPausePopupOpen(true);

    // Every button starts invisible, so one left out of the fade chain would never appear.
    for (Node* item : menu->getChildren()) item->setOpacity(0);
    // The order is resume, sound, music, then options and back together.
    fadeInThen(resumeItem, &BubbleLayerPlayPopup::showSound);
}

// Fades the item in and then calls the given member function on this popup. Each step starts the
// next one this way, so the buttons appear one after another without a timer.
void BubbleLayerPlayPopup::fadeInThen(Node* item, void (BubbleLayerPlayPopup::*next)())
{
    item->runAction(
        Sequence::create({FadeIn::create(kFadeSeconds), CallFunc::create([this, next] { (this->*next)(); })}));
}

void BubbleLayerPlayPopup::showSound() { fadeInThen(soundItem, &BubbleLayerPlayPopup::showMusic); }

void BubbleLayerPlayPopup::showMusic() { fadeInThen(musicItem, &BubbleLayerPlayPopup::showMenu); }

// The last step. Only the back button's sequence carries the delay and the callback, so the ad is
// requested once. Four fade stages of 0.35 s and the 0.5 s delay put it about 1.9 s after the
// first fade begins.
void BubbleLayerPlayPopup::showMenu()
{
    optionsItem->runAction(FadeIn::create(kFadeSeconds));
    backItem->runAction(Sequence::create(
        {FadeIn::create(kFadeSeconds), DelayTime::create(kAdDelaySeconds), CallFunc::create([this] { showAD(); })}));
}

void BubbleLayerPlayPopup::showAD() { LanguageData::getInstance()->showAD(); }

// Gives back what addPopupMenu paused and clears the popup-open flag.
void BubbleLayerPlayPopup::endPause()
{
    // Both onExit and the destructor come here; the flag makes the second call do nothing.
    if (!pauseHeld) return;
    pauseHeld = false;
    FrameLoop* frameLoop = FrameLoop::getInstance();
    frameLoop->getScheduler()->resumeTargets(pausedTargets);
    ActionManager* actions = frameLoop->getActionManager();
    for (const RefPtr<Node>& node : pausedActionTargets) actions->resumeTarget(node.get());
    // The lists are emptied only after resuming; this also drops the references that kept the
    // paused nodes alive.
    pausedTargets.clear();
    pausedActionTargets.clear();
    // At program exit the host bridge may be gone before the last scene: do not rebuild it then.
    if (LanguageData::iInstance) LanguageData::iInstance->setPausePopupOpen(false);
}

void BubbleLayerPlayPopup::onEnter()
{
    BaseLayer::onEnter();
    // A second listener would deliver each touch twice.
    if (touchListener) return;
    touchListener = listenForDialogTouches(this);
}

void BubbleLayerPlayPopup::onTouchCancelled(Touch* touch) { menuTouches.cancelled(menu, touch); }

void BubbleLayerPlayPopup::onExit()
{
    if (touchListener) {
        FrameLoop::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
        // Cleared so that a later onEnter registers a new listener.
        touchListener = nullptr;
    }
    menuTouches.reset();
    // The freeze normally ends here rather than in the destructor, so the game runs on even while
    // something still holds a reference to the popup.
    endPause();
    BaseLayer::onExit();
}

bool BubbleLayerPlayPopup::onTouchBegan(Touch* touch) { return menuTouches.began(menu, touch); }

void BubbleLayerPlayPopup::onTouchMoved(Touch* touch) { menuTouches.moved(menu, touch); }

void BubbleLayerPlayPopup::onTouchEnded(Touch* touch)
{
    // A button may take the popup off the board; stay alive to the end of this call.
    RefPtr<BubbleLayerPlayPopup> keep(this);
    menuTouches.ended(menu, touch);
}

// The back key acts as the resume button; goResume ignores its argument, so null will do.
void BubbleLayerPlayPopup::keyBackEvent() { goResume(nullptr); }

void BubbleLayerPlayPopup::goResume(RefCounted*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    // Removal may drop the last reference, so this one keeps the popup alive until the method
    // returns.
    RefPtr<BubbleLayerPlayPopup> keep(this);
    // The popup is found by tag, not by pointer, so this constant must match the tag
    // BubbleLayerPlayMenu adds it with. Removal runs onExit, which unfreezes the game.
    if (Node* parent = getParent()) parent->removeChildByTag(kPausePopupTag, true);
}

void BubbleLayerPlayPopup::goMainMenu(RefCounted*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    // Nothing is resumed here: that happens in onExit when the popup leaves the screen.
    SceneManage::getInstance()->goSelectScene();
}

void BubbleLayerPlayPopup::menuMusicCallback(RefCounted* item)
{
    GameSoundManage* sound = GameSoundManage::getInstance();
    sound->playSound(SOUND_CLICK);
    sound->setMusicOn(!sound->isMusicOn());
    // With a null sender or another type the setting still changes; only the picture is left as it
    // was.
    if (auto* image = dynamic_cast<MenuItemImage*>(item)) {
        // Both pictures are replaced after the switch, when the path already reflects the new
        // state; otherwise a press would show the old one.
        image->setNormalImage(musicImagePath());
        image->setSelectedImage(musicImagePath());
    }
}

void BubbleLayerPlayPopup::menuSoundCallback(RefCounted* item)
{
    GameSoundManage* sound = GameSoundManage::getInstance();
    // Played before the switch: heard only when sound was on.
    sound->playSound(SOUND_CLICK);
    sound->setSoundOn(!sound->isSoundOn());
    if (auto* image = dynamic_cast<MenuItemImage*>(item)) {
        image->setNormalImage(soundImagePath());
        image->setSelectedImage(soundImagePath());
    }
}

// Makes a new sprite for the present setting; it does not follow later toggles.
Sprite* BubbleLayerPlayPopup::getMusicImage() { return Sprite::create(musicImagePath()); }

Sprite* BubbleLayerPlayPopup::getSoundImage() { return Sprite::create(soundImagePath()); }
