// The level-complete popup: title, one to three stars against the level's target score, the
// score against that target with the coins the level earned, and Restart, Back and Next fading
// in before an ad. It shows the result the board saved when the
// level was won and writes nothing; building it reports the win to the host and asks for a
// rating.
#pragma once

#include "dialogs/ResultPopup.h"

namespace engine {
class MenuItemImage;
}

class BubbleLayerPlayWin final : public ResultPopup {
public:
    // Autoreleased, or null when it cannot be made. The board adds it at z-order 20, tag 3007.
    // `coinsEarned`: what the level paid, collected coins and the win bonus together.
    static BubbleLayerPlayWin* createWin(int targetScore, int coinsEarned = 0);

    ~BubbleLayerPlayWin() override;
    virtual bool init(int targetScore, int coinsEarned = 0);
    using engine::Layer::init;

    void addPopupMenu();
    // The line under the stars: the score against the target, and the coins earned.
    void addTakings(float y);
    // The fade sequence: Restart, then Next, then Back, 0.35 s each; 0.5 s later the ad.
    void showNext();
    // Click, then the next level (the last level plays again).
    void goNext(engine::RefCounted* sender);

    // Stars earned by `score` against `targetScore`: 3 at or above it, 2 above 55 %, else 1.
    static int starsFor(int score, int targetScore);
    // The stars shown (the better of this run and the saved count), known after building.
    int getShownStars() const { return shownStars; }

    engine::MenuItemImage* getNextItem() const { return nextItem; }

private:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    BubbleLayerPlayWin() = default;

    engine::MenuItemImage* nextItem = nullptr; // child of the menu
    int targetScore = 0;                       // the score that earns three stars
    int coinsEarned = 0;
    int shownStars = 0;
};
