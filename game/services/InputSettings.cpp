// The key table, the pad's buttons and the mouse option.
#include "services/InputSettings.h"

#include "engine/input/KeyCode.h"
#include "services/GameSaveManage.h"

using namespace engine;

namespace {

using Action = InputSettings::Action;

// Space and Up both fire, so there are two fire rows.
const InputSettings::Binding kBindings[InputSettings::BINDING_COUNT] = {
    {Action::TurnLeft, "Turn left", "INPUT_KEY_TURN_LEFT", KeyCode::Left},
    {Action::TurnRight, "Turn right", "INPUT_KEY_TURN_RIGHT", KeyCode::Right},
    {Action::Fire, "Fire", "INPUT_KEY_FIRE", KeyCode::Space},
    {Action::Fire, "Fire (second key)", "INPUT_KEY_FIRE_2", KeyCode::Up},
    {Action::Swap, "Swap", "INPUT_KEY_SWAP", KeyCode::Tab},
    {Action::FireBall, "Fire ball", "INPUT_KEY_FIRE_BALL", KeyCode::letter('F')},
    {Action::Wave, "Wave", "INPUT_KEY_WAVE", KeyCode::letter('W')},
};

// One line of the pad's help, together with the action its button gives.
struct PadButton {
    int keyCode;
    const char* name;
    const char* action;
    // None marks a row whose button gets no action from this table.
    Action plays;
};
const PadButton kPad[InputSettings::PAD_BUTTON_COUNT] = {
    {KeyCode::PadLeft, "Stick, d-pad", "turn (in menus: move)", Action::None},
    {KeyCode::PadA, "A", "fire, press", Action::Fire},
    {KeyCode::PadX, "X", "swap", Action::Swap},
    {KeyCode::PadLeftShoulder, "LB", "fire ball", Action::FireBall},
    {KeyCode::PadRightShoulder, "RB", "wave", Action::Wave},
    {KeyCode::PadStart, "Start", "pause", Action::Pause},
    {KeyCode::Back, "B", "back", Action::None},
};

GameSaveManage* save() { return GameSaveManage::getInstance(); }

} // namespace

const InputSettings::Binding& InputSettings::binding(int row)
{
    // A row outside the table is held to its nearest end: -1 gives the first row.
    return kBindings[row < 0 ? 0 : row >= BINDING_COUNT ? BINDING_COUNT - 1 : row];
}

bool InputSettings::isReservedKey(int keyCode)
{
    return keyCode == KeyCode::Back || keyCode == KeyCode::Enter || keyCode == KeyCode::Shift ||
           keyCode == KeyCode::Alt || keyCode == KeyCode::F11;
}

bool InputSettings::isBindable(int keyCode)
{
    // Codes from PadA up are left out, and a key without a name could not be shown to the player.
    return keyCode > 0 && keyCode < KeyCode::PadA && !isReservedKey(keyCode) && !keyName(keyCode).empty();
}

int InputSettings::keyFor(int row)
{
    const Binding& b = binding(row);
    const int key = save()->getIntSaveForKey(b.saveKey, b.defaultKey);
    // A saved code that may not be bound gives way to the default; the store keeps what it had.
    return isBindable(key) ? key : b.defaultKey;
}

InputSettings::Rebind InputSettings::rebind(int row, int keyCode)
{
    // The row is checked here because binding() would hold a bad one to an end row and the wrong
    // key would be saved.
    if (!isBindable(keyCode) || row < 0 || row >= BINDING_COUNT) return Rebind::Refused;
    // Read before any write, since the row that loses its key is given this one.
    const int old = keyFor(row);
    if (old == keyCode) return Rebind::Done;
    Rebind result = Rebind::Done;
    for (int other = 0; other < BINDING_COUNT; ++other) {
        // Giving the Fire row Tab while Swap holds it moves Swap to Fire's old key, Space, and the
        // result is Swapped. No row is left without a key.
        if (other == row || keyFor(other) != keyCode) continue;
        save()->setIntSaveForKey(binding(other).saveKey, old);
        result = Rebind::Swapped;
    }
    save()->setIntSaveForKey(binding(row).saveKey, keyCode);
    return result;
}

void InputSettings::resetKeys()
{
    // Writes the defaults over the saved keys rather than removing them.
    for (const Binding& b : kBindings) save()->setIntSaveForKey(b.saveKey, b.defaultKey);
}

InputSettings::Action InputSettings::actionForKey(int keyCode)
{
    // The rows are read through keyFor, so rebound keys count; if two rows share a key, the
    // earlier one wins.
    for (int row = 0; row < BINDING_COUNT; ++row)
        if (keyFor(row) == keyCode) return kBindings[row].action;
    // Both turn codes are settled before the pad table: PadLeft's row there says None, and
    // PadRight has no row.
    if (keyCode == KeyCode::PadLeft) return Action::TurnLeft;
    if (keyCode == KeyCode::PadRight) return Action::TurnRight;
    for (const PadButton& p : kPad)
        if (p.keyCode == keyCode) return p.plays;
    return Action::None;
}

// A negative index gives the first button and one past the end wraps round, unlike binding(),
// which stops at the last row.
const char* InputSettings::padButtonName(int index) { return kPad[(index < 0 ? 0 : index) % PAD_BUTTON_COUNT].name; }

const char* InputSettings::padButtonAction(int index)
{
    return kPad[(index < 0 ? 0 : index) % PAD_BUTTON_COUNT].action;
}

// Off until saved; any value but 0 counts as on.
bool InputSettings::pointAndClick() { return save()->getIntSaveForKey(KEY_POINT_AND_CLICK, 0) != 0; }

void InputSettings::setPointAndClick(bool on) { save()->setIntSaveForKey(KEY_POINT_AND_CLICK, on ? 1 : 0); }
