// The names of the key codes.
#include "engine/input/KeyCode.h"

#include <array>
#include <utility>

namespace engine {

namespace {

using Named = std::pair<int, const char*>;
// Searched in both directions, by code and by name, so each code and each name must appear once.
// Letters, digits and function keys are computed instead.
constexpr std::array kNamed = {
    Named{KeyCode::Back, "Escape"},
    Named{KeyCode::Up, "Up"},
    Named{KeyCode::Down, "Down"},
    Named{KeyCode::Left, "Left"},
    Named{KeyCode::Right, "Right"},
    Named{KeyCode::Enter, "Enter"},
    Named{KeyCode::Space, "Space"},
    Named{KeyCode::Shift, "Shift"},
    Named{KeyCode::Tab, "Tab"},
    Named{KeyCode::Control, "Ctrl"},
    Named{KeyCode::Alt, "Alt"},
    Named{KeyCode::PadA, "Pad A"},
    Named{KeyCode::PadX, "Pad X"},
    Named{KeyCode::PadY, "Pad Y"},
    Named{KeyCode::PadLeftShoulder, "Pad LB"},
    Named{KeyCode::PadRightShoulder, "Pad RB"},
    Named{KeyCode::PadStart, "Pad Start"},
    Named{KeyCode::PadUp, "Pad Up"},
    Named{KeyCode::PadDown, "Pad Down"},
    Named{KeyCode::PadLeft, "Pad Left"},
    Named{KeyCode::PadRight, "Pad Right"},
};

} // namespace

std::string keyName(int keyCode)
{
    // Letter and digit codes equal their ASCII values (A is 65, Digit0 is 48), so the code itself
    // is the character.
    if (keyCode >= KeyCode::A && keyCode < KeyCode::A + 26) return std::string(1, static_cast<char>(keyCode));
    if (keyCode >= KeyCode::Digit0 && keyCode < KeyCode::Digit0 + 10) return std::string(1, static_cast<char>(keyCode));
    // Code 141 gives 141 - 131 + 1 = 11, so "F11".
    if (keyCode >= KeyCode::F1 && keyCode < KeyCode::F1 + 12) return "F" + std::to_string(keyCode - KeyCode::F1 + 1);
    for (const auto& [code, name] : kNamed)
        if (code == keyCode) return name;
    return {};
}

int keyFromName(const std::string& name)
{
    // An extra spelling that is read but never written: keyName gives "Escape" for this code.
    if (name == "Backspace") return KeyCode::Back;
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
    // The letter F alone has been handled above, so what is left here is F followed by one or two
    // characters.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return KeyCode::Unknown;
            n = n * 10 + (name[i] - '0');
        }
        // "F12" gives n = 12 and code 131 + 11 = 142. "F0", "F13" and "F01" are all Unknown; the
        // leading zero is refused so that each key has one spelling.
        return n >= 1 && n <= 12 && name[1] != '0' ? KeyCode::F1 + n - 1 : KeyCode::Unknown;
    }
    for (const auto& [code, named] : kNamed)
        if (name == named) return code;
    return KeyCode::Unknown;
}

int keyDirectionX(int keyCode)
{
    if (keyCode == KeyCode::Left || keyCode == KeyCode::PadLeft) return -1;
    if (keyCode == KeyCode::Right || keyCode == KeyCode::PadRight) return 1;
    return 0;
}

int keyDirectionY(int keyCode)
{
    // Up is positive because design units have y pointing up.
    if (keyCode == KeyCode::Up || keyCode == KeyCode::PadUp) return 1;
    if (keyCode == KeyCode::Down || keyCode == KeyCode::PadDown) return -1;
    return 0;
}

bool isPressKey(int keyCode) { return keyCode == KeyCode::Enter || keyCode == KeyCode::PadA; }

} // namespace engine
