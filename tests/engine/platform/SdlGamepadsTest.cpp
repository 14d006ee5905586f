// Gamepads through SDL's game-controller layer, on SDL's virtual joystick: each button arrives as
// its engine key, the stick as the d-pad past half way (with a dead band before it lets go), a pad
// pulled out while a direction is held lets go of it, and a pad plugged in again plays at once.
#include "engine/platform/sdl/SdlGamepads.h"

#include "engine/input/KeyCode.h"
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A virtual pad with every button and axis a game controller has; its device index, or -1.
int attachTestPad()
{
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Orb Volley test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

class SdlGamepadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pads.start()) << SDL_GetError();
        plugIn();
    }
    void TearDown() override
    {
        if (stick) SDL_JoystickClose(stick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
    }

    void plugIn()
    {
        index = attachTestPad();
        ASSERT_GE(index, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        poll();
        ASSERT_EQ(pads.getOpenCount(), 1u);
    }

    void pullOut()
    {
        SDL_JoystickClose(stick);
        stick = nullptr;
        SDL_JoystickDetachVirtual(index);
        index = -1;
    }

    // What the pad said since the last call, as engine key events.
    std::vector<InputEvent> poll()
    {
        std::vector<InputEvent> out;
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.translate(e, out);
        return out;
    }
    std::vector<InputEvent> button(SDL_GameControllerButton b, bool down)
    {
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        return poll();
    }
    std::vector<InputEvent> axis(SDL_GameControllerAxis a, int value)
    {
        SDL_JoystickSetVirtualAxis(stick, a, static_cast<Sint16>(value));
        return poll();
    }
    static bool isKey(const std::vector<InputEvent>& events, int code, bool pressed)
    {
        return events.size() == 1 && events[0].keyCode == code &&
               events[0].type == (pressed ? InputEvent::Type::KeyPressed : InputEvent::Type::KeyReleased);
    }

    SdlGamepads pads;
    int index = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(SdlGamepadsTest, ButtonsArriveAsTheirKeys)
{
    const struct {
        SDL_GameControllerButton button;
        int code;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::PadA},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::Back},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::PadX},
        {SDL_CONTROLLER_BUTTON_Y, KeyCode::PadY},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::PadLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::PadRightShoulder},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::PadStart},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::PadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::PadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::PadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::PadRight},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(isKey(button(c.button, true), c.code, true)) << keyName(c.code);
        EXPECT_TRUE(isKey(button(c.button, false), c.code, false)) << keyName(c.code);
    }
    EXPECT_TRUE(button(SDL_CONTROLLER_BUTTON_GUIDE, true).empty()) << "a button the game has no use for";
}

TEST_F(SdlGamepadsTest, TheStickIsTheDpadPastHalfWay)
{
    const struct {
        SDL_GameControllerAxis axis;
        int value;
        int code; // the key that changes, or Unknown for none
        bool pressed;
    } steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 12000, KeyCode::Unknown, false}, // not half way yet
        {SDL_CONTROLLER_AXIS_LEFTX, 20000, KeyCode::PadRight, true},
        {SDL_CONTROLLER_AXIS_LEFTX, 14000, KeyCode::Unknown, false}, // still held above a third
        {SDL_CONTROLLER_AXIS_LEFTX, 4000, KeyCode::PadRight, false},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, KeyCode::PadLeft, true},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, KeyCode::PadLeft, false},
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, KeyCode::PadDown, true}, // y grows downwards
        {SDL_CONTROLLER_AXIS_LEFTY, 0, KeyCode::PadDown, false},
        {SDL_CONTROLLER_AXIS_RIGHTX, 30000, KeyCode::Unknown, false}, // the right stick does nothing
    };
    for (const auto& s : steps) {
        const std::vector<InputEvent> events = axis(s.axis, s.value);
        if (s.code == KeyCode::Unknown) EXPECT_TRUE(events.empty()) << s.axis << " " << s.value;
        else EXPECT_TRUE(isKey(events, s.code, s.pressed)) << s.axis << " " << s.value;
    }
    // The d-pad and the stick on one direction: held while either is.
    EXPECT_TRUE(isKey(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), KeyCode::PadLeft, true));
    EXPECT_TRUE(axis(SDL_CONTROLLER_AXIS_LEFTX, -30000).empty());
    EXPECT_TRUE(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false).empty());
    EXPECT_TRUE(isKey(axis(SDL_CONTROLLER_AXIS_LEFTX, 0), KeyCode::PadLeft, false));
}

TEST_F(SdlGamepadsTest, PullingThePadOutLetsGoAndPluggingItInPlaysAgain)
{
    axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pullOut();
    const std::vector<InputEvent> gone = poll();
    EXPECT_EQ(pads.getOpenCount(), 0u);
    // SDL may centre the pad before it says it is gone; either way each held direction is let go once.
    ASSERT_EQ(gone.size(), 2u);
    for (const InputEvent& e : gone) EXPECT_EQ(e.type, InputEvent::Type::KeyReleased);
    EXPECT_EQ(gone[0].keyCode + gone[1].keyCode, KeyCode::PadUp + KeyCode::PadLeft);
    EXPECT_NE(gone[0].keyCode, gone[1].keyCode);

    plugIn();
    EXPECT_TRUE(isKey(button(SDL_CONTROLLER_BUTTON_A, true), KeyCode::PadA, true));
}

// The desktop window hands the pad's keys on with its other input (on SDL's invisible driver).
TEST(SdlWindowGamepadTest, TheWindowDeliversThePadsKeys)
{
    const char* was = SDL_getenv("SDL_VIDEODRIVER");
    const std::string before = was ? was : "";
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<Platform> window = createWindowPlatform("pad test", WindowPlacement{64, 96}, &error);
    if (before.empty()) SDL_setenv("SDL_VIDEODRIVER", "", 1);
    else SDL_setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    ASSERT_NE(window, nullptr) << error;
    // SDL keeps a pad quiet while its window has no focus, and the invisible window never has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");

    const int index = attachTestPad();
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    std::vector<InputEvent> events;
    window->pollEvents(events);
    events.clear();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickUpdate();
    window->pollEvents(events);
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    bool pressedA = false;
    for (const InputEvent& e : events)
        pressedA = pressedA || (e.type == InputEvent::Type::KeyPressed && e.keyCode == KeyCode::PadA);
    EXPECT_TRUE(pressedA);
}

} // namespace
