// Key codes the game sees, from the keyboard and from a gamepad, and their names (as the controls
// screen shows them and as scenarios and saves write them). The back key is 6, as the phone's back
// button arrives; Escape, Backspace and a pad's B button all arrive as it.
#pragma once

#include <string>

namespace engine {

namespace KeyCode {
inline constexpr int Unknown = 0;
inline constexpr int Back = 6;
inline constexpr int Up = 19;
inline constexpr int Down = 20;
inline constexpr int Left = 21;
inline constexpr int Right = 22;
inline constexpr int Enter = 35;
inline constexpr int Digit0 = 48; // to Digit0 + 9
inline constexpr int Space = 59;
inline constexpr int Shift = 60; // either shift key: held for fine steps
inline constexpr int Tab = 61;
inline constexpr int Control = 62; // either control key
inline constexpr int Alt = 63;     // either alt key (Alt+Enter belongs to the window)
inline constexpr int A = 65;       // to A + 25 (Z)
inline constexpr int F1 = 131;     // to F1 + 11 (F12)
inline constexpr int F11 = F1 + 10;
// A gamepad's buttons; its stick arrives as the d-pad's four directions.
inline constexpr int PadA = 200;
inline constexpr int PadX = 202;
inline constexpr int PadY = 203;
inline constexpr int PadLeftShoulder = 204;
inline constexpr int PadRightShoulder = 205;
inline constexpr int PadStart = 206;
inline constexpr int PadUp = 208;
inline constexpr int PadDown = 209;
inline constexpr int PadLeft = 210;
inline constexpr int PadRight = 211;

inline constexpr int letter(char c) { return A + (c - 'A'); }
} // namespace KeyCode

// "Left", "Space", "F", "F11", "Pad A", ...; empty for a code with no name.
std::string keyName(int keyCode);
// The code of a name keyName gives (case matters), Unknown when there is none. "Escape" and
// "Backspace" name the back key too.
int keyFromName(const std::string& name);
// Directions, whichever device they come from: -1, 0 or 1.
int keyDirectionX(int keyCode);
int keyDirectionY(int keyCode);
// Enter, or A on a pad: presses the focused button.
bool isPressKey(int keyCode);

} // namespace engine
