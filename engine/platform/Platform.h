// The seam between the engine and the machine: a drawing surface with its renderer, and the
// input that arrives from it. The desktop window and the headless surface are its two kinds.
#pragma once

#include "engine/math/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;

struct InputEvent {
    enum class Type {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        PointerMoved, // the mouse moved with no button held
        KeyPressed,
        KeyReleased,
        Quit,
        Background,
        Foreground
    };
    Type type = Type::Quit;
    int id = 0;      // touches: which finger (0 is the mouse)
    Vec2 pixel;      // touches: window pixels, origin top-left
    int keyCode = 0; // keys: engine key code (KeyCode::Back is the back key)
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual Renderer& getRenderer() = 0;
    // The drawing surface in pixels.
    virtual Size getFrameSize() const = 0;
    virtual void present() = 0;
    // Appends what happened since the last call; a headless platform has nothing to say.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    // Blocks up to `milliseconds` for input (the window is minimised and nothing runs).
    virtual void waitForEvents(int milliseconds) = 0;
    // Writes what was last drawn as a PNG file.
    virtual bool saveScreenshot(const std::string& path, std::string* error) = 0;
    virtual bool isHeadless() const = 0;
};

// A desktop window (null with `error` set when there is no display).
std::unique_ptr<Platform> createWindowPlatform(const std::string& title, int width, int height, std::string* error);
// An in-memory surface drawn by SDL's software renderer.
std::unique_ptr<Platform> createHeadlessPlatform(int width, int height, std::string* error);

} // namespace engine
