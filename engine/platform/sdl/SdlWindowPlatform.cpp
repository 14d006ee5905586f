// The desktop window: an SDL window and renderer, and the one place where SDL's events become
// engine input. The left mouse button and touch fingers are touches; Escape, Backspace and the
// phone's back key are the back key; gamepads become keys (SdlGamepads); a minimised or unfocused
// window sends the game to the background. F11 and Alt+Enter toggle fullscreen here, before the
// game sees any key. The renderer is chosen once, when the window opens: the GPU's, or where
// OpenGL is only a software rasteriser, SDL's software renderer on the window's own surface, which
// keeps its pixels, so that a frame redraws and sends to the screen only the rectangles that
// changed.
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlGamepads.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace engine {

namespace {

int keyCodeFor(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KeyCode::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KeyCode::Control;
    case SDLK_LALT:
    case SDLK_RALT: return KeyCode::Alt;
    default: break;
    }
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode::A + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode::Digit0 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode::F1 + (key - SDLK_F1);
    return KeyCode::Unknown;
}

class SdlWindowPlatform final : public Platform {
public:
    // `asked` stands for the window's place while it starts fullscreen.
    SdlWindowPlatform(SDL_Window* w, SDL_Renderer* r, const WindowPlacement& asked)
        : window(w), native(r), renderer(r), windowed(asked)
    {
        rememberPlacement();
        gamepads.start();
        software = renderer.isSoftware();
        if (software) {
            renderer.setFrameMode(Renderer::FrameMode::Damage);
            renderer.setSoftwareTarget([this] { return SDL_GetWindowSurface(window); });
            // Pictures in the window surface's own layout blit without converting each pixel.
            const Uint32 format = SDL_GetWindowPixelFormat(window);
            if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)
                renderer.setTextureFormats(SDL_PIXELFORMAT_ARGB8888, format);
        }
    }
    ~SdlWindowPlatform() override
    {
        renderer.releaseNative();
        SDL_DestroyRenderer(native);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Renderer& getRenderer() override { return renderer; }

    Size getFrameSize() const override
    {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(native, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    void present() override { SDL_RenderPresent(native); }

    void presentRects(const std::vector<PixelRect>& rects) override
    {
        if (!software || rects.empty()) {
            present();
            return;
        }
        // The software renderer draws on the window's surface; only the rectangles drawn go out.
        SDL_RenderFlush(native);
        shown.clear();
        for (const PixelRect& r : rects) shown.push_back({r.x, r.y, r.w, r.h});
        if (SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size())) != 0) present();
    }

    bool takeRedrawRequest() override
    {
        const bool asked = redrawRequested;
        redrawRequested = false;
        return asked;
    }

    bool waitForEvents(int ms) override { return SDL_WaitEventTimeout(nullptr, ms) == 1; }

    void pollEvents(std::vector<InputEvent>& out) override
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) translate(e, out);
    }

    bool saveScreenshot(const std::string& path, std::string* error) override
    {
        const Size size = getFrameSize();
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.width),
                                                           static_cast<int>(size.height), 32, SDL_PIXELFORMAT_RGBA32);
        if (!shot) {
            if (error) *error = SDL_GetError();
            return false;
        }
        bool ok = SDL_RenderReadPixels(native, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
                  IMG_SavePNG(shot, path.c_str()) == 0;
        if (!ok && error) *error = SDL_GetError();
        SDL_FreeSurface(shot);
        return ok;
    }

    bool isHeadless() const override { return false; }

    void setFullscreen(bool on) override
    {
        if (on == isFullscreen()) return;
        if (on) rememberPlacement();
        // The desktop's own mode on the display the window is on: no mode switch, no other screen.
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    bool isFullscreen() const override { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

    bool getWindowPlacement(WindowPlacement& out) const override
    {
        out = windowed;
        out.fullscreen = isFullscreen();
        if (!out.fullscreen) {
            SDL_GetWindowSize(window, &out.width, &out.height);
            placeOf(out.x, out.y);
            out.positioned = true;
        }
        return true;
    }

private:
    // The window's place while it is a window, kept for the run after a fullscreen one.
    void rememberPlacement()
    {
        if (isFullscreen()) return;
        SDL_GetWindowSize(window, &windowed.width, &windowed.height);
        placeOf(windowed.x, windowed.y);
        windowed.positioned = true;
    }

    // Where to create the window to see it here again: SDL gives the place of the window's inside,
    // but a new window is placed by its frame's corner, so the frame is taken off.
    void placeOf(int& x, int& y) const
    {
        SDL_GetWindowPosition(window, &x, &y);
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
            x -= left;
            y -= top;
        }
    }

    static bool isFullscreenKey(const SDL_Keysym& key)
    {
        return key.sym == SDLK_F11 || ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT));
    }

    // Window coordinates to renderer pixels (they differ on high-density screens).
    Vec2 toPixels(float x, float y) const
    {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        const Size px = getFrameSize();
        return {x * px.width / static_cast<float>(ww), y * px.height / static_cast<float>(wh)};
    }

    void translate(const SDL_Event& e, std::vector<InputEvent>& out)
    {
        if (gamepads.translate(e, out)) return;
        InputEvent ev;
        switch (e.type) {
        case SDL_QUIT:
            ev.type = InputEvent::Type::Quit;
            out.push_back(ev);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            ev.type = mouseDown ? InputEvent::Type::TouchBegan : InputEvent::Type::TouchEnded;
            ev.pixel = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            out.push_back(ev);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            ev.type = mouseDown ? InputEvent::Type::TouchMoved : InputEvent::Type::PointerMoved;
            ev.pixel = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            out.push_back(ev);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            ev.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::TouchBegan
                      : e.type == SDL_FINGERUP ? InputEvent::Type::TouchEnded
                                               : InputEvent::Type::TouchMoved;
            // Finger ids are large numbers; keep them apart from the mouse's 0.
            ev.id = 1 + static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
            const Size px = getFrameSize();
            ev.pixel = {e.tfinger.x * px.width, e.tfinger.y * px.height};
            out.push_back(ev);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (isFullscreenKey(e.key.keysym)) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) setFullscreen(!isFullscreen());
                break;
            }
            if (e.key.repeat) break;
            ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyPressed : InputEvent::Type::KeyReleased;
            ev.keyCode = keyCodeFor(e.key.keysym.sym);
            out.push_back(ev);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MOVED: rememberPlacement(); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_HIDDEN:
                if (mouseDown) {
                    mouseDown = false;
                    InputEvent cancel;
                    cancel.type = InputEvent::Type::TouchCancelled;
                    out.push_back(cancel);
                }
                ev.type = InputEvent::Type::Background;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_SHOWN:
                redrawRequested = true;
                ev.type = InputEvent::Type::Foreground;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                rememberPlacement();
                redrawRequested = true; // the surface is new
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                redrawRequested = true; // what the window showed is gone (uncovered)
                break;
            default: break;
            }
            break;
        default: break;
        }
    }

    SDL_Window* window;
    SDL_Renderer* native;
    Renderer renderer;
    bool software = false;
    bool redrawRequested = true;
    std::vector<SDL_Rect> shown; // reused by presentRects
    bool mouseDown = false;
    SdlGamepads gamepads;     // closed before the window goes
    WindowPlacement windowed; // the last place and size as a window
};

// True when the rectangle overlaps some display by at least a title bar's worth.
bool onSomeDisplay(int x, int y, int w, int h)
{
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        const SDL_Rect window{x, y, w, h};
        SDL_Rect common;
        if (SDL_IntersectRect(&bounds, &window, &common) && common.w >= 64 && common.h >= 32) return true;
    }
    return false;
}

// The OpenGL renderer's name, asked in a child process that opens a hidden window and a context
// and reports back, so that this process never loads the GL driver when it will not use it (a
// software GL driver alone takes some 60 MiB). Empty when there is no OpenGL, or no answer
// within a few seconds.
std::string probeOpenGlRenderer()
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return {};
    }
    if (child == 0) {
        close(pipeEnds[0]);
        std::string name;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
            SDL_GLContext context = w ? SDL_GL_CreateContext(w) : nullptr;
            using GetString = const unsigned char* (*)(unsigned);
            auto getString = context ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
            const unsigned char* text = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
            if (text) name = reinterpret_cast<const char*>(text);
        }
        if (!name.empty() && write(pipeEnds[1], name.data(), name.size()) < 0) name.clear();
        _exit(0); // no clean-up of anything the parent still owns
    }
    close(pipeEnds[1]);
    std::string name;
    pollfd readable{pipeEnds[0], POLLIN, 0};
    char buffer[256];
    while (poll(&readable, 1, 5000) > 0) {
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        name.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    if (waitpid(child, nullptr, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return name;
}

// Whether an OpenGL renderer name is a rasteriser running on the processor.
bool isSoftwareGl(const std::string& name)
{
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// Whether Auto should take SDL's software renderer: one is asked for by name, or the OpenGL that
// SDL's GPU renderer would use is missing or runs on the processor.
bool softwareIsBetter()
{
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && std::strcmp(driver, "software") == 0) return true;
    if (driver && *driver) return false; // a GPU renderer asked for by name
    // Video drivers that draw nowhere have no GPU to ask about.
    const char* video = SDL_getenv("SDL_VIDEODRIVER");
    if (video && (std::strcmp(video, "dummy") == 0 || std::strcmp(video, "offscreen") == 0)) return true;
    const std::string gl = probeOpenGlRenderer();
    if (gl.empty()) {
        Log::info("window", "no OpenGL renderer: drawing in software");
        return true;
    }
    if (isSoftwareGl(gl)) {
        Log::info("window", "OpenGL is a software rasteriser (%s): drawing in software", gl.c_str());
        return true;
    }
    return false;
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window)
{
    // The window's surface from X itself, not a texture of a GL renderer made behind our back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

std::unique_ptr<Platform> createWindowPlatform(const std::string& title, const WindowPlacement& placement,
                                               std::string* error, RendererChoice choice)
{
    // An empty SDL_VIDEODRIVER names no driver: it counts as unset, or the check below would take
    // SDL's invisible fallback for a driver asked for and run the game where nobody sees it.
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if (named && !*named) unsetenv("SDL_VIDEODRIVER");
    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverChosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        if (error) *error = "no display is available (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Asked before SDL's video starts in this process: the probe runs in a child of its own.
    const bool software = choice == RendererChoice::Software || (choice == RendererChoice::Auto && softwareIsBetter());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw nowhere; that is no window at all,
    // unless someone asked for such a driver by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !driverChosen) {
        if (error) *error = "no display is available to open a window on";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const int width = placement.width, height = placement.height;
    const bool placed = placement.positioned && onSomeDisplay(placement.x, placement.y, width, height);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (placement.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), placed ? placement.x : SDL_WINDOWPOS_CENTERED,
                                          placed ? placement.y : SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Small enough for any desktop, large enough that the board's numbers stay readable.
    SDL_SetWindowMinimumSize(window, 240, 360);
    SDL_Renderer* native = software ? createSoftwareRenderer(window) : nullptr;
    if (!native && !software) {
        native = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!native) Log::info("window", "no GPU renderer (%s): drawing in software", SDL_GetError());
    }
    if (!native) native = createSoftwareRenderer(window);
    if (!native) {
        if (error) *error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<SdlWindowPlatform>(window, native, placement);
}

} // namespace engine
