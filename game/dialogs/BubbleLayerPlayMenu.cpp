// The pause-button layer of the board.
#include "dialogs/BubbleLayerPlayMenu.h"

#include "dialogs/BubbleLayerPlayPopup.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "services/GameSoundManage.h"

using namespace engine;

namespace {
// Keeps a pause button in the corner and turns a press into a pause popup on the parent node. The
// button goes through menuPauseback to addPause, which can also be called directly.
constexpr int kPausePopupTag = 3003;
constexpr int kPausePopupZ = 20;
} // namespace

BubbleLayerPlayMenu* BubbleLayerPlayMenu::create() { return engine::create<BubbleLayerPlayMenu>(); }

bool BubbleLayerPlayMenu::init()
{
    if (!BaseLayer::init()) return false;
    pauseItem = MenuItemImage::create("Btn_Pause.png", "Btn_Pause.png",
                                      [this](RefCounted* sender) { menuPauseback(sender); });
    if (!pauseItem) return false;
    // Half the width is taken off because the item is placed by its centre: a visible width of 640
    // from origin 0 and a button 80 wide give x = 640 - 40 - 7 = 593.
    const float w = pauseItem->getContentSize().width;
    // Top-right corner: 7 units in from the right edge, 105 below the top.
    pauseItem->setPosition(visibleOrigin.x + visibleSize.width - w / 2 - 7, visibleOrigin.y + visibleSize.height - 105);
    Menu* menu = Menu::create({pauseItem});
    if (!menu) return false;
    menu->setPosition(0, 0);
    menu->setKeyFocusable(false); // Start and the back key pause; the arrows aim
    addChild(menu, 0);
    return true;
}

void BubbleLayerPlayMenu::menuPauseback(RefCounted*) { addPause(); }

void BubbleLayerPlayMenu::addPause(bool click)
{
    if (click) GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    Node* board = getParent();
    // Checked before the popup is made, because creating the popup already freezes the game.
    if (!board) return;
    BubbleLayerPlayPopup* popup = BubbleLayerPlayPopup::create();
    if (!popup) return;
    popup->setPosition(visibleSize.width / 2 + visibleOrigin.x, visibleSize.height / 2 + visibleOrigin.y);
    board->addChild(popup, kPausePopupZ, kPausePopupTag);
}
