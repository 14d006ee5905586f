// How the player plays by keys, pad and mouse: the key of each action (a table the player can
// rebind, kept in the save store under INPUT_KEY_* keys), the pad's fixed buttons, and the
// "point and click" mouse option (INPUT_POINT_AND_CLICK; off means drag and release). Read
// from and written to the save store on every call, like the other settings.
#pragma once

#include <string>

class InputSettings final {
public:
    enum class Action { None, TurnLeft, TurnRight, Fire, Swap, FireBall, Wave, Pause };

    // One rebindable row of the key table.
    struct Binding {
        Action action;
        const char* label;   // as the controls screen shows it
        const char* saveKey; // where the player's key is kept
        int defaultKey;      // engine key code
    };
    static constexpr int BINDING_COUNT = 7;
    static const Binding& binding(int row);
    // The key of a row now: the player's, or the default when none (or no usable one) is saved.
    static int keyFor(int row);

    enum class Rebind {
        Done,    // the row has the key now
        Swapped, // another row had it: that row takes this row's old key
        Refused  // the key is kept for something else (back, Enter, Shift, Alt, F11) or has no name
    };
    static Rebind rebind(int row, int keyCode);
    static void resetKeys();
    // Keys no action may take: they work the menus, the window and fine aiming.
    static bool isReservedKey(int keyCode);

    // What a pressed key or pad button does in play: the key table, then the pad's buttons.
    static Action actionForKey(int keyCode);
    // The pad's fixed buttons, for the controls screen: "A" -> "Fire", ...
    static constexpr int PAD_BUTTON_COUNT = 7;
    static const char* padButtonName(int index);
    static const char* padButtonAction(int index);

    static constexpr const char* KEY_POINT_AND_CLICK = "INPUT_POINT_AND_CLICK";
    static bool pointAndClick();
    static void setPointAndClick(bool on);

private:
    static bool isBindable(int keyCode);
};
