// The level-complete popup: title, one to three stars against the level's target score, and
// Restart, Back and Next fading in before an ad. Building it settles the level's result in the
// save (stars, unlocked level), reports the win to the host and asks for a rating.
#pragma once

#include "dialogs/DialogTouches.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Menu;
class MenuItemImage;
class Touch;
}

class BubbleLayerPlayWin final : public engine::Layer {
public:
    // Autoreleased, or null when it cannot be made. The board adds it at z-order 20, tag 3007.
    static BubbleLayerPlayWin* createWin(int targetScore);

    ~BubbleLayerPlayWin() override;
    void onEnter() override;
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);
    virtual bool init(int targetScore);
    using engine::Layer::init;
    // Nothing in the game calls it: the game scene handles the back key while tag 3007 shows.
    virtual void keyBackEvent();

    void addPopupMenu();
    // The fade sequence: Restart, then Next, then Back, 0.35 s each; 0.5 s later the ad.
    void showNext();
    void showMenu();
    void showAD();
    void goRestart(engine::Ref* sender);
    void goMainMenu(engine::Ref* sender);
    void goNext(engine::Ref* sender);

    // Stars earned by `score` against `targetScore`: 3 at or above it, 2 above 55 %, else 1.
    static int starsFor(int score, int targetScore);
    // The stars shown (the better of this run and the saved count), known after building.
    int getShownStars() const { return shownStars; }

    engine::Menu* getMenu() const { return menu; }
    engine::MenuItemImage* getRestartItem() const { return restartItem; }
    engine::MenuItemImage* getBackItem() const { return backItem; }
    engine::MenuItemImage* getNextItem() const { return nextItem; }

private:
    template <class T, class... Args> friend T* engine::create(Args&&... args);
    BubbleLayerPlayWin() = default;
    void fadeInThen(engine::Node* item, void (BubbleLayerPlayWin::*next)());

    engine::Menu* menu = nullptr;            // holds the three buttons
    MenuTouches menuTouches;
    engine::MenuItemImage* restartItem = nullptr;
    engine::MenuItemImage* backItem = nullptr;
    engine::MenuItemImage* nextItem = nullptr;
    int targetScore = 0;                     // the score that earns three stars
    engine::Size designSize;
    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    int winWidth = 0, winHeight = 0;
    float winScaleX = 1, winScaleY = 1;
    int shownStars = 0;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
};
