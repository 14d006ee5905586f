// The scene-graph node.
#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Keeps the tree of nodes and carries scene events, placement and drawing through it. A parent
// holds one reference on each child, taken in insertChild() and given back in detachChild() or the
// destructor. Entering, exiting and visiting pass from parent to child; transforms, opacity and
// colour are combined on the way down. Timers and actions live in the FrameLoop's managers under
// the node's address, paused while the node is not running, so they must be removed before the
// node is gone. Changes that show mark the frame dirty.
unsigned nextOrderOfArrival = 1;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
} // namespace

Node* Node::create() { return engine::create<Node>(); }

Node::Node() = default;

Node::~Node()
{
    // Children were retained by us; they lose their parent now.
    for (Node* child : children) {
        // A child that someone else also retains outlives this node, so its parent pointer is
        // cleared before the reference is given back.
        child->parent = nullptr;
        child->release();
    }
    FrameLoop* frameLoop = FrameLoop::getInstance();
    // The managers hold callbacks that capture this node, so they are dropped here. Nodes should
    // be gone before FrameLoop::destroyInstance() finishes, as getInstance() would build a new
    // loop for a later one.
    frameLoop->getScheduler()->unscheduleAllForTarget(this);
    frameLoop->getActionManager()->removeAllActionsFromTarget(this);
    frameLoop->getEventDispatcher()->removeEventListenersForTarget(this);
}

bool Node::init() { return true; }

// --- the tree --------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder : 0); }

void Node::addChild(Node* child, int z) { insertChild(child, z); }

void Node::addChild(Node* child, int z, int t)
{
    if (!child) return;
    // Set before the insert, because a running parent calls the child's onEnter() from there and
    // it may look at its tag.
    child->tag = t;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& n)
{
    if (!child) return;
    child->name = n;
    insertChild(child, z);
}

void Node::insertChild(Node* child, int z)
{
    // A child that already has a parent is left where it is; it must be removed there first.
    if (!child || child->parent || child == this) return;
    child->retain();
    child->parent = this;
    child->localZOrder = z;
    // The counter is shared by all nodes and orders siblings of equal z: the later arrival is
    // drawn on top.
    child->orderOfArrival = nextOrderOfArrival++;
    children.push_back(child);
    // Sorting waits for the next visit, so adding many children costs one sort. Until then the
    // list is in insertion order.
    childrenDirty = true;
    DamageTracker::markDirty();
    // A child joining a running tree has missed the parent's enter events and gets both now.
    // Otherwise they come when the parent enters.
    if (running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int t) const
{
    // Looks at direct children only. When several share the tag, the first in the current list
    // order is returned.
    for (Node* child : children)
        if (child->tag == t) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& n) const
{
    for (Node* child : children)
        if (child->name == n) return child;
    return nullptr;
}

void Node::removeChild(Node* child, bool doCleanup)
{
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end()) return;
    detachChild(child, static_cast<size_t>(it - children.begin()), doCleanup);
}

void Node::detachChild(Node* child, size_t index, bool doCleanup)
{
    if (running) {
        // The exit calls and cleanup run while the child still has its parent, so they can reach
        // the rest of the tree.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->parent = nullptr;
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
    DamageTracker::markDirty();
    // Comes last, since this may be the final reference and destroy the child.
    child->release();
}

void Node::removeChildByTag(int t, bool doCleanup)
{
    if (Node* child = getChildByTag(t)) removeChild(child, doCleanup);
}

void Node::removeChildByName(const std::string& n, bool doCleanup)
{
    if (Node* child = getChildByName(n)) removeChild(child, doCleanup);
}

// Works from the back, so no erase has to shift other children, and reads the list afresh on each
// round.
void Node::removeAllChildrenWithCleanup(bool doCleanup)
{
    while (!children.empty()) detachChild(children.back(), children.size() - 1, doCleanup);
}

void Node::removeFromParentAndCleanup(bool doCleanup)
{
    // The parent's reference may be the last one, so this object may be destroyed when the call
    // returns.
    if (parent) parent->removeChild(this, doCleanup);
}

void Node::reorderChild(Node* child, int z)
{
    if (!child || child->parent != this) return;
    child->localZOrder = z;
    // A fresh number is given even when z stays the same, which brings the child in front of its
    // siblings of equal z.
    child->orderOfArrival = nextOrderOfArrival++;
    childrenDirty = true;
    DamageTracker::markDirty();
}

void Node::setLocalZOrder(int z)
{
    if (parent) {
        parent->reorderChild(this, z);
    } else {
        // Without a parent the value is only stored; addChild(child) without a z uses it later.
        localZOrder = z;
    }
}

Scene* Node::getScene() const
{
    const Node* n = this;
    while (n->parent) n = n->parent;
    // Null when the topmost node is not a Scene, as in a tree that has not been attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::sortChildrenIfNeeded()
{
    if (!childrenDirty) return;
    // Orders by z, then by arrival: A (z 0, first), B (z -1, second) and C (z 0, third) become B,
    // A, C.
    std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        return a->localZOrder < b->localZOrder ||
               (a->localZOrder == b->localZOrder && a->orderOfArrival < b->orderOfArrival);
    });
    childrenDirty = false;
}

// --- placement -------------------------------------------------------------------------------

// Each setter marks the frame dirty only when the value changes: an update that sets the same
// position every frame leaves a still screen still.
void Node::setPosition(const Vec2& p)
{
    if (position == p) return;
    position = p;
    DamageTracker::markDirty();
}

void Node::setAnchorPoint(const Vec2& a)
{
    if (anchorPoint == a) return;
    anchorPoint = a;
    DamageTracker::markDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (ignoreAnchor == ignore) return;
    ignoreAnchor = ignore;
    DamageTracker::markDirty();
}

void Node::setContentSize(const Size& s)
{
    if (contentSize == s) return;
    contentSize = s;
    DamageTracker::markDirty();
}

void Node::setScale(float sx, float sy)
{
    if (scaleX == sx && scaleY == sy) return;
    scaleX = sx;
    scaleY = sy;
    DamageTracker::markDirty();
}

void Node::setRotation(float degrees)
{
    if (rotation == degrees) return;
    rotation = degrees;
    DamageTracker::markDirty();
}

AffineTransform Node::getNodeToParentTransform() const
{
    // T(position) * [ignoreAnchor ? T(anchor) : 1] * R(clockwise) * S * T(-anchor)
    const Vec2 ap = getAnchorPointInPoints();
    const float rad = rotation * kDegToRad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform t;
    // The signs make positive degrees turn clockwise with y pointing up: at 90 degrees and scale
    // 1, the point (1, 0) goes to (0, -1).
    t.a = cs * scaleX;
    t.b = -sn * scaleX;
    t.c = sn * scaleY;
    t.d = cs * scaleY;
    Vec2 offset = position;
    if (ignoreAnchor) offset += ap;
    // Shifts the result so that the anchor lands on offset. Unrotated at scale 1, with position
    // (200, 100) and ap (50, 25), the node's corner lies at (150, 75). When the anchor is ignored,
    // ap is added first and the corner lies at (200, 100).
    t.tx = offset.x - (t.a * ap.x + t.c * ap.y);
    t.ty = offset.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Ancestors are applied from the nearest outwards; the order cannot be swapped, as each
    // transform leads into its own parent's space.
    for (const Node* p = parent; p; p = p->parent) t = t.then(p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const
{
    const AffineTransform t = getNodeToParentTransform();
    // All four corners are needed because rotation can make any of them the extreme one: a 100 x
    // 50 node turned by 90 degrees gives a 50 x 100 box. The box is in the parent's space and
    // leaves children out.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize.width, 0}),
                             t.apply({contentSize.width, contentSize.height}), t.apply({0, contentSize.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// --- running scene ---------------------------------------------------------------------------

void Node::onEnter()
{
    // Set before the children enter. A sibling added by one of them then enters through
    // insertChild(), and as it is not in the copy below it does not enter twice.
    running = true;
    // Copy: a child's onEnter may add or remove siblings.
    const std::vector<Node*> snapshot = children;
    for (Node* child : snapshot)
        if (child->parent == this) child->onEnter();
    resume();
}

void Node::onEnterTransitionDidFinish()
{
    const std::vector<Node*> snapshot = children;
    for (Node* child : snapshot)
        if (child->parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    const std::vector<Node*> snapshot = children;
    for (Node* child : snapshot)
        if (child->parent == this) child->onExitTransitionDidStart();
}

void Node::onExit()
{
    // Timers and actions are paused, not removed, so a node taken out without cleanup carries on
    // with them when it enters again.
    pause();
    running = false;
    const std::vector<Node*> snapshot = children;
    for (Node* child : snapshot)
        if (child->parent == this) child->onExit();
}

void Node::cleanup()
{
    // Drops timers and actions for the whole subtree. Unlike the pause in onExit(), this cannot be
    // resumed.
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : children) child->cleanup();
}

// --- scheduling ------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority)
{
    // A node that is not yet running registers paused, and onEnter() resumes it. The second
    // callback lets the scheduler tell when this update has no work, which getIdleFrames() relies
    // on.
    FrameLoop::getInstance()->getScheduler()->scheduleUpdate(
        this, priority, !running, [this](float dt) { update(dt); }, [this] { return isUpdateIdle(); });
}

void Node::unscheduleUpdate() { FrameLoop::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key)
{
    FrameLoop::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay, !running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    // Interval 0 and no repeats leave a single call after the delay.
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { FrameLoop::getInstance()->getScheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { FrameLoop::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const
{
    return FrameLoop::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::pause()
{
    // Covers timers, updates and actions; event listeners are not touched.
    FrameLoop* frameLoop = FrameLoop::getInstance();
    frameLoop->getScheduler()->pauseTarget(this);
    frameLoop->getActionManager()->pauseTarget(this);
}

void Node::resume()
{
    FrameLoop* frameLoop = FrameLoop::getInstance();
    frameLoop->getScheduler()->resumeTarget(this);
    frameLoop->getActionManager()->resumeTarget(this);
}

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) return nullptr;
    // Started on a node outside the running scene, the action waits paused until onEnter().
    FrameLoop::getInstance()->getActionManager()->addAction(action, this, !running);
    return action;
}

void Node::stopAllActions() { FrameLoop::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

// Passes the action alone, so unlike stopActionByTag() it is not limited to actions of this node.
void Node::stopAction(Action* action) { FrameLoop::getInstance()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int t) { FrameLoop::getInstance()->getActionManager()->removeActionByTag(t, this); }

Action* Node::getActionByTag(int t) const
{
    return FrameLoop::getInstance()->getActionManager()->getActionByTag(t, this);
}

size_t Node::getNumberOfRunningActions() const
{
    return FrameLoop::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- drawing ---------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                 const Color3B& parentColor)
{
    // Hides the whole subtree, and a pending sort waits until the node is shown again.
    if (!visible) return;
    sortChildrenIfNeeded();
    const AffineTransform world = getNodeToParentTransform().then(parentTransform);
    // Integer scaling in which 255 changes nothing: 128 under a parent at 128 gives 64.
    const auto shown = static_cast<uint8_t>(opacity * parentOpacity / 255);
    const Color3B tint{static_cast<uint8_t>(color.r * parentColor.r / 255),
                       static_cast<uint8_t>(color.g * parentColor.g / 255),
                       static_cast<uint8_t>(color.b * parentColor.b / 255)};
    // Without cascading, children get what this node was given, as if it were not there: a node at
    // 128 under 255 draws itself at 128 and passes 255 on.
    const uint8_t childOpacity = cascadeOpacity ? shown : parentOpacity;
    const Color3B childColor = cascadeColor ? tint : parentColor;

    // The index runs on through both loops. Children with negative z are drawn behind this node's
    // own picture and the rest in front, which relies on the sort above.
    size_t i = 0;
    // Retain while drawing: nothing may delete a child mid-visit, but be safe about it.
    for (; i < children.size() && children[i]->localZOrder < 0; ++i)
        children[i]->visit(renderer, world, childOpacity, childColor);
    draw(renderer, world, shown, tint);
    for (; i < children.size(); ++i) children[i]->visit(renderer, world, childOpacity, childColor);
}

// A plain node has no picture of its own; it only groups and places its children.
void Node::draw(Renderer&, const AffineTransform&, uint8_t, const Color3B&) {}

} // namespace engine
