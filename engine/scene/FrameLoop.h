// The frame loop and everything it drives. It owns the scheduler, the action
// manager, the event dispatcher and the texture cache, holds the view, runs and replaces scenes
// (at once or with a fade through black), and can stop and restart the frame loop with all state
// kept. One frame: scheduled updates and actions, the scene switch, drawing, then the autorelease
// pool is drained. The caller supplies dt (the desktop runner from the clock, tests and the
// scenario runner a fixed step). A frame draws and presents only when something on screen may
// have changed (DamageTracker), and then only what did; while nothing is due to change, the
// desktop runner may leave frames out (getIdleFrames) and wait for input.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/math/Geometry.h"
#include "engine/render/PixelRect.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class SpriteFrameCache;
class TextureCache;
class View;
struct InputEvent;

class FrameLoop final {
public:
    static FrameLoop* getInstance();
    // Tears everything down (scenes, callbacks, actions, listeners, caches, the view); the next
    // getInstance() builds a fresh FrameLoop. For tests and program exit.
    static void destroyInstance();

    Scheduler* getScheduler() const { return scheduler.get(); }
    ActionManager* getActionManager() const { return actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher.get(); }
    // Needs a view: one is made by View::createDefault() if none was set.
    TextureCache* getTextureCache();
    SpriteFrameCache* getSpriteFrameCache();
    Renderer* getRenderer();

    // --- the view and screen metrics -------------------------------------------------------------
    View* getView() const { return view.get(); }
    void setView(View* view);
    // Window size in pixels.
    Size getFrameSize() const;
    // The design resolution as set (480 x 720 for the game).
    Size getDesignResolutionSize() const;
    // The design-unit size of what is on screen; with the fixed-width policy this is the visible
    // size (480 wide, as high as the window's shape allows).
    Size getWinSize() const { return getVisibleSize(); }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const;
    void setContentScaleFactor(float f) { contentScale = f; }
    float getContentScaleFactor() const { return contentScale; }
    void setDisplayStats(bool on) { displayStats = on; }
    bool isDisplayStats() const { return displayStats; }

    // --- the frame loop ----------------------------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval = seconds; }
    double getAnimationInterval() const { return animationInterval; }
    // A stopped loop runs no updates, actions or drawing until startAnimation().
    void stopAnimation() { animating = false; }
    void startAnimation() { animating = true; }
    bool isAnimating() const { return animating; }
    // One frame of dt seconds.
    void mainLoop(float dt);
    // Drawing can be turned off for headless runs that only need the game's state.
    void setRenderingEnabled(bool on) { renderingEnabled = on; }
    // Draws the current frame now and saves it as a PNG.
    bool saveScreenshot(const std::string& path, std::string* error = nullptr);
    unsigned long getTotalFrames() const { return totalFrames; }
    // Frames drawn and presented (a frame in which nothing changed is neither).
    unsigned long getPresentedFrames() const { return presentedFrames; }
    // Draws the current frame whole now, without presenting it (what a screenshot saves).
    bool drawWholeFrame();

    // How many of the coming frames of `dt` seconds would do nothing at all: no update with
    // work, no action, no timer due, no scene change, nothing to draw. 0 when the next frame has
    // work. The desktop runner sleeps through such frames until input comes.
    long getIdleFrames(float dt) const;
    // Leaves out `frames` frames that getIdleFrames promised would do nothing: timers and the
    // frame count move on exactly as if they had run.
    void skipIdleFrames(long frames, float dt);
    // Asks the loop to end: at the next frame the scene is torn down and isEnded() turns true.
    void end() { endRequested = true; }
    bool isEnded() const { return ended; }

    // Window input, already polled from the platform.
    void handleInput(const InputEvent& event);

    // --- scenes --------------------------------------------------------------------------------
    Scene* getRunningScene() const { return runningScene.get(); }
    void runWithScene(Scene* scene) { replaceScene(scene); }
    // The new scene takes over at the start of the next frame.
    void replaceScene(Scene* scene);
    // Fades the running scene to black over half the time, then the new one in from black.
    void replaceSceneWithFade(Scene* scene, float seconds);
    bool isInTransition() const { return transition != nullptr; }

private:
    FrameLoop();
    ~FrameLoop();
    void setNextScene();
    void stepTransition(float dt);
    // Records the frame and draws what changed (all of it when `whole`). False when nothing
    // was drawn; `damage` gets the rectangles drawn, empty when all was.
    bool render(bool whole, std::vector<PixelRect>* damage);
    // Draws and presents this frame if anything may have changed.
    void drawFrame();
    void tearDownScenes();

    struct Transition;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<ActionManager> actionManager;
    std::unique_ptr<EventDispatcher> eventDispatcher;
    std::unique_ptr<TextureCache> textureCache;
    std::unique_ptr<SpriteFrameCache> spriteFrameCache;
    RefPtr<View> view;
    RefPtr<Scene> runningScene;
    RefPtr<Scene> nextScene;
    float nextFade = 0;
    std::unique_ptr<Transition> transition;

    double animationInterval = 1.0 / 60;
    float contentScale = 1;
    bool displayStats = false;
    bool animating = true;
    bool renderingEnabled = true;
    bool endRequested = false;
    bool ended = false;
    unsigned long totalFrames = 0;
    unsigned long presentedFrames = 0;
    bool sceneLeft = false;        // a scene went this frame: its textures may be let go after it
    std::vector<PixelRect> damage; // reused from frame to frame
};

} // namespace engine
