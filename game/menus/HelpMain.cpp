// The help overlay.
#include "menus/HelpMain.h"

#include "app/VisibleRect.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "menus/ControlsLayer.h"
#include "menus/HelpListLayer.h"
#include "services/GameSoundManage.h"

using namespace engine;

// Builds the help screen in init from a background, the scrolling list, a title and two buttons,
// and makes it modal each time it enters a scene. The back button runs menuCloseCallback, which
// takes the layer out of its parent by tag. The controls button puts a ControlsLayer beside this
// layer and leaves the help in place underneath.
HelpMain* HelpMain::create() { return engine::create<HelpMain>(); }

bool HelpMain::init()
{
    if (!BaseLayer::init()) return false;
    const float ox = visibleOrigin.x, oy = visibleOrigin.y;
    const float h = visibleSize.height;

    Sprite* background = Sprite::create("MainScene_BG.jpg");
    background->setScaleY(winScaleY);
    background->setPosition(VisibleRect::center());
    addChild(background, 0);

    helpList = HelpListLayer::create();
    if (!helpList) return false;
    addChild(helpList, 0);

    Sprite* title = Sprite::create("showText/Txt_Title_Help.png");
    title->setPosition(VisibleRect::top() - Vec2(0, title->getContentSize().height));
    addChild(title, 0);

    MenuItemImage* back = MenuItemImage::create("SelectLevel/Btn_Back.png", "SelectLevel/Btn_Back.png",
                                                [this](RefCounted* sender) { menuCloseCallback(sender); });
    // The same formula as the back button of the level-select screen, so the button keeps its
    // place between the two.
    back->setPosition(ox + back->getContentSize().width / 2 + 30, oy + 0.25f * h - 70 * winScaleY);
    // The controls screen, over the help.
    MenuItemImage* controls = MenuItemImage::create(
        "buttom/Btn_Controls.png", "buttom/Btn_Controls.png", [this](RefCounted*) {
            GameSoundManage::getInstance()->playSound(SOUND_CLICK);
            // The controls become our sibling, so their Z_ORDER is weighed against our own order
            // under the parent, not against our children's.
            if (Node* parent = getParent())
                parent->addChild(ControlsLayer::create(), ControlsLayer::Z_ORDER, ControlsLayer::TAG);
        });
    controls->setPosition(ox + visibleSize.width - controls->getContentSize().width / 2 - 30, back->getPositionY());
    Menu* buttons = Menu::create({back, controls});
    buttons->setPosition(0, 0);
    addChild(buttons, 6);
    return true;
}

// Modal: every touch that our own button and list do not take stops here. They are drawn above
// this layer, so they are asked first.
void HelpMain::onEnter()
{
    BaseLayer::onEnter();
    makeModal();
}

void HelpMain::menuCloseCallback(RefCounted*)
{
    RefPtr<HelpMain> keep(this); // removal may drop the last reference
    // The tag decides what is removed. MainLayer adds us under its own TAG_HELP_LAYER, so that
    // constant and ours must both stay 3005, or back would leave the help open.
    if (Node* parent = getParent()) parent->removeChildByTag(TAG_HELP_LAYER, true);
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
}
