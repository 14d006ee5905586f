// The controls screen.
#include "menus/ControlsLayer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "services/GameSoundManage.h"

using namespace engine;

namespace {

// Each row's centre lies this far under the one before, so row 3 sits 114 units below row 0.
constexpr float kRowPitch = 38;    // design units between rows
constexpr float kTextScale = 0.8f; // of Help/info.fnt

// The label comes back without a parent, so the caller has to place it and add it. The scale set
// here is only a default: the gamepad lines replace it with a smaller one.
Label* text(const std::string& s, const Vec2& anchor)
{
    Label* label = Label::createWithBMFont("Help/info.fnt", s);
    label->setScale(kTextScale);
    label->setAnchorPoint(anchor);
    return label;
}

} // namespace

ControlsLayer* ControlsLayer::create() { return engine::create<ControlsLayer>(); }

// Everything is laid out from the title downwards, each block measured from the one above it, so
// moving the title moves the rows, the message and the gamepad lines too.
bool ControlsLayer::init()
{
    if (!BaseLayer::init()) return false;
    const Vec2 c(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    const float H = visibleSize.height;

    // The menus' own backdrop hides the screen underneath; the panel sits on it.
    Sprite* backdrop = Sprite::create("MainScene_BG.jpg");
    backdrop->setScaleY(winScaleY);
    backdrop->setPosition(c);
    addChild(backdrop, 0);
    Sprite* background = Sprite::create("popup_bg.png");
    background->setPosition(c);
    background->setScaleY(winScaleY);
    addChild(background, 0);
    Sprite* title = Sprite::create("showText/Txt_Title_Controls.png");
    const float th = title->getContentSize().height;
    // The title's top edge ends up 100 units under the top of the visible area: with H = 800 and
    // th = 60 its centre is 270 above c.y and its top edge 300 above.
    title->setPosition(c.x, c.y + H / 2 - th / 2 - 100);
    addChild(title, 1);

    std::vector<MenuItem*> items;
    // The centre of the first row, 22 units under the title's bottom edge.
    const float top = title->getPositionY() - th / 2 - 22;
    for (int row = 0; row < InputSettings::BINDING_COUNT; ++row) {
        // `row` is captured by value, so each item keeps its own index after the loop has moved
        // on.
        MenuItemImage* item = MenuItemImage::create("ui/Controls_Row.png", "ui/Controls_Row.png",
                                                    [this, row](RefCounted*) { startRebind(row); });
        item->setPosition(c.x, top - kRowPitch * static_cast<float>(row));
        const Size s = item->getContentSize();
        Label* action = text(InputSettings::binding(row).label, {0, 0.5f});
        action->setPosition(18, s.height / 2);
        item->addChild(action);
        // Left empty here; refresh() at the end of init writes the key names. The label is a child
        // of the row item, so its position is in the item's own space.
        keyLabels[row] = text("", {0.5f, 0.5f});
        keyLabels[row]->setPosition(s.width * 0.81f, s.height / 2);
        item->addChild(keyLabels[row]);
        rows[row] = item;
        items.push_back(item);
    }
    // The slot after the last binding. Reset stands on it, and the message and gamepad lines are
    // measured from it, so one more binding pushes them all down by kRowPitch.
    const float below = top - kRowPitch * InputSettings::BINDING_COUNT;
    resetItem = MenuItemImage::create("ui/Controls_Row.png", "ui/Controls_Row.png", [this](RefCounted*) {
        GameSoundManage::getInstance()->playSound(SOUND_CLICK);
        InputSettings::resetKeys();
        // A row may be waiting when Reset is pressed. The wait has to end before refresh(), or
        // that row would go on showing "..." and take the next key.
        waiting = -1;
        refresh();
        message->setString("Keys back as they were at first");
    });
    resetItem->setPosition(c.x, below);
    Label* resetText = text("Reset the keys", {0.5f, 0.5f});
    resetText->setPosition(resetItem->getContentSize().width / 2, resetItem->getContentSize().height / 2);
    resetItem->addChild(resetText);
    items.push_back(resetItem);

    message = text("", {0.5f, 0.5f});
    message->setPosition(c.x, below - 28);
    addChild(message, 2);

    // The pad's buttons are fixed: the stick's line, then two buttons a line.
    Label* padTitle = Label::createWithBMFont("Help/title.fnt", "Gamepad");
    padTitle->setScale(0.6f);
    padTitle->setPosition(c.x, below - 52);
    addChild(padTitle, 2);
    // Only the inner loop advances `i`; the outer one counts lines. With 5 buttons the lines hold
    // button 0, then 1 and 2, then 3 and 4. The inner test on `i` lets the last line run short.
    for (int i = 0, line = 0; i < InputSettings::PAD_BUTTON_COUNT; ++line) {
        std::string words;
        const int count = line == 0 ? 1 : 2;
        for (int k = 0; k < count && i < InputSettings::PAD_BUTTON_COUNT; ++k, ++i)
            words += std::string(k ? "      " : "") + InputSettings::padButtonName(i) + ": " +
                     InputSettings::padButtonAction(i);
        Label* label = text(words, {0.5f, 0.5f});
        label->setScale(0.66f);
        label->setPosition(c.x, below - 72 - 16 * static_cast<float>(line));
        addChild(label, 2);
    }

    backItem = MenuItemImage::create("SelectLevel/Btn_Back.png", "SelectLevel/Btn_Back.png", [this](RefCounted*) {
        GameSoundManage::getInstance()->playSound(SOUND_CLICK);
        close();
    });
    // Under the panel, where the other screens keep their Back button.
    backItem->setPosition(c.x, c.y - 265 * winScaleY - 35);
    items.push_back(backItem);

    menu = Menu::createWithArray(items);
    // The items were placed in this layer's coordinates, so the menu must sit at the origin or
    // they would all shift with it.
    menu->setPosition(0, 0);
    addChild(menu, 3);
    refresh();

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int code) { onKeyPressed(code); };
    keys->onKeyReleased = [this](int code) { onKeyReleased(code); };
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void ControlsLayer::onEnter()
{
    BaseLayer::onEnter();
    makeModal();
    // Above our own menu: while a row waits, a key goes to the row and not to the buttons.
    KeyFocus::enter(this);
}

void ControlsLayer::onExit()
{
    // Pairs with the enter() in onEnter, so the group is registered only while the screen is on
    // stage.
    KeyFocus::leave(this);
    BaseLayer::onExit();
}

// Setting `waiting` is all it takes to claim the keys or give them back; nothing else has to be
// switched.
bool ControlsLayer::isKeyFocusActive() const { return waiting >= 0 && isRunning() && isVisible(); }

// Calling this while another row waits moves the wait: refresh() gives the first row its key name
// back and puts "..." on the new one.
void ControlsLayer::startRebind(int row)
{
    if (row < 0 || row >= InputSettings::BINDING_COUNT) return;
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    waiting = row;
    refresh();
    message->setString("Press a key for " + std::string(InputSettings::binding(row).label) + " (Escape: keep)");
}

// Reads the label itself, so a waiting row gives "..." and not its key. `row` must be a valid
// index.
std::string ControlsLayer::getKeyText(int row) const { return keyLabels[row]->getString(); }

std::string ControlsLayer::getMessage() const { return message->getString(); }

// Redraws every row, because a swap changes two of them and a reset may change them all.
void ControlsLayer::refresh()
{
    for (int row = 0; row < InputSettings::BINDING_COUNT; ++row)
        keyLabels[row]->setString(row == waiting ? "..." : keyName(InputSettings::keyFor(row)));
}

// Every key is ours while we show: nothing under the screen hears one. The back key acts on its
// release, as the screens below do, so that its release does not reach them either.
void ControlsLayer::onKeyPressed(int keyCode)
{
    // takeKey() comes last on purpose: the key is claimed only when a row is waiting and the key
    // is not Back, which onKeyReleased handles.
    if (waiting < 0 || keyCode == KeyCode::Back || !KeyFocus::takeKey()) return;
    const int row = waiting;
    // Cleared before refresh(), so that the row shows its key name again and not "...". A refusal
    // below sets it back.
    waiting = -1;
    const InputSettings::Rebind result = InputSettings::rebind(row, keyCode);
    refresh();
    const std::string name = keyName(keyCode);
    switch (result) {
    case InputSettings::Rebind::Done:
        message->setString(std::string(InputSettings::binding(row).label) + ": " + name);
        break;
    case InputSettings::Rebind::Swapped: message->setString(name + " was taken: the two keys swapped"); break;
    case InputSettings::Rebind::Refused:
        // Still waiting: the player picks another.
        waiting = row;
        refresh();
        message->setString((name.empty() ? std::string("That key") : name) + " is kept: press another");
        break;
    }
}

void ControlsLayer::onKeyReleased(int keyCode)
{
    if (keyCode != KeyCode::Back || !KeyFocus::takeKey()) return;
    // Back works in two steps: with a row waiting it only ends the wait, and the screen closes on
    // the next release.
    if (waiting >= 0) {
        waiting = -1;
        refresh();
        message->setString("Kept as it was");
        return;
    }
    close();
}

void ControlsLayer::close()
{
    // Removal from the parent may drop the last reference to this layer; `keep` holds it until the
    // call ends. Without a parent nothing happens.
    RefPtr<ControlsLayer> keep(this);
    if (Node* parent = getParent()) parent->removeChild(this, true);
}
