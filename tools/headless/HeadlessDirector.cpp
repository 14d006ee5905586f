// A fresh headless director for one run.
#include "HeadlessDirector.h"

#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

// Destroys the shared director before asking for it again, so the run starts without the scene or
// settings of an earlier one. A view is made only when both window sizes are positive.
HeadlessDirector::HeadlessDirector(const Options& options)
{
    engine::Director::destroyInstance();
    engine::Director* stage = engine::Director::getInstance();
    if (options.windowWidth > 0 && options.windowHeight > 0) {
        // A view that cannot be made is left out; callers check getView() and say so.
        if (engine::View* view = engine::View::createHeadless(options.windowWidth, options.windowHeight)) {
            // Without both design sizes the view keeps the resolution it was created with.
            if (options.designWidth > 0 && options.designHeight > 0)
                view->setDesignResolutionSize(options.designWidth, options.designHeight,
                                              engine::ResolutionPolicy::FixedWidth);
            stage->setView(view);
        }
    }
    stage->setRenderingEnabled(options.rendering);
}

// The director is shared by the whole process, so this ends whichever one is current; two of these
// objects must not overlap in life.
HeadlessDirector::~HeadlessDirector() { engine::Director::destroyInstance(); }

engine::Director* HeadlessDirector::director() const { return engine::Director::getInstance(); }

engine::Scene* HeadlessDirector::runEmptyScene()
{
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    return scene;
}

// Steps the loop by a fixed dt, not by the clock; zero or negative frames do nothing.
void HeadlessDirector::run(int frames, float dt)
{
    engine::Director* stage = director();
    for (int i = 0; i < frames; ++i) stage->mainLoop(dt);
}
