// The level-select screen.
#include "menus/LevelMain.h"

#include "app/SceneManage.h"
#include "app/VisibleRect.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "menus/LevelListLayer.h"
#include "services/GameData.h"
#include "services/GameSoundManage.h"

#include <string>

using namespace engine;

// Puts the level-select screen together around a LevelListLayer, which itself handles choosing and
// starting a level; this layer adds the decoration, the coin balance and the ways out. Everything
// is built once in init. Both exits end in SceneManage::toStartScene, the button by way of
// menuCloseCallback and the back key through a keyboard listener.
LevelMain* LevelMain::create() { return engine::create<LevelMain>(); }

bool LevelMain::init()
{
    if (!BaseLayer::init()) return false;
    const float ox = visibleOrigin.x, oy = visibleOrigin.y;
    const float h = visibleSize.height;

    Sprite* background = Sprite::create("MainScene_BG.jpg");
    background->setScaleY(winScaleY);
    background->setPosition(VisibleRect::center());
    addChild(background);

    levelList = LevelListLayer::create();
    // Failing here means that after a successful init getLevelList always has a list to return.
    if (!levelList) return false;
    addChild(levelList);

    Sprite* title = Sprite::create("showText/Txt_Title_Level.png");
    const float th = title->getContentSize().height;
    title->setPosition(VisibleRect::top() - Vec2(0, th - 20));
    addChild(title);
    // The plate, the coin and the balance are placed from the title's position, so they move with
    // it on screens of other heights.
    const Vec2 t = title->getPosition();

    Sprite* plate = Sprite::create("SelectLevel/common_life_base.png");
    const float bw = plate->getContentSize().width;
    plate->setPosition(t + Vec2(50, -(th - 45)));
    addChild(plate);

    Sprite* coin = Sprite::create("shop/Shop_Coin.png");
    const float cw = coin->getContentSize().width;
    coin->setScale(0.7f);
    // Puts the coin at the left end of the plate: with both sprites centred on their positions,
    // its centre lies cw / 2 - 13 right of the plate's left edge, whatever the plate's width. A
    // coin 60 wide sits 17 units in.
    coin->setPosition(t + Vec2(-(bw / 2 - 37 - cw / 2), -(th - 45)));
    addChild(coin);

    // Written once: the balance does not change while this screen shows.
    Label* gold = Label::createWithBMFont("Fnt/SelectFnt.fnt", std::to_string(GameData::getInstance()->getGoldNum()),
                                          TextAlignment::Left, 0);
    gold->setPosition(t + Vec2(60, -(th - 38)));
    addChild(gold);

    MenuItemImage* back = MenuItemImage::create("SelectLevel/Btn_Back.png", "SelectLevel/Btn_Back.png",
                                                [this](RefCounted* sender) { menuCloseCallback(sender); });
    const float b = back->getContentSize().width;
    back->setPosition(ox + b / 2 + 30, oy + 0.25f * h - 70 * winScaleY);
    Menu* buttons = Menu::create({back});
    buttons->setPosition(0, 0);
    buttons->setKeyFocusable(false); // the keys work the list; the back key leaves
    addChild(buttons, 6);

    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    // Captures nothing, since leaving goes through SceneManage. The key code is tested before
    // takeKey, so that other keys do not claim it.
    keys->onKeyReleased = [](int keyCode) {
        // The back key leaves without the click the button makes.
        if (keyCode == KeyCode::Back && KeyFocus::takeKey()) SceneManage::getInstance()->toStartScene();
    };
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void LevelMain::menuCloseCallback(RefCounted*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    SceneManage::getInstance()->toStartScene();
}
