// Keys on the board.
#include "app/PlayKeys.h"

#include "board/BubbleList.h"
#include "engine/input/KeyCode.h"
#include "services/InputSettings.h"

using engine::KeyCode::Shift;
using Action = InputSettings::Action;

// Held turn keys and Shift are kept as flags, while the fire, swap and item actions reach the
// board at the press itself. The launcher turns in update, once per call, from whatever flags are
// set then. Shift is recorded even without a board.
void PlayKeys::keyPressed(int keyCode, BubbleList* board)
{
    if (keyCode == Shift) shift = true;
    if (!board) return;
    switch (InputSettings::actionForKey(keyCode)) {
    case Action::TurnLeft: left = true; break;
    case Action::TurnRight: right = true; break;
    case Action::Fire: board->fireAlongLauncher(); break;
    case Action::Swap: board->menuSwapCallback(nullptr); break;
    case Action::FireBall: board->menuFireCallback(nullptr); break;
    case Action::Wave: board->menuWaveCallback(nullptr); break;
    case Action::Pause:
    case Action::None: break;
    }
}

void PlayKeys::keyReleased(int keyCode)
{
    if (keyCode == Shift) shift = false;
    switch (InputSettings::actionForKey(keyCode)) {
    case Action::TurnLeft: left = false; break;
    case Action::TurnRight: right = false; break;
    default: break;
    }
}

void PlayKeys::update(float dt, BubbleList* board)
{
    // Both turn keys held cancel out, just as neither does. With right alone held, a dt of 0.02
    // turns by 75 * 0.02 = 1.5 degrees, or 0.24 with Shift.
    if (!board || left == right) return;
    board->turnLauncher((right ? 1.f : -1.f) * (shift ? FINE_SPEED : TURN_SPEED) * dt);
}

void PlayKeys::releaseAll() { left = right = shift = false; }

bool PlayKeys::isPauseKey(int keyCode) { return InputSettings::actionForKey(keyCode) == Action::Pause; }
