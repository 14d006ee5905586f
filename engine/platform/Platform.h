// The seam between the engine and the machine: a drawing surface with its renderer, and the
// input that arrives from it. The desktop window and the headless surface are its two kinds.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/render/PixelRect.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;

// What a window draws with. Auto takes the GPU when there is a real one, and SDL's software
// renderer, redrawing only what changed, where the only OpenGL is a software rasteriser
// (llvmpipe, softpipe) or there is none.
enum class RendererChoice { Auto, Gpu, Software };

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

// Where a desktop window sits and how large it is, in screen coordinates (not pixels: on a
// high-density screen a window has more pixels than that).
struct WindowPlacement {
    int width = 480, height = 720;
    bool positioned = false; // false: centred on the first display
    int x = 0, y = 0;
    bool fullscreen = false; // the whole of its own display, at the desktop's mode
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual Renderer& getRenderer() = 0;
    // The drawing surface in pixels.
    virtual Size getFrameSize() const = 0;
    virtual void present() = 0;
    // Shows what was drawn in `rects` (output pixels); the rest of the frame is as presented
    // before. Only where the output keeps its pixels between frames (the renderer draws damage).
    virtual void presentRects(const std::vector<PixelRect>& rects)
    {
        (void)rects;
        present();
    }
    // Whether the output lost what it showed (uncovered, resized) and wants a whole frame drawn
    // and presented; asking clears it.
    virtual bool takeRedrawRequest() { return false; }
    // Appends what happened since the last call; a headless platform has nothing to say.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    // Blocks up to `milliseconds` for input (the window is minimised, or nothing will change
    // until input comes). True when input is waiting.
    virtual bool waitForEvents(int milliseconds) = 0;
    // Writes what was last drawn as a PNG file.
    virtual bool saveScreenshot(const std::string& path, std::string* error) = 0;
    virtual bool isHeadless() const = 0;
    // A desktop window only; a headless surface has none and ignores the calls.
    virtual void setFullscreen(bool) {}
    virtual bool isFullscreen() const { return false; }
    // The window's place and size as it was last shown in a window (not fullscreen), and whether
    // it is fullscreen now; false when there is no window.
    virtual bool getWindowPlacement(WindowPlacement&) const { return false; }
};

// A resizable desktop window (null with `error` set when there is no display). A placement that
// lies on no display any more is centred on the first one. F11 and Alt+Enter toggle fullscreen.
std::unique_ptr<Platform> createWindowPlatform(const std::string& title, const WindowPlacement& placement,
                                               std::string* error, RendererChoice renderer = RendererChoice::Auto);
// An in-memory surface drawn by SDL's software renderer.
std::unique_ptr<Platform> createHeadlessPlatform(int width, int height, std::string* error);

} // namespace engine
