// The yes-or-no question and the one-off notice.
#include "dialogs/QuestionDialog.h"

#include "app/VisibleRect.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "services/GameSoundManage.h"

using namespace engine;

namespace {
// Shows one modal dialog at a time over the running scene, either a question with two buttons or a
// notice with one. ask and tell both go through show, which builds the dialog, stores the callback
// and adds it to the scene. onEnter then records it in openDialog and starts listening for
// touches, and onExit undoes both. Buttons and closeOpen end in answer, which removes the dialog
// before running the callback.
QuestionDialog* openDialog = nullptr; // the dialog on show, not owned
constexpr Color4B kShade{12, 6, 40, 160};
constexpr float kTextWidth = 350; // design units the text wraps at
constexpr float kTextScale = 0.72f;
} // namespace

QuestionDialog* QuestionDialog::ask(const std::string& text, std::function<void()> onYes)
{
    return show(text, true, std::move(onYes));
}

QuestionDialog* QuestionDialog::tell(const std::string& text, const std::string& detail)
{
    // Must be read before show, which can itself set openDialog through onEnter. Without it the
    // detail line would be added to a dialog that was already open with another text.
    const bool fresh = !openDialog;
    QuestionDialog* dialog = show(text, false, {});
    if (dialog && fresh && !detail.empty()) dialog->addDetail(detail);
    return dialog;
}

QuestionDialog* QuestionDialog::getOpen() { return openDialog; }

QuestionDialog* QuestionDialog::show(const std::string& text, bool question, std::function<void()> onYes)
{
    // While a dialog is open the new text and callback are dropped and the open one is returned,
    // so a non-null result does not prove that this request is on screen.
    if (openDialog) return openDialog;
    Scene* scene = FrameLoop::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    QuestionDialog* dialog = engine::create<QuestionDialog>(text, question);
    if (!dialog) return nullptr;
    dialog->onYes = std::move(onYes);
    scene->addChild(dialog, Z_ORDER, TAG_QUESTION);
    return dialog;
}

bool QuestionDialog::closeOpen()
{
    if (!openDialog) return false;
    // Counts as No: the dialog goes away and onYes is not run.
    openDialog->answer(false);
    return true;
}

bool QuestionDialog::init(const std::string& message, bool question)
{
    if (!BaseLayer::init()) return false;
    text = message;
    const Rect visible = VisibleRect::getVisibleRect();
    if (FilledLayer* shade = FilledLayer::create(kShade, visible.size.width, visible.size.height)) {
        shade->setPosition(visible.origin);
        addChild(shade, 0);
    }
    const Vec2 c = VisibleRect::center();
    Sprite* panel = Sprite::create("Options/Question_bg.png");
    if (!panel) return false;
    panel->setPosition(c);
    addChild(panel, 1);
    const Size size = panel->getContentSize();
    // The header band holds the game's name, the body the text, the buttons sit along the bottom.
    if (Label* title = Label::createWithBMFont("Help/title.fnt", "Orb Volley", TextAlignment::Center)) {
        title->setAnchorPoint({0.5f, 0.5f});
        title->setScale(0.8f);
        title->setPosition(c.x, c.y + size.height / 2 - 42);
        addChild(title, 2);
    }
    // The label wraps before it is scaled, so the width is divided by the scale: 350 / 0.72 is
    // about 486, which shrinks back to 350 on screen.
    if (Label* body = Label::createWithBMFont("Help/info.fnt", message, TextAlignment::Center,
                                              kTextWidth / kTextScale)) {
        body->setAnchorPoint({0.5f, 0.5f});
        body->setScale(kTextScale);
        body->setPosition(c.x, c.y + 22);
        addChild(body, 2);
    }
    const float buttonY = c.y - size.height / 2 + 52;
    menu = Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 3);
    if (question) {
        yesItem = MenuItemImage::create("buttom/Btn_Yes.png", "buttom/Btn_Yes.png",
                                        [this](RefCounted*) { answer(true); });
        noItem = MenuItemImage::create("buttom/Btn_No.png", "buttom/Btn_No.png",
                                       [this](RefCounted*) { answer(false); });
        if (yesItem) {
            yesItem->setPosition(c.x - 90, buttonY);
            menu->addChild(yesItem);
        }
        if (noItem) {
            noItem->setPosition(c.x + 90, buttonY);
            menu->addChild(noItem);
        }
    } else {
        // The single button of a notice is kept in noItem and answers false, so yesItem stays
        // unset here.
        noItem = MenuItemImage::create("buttom/Btn_Ok.png", "buttom/Btn_Ok.png",
                                       [this](RefCounted*) { answer(false); });
        if (noItem) {
            noItem->setPosition(c.x, buttonY);
            menu->addChild(noItem);
        }
    }
    return true;
}

void QuestionDialog::addDetail(const std::string& detail)
{
    Label* line = Label::createWithBMFont("Help/info.fnt", detail, TextAlignment::Center);
    if (!line) return;
    const Vec2 c = VisibleRect::center();
    line->setAnchorPoint({0.5f, 0.5f});
    line->setColor({255, 236, 150});
    // One line, made smaller when it would not fit (a long file name has nowhere to break).
    const float width = line->getContentSize().width;
    line->setScale(width * kTextScale > kTextWidth ? kTextWidth / width : kTextScale);
    line->setPosition(c.x, c.y - 22);
    addChild(line, 2);
}

void QuestionDialog::answer(bool yes)
{
    GameSoundManage::getInstance()->playSound(SOUND_CLICK);
    // Removal can drop the last reference while this method is still running.
    RefPtr<QuestionDialog> keep(this);
    // Taken out of the member before the removal; a No leaves it empty, so nothing runs below.
    std::function<void()> then = yes ? std::move(onYes) : std::function<void()>();
    if (Node* parent = getParent()) parent->removeChild(this, true);
    // Runs last, when onExit has already cleared openDialog, so the callback can open another
    // dialog instead of being handed this one.
    if (then) then();
}

void QuestionDialog::onEnter()
{
    BaseLayer::onEnter();
    openDialog = this;
    if (!touchListener) touchListener = listenForDialogTouches(this);
}

void QuestionDialog::onExit()
{
    if (touchListener) {
        // Removed and nulled together, so that the check in onEnter registers a new listener if
        // the dialog is shown again.
        FrameLoop::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
        touchListener = nullptr;
    }
    // Forgets a touch still in progress, so its later phases are not passed to the menu.
    menuTouches.reset();
    // Compared first, so a dialog that is not the recorded one leaves the record alone.
    if (openDialog == this) openDialog = nullptr;
    BaseLayer::onExit();
}

bool QuestionDialog::onTouchBegan(Touch* touch) { return menuTouches.began(menu, touch); }

void QuestionDialog::onTouchMoved(Touch* touch) { menuTouches.moved(menu, touch); }

void QuestionDialog::onTouchEnded(Touch* touch)
{
    // The menu's button runs answer inside this call, while menuTouches, a member of this dialog,
    // is still in use.
    RefPtr<QuestionDialog> keep(this); // an answer takes the dialog away
    menuTouches.ended(menu, touch);
}

void QuestionDialog::onTouchCancelled(Touch* touch) { menuTouches.cancelled(menu, touch); }
