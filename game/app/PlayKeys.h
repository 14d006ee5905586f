// Playing the board by keys and pad: held turn keys turn the launcher (slower while Shift is
// held), the fire, swap and item keys do what their buttons do, and Start pauses. Owned by the
// game screen, which hands it the keys while no popup has the focus.
#pragma once

class BubbleList;

class PlayKeys final {
public:
    static constexpr float TURN_SPEED = 75; // degrees a second
    static constexpr float FINE_SPEED = 12; // with Shift held

    // The board outlives the calls; null boards are ignored.
    void keyPressed(int keyCode, BubbleList* board);
    void keyReleased(int keyCode);
    void update(float dt, BubbleList* board);
    // Lets go of everything held (the screen lost the keys to a popup).
    void releaseAll();
    // True for a key that opens or closes the pause popup (Start on a pad).
    static bool isPauseKey(int keyCode);

private:
    bool left = false, right = false, shift = false;
};
