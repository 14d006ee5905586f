// A small panel in the game's own look laid over whatever screen is running: a line of text and
// either Yes and No (a question) or OK (a notice). It takes every touch while it is open; the
// screens under it send it their back key (closeOpen), which answers No or OK.
#pragma once

#include "app/BaseLayer.h"
#include "dialogs/DialogTouches.h"

#include <functional>
#include <string>

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Menu;
class MenuItemImage;
class Touch;
} // namespace engine

class QuestionDialog final : public BaseLayer {
public:
    // Asks `text` with Yes and No; `onYes` runs after the panel has gone. Null (nothing shown)
    // when no scene is running. A dialog already open stays, and is returned.
    static QuestionDialog* ask(const std::string& text, std::function<void()> onYes);
    // Tells `text`, with OK; `detail` (a file name, say) goes on a line of its own under it.
    static QuestionDialog* tell(const std::string& text, const std::string& detail = "");
    // Closes the open dialog as No or OK would; true when there was one.
    static bool closeOpen();
    static QuestionDialog* getOpen();

    void onEnter() override;
    void onExit() override;

    engine::MenuItemImage* getYesItem() const { return yesItem; }
    engine::MenuItemImage* getNoItem() const { return noItem; } // OK in a notice
    const std::string& getText() const { return text; }

    static constexpr int TAG_QUESTION = 3040;
    static constexpr int Z_ORDER = 50; // over the options screen

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    QuestionDialog() = default;
    bool init(const std::string& text, bool question);
    using BaseLayer::init;
    static QuestionDialog* show(const std::string& text, bool question, std::function<void()> onYes);
    void answer(bool yes);
    void addDetail(const std::string& detail);

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);
    template <class Dialog>
    friend engine::EventListenerTouchOneByOne* listenForDialogTouches(Dialog* dialog);

    std::string text;
    std::function<void()> onYes;
    engine::Menu* menu = nullptr;
    engine::MenuItemImage* yesItem = nullptr; // null in a notice
    engine::MenuItemImage* noItem = nullptr;
    MenuTouches menuTouches;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
};
