// The main menu.
#include "menus/MainLayer.h"

#include "app/SceneManage.h"
#include "app/VisibleRect.h"
#include "bridge/LanguageData.h"
#include "dialogs/QuestionDialog.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "menus/HelpMain.h"
#include "menus/OptionsLayer.h"
#include "menus/ShopMain.h"
#include "services/GameSoundManage.h"

using namespace engine;

// Lays out the six buttons of the main menu and routes each to a method of this class. Play
// changes the scene, while Help, Shop and Options put a layer over the menu. The two switches flip
// a state held by GameSoundManage and then take their pictures from it, as this layer keeps no
// copy. When the transition to the menu has finished, the layer also checks KeyValueStore for a
// save that was set aside and reports it in a dialog.
MainLayer* MainLayer::create() { return engine::create<MainLayer>(); }

bool MainLayer::init()
{
    if (!BaseLayer::init()) return false;
    const float wf = winScaleX;
    const float hf = winScaleY;

    Sprite* background = Sprite::create("MainScene_BG.jpg");
    background->setScaleY(hf);
    // Anchored at its bottom edge, so the vertical scaling stretches the picture upwards from the
    // bottom of the screen.
    background->setAnchorPoint({0.5f, 0});
    background->setPosition(VisibleRect::bottom());
    addChild(background, 0);

    Sprite* logo = Sprite::create("Main/MainScene_Logo.png");
    logo->setScale(BUTTON_SCALE);
    logo->setPosition(VisibleRect::top() + Vec2(0, -160));
    addChild(logo, 2);

    const Vec2 p = VisibleRect::center();
    // Wraps one of our methods as a button's handler. The inner lambda copies the method pointer,
    // because it is called long after this helper has gone out of scope.
    auto item = [this](const char* image, void (MainLayer::*action)(RefCounted*)) {
        return MenuItemImage::create(image, image, [this, action](RefCounted* sender) { (this->*action)(sender); });
    };
    MenuItemImage* play = item("buttom/Btn_Play.png", &MainLayer::menuStartCallback);
    play->setPosition(p);
    MenuItemImage* help = item("buttom/Btn_Help.png", &MainLayer::menuHelpCallback);
    // These offsets are still to be shrunk by the group's scale: with both factors at 1 and p at
    // the window centre, 160 left and 110 down is drawn at 133.6 and 91.85.
    help->setPosition(p + Vec2(-160 * wf, -110 * hf));
    MenuItemImage* shop = item("buttom/Btn_Shop.png", &MainLayer::menuShopCallback);
    shop->setPosition(p + Vec2(-60 * wf, -190 * hf));
    // The two switches' vertical offsets are fixed design units, not scaled with the height.
    MenuItemImage* music = item(musicImagePath(GameSoundManage::getInstance()->isMusicOn()),
                                &MainLayer::menuMusicCallback);
    music->setPosition(p + Vec2(65 * wf, -160));
    MenuItemImage* sound = item(soundImagePath(GameSoundManage::getInstance()->isSoundOn()),
                                &MainLayer::menuSoundCallback);
    sound->setPosition(p + Vec2(170 * wf, -80));
    MenuItemImage* options = item("buttom/Btn_Options.png", &MainLayer::menuOptionsCallback);
    options->setPosition(p + Vec2(185 * wf, -245 * hf));

    // The group is scaled about the window centre, drawing each button at C + 0.835 (p - C).
    Menu* buttons = Menu::create({play, help, shop, music, sound, options});
    buttons->setPosition(0, 0);
    buttons->setScale(BUTTON_SCALE);
    addChild(buttons, 6);

    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](int keyCode) {
        // The checks stop at the first that succeeds, so one press closes one thing: with a
        // question open over the options, the question goes and the options wait for the next
        // press.
        if (keyCode != KeyCode::Back || QuestionDialog::closeOpen() || OptionsLayer::closeOpen()) return;
        // Also while the help or shop overlay is open: the host decides how to leave.
        // A screen over us that answers the back key (the controls) takes it first.
        if (KeyFocus::takeKey()) LanguageData::getInstance()->exitGame();
    };
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void MainLayer::onEnterTransitionDidFinish()
{
    BaseLayer::onEnterTransitionDidFinish();
    tellAboutSetAsideSave();
}

void MainLayer::tellAboutSetAsideSave()
{
    KeyValueStore& store = KeyValueStore::shared();
    const std::string aside = store.getSetAsidePath();
    // With another dialog already open the path stays in the store, and the notice gets its next
    // chance when the menu is entered again.
    if (aside.empty() || QuestionDialog::getOpen()) return;
    // The path is forgotten once the dialog reports success; forgetting it earlier could lose the
    // notice without the player having seen it.
    if (QuestionDialog::tell(SET_ASIDE_NOTICE, aside)) store.forgetSetAsidePath();
}

// The one place that ties the music state to a picture; init, the switch's callback and
// getMusicImage all go through it. soundImagePath does the same for effects.
const char* MainLayer::musicImagePath(bool on) { return on ? "buttom/Btn_Music_On.png" : "buttom/Btn_Music_Off.png"; }

const char* MainLayer::soundImagePath(bool on) { return on ? "buttom/Btn_Sound_On.png" : "buttom/Btn_Sound_Off.png"; }

Sprite* MainLayer::getMusicImage()
{
    return Sprite::create(musicImagePath(GameSoundManage::getInstance()->isMusicOn()));
}

Sprite* MainLayer::getSoundImage()
{
    return Sprite::create(soundImagePath(GameSoundManage::getInstance()->isSoundOn()));
}

void MainLayer::menuStartCallback(RefCounted*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    SceneManage::getInstance()->gotoSelectScene();
}

void MainLayer::menuHelpCallback(RefCounted*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    // The overlay becomes our sibling at order 20, so we must have a parent when this runs. The
    // tag matters: HelpMain closes itself by removing the child with this number.
    if (HelpMain* help = HelpMain::create()) getParent()->addChild(help, 20, TAG_HELP_LAYER);
}

void MainLayer::menuOptionsCallback(RefCounted*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    // No tag or order is passed here, unlike for the help and the shop: open picks both, adds the
    // layer to the running scene and hands back the one already on show if there is one.
    OptionsLayer::open();
}

void MainLayer::menuShopCallback(RefCounted*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    if (ShopMain* shop = ShopMain::create()) getParent()->addChild(shop, 20, TAG_SHOP_LAYER);
}

// The click comes before the change, so turning effects back on is silent and turning them off
// is not.
void MainLayer::menuMusicCallback(RefCounted* sender)
{
    GameSoundManage* sound = GameSoundManage::getInstance();
    sound->playSound(SOUND_CLICK);
    sound->setMusicOn(!sound->isMusicOn());
    // A sender that is not an image item, null included, still switches the music but leaves the
    // pictures as they are.
    if (auto* item = dynamic_cast<MenuItemImage*>(sender)) {
        item->setNormalImage(musicImagePath(sound->isMusicOn()));
        // Both pictures have to change, or the button would show the old state while it is held
        // down.
        item->setSelectedImage(musicImagePath(sound->isMusicOn()));
    }
}

void MainLayer::menuSoundCallback(RefCounted* sender)
{
    GameSoundManage* sound = GameSoundManage::getInstance();
    sound->playSound(SOUND_CLICK);
    // The new state is read back for the pictures below, so they show what GameSoundManage holds
    // and not what was asked for.
    sound->setSoundOn(!sound->isSoundOn());
    if (auto* item = dynamic_cast<MenuItemImage*>(sender)) {
        item->setNormalImage(soundImagePath(sound->isSoundOn()));
        item->setSelectedImage(soundImagePath(sound->isSoundOn()));
    }
}
