// Gamepads through SDL's game-controller layer: opens each pad as it is plugged in, closes it as
// it goes, and turns its buttons and left stick into engine key events. The stick counts as the
// d-pad once pushed past half way. A pad pulled out while a direction is held releases it, so
// nothing stays pressed. B is the back key.
#pragma once

#include "engine/platform/Platform.h"

#include <map>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlGamepads final {
public:
    // Starts SDL's game-controller layer (false when it cannot; the game then plays without pads).
    bool start();
    ~SdlGamepads();
    SdlGamepads() = default;
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // True when the event was a pad's; its key events, if any, are appended.
    bool translate(const SDL_Event& e, std::vector<InputEvent>& out);
    size_t getOpenCount() const { return pads.size(); }

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int held[4] = {0, 0, 0, 0}; // up, down, left, right: bit 1 d-pad, bit 2 stick
    };
    void setHeld(Pad& pad, int direction, int source, bool on, std::vector<InputEvent>& out);

    std::map<int, Pad> pads; // by joystick instance id
    bool started = false;
};

} // namespace engine
