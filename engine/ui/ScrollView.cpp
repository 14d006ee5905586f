// The scrolling viewport: dragging, gliding after a fling, bouncing back and clipping.
#include "engine/ui/ScrollView.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Release speed is measured over the finger's last moments.
constexpr double kVelocityWindow = 0.1; // seconds
// Absorbs rounding in summed frame times, and keeps the release speed from being divided by a span
// of almost nothing.
constexpr float kTimeEpsilon = 1e-6f;

// Inside lo..hi the value passes through; beyond, only the fraction r of the excess remains. With
// lo = -300 and r = 0.5, -340 becomes -320.
float resistAxis(float f, float lo, float hi, float r)
{
    if (f < lo) return lo - (lo - f) * r;
    if (f > hi) return hi + (f - hi) * r;
    return f;
}

// Exact inverse of resistAxis for a non-zero r: -320 goes back to -340. It lets a finger catch
// content that is past an end without a jump.
float unresistAxis(float o, float lo, float hi, float r)
{
    if (o < lo) return lo - (lo - o) / r;
    if (o > hi) return hi + (o - hi) / r;
    return o;
}

} // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    return engine::create<ScrollView>(initWith<&ScrollView::initWithViewSize>, viewSize, container);
}

bool ScrollView::initWithViewSize(const Size& size, Node* c)
{
    if (!Layer::init()) return false;
    if (c && c->getParent()) return false; // it belongs elsewhere
    container = c ? c : Node::create();
    if (!container) return false;
    container->setAnchorPoint({0, 0});
    container->setPosition({0, 0});
    addChild(container);
    setViewSize(size);
    return true;
}

ScrollView::~ScrollView()
{
    // The listener's callbacks hold a plain pointer to this view, so it must not stay registered
    // after the view is gone.
    if (listener) FrameLoop::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
}

void ScrollView::setViewSize(const Size& size)
{
    viewSize = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
    // Calls the Node version by name because this class's override would resize the container
    // instead.
    Node::setContentSize(viewSize);
}

void ScrollView::setContentSize(const Size& size)
{
    // Layer::init sets a size before the container exists: that one is the node's own.
    if (container) container->setContentSize(size);
    else Node::setContentSize(size);
}

const Size& ScrollView::getContentSize() const
{
    return container ? container->getContentSize() : Node::getContentSize();
}

// --- offsets ---------------------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const { return container->getPosition(); }

// A 200x300 view on 200x800 content gives y from -500 (top shown) to 0 (bottom shown). Content
// only 100 high gives 200 for both ends, which holds it against the top.
Vec2 ScrollView::minContainerOffset() const
{
    const Size& c = container->getContentSize();
    return {std::min(0.0f, viewSize.width - c.width), viewSize.height - c.height};
}

Vec2 ScrollView::maxContainerOffset() const
{
    const Size& c = container->getContentSize();
    // The maximum is never below the minimum on either axis, which std::clamp in clamped()
    // requires.
    return {0, std::max(0.0f, viewSize.height - c.height)};
}

Vec2 ScrollView::clamped(const Vec2& o) const
{
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
}

// Exact comparison is enough, since clamping hands back values already in range unchanged.
bool ScrollView::isOutOfRange(const Vec2& o) const { return !(clamped(o) == o); }

Vec2 ScrollView::resisted(const Vec2& f) const
{
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {resistAxis(f.x, lo.x, hi.x, overscrollResistance), resistAxis(f.y, lo.y, hi.y, overscrollResistance)};
}

Vec2 ScrollView::unresisted(const Vec2& o) const
{
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {unresistAxis(o.x, lo.x, hi.x, overscrollResistance), unresistAxis(o.y, lo.y, hi.y, overscrollResistance)};
}

Vec2 ScrollView::axisMask(const Vec2& v) const
{
    switch (direction) {
    case Direction::Horizontal: return {v.x, 0};
    case Direction::Vertical: return {0, v.y};
    case Direction::Both: break;
    }
    return v;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, animatedScrollDuration);
        return;
    }
    // A glide left running would move the content off this offset at the next update.
    stopScrolling();
    applyOffset(bounceable ? offset : clamped(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds)
{
    // Must come before the animation fields are set, because it clears the animating flag. It also
    // means a new glide starts from wherever the last one had got to.
    stopScrolling();
    const Vec2 target = bounceable ? offset : clamped(offset);
    if (seconds <= 0) {
        applyOffset(target);
        return;
    }
    animating = true;
    animationFrom = getContentOffset();
    animationTo = target;
    animationElapsed = 0;
    animationDuration = seconds;
}

void ScrollView::applyOffset(const Vec2& offset)
{
    // Without a real change of position onScroll does not run, so the delegate hears nothing.
    if (container->getPosition() == offset) return;
    container->setPosition(offset);
    onScroll();
}

void ScrollView::onScroll()
{
    if (delegate) delegate->scrollViewDidScroll(this);
}

void ScrollView::stopScrolling()
{
    decelerating = false;
    animating = false;
    velocity = {};
}

void ScrollView::relocate()
{
    const Vec2 offset = getContentOffset();
    // The spring back is an ordinary timed glide to the nearest offset in range; content already
    // in range is left alone.
    if (isOutOfRange(offset)) setContentOffsetInDuration(clamped(offset), bounceDuration);
}

// --- motion on its own -----------------------------------------------------------------------

void ScrollView::update(float dt)
{
    // The clock runs during a drag too, as the samples that give the release speed are stamped
    // with it.
    clock += dt;
    if (decelerating) stepDeceleration(dt);
    else if (animating) stepAnimation(dt);
}

void ScrollView::stepDeceleration(float dt)
{
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 o = getContentOffset() + velocity * dt;
    // Pointers to each axis's position and speed let one loop handle both, so x can be past its
    // end while y still glides normally.
    float* axes[2][2] = {{&o.x, &velocity.x}, {&o.y, &velocity.y}};
    const float los[2] = {lo.x, lo.y}, his[2] = {hi.x, hi.y};
    for (int i = 0; i < 2; ++i) {
        float& value = *axes[i][0];
        float& speed = *axes[i][1];
        const bool past = value < los[i] || value > his[i];
        if (past && !bounceable) {
            // Without bounce the axis stops dead at its end, while the other axis keeps its speed.
            value = std::clamp(value, los[i], his[i]);
            speed = 0;
        }
        // Past an end the content slows sharply, then springs back.
        speed *= std::pow(past ? overscrollDecelerationPerFrame : decelerationPerFrame, dt * 60);
    }
    applyOffset(o);
    // Past an end, 1000 units per second drops to about 6 after ten steps of 1/60 s. The glide
    // then ends, and relocate starts the spring back.
    if (velocity.length() < minSpeed) {
        stopScrolling();
        relocate();
    }
}

void ScrollView::stepAnimation(float dt)
{
    animationElapsed += dt;
    if (animationElapsed + kTimeEpsilon >= animationDuration) {
        // Cleared before the last offset is applied, so a delegate told of that change sees the
        // view at rest and can start a new glide that survives.
        animating = false;
        applyOffset(animationTo);
        return;
    }
    const float t = animationElapsed / animationDuration;
    // Half the time covers 0.75 of the way.
    const float eased = 1 - (1 - t) * (1 - t); // quick start, gentle landing
    applyOffset(animationFrom + (animationTo - animationFrom) * eased);
}

// --- touches ---------------------------------------------------------------------------------

EventListenerTouchOneByOne* ScrollView::makeListener()
{
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The lambdas go through the virtual handlers, so a subclass's overrides receive the touches.
    l->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    l->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    l->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    l->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    return l;
}

void ScrollView::onEnter()
{
    Layer::onEnter();
    // A fresh listener each time: the old one may still sit in the dispatcher's list, marked for
    // removal, when we leave and come back during one touch.
    listener = makeListener();
    FrameLoop::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), this);
    scheduleUpdate();
}

void ScrollView::onExit()
{
    if (listener) FrameLoop::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
    listener = nullptr;
    // With the listener gone no end or cancel will arrive for the current touch, so it is
    // forgotten here. Otherwise the view would refuse other fingers after coming back.
    tracking = false;
    dragging = false;
    Layer::onExit();
}

void ScrollView::setTouchEnabled(bool on)
{
    touchEnabled = on;
    // The rest of this touch will be ignored once tracking is off, so content held past an end has
    // to be sent back now.
    if (!on && tracking) {
        tracking = false;
        dragging = false;
        relocate();
    }
}

void ScrollView::setSwallowTouches(bool on)
{
    swallow = on;
    if (listener) listener->setSwallowTouches(on);
}

bool ScrollView::isPointInView(const Vec2& worldPoint) const
{
    for (const Node* n = this; n; n = n->getParent()) {
        const auto* view = dynamic_cast<const ScrollView*>(n);
        // The view's own window counts even when it does not clip; an outer scroll view counts
        // only while it clips.
        if (!view || (view != this && !view->clipping)) continue;
        const Vec2 p = view->convertToNodeSpace(worldPoint);
        if (!Rect(0, 0, view->viewSize.width, view->viewSize.height).containsPoint(p)) return false;
    }
    return true;
}

bool ScrollView::isTracking(const Touch* touch) const { return tracking && touch && touch->getId() == trackedId; }

bool ScrollView::onTouchBegan(Touch* touch)
{
    if (!touchEnabled || !isRunning()) return false;
    if (tracking && touch->getId() != trackedId) return false; // one finger at a time
    // A hidden ancestor hides this view as well, so the whole chain is checked and not just the
    // view's own flag.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!isPointInView(touch->getLocation())) return false;

    tracking = true;
    trackedId = touch->getId();
    // Has to be read before stopScrolling clears the flags it depends on.
    touchStoppedScroll = isScrolling();
    stopScrolling();
    touchStartWorld = touch->getLocation();
    lastLocal = convertToNodeSpace(touchStartWorld);
    // The content may have been caught past an end, where its position is already resisted.
    // Undoing that keeps the first drag step continuous.
    fingerOffset = unresisted(getContentOffset());
    dragging = false;
    touchMoved = false;
    // Samples from an earlier touch would distort this one's release speed.
    samples.clear();
    addSample();
    return true;
}

// Old samples are dropped, but one from before the window may stay at the front. It gives
// releaseVelocity something to compare with when moves arrive slowly.
void ScrollView::addSample()
{
    samples.push_back({clock, fingerOffset});
    while (samples.size() > 2 && clock - samples[1].time > kVelocityWindow) samples.pop_front();
}

void ScrollView::dragTo(const Touch* touch)
{
    if (!touchMoved) {
        if (touch->getLocation().distance(touchStartWorld) < tapSlop) return;
        // From here on the content follows the finger, from where it touched down.
        touchMoved = true;
        dragging = true;
    }
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    // Only the step is masked, so the offset on a locked axis keeps its value instead of becoming
    // 0.
    fingerOffset += axisMask(local - lastLocal);
    lastLocal = local;
    // Without bounce the finger's own offset is clamped too, so turning back at an end moves the
    // content at once. With bounce it stays unresisted, since resisting an already resisted sum
    // would shrink it again at each step.
    if (!bounceable) fingerOffset = clamped(fingerOffset);
    addSample();
    applyOffset(bounceable ? resisted(fingerOffset) : fingerOffset);
}

void ScrollView::onTouchMoved(Touch* touch)
{
    if (!isTracking(touch)) return;
    dragTo(touch);
}

// Average speed between two samples. With y offsets 0, 30 and 80 at 0, 0.05 and 0.12 s, the first
// is too old, so the result is 50 / 0.07, about 714 units per second.
Vec2 ScrollView::releaseVelocity() const
{
    if (samples.size() < 2) return {};
    const Sample& last = samples.back();
    // The earliest sample inside the window; when there is none but the last, the one before it
    // (moves came in slowly, or the finger rested before letting go).
    size_t i = samples.size() - 1;
    while (i > 0 && last.time - samples[i - 1].time <= kVelocityWindow + kTimeEpsilon) --i;
    if (i == samples.size() - 1) --i;
    const Sample& first = samples[i];
    const double span = last.time - first.time;
    // The samples compared fall in the same clock tick, so no speed can be told and the content
    // does not fling.
    if (span <= kTimeEpsilon) return {};
    Vec2 v = (last.offset - first.offset) / static_cast<float>(span);
    // Scaling the whole vector caps the speed and keeps the direction.
    if (v.length() > maxSpeed) v = v.normalized() * maxSpeed;
    return v;
}

void ScrollView::onTouchEnded(Touch* touch)
{
    if (!isTracking(touch)) return;
    // Takes in the final position and adds a sample at release time. A finger that rested for
    // longer than the window is thus compared with its own resting place and gives no speed.
    dragTo(touch);
    tracking = false;
    // Read before the flag is cleared: a touch that never became a drag must not fling.
    const bool fling = dragging;
    dragging = false;
    velocity = fling ? releaseVelocity() : Vec2();
    if (velocity.length() >= minSpeed) {
        decelerating = true;
    } else {
        velocity = {};
        // Also reached after a plain tap, which may have stopped the content past an end.
        relocate();
    }
}

// Unlike a release this never flings; the content only returns into range.
void ScrollView::onTouchCancelled(Touch* touch)
{
    if (!isTracking(touch)) return;
    tracking = false;
    dragging = false;
    relocate();
}

// --- drawing ---------------------------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                       const Color3B& parentColor)
{
    if (!isVisible()) return;
    if (!clipping) {
        Layer::visit(renderer, parentTransform, parentOpacity, parentColor);
        return;
    }
    // The window in design units. Under rotation this is the window's bounding box.
    const AffineTransform world = getNodeToParentTransform().then(parentTransform);
    // All four corners are needed because rotation can make any of them the outermost: a 100x100
    // window turned by 45 degrees needs a box about 141 wide.
    const Vec2 corners[4] = {world.apply({0, 0}), world.apply({viewSize.width, 0}),
                             world.apply({viewSize.width, viewSize.height}), world.apply({0, viewSize.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    renderer.pushClipRect(Rect(x0, y0, x1 - x0, y1 - y0));
    // Takes the parent's transform, as in the unclipped case; the combined one above serves only
    // to place the clip rectangle.
    Layer::visit(renderer, parentTransform, parentOpacity, parentColor);
    // Each push needs its pop, or whatever is drawn after this view would be clipped to its
    // window.
    renderer.popClipRect();
}

} // namespace engine
