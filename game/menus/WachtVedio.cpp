// The free-coins dialog.
#include "menus/WachtVedio.h"

#include "app/VisibleRect.h"
#include "bridge/LanguageData.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "services/GameSoundManage.h"

using namespace engine;

// Shows the free-coins message over a panel, with a close button and a button for the video. init
// builds it all around the panel's centre, and onEnter makes the dialog modal. Confirming only
// passes the request to the host: it adds no coins and leaves the dialog open, so closing is a
// separate press.
WachtVedio* WachtVedio::create() { return engine::create<WachtVedio>(); }

bool WachtVedio::init()
{
    if (!BaseLayer::init()) return false;
    Sprite* panel = Sprite::create("shop/pay_bg.png");
    panel->setScaleY(winScaleY);
    panel->setPosition(VisibleRect::center());
    addChild(panel, 0);
    const Vec2 at = panel->getPosition();
    // The panel is stretched only in height, so its unscaled width is also its width on screen.
    const float pw = panel->getContentSize().width;

    MenuItemImage* close = MenuItemImage::create("shop/pay_cancel_down.png", "shop/pay_cancel_down.png",
                                                 [this](RefCounted* sender) { menuCloseCallback(sender); });
    close->setPosition(at + Vec2(175, 159));
    // The image is chosen once, when the dialog is built; menuConfirmCallback checks again at the
    // press.
    const char* watchImage = LanguageData::getInstance()->isAdPlayable() ? "shop/Shop_GetFree.png"
                                                                         : "shop/Shop_GetFreeNo.png";
    MenuItemImage* watch = MenuItemImage::create(watchImage, watchImage,
                                                 [this](RefCounted* sender) { menuConfirmCallback(sender); });
    watch->setPosition(at + Vec2(0, -80));
    Menu* buttons = Menu::create({close, watch});
    buttons->setPosition(0, 0);
    addChild(buttons, 6);

    Label* message = Label::createWithBMFont("Help/title.fnt", LanguageData::getInstance()->getData("moreCoins"),
                                             TextAlignment::Left, pw + 150);
    // Anchored at its lower left corner, so the text starts at the position below: for a panel 500
    // wide, 180 left of the centre and 20 above it.
    message->setAnchorPoint({0, 0});
    message->setScale(0.5f);
    message->setPosition(at + Vec2(-(pw / 2 - 70), 20));
    addChild(message);
    return true;
}

// Takes every touch outside its own buttons, so the shop underneath cannot open another dialog.
void WachtVedio::onEnter()
{
    BaseLayer::onEnter();
    makeModal();
}

void WachtVedio::menuConfirmCallback(RefCounted*)
{
    LanguageData* host = LanguageData::getInstance();
    if (host->isAdPlayable()) host->watchVideo();
}

void WachtVedio::menuCloseCallback(RefCounted*)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    RefPtr<WachtVedio> keep(this); // removal may drop the last reference
    // Removal goes by tag, so this value must equal the TAG_VIDEO_DIALOG of ShopMain, under which
    // the shop adds the dialog to its own parent.
    if (Node* parent = getParent()) parent->removeChildByTag(TAG_VIDEO_DIALOG, true);
}
