// SDL game-controller events as engine keys.
#include "engine/platform/sdl/SdlGamepads.h"

#include "engine/input/KeyCode.h"

#include <SDL.h>

namespace engine {

namespace {

// The index is the direction used throughout: directionForButton returns it, Pad::held is indexed
// by it, and each axis takes a neighbouring pair, negative side first.
constexpr int kDirections[4] = {KeyCode::PadUp, KeyCode::PadDown, KeyCode::PadLeft, KeyCode::PadRight};
// Separate bits, so that one direction can be held by the pad and the stick at once.
constexpr int kDpad = 1, kStick = 2;
// Past half way the stick is pushed; back under a third it is let go (no flutter in between).
constexpr int kPushed = 16384, kLetGo = 10923;

int keyForButton(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::PadA;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::Back;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::PadY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::PadStart;
    // Unlisted buttons become Unknown, which translate drops without an event.
    default: return KeyCode::Unknown;
    }
}

int directionForButton(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 0;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 1;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 2;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 3;
    default: return -1;
    }
}

InputEvent keyEvent(int code, bool pressed)
{
    InputEvent ev;
    ev.type = pressed ? InputEvent::Type::KeyPressed : InputEvent::Type::KeyReleased;
    ev.keyCode = code;
    return ev;
}

} // namespace

bool SdlGamepads::start()
{
    // SDL counts subsystem starts, so a repeated call must not start it again: the destructor
    // quits once. After a failure the next call tries anew.
    if (!started) started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return started;
}

SdlGamepads::~SdlGamepads()
{
    // The controllers are closed while their subsystem is still running.
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.controller);
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Sends a key event only when a direction goes from held by nothing to held by something, or back.
// With the pad down (1), pushing the stick gives 3 and letting the pad go gives 2, both silent;
// centring the stick gives 0 and sends the release.
void SdlGamepads::setHeld(Pad& pad, int direction, int source, bool on, std::vector<InputEvent>& out)
{
    const int before = pad.held[direction];
    pad.held[direction] = on ? before | source : before & ~source;
    if ((before != 0) != (pad.held[direction] != 0)) out.push_back(keyEvent(kDirections[direction], on));
}

// True means the event was a gamepad's, even if it produced no key; false is kept for event types
// not handled here.
bool SdlGamepads::translate(const SDL_Event& e, std::vector<InputEvent>& out)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // The added event names a device index; the others name the joystick's instance id.
        SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
        if (!controller) return true;
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // The second open is given back with a close, while the entry in the map keeps its own.
        if (pads.count(id)) SDL_GameControllerClose(controller); // already open (SDL told twice)
        else pads[id].controller = controller;
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads.find(e.cdevice.which);
        if (it == pads.end()) return true;
        // Clears both sources, so a direction held when the pad is unplugged still gets its
        // release. This has to happen before the entry is erased.
        for (int d = 0; d < 4; ++d) setHeld(it->second, d, kDpad | kStick, false, out);
        SDL_GameControllerClose(it->second.controller);
        pads.erase(it);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = pads.find(e.cbutton.which);
        if (it == pads.end()) return true;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        // Directions go through setHeld because the stick can hold them too; the other buttons
        // have one source and are passed straight on.
        if (const int d = directionForButton(e.cbutton.button); d >= 0) setHeld(it->second, d, kDpad, down, out);
        else if (const int code = keyForButton(e.cbutton.button); code != KeyCode::Unknown)
            out.push_back(keyEvent(code, down));
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads.find(e.caxis.which);
        if (it == pads.end()) return true;
        const int axis = e.caxis.axis;
        // Only the left stick steers; motion of the right stick and the triggers is taken without
        // effect.
        if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
        const int value = e.caxis.value;
        // Y grows downwards on a pad.
        const int less = axis == SDL_CONTROLLER_AXIS_LEFTX ? 2 : 0, more = less + 1;
        Pad& pad = it->second;
        // Between the two limits nothing changes: -20000 presses, -12000 keeps the key held and
        // -10000 releases it. Both sides are checked on each event, so a jump from -30000 to 30000
        // releases one direction and presses the other.
        if (value <= -kPushed) setHeld(pad, less, kStick, true, out);
        else if (value > -kLetGo) setHeld(pad, less, kStick, false, out);
        if (value >= kPushed) setHeld(pad, more, kStick, true, out);
        else if (value < kLetGo) setHeld(pad, more, kStick, false, out);
        return true;
    }
    default: return false;
    }
}

} // namespace engine
