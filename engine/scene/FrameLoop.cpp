// The frame loop.
#include "engine/scene/FrameLoop.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DamageTracker.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <algorithm>

namespace engine {

namespace {
// Runs the program frame by frame around one lazily made instance. Scene requests are only stored;
// mainLoop() picks them up after updates and the fade step, so a scene is not swapped out in the
// middle of an update. From there drawFrame() checks the damage flag, render() records the
// picture, and the platform presents it. During a fade the running scene is already the new one,
// while the transition keeps the old one alive until stepTransition() ends it. Textures belong to
// the view's renderer, so the caches are emptied before a view goes.
FrameLoop* instance = nullptr;
// The scheduler identifies callbacks by target pointer. The address of this static variable serves
// as a key that no node can share.
const void* const kActionDriver = &instance;
} // namespace

struct FrameLoop::Transition {
    RefPtr<Scene> outgoing;
    RefPtr<Scene> incoming;
    double duration = 0;
    // Seconds since the fade began. It stays at 0 in the frame that starts the fade, because
    // mainLoop() steps the transition before it switches scenes.
    double elapsed = 0;
};

FrameLoop* FrameLoop::getInstance()
{
    if (!instance) instance = new FrameLoop();
    return instance;
}

void FrameLoop::destroyInstance()
{
    if (!instance) return;
    FrameLoop* d = instance;
    // Scenes go while instance still points here, since their nodes call getInstance() as they
    // exit and die. The pool is drained before the delete because it may hold the last reference
    // to some of them.
    d->tearDownScenes();
    AutoreleasePool::getInstance().drain();
    delete d;
    instance = nullptr;
}

FrameLoop::FrameLoop()
    : scheduler(std::make_unique<Scheduler>()), actionManager(std::make_unique<ActionManager>()),
      eventDispatcher(std::make_unique<EventDispatcher>())
{
    ActionManager* actions = actionManager.get();
    // Actions have no loop of their own: the scheduler drives them as one system update that
    // starts unpaused. The second callback reports it idle when no action runs, so getIdleFrames()
    // is not held at 0 by an empty manager.
    scheduler->scheduleUpdate(
        kActionDriver, Scheduler::PRIORITY_SYSTEM, false, [actions](float dt) { actions->update(dt); },
        [actions] { return !actions->hasRunningActions(); });
}

FrameLoop::~FrameLoop()
{
    // Nodes reach the FrameLoop while they are destroyed: keep the instance pointer valid while
    // the caches and managers release what they hold.
    instance = this;
    eventDispatcher->removeAllEventListeners();
    actionManager->removeAllActions();
    spriteFrameCache.reset();
    textureCache.reset();
    AutoreleasePool::getInstance().drain();
    // The view is let go after the texture cache, which was built on that view's renderer.
    view = nullptr;
}

void FrameLoop::tearDownScenes()
{
    DamageTracker::markDirty();
    if (transition) {
        // The outgoing scene had its onExitTransitionDidStart() when the fade began, so only the
        // last two steps remain for it. The running scene below gets all three.
        transition->outgoing->onExit();
        transition->outgoing->cleanup();
        transition.reset();
    }
    if (runningScene) {
        runningScene->onExitTransitionDidStart();
        runningScene->onExit();
        runningScene->cleanup();
        runningScene = nullptr;
    }
    nextScene = nullptr;
}

void FrameLoop::setView(View* v)
{
    if (view.get() == v) return;
    // Textures belong to a renderer: replacing a view empties the caches. (The first view finds
    // no textures to drop, and a frame cache made before it must survive: it may be the caller.)
    if (view) {
        // Both caches are emptied before the old renderer gives up its native resources, so that
        // no cached texture outlives what it was made from.
        spriteFrameCache.reset();
        textureCache.reset();
        view->getPlatform().getRenderer().releaseNative();
    }
    view = v;
    DamageTracker::markDirty();
}

Renderer* FrameLoop::getRenderer()
{
    // Asking for the renderer can create the view as a side effect. The result is null only when
    // no default view could be made, and getTextureCache() passes that null on.
    if (!view) setView(View::createDefault());
    return view ? &view->getPlatform().getRenderer() : nullptr;
}

TextureCache* FrameLoop::getTextureCache()
{
    if (!textureCache) {
        Renderer* renderer = getRenderer();
        if (!renderer) return nullptr;
        textureCache = std::make_unique<TextureCache>(*renderer);
    }
    return textureCache.get();
}

SpriteFrameCache* FrameLoop::getSpriteFrameCache()
{
    if (!spriteFrameCache) spriteFrameCache = std::make_unique<SpriteFrameCache>();
    return spriteFrameCache.get();
}

// Without a view the metrics fall back to 480 x 720 and a zero origin, so layout code gets usable
// sizes in a run that has no window.
Size FrameLoop::getFrameSize() const { return view ? view->getFrameSize() : Size(480, 720); }

Size FrameLoop::getDesignResolutionSize() const { return view ? view->getDesignResolutionSize() : Size(480, 720); }

Size FrameLoop::getVisibleSize() const { return view ? view->getVisibleSize() : Size(480, 720); }

Vec2 FrameLoop::getVisibleOrigin() const { return view ? view->getVisibleOrigin() : Vec2(); }

Rect FrameLoop::getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

void FrameLoop::replaceScene(Scene* scene)
{
    if (!scene) return;
    // Only the request is kept, so of several requests in one frame the last wins. Resetting
    // nextFade stops an earlier fade request from applying to this scene.
    nextScene = scene;
    nextFade = 0;
}

void FrameLoop::replaceSceneWithFade(Scene* scene, float seconds)
{
    if (!scene) return;
    nextScene = scene;
    // A negative time counts as 0, which setNextScene() treats as an immediate switch.
    nextFade = std::max(0.0f, seconds);
}

void FrameLoop::setNextScene()
{
    DamageTracker::markDirty();
    // The request is emptied before any scene callback runs. A scene that asks for another switch
    // from its onEnter() therefore stores a new request, which the next frame takes up.
    RefPtr<Scene> incoming = nextScene;
    nextScene = nullptr;
    eventDispatcher->cancelAllTouches();
    if (transition) {
        // A new switch while fading: finish the old one at once.
        transition->outgoing->onExit();
        transition->outgoing->cleanup();
        transition.reset();
        if (runningScene) runningScene->onEnterTransitionDidFinish();
    }
    // A fade needs a scene to fade from: the first scene enters at once, whatever time was asked
    // for. This test also ensures that a Transition has a duration above 0, which render() divides
    // by.
    if (nextFade > 0 && runningScene) {
        transition = std::make_unique<Transition>();
        transition->outgoing = runningScene;
        transition->incoming = incoming;
        transition->duration = nextFade;
        // The old scene is only told that its exit has started; onExit() and cleanup() wait for
        // the end of the fade. Until then both scenes are entered, and input is switched off.
        runningScene->onExitTransitionDidStart();
        runningScene = incoming;
        incoming->onEnter();
        eventDispatcher->setEnabled(false);
        return;
    }
    if (runningScene) {
        runningScene->onExitTransitionDidStart();
        runningScene->onExit();
        runningScene->cleanup();
    }
    runningScene = incoming;
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
    // Textures are not purged here, as the old scene's objects may still sit in the autorelease
    // pool. mainLoop() does it once the pool is drained.
    sceneLeft = true;
}

void FrameLoop::stepTransition(float dt)
{
    if (!transition) return;
    DamageTracker::markDirty(); // the fade moves on
    transition->elapsed += dt;
    // The small tolerance absorbs rounding in the summed steps: a 1 s fade at 0.9999995 ends now
    // and not a frame later.
    if (transition->elapsed + 1e-6 < transition->duration) return;
    // The transition is cleared before the callbacks, so they see isInTransition() as false. The
    // local reference keeps the old scene alive until they are done.
    RefPtr<Scene> outgoing = transition->outgoing;
    transition.reset();
    outgoing->onExit();
    outgoing->cleanup();
    sceneLeft = true;
    eventDispatcher->setEnabled(true);
    if (runningScene) runningScene->onEnterTransitionDidFinish();
}

int FrameLoop::takeFramesForTick()
{
    // A positive framesPerTick is returned on every call and leaves pendingSteps alone. Otherwise
    // pending steps are handed out once: with 3 pending, the first call gives 3 and the next 0.
    if (framesPerTick > 0) return framesPerTick;
    const int steps = pendingSteps;
    pendingSteps = 0;
    return steps;
}

void FrameLoop::redraw()
{
    if (view && renderingEnabled) drawFrame();
}

void FrameLoop::mainLoop(float dt, bool draw)
{
    if (ended) return;
    // Checked before the animating flag, so a stopped loop can still be ended.
    if (endRequested) {
        tearDownScenes();
        AutoreleasePool::getInstance().drain();
        ended = true;
        return;
    }
    if (!animating) return;
    if (frameStartHook) {
        // The hook may clear itself; it runs from a copy.
        const std::function<void()> hook = frameStartHook;
        hook();
    }
    // The order matters. Updates and actions run first, then the fade moves on, then a requested
    // scene enters, and drawing sees the result of all three. With steps of 0.25 s, a 1 s fade is
    // drawn at 0 in its first frame and ends four frames later.
    scheduler->update(dt);
    stepTransition(dt);
    if (nextScene) setNextScene();
    ++totalFrames;
    if (draw && renderingEnabled && view) drawFrame();
    AutoreleasePool::getInstance().drain();
    if (sceneLeft) {
        // The pictures only the scene that went had are let go: each screen keeps its own.
        sceneLeft = false;
        if (textureCache) textureCache->removeUnusedTextures();
    }
}

void FrameLoop::drawFrame()
{
    Platform& platform = view->getPlatform();
    // Reset ahead of the early return, so a skipped frame does not keep the count of the last
    // drawn one.
    platform.getRenderer().resetDrawCalls();
    // The request is taken on every pass, before the flag is tested, and forces a full redraw even
    // when nothing in the scene has changed.
    const bool whole = platform.takeRedrawRequest();
    // A clean frame draws nothing and presents nothing: the output still shows it.
    if (!whole && !DamageTracker::isDirty()) return;
    const bool drawn = render(whole, &damage);
    // Cleared even when render() found nothing to draw, so a change that alters no pixel costs one
    // pass and not one per frame.
    DamageTracker::clear();
    if (!drawn) return;
    if (damage.empty()) platform.present();
    else platform.presentRects(damage);
    ++presentedFrames;
}

long FrameLoop::getIdleFrames(float dt) const
{
    if (ended || endRequested || !animating || nextScene || transition) return 0;
    if (frameStartHook && frameStartHookEveryFrame) return 0;
    // The flag counts only if a frame would draw. With rendering off or no view nothing clears it,
    // and the loop would never be idle.
    if (renderingEnabled && view && DamageTracker::isDirty()) return 0;
    if (AutoreleasePool::getInstance().size() > 0) return 0; // a frame lets go of them
    return scheduler->idleFrames(dt);
}

void FrameLoop::skipIdleFrames(long frames, float dt)
{
    // Also keeps a negative count from wrapping round in the unsigned addition below.
    if (frames <= 0) return;
    scheduler->skipIdleFrames(frames, dt);
    totalFrames += static_cast<unsigned long>(frames);
}

bool FrameLoop::drawWholeFrame()
{
    if (!getRenderer()) return false;
    // The damage flag is left as it is, so the next normal frame still draws and presents any
    // change that is waiting.
    render(true, nullptr);
    return true;
}

bool FrameLoop::render(bool whole, std::vector<PixelRect>* damageOut)
{
    Renderer& renderer = view->getPlatform().getRenderer();
    const Size frame = view->getFrameSize();
    renderer.setMapping(view->getScale(), view->getMappingOrigin(), frame.height);
    renderer.resetDrawCalls();
    renderer.beginFrame({0, 0, 0, 255}, static_cast<int>(frame.width), static_cast<int>(frame.height));
    const AffineTransform identity;
    const Color3B white = Color3B::white();
    float black = 0; // opacity of the fade overlay, 0..1
    Scene* shown = runningScene.get();
    if (transition) {
        // The first half darkens the old scene, the second brightens the new one. For a 1 s fade,
        // 0.25 s shows the old scene under black 0.5, 0.5 s the new one under full black, and 0.75
        // s the new one under 0.5 again.
        const double half = transition->duration / 2;
        if (transition->elapsed < half) {
            shown = transition->outgoing.get();
            black = static_cast<float>(transition->elapsed / half);
        } else {
            black = static_cast<float>(1 - (transition->elapsed - half) / half);
        }
    }
    // Letterboxed: what lies outside the visible area stays off the black bars.
    const Rect viewport = view->getViewportRect();
    // The half pixel of slack ignores rounding: a viewport 479.6 wide in a 480 frame does not
    // count as letterboxed.
    const bool boxed = viewport.size.width + 0.5f < frame.width || viewport.size.height + 0.5f < frame.height;
    if (boxed) renderer.pushClipRect(getVisibleRect());
    if (shown) shown->visit(renderer, identity, 255, white);
    if (boxed) renderer.popClipRect();
    if (black > 0) {
        const Rect r = getVisibleRect();
        const Vec2 quad[4] = {{r.getMinX(), r.getMinY()},
                              {r.getMaxX(), r.getMinY()},
                              {r.getMaxX(), r.getMaxY()},
                              {r.getMinX(), r.getMaxY()}};
        // The clamp keeps the product within a byte before the cast. Half black gives 127.
        renderer.fillQuad(quad, {0, 0, 0, static_cast<uint8_t>(std::clamp(black, 0.0f, 1.0f) * 255)});
    }
    return renderer.endFrame(whole, damageOut);
}

bool FrameLoop::saveScreenshot(const std::string& path, std::string* error)
{
    if (!drawWholeFrame()) {
        if (error) *error = "no view to draw on";
        return false;
    }
    return view->getPlatform().saveScreenshot(path, error);
}

void FrameLoop::handleInput(const InputEvent& e)
{
    using Type = InputEvent::Type;
    switch (e.type) {
    case Type::TouchBegan:
    case Type::TouchMoved:
    case Type::TouchEnded:
    case Type::TouchCancelled: {
        if (!view) return;
        const TouchPhase phase = e.type == Type::TouchBegan   ? TouchPhase::Began
                                 : e.type == Type::TouchMoved ? TouchPhase::Moved
                                 : e.type == Type::TouchEnded ? TouchPhase::Ended
                                                              : TouchPhase::Cancelled;
        if (phase == TouchPhase::Cancelled) {
            // A cancel for one touch ends all of them; the event's id is not used.
            eventDispatcher->cancelAllTouches();
            return;
        }
        eventDispatcher->dispatchTouch(phase, e.id, view->pixelToDesign(e.pixel));
        break;
    }
    case Type::KeyPressed:
    case Type::KeyReleased:
        // While the hook is set it takes every key, and the dispatcher sees none. Pointer moves
        // are dropped for the same time.
        if (windowKeyHook) {
            // Runs from a copy: the hook may clear itself (the replay is left).
            const auto hook = windowKeyHook;
            hook(e.keyCode, e.type == Type::KeyPressed);
        } else {
            eventDispatcher->dispatchKey(e.keyCode, e.type == Type::KeyPressed);
        }
        break;
    case Type::PointerMoved:
        if (view && !windowKeyHook) movePointer(view->pixelToDesign(e.pixel));
        break;
    // Only a request: the teardown happens in the next mainLoop().
    case Type::Quit: end(); break;
    case Type::Background:
    case Type::Foreground: break; // the application decides (it stops or restarts the loop)
    }
}

} // namespace engine
