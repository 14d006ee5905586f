// The scene-graph node: a tree of children ordered by z-order, with position, anchor, scale,
// rotation, opacity, colour, visibility, tags and names; running actions, scheduled callbacks
// and the enter/exit hooks of a running scene. Positions are in design units, y up; rotation in
// degrees, clockwise.
#pragma once

#include "engine/base/Create.h"
#include "engine/base/RefCounted.h"
#include "engine/math/Geometry.h"
#include "engine/scene/DamageTracker.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Scene;

class Node : public RefCounted {
public:
    static Node* create();

    // The second phase of two-phase creation; returns false on failure.
    virtual bool init();

    // --- the tree ------------------------------------------------------------------------------
    // A child added belongs to its parent (the parent holds a reference).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return parent; }
    const std::vector<Node*>& getChildren() const { return children; }
    size_t getChildrenCount() const { return children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Cleanup stops the child's actions and callbacks, recursively.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    // The scene this node is in, or null.
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder; }
    void setTag(int t) { tag = t; }
    int getTag() const { return tag; }
    void setName(const std::string& n) { name = n; }
    const std::string& getName() const { return name; }
    static constexpr int INVALID_TAG = -1;

    // --- placement -----------------------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position; }
    float getPositionX() const { return position.x; }
    float getPositionY() const { return position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position.y)); }
    void setPositionY(float y) { setPosition(Vec2(position.x, y)); }
    // (0,0) bottom-left, (1,1) top-right of the content size. Plain nodes default to (0,0).
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchorPoint; }
    Vec2 getAnchorPointInPoints() const
    {
        return {anchorPoint.x * contentSize.width, anchorPoint.y * contentSize.height};
    }
    // Normally `position` is where the anchor point sits. When this is set (layers and scenes),
    // `position` is where the node's origin sits, and the anchor is only the pivot of scale and
    // rotation.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize; }

    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY); }
    void setScaleY(float sy) { setScale(scaleX, sy); }
    float getScale() const { return scaleX; }
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    void setRotation(float degrees);
    float getRotation() const { return rotation; }

    virtual void setVisible(bool v)
    {
        if (visible != v) DamageTracker::markDirty();
        visible = v;
    }
    bool isVisible() const { return visible; }

    // Opacity 0..255 and colour tint. With cascading on, a node's children are drawn with the
    // node's opacity (colour) multiplied into theirs.
    virtual void setOpacity(uint8_t o)
    {
        if (opacity != o) DamageTracker::markDirty();
        opacity = o;
    }
    uint8_t getOpacity() const { return opacity; }
    virtual void setColor(const Color3B& c)
    {
        if (!(color == c)) DamageTracker::markDirty();
        color = c;
    }
    const Color3B& getColor() const { return color; }
    void setCascadeOpacityEnabled(bool on)
    {
        if (cascadeOpacity != on) DamageTracker::markDirty();
        cascadeOpacity = on;
    }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity; }
    void setCascadeColorEnabled(bool on)
    {
        if (cascadeColor != on) DamageTracker::markDirty();
        cascadeColor = on;
    }
    bool isCascadeColorEnabled() const { return cascadeColor; }

    // Transforms between this node's space and its parent's / the scene's (world) space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The node's content rectangle in its parent's space (axis-aligned).
    Rect getBoundingBox() const;

    // --- running scene -------------------------------------------------------------------------
    // onEnter runs when the node joins a running scene (actions and callbacks resume), onExit
    // when it leaves (they pause). Overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running; }
    // Stops all actions and callbacks of this node and its children.
    virtual void cleanup();

    // --- scheduling ----------------------------------------------------------------------------
    // update(dt) once a frame, lower priorities first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Whether update(dt) would do nothing at all if it ran now: change no state, draw nothing
    // new. While every scheduled update says so (and no action or timer is due), the desktop
    // loop leaves out the frames and waits for input. Must be exact and have no effects; false
    // unless a subclass knows better.
    virtual bool isUpdateIdle() const { return false; }
    // A callback every `interval` seconds (0 = every frame), `repeat` more times after the first,
    // first after `delay`. Keys name callbacks within this node.
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Pauses / resumes this node's callbacks and actions (not its children's).
    virtual void pause();
    virtual void resume();

    // --- actions -------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- drawing -------------------------------------------------------------------------------
    // Draws this node and its children: children with negative z first, then the node, then the
    // rest. `parentTransform` maps the parent's space to design space.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                       const Color3B& parentColor);
    // Draws the node's own content in its space. `world` maps it to design space; opacity and
    // colour are the effective (cascaded) ones.
    virtual void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color);

    // A number assigned when children are sorted, for front-to-back touch ordering.
    unsigned getOrderOfArrival() const { return orderOfArrival; }

    // Puts the children in drawing order (z-order, then order of arrival) if they changed.
    void sortChildrenIfNeeded();

protected:
    template <class T, class... Args>
    friend T* engine::create(Args&&... args);
    Node();
    ~Node() override;

    Node* parent = nullptr;
    std::vector<Node*> children;
    bool childrenDirty = false;

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);

    Vec2 position;
    Vec2 anchorPoint;
    Size contentSize;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    bool ignoreAnchor = false;
    bool visible = true;
    uint8_t opacity = 255;
    Color3B color;
    bool cascadeOpacity = false;
    bool cascadeColor = false;
    int localZOrder = 0;
    unsigned orderOfArrival = 0;
    int tag = INVALID_TAG;
    std::string name;
    bool running = false;
};

} // namespace engine
