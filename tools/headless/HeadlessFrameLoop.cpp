// A fresh headless FrameLoop for one run.
#include "HeadlessFrameLoop.h"

#include "engine/platform/View.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"

// Starts from a new shared loop by destroying the current one first, so pointers to the old loop
// must not be kept across this call. Rendering is set last, whether or not a view was made.
HeadlessFrameLoop::HeadlessFrameLoop(const Options& options)
{
    engine::FrameLoop::destroyInstance();
    engine::FrameLoop* stage = engine::FrameLoop::getInstance();
    if (options.windowWidth > 0 && options.windowHeight > 0) {
        // A view that cannot be made is left out; callers check getView() and say so.
        if (engine::View* view = engine::View::createHeadless(options.windowWidth, options.windowHeight)) {
            // The design size is set before the loop receives the view, so the loop is never
            // handed one still waiting for it.
            if (options.designWidth > 0 && options.designHeight > 0)
                view->setDesignResolutionSize(options.designWidth, options.designHeight,
                                              engine::ResolutionPolicy::FixedWidth);
            stage->setView(view);
        }
    }
    stage->setRenderingEnabled(options.rendering);
}

HeadlessFrameLoop::~HeadlessFrameLoop() { engine::FrameLoop::destroyInstance(); }

// Asks for the shared instance each time instead of storing a pointer, which would dangle once
// another object of this class replaced the loop.
engine::FrameLoop* HeadlessFrameLoop::frameLoop() const { return engine::FrameLoop::getInstance(); }

engine::Scene* HeadlessFrameLoop::runEmptyScene()
{
    engine::Scene* scene = engine::Scene::create();
    frameLoop()->runWithScene(scene);
    return scene;
}

// Simulated time advances by frames times dt: 60 frames at 1/60 make one second, however long they
// take to run.
void HeadlessFrameLoop::run(int frames, float dt)
{
    engine::FrameLoop* stage = frameLoop();
    for (int i = 0; i < frames; ++i) stage->mainLoop(dt);
}
