// A scrolling viewport: a window of `viewSize` design units onto a larger container node that the
// finger drags around, with inertia after release and a springy bounce past the ends. Only what
// lies inside the window is drawn, and only touches that begin inside it are taken.
#pragma once

#include "engine/base/Create.h"
#include "engine/base/RefCounted.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"

#include <deque>

namespace engine {

class ScrollView;
class Touch;

// Told about scrolling. Not owned by the view: it must outlive the view, or be unset first.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset (drag, inertia, bounce, animation or a call).
    virtual void scrollViewDidScroll(ScrollView*) {}
    // Part of the interface for delegates written against zooming views; never called (this view
    // does not zoom).
    virtual void scrollViewDidZoom(ScrollView*) {}
};

class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // `container` holds the content (a plain node is made when null); the view adopts it. Returns
    // null on failure.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // The window in design units; the view's own node size. Its bottom-left corner is the view's
    // position (the anchor is ignored for placement, as for every layer).
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize; }

    // The content. Its position is the content offset; keep its scale at 1 and its anchor at 0.
    Node* getContainer() const { return container; }

    // The size of the content (the container), which sets how far it can scroll. Note that
    // getContentSize() here answers the container's size too, while the view's own node size is
    // the view size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    void setDirection(Direction d) { direction = d; }
    Direction getDirection() const { return direction; }

    // The content offset is the container's bottom-left corner in the view's space: (0, 0) puts
    // the content's bottom-left corner at the view's bottom-left corner, and a vertical list
    // taller than the view shows its top at (0, viewHeight - contentHeight).
    //
    // A bouncing view takes any offset as given, even past the ends (it comes back into range
    // when the finger next lets go); a view that does not bounce clamps it. `animated` glides
    // there in a short ease of animatedScrollDuration seconds.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Glides to `offset` over `seconds` (at once when 0 or less).
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    // The range the offset settles in. Content smaller than the view rests at the view's top
    // (and left): then both ends are (0, viewHeight - contentHeight).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // Dragging past the ends gives way with resistance and springs back on release; when off,
    // the content stops hard at the ends. On by default.
    void setBounceable(bool on) { bounceable = on; }
    bool isBounceable() const { return bounceable; }
    // Drawing only inside the view rectangle; on by default.
    void setClippingToBounds(bool on) { clipping = on; }
    bool isClippingToBounds() const { return clipping; }
    // Whether the view takes touches at all; on by default.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled; }
    // A taken touch is kept from the listeners behind the view; on by default.
    void setSwallowTouches(bool on);

    // Not owned; see ScrollViewDelegate.
    void setDelegate(ScrollViewDelegate* d) { delegate = d; }
    ScrollViewDelegate* getDelegate() const { return delegate; }

    // True while a finger drags the content (it moved past tapSlop since it touched down).
    bool isDragging() const { return dragging; }
    // True once the current (or the last) touch moved past tapSlop; a tap leaves it false.
    bool isTouchMoved() const { return touchMoved; }
    // Moving on its own: gliding after a fling, springing back or animating to an offset.
    bool isScrolling() const { return decelerating || animating; }
    // Stops any glide where the content is now.
    void stopScrolling();

    // Whether a point in design (world) units is inside the view's window, as clipped by every
    // scroll view it sits in.
    bool isPointInView(const Vec2& worldPoint) const;

    // --- tuning (design units, seconds) ------------------------------------------------------
    // How far a touch may stray from where it began and still count as a tap.
    static constexpr float tapSlop = 7;
    static constexpr float animatedScrollDuration = 0.15f;
    static constexpr float bounceDuration = 0.2f;
    // Speed kept per 1/60 s while gliding, inside and past the ends.
    static constexpr float decelerationPerFrame = 0.95f;
    static constexpr float overscrollDecelerationPerFrame = 0.6f;
    // Gliding stops below this speed (units per second), and never starts faster than maxSpeed.
    static constexpr float minSpeed = 10;
    static constexpr float maxSpeed = 5000;
    // Past the ends the content follows the finger at this fraction of its motion.
    static constexpr float overscrollResistance = 0.5f;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // With no finger down and no glide, an update only moves the view's clock on, which times
    // nothing but the samples of the next touch, taken afresh when it begins.
    bool isUpdateIdle() const override { return !tracking && !decelerating && !animating; }
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
               const Color3B& parentColor) override;

protected:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    ScrollView() = default;
    ~ScrollView() override;

    // Touch hooks; subclasses call the base. The view tracks one finger at a time.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // Runs after every change of the offset; the base tells the delegate.
    virtual void onScroll();
    // `offset` brought into the range the content settles in.
    Vec2 clamped(const Vec2& offset) const;

    // Whether `touch` is the one finger the view follows.
    bool isTracking(const Touch* touch) const;
    // Whether the touch being followed began while the content was moving on its own (it stopped
    // the motion, so it is no tap).
    bool didTouchStopScrolling() const { return touchStoppedScroll; }

private:
    struct Sample {
        double time; // seconds on the view's clock
        Vec2 offset; // unresisted finger offset
    };

    void applyOffset(const Vec2& offset);
    bool isOutOfRange(const Vec2& offset) const;
    // Past-the-end resistance: from where the finger would put the content to where it goes.
    Vec2 resisted(const Vec2& fingerOffset) const;
    Vec2 unresisted(const Vec2& offset) const;
    Vec2 axisMask(const Vec2& v) const;
    // Follows the finger to where `touch` is now (a drag starts once it strays past tapSlop).
    void dragTo(const Touch* touch);
    Vec2 releaseVelocity() const;
    void addSample();
    EventListenerTouchOneByOne* makeListener();
    // Springs back into range if the content is past an end.
    void relocate();
    void stepDeceleration(float dt);
    void stepAnimation(float dt);

    Size viewSize;
    Node* container = nullptr; // our child
    Direction direction = Direction::Both;
    bool bounceable = true;
    bool clipping = true;
    bool touchEnabled = true;
    bool swallow = true;
    ScrollViewDelegate* delegate = nullptr;
    RefPtr<EventListenerTouchOneByOne> listener;

    bool tracking = false;
    int trackedId = 0;
    Vec2 touchStartWorld; // design units
    Vec2 lastLocal;       // the finger in the view's space at the last drag step
    Vec2 fingerOffset;    // where the finger would put the content, before resistance
    bool dragging = false;
    bool touchMoved = false;
    bool touchStoppedScroll = false;
    std::deque<Sample> samples;
    double clock = 0; // seconds, summed from update()

    bool decelerating = false;
    Vec2 velocity; // units per second

    bool animating = false;
    Vec2 animationFrom, animationTo;
    float animationElapsed = 0, animationDuration = 0;
};

} // namespace engine
