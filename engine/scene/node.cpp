// The scene-graph node.
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/action.h"
#include "engine/scene/action_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/touch.h"

namespace eng {
namespace {

// Increases for every child added or reordered: ties of z are drawn in this order.
uint64_t g_orderOfArrival = 0;

}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node()
    : scheduler_(Director::getInstance()->getScheduler()),
      actionManager_(Director::getInstance()->getActionManager()),
      eventDispatcher_(Director::getInstance()->getEventDispatcher()) {}

// Members are undone one by one because other objects hold pointers to this node: components and
// children are detached first, and the scheduler, action manager and dispatcher drop their entries
// last.
Node::~Node() {
    // Components hear of it while the node is still whole.
    removeAllComponents();
    // Children get no onExit or cleanup here, only a cleared parent and one release. A child that
    // someone else still retains lives on as the root of its own tree and can be added again,
    // since addChild tests parent_.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // A node that goes away without a cleanup (removed with cleanup false, or never added) must
    // not leave callbacks behind that point at it.
    scheduler_->unscheduleAllForTarget(this);
    actionManager_->removeAllActionsFromTarget(this);
    eventDispatcher_->removeEventListenersForTarget(this);
    if (userObject_) userObject_->release();
}

// --- Geometry ------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    // An unchanged position keeps the cached matrix valid, so setting the same place every frame
    // costs no recomputation.
    if (position_ == position) return;
    position_ = position;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor_ == anchor) return;
    anchor_ = anchor;
    transformDirty_ = true;
}

// Goes through the virtual getContentSize, so an overridden size counts. Anchor (0.5, 0.5) on a
// 100 x 40 node gives (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    const Size& size = getContentSize();
    return {anchor_.x * size.width, anchor_.y * size.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

// The cached matrix contains the anchor in points, which depends on the size, so a resize must
// dirty it. A subclass that overrides getContentSize has to call markTransformDirty itself when
// its size changes.
void Node::setContentSize(const Size& size) {
    if (contentSize_ == size) return;
    contentSize_ = size;
    transformDirty_ = true;
}

// The uniform and per-axis setters all end in the virtual two-value setScale, so a subclass can
// react to them by overriding that one.
void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    transformDirty_ = true;
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}

void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

// Computed lazily: the setters only mark the matrix dirty, and the first reader rebuilds it, which
// is why the cache is mutable. The returned reference is to that cache, so its contents change
// with a later rebuild; copy it to keep an old value.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    const Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = position_;
    // Adding the anchor offset cancels the subtraction at the end, so the lower-left corner lands
    // on position_ at scale 1 without rotation. Scaling still works about the anchor: position 0,
    // anchor offset 50 and scale 2 put the left edge at 50 - 100 = -50.
    if (ignoreAnchor_) pos += ap;
    float cs = 1.0f, sn = 0.0f;
    if (rotation_ != 0.0f) {
        const double radians = static_cast<double>(rotation_) * 3.14159265358979323846 / 180.0;
        cs = static_cast<float>(std::cos(radians));
        sn = static_cast<float>(std::sin(radians));
    }
    // translate(pos) * rotate-clockwise * scale * translate(-anchor)
    AffineTransform t;
    // A point maps as x' = a*x + c*y + tx and y' = b*x + d*y + ty. The minus sign on b makes
    // positive angles clockwise with y up: at 90 degrees (1, 0) goes to (0, -1).
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    // The translation is chosen so that the anchor lands exactly on pos. With pos (100, 100),
    // anchor offset (50, 20) and scale 2, tx = 100 - 100 = 0 and ty = 100 - 40 = 60, and the
    // anchor maps back to (100, 100).
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform is applied first and the
    // root's last. The product is not cached: a call costs one multiplication per ancestor.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

// Builds and inverts the whole chain on each call; to convert many points, take
// getWorldToNodeTransform once. A zero scale on the node or an ancestor has no mathematical
// inverse.
Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// Covers only this node's own content size; children that reach beyond it are not counted.
Rect Node::getBoundingBox() const {
    const Size& size = getContentSize();
    return getNodeToParentTransform().applyToRect(Rect(0.0f, 0.0f, size.width, size.height));
}

// --- Tree ----------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Passes on the z order and tag the child already carries, so values set before adding
    // survive.
    if (child) addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    if (child->parent_ || child == this) {
        log(LogLevel::kWarning, "addChild: the node already has a parent");
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

// Separate from the tag overload and not routed through it: a subclass that must see every added
// child has to override both. The child's tag is left as it was.
void Node::addChild(Node* child, int localZOrder, std::string_view name) {
    if (!child) return;
    if (child->parent_ || child == this) {
        log(LogLevel::kWarning, "addChild: the node already has a parent");
        return;
    }
    child->name_ = name;
    insertChild(child, localZOrder);
}

// The child is retained and fully linked before onEnter, so that callback can already use its
// parent and scene. It goes to the end of the list whatever its z; sortAllChildren moves it into
// place later.
void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    children_.push_back(child);
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++g_orderOfArrival;
    reorderDirty_ = true;
    if (running_) {
        child->onEnter();
        // A node that joins a scene already shown has nothing more to wait for.
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

// The exit calls and cleanup run while the child is still linked, so they can reach the parent and
// the scene. The release comes last because it may drop the final reference.
void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit callbacks may have changed the children: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A callback already removed the child, and that nested call dropped this node's reference; a
    // second release would take one that belongs to someone else.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

// Calls detachChild directly, so an override of removeChild does not see these removals. Children
// that exit callbacks add meanwhile are removed too, as the loop runs until the list is empty.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

// The parent's reference may be the last one, so a caller that goes on using the node must retain
// it first.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Searches in list order, which sorting can change, so among duplicates the match may differ after
// a reorder. INVALID_TAG is compared like any tag and finds the first untagged child.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// An empty name matches the first unnamed child, unlike getComponent, which returns none for it.
Node* Node::getChildByName(std::string_view name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// The search starts at the node itself, so a scene returns itself.
Scene* Node::getScene() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (auto* scene = dynamic_cast<const Scene*>(n)) return const_cast<Scene*>(scene);
    }
    return nullptr;
}

// Without a parent the value is only stored, and the one-argument addChild uses it later.
void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// The new arrival number moves the child behind its equals in the list even when z stays the same:
// A (arrival 1) and B (2), both z 0, become B, A once A gets 3.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++g_orderOfArrival;
    reorderDirty_ = true;
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    // std::sort is not stable, so ties need the arrival number, which is unique to each insertion
    // or reorder. Given as z/arrival, A 0/1, B 0/2 and C -1/3 sort to C, A, B.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

void Node::setUserObject(Ref* object) {
    // Retaining before releasing matters when the same object is set again: its only reference may
    // be the one released next.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// --- Colour --------------------------------------------------------------------------------------

Color3B Node::computeDisplayedColor(const Color3B& inherited) const {
    return multiplyColor(color_, inherited);
}

uint8_t Node::computeDisplayedOpacity(uint8_t inherited) const {
    return multiplyChannel(opacity_, inherited);
}

// Walks up through the parents until one does not cascade, and calls the same virtual hook as
// visiting does. It does not read drawColor_, so it is current even when no frame has been drawn
// since a change.
Color3B Node::getDisplayedColor() const {
    const Color3B inherited =
        parent_ && parent_->cascadeColor_ ? parent_->getDisplayedColor() : Color3B::WHITE;
    return computeDisplayedColor(inherited);
}

uint8_t Node::getDisplayedOpacity() const {
    const uint8_t inherited = parent_ && parent_->cascadeOpacity_ ? parent_->getDisplayedOpacity() : 255;
    return computeDisplayedOpacity(inherited);
}

// --- Lifecycle -----------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter: a sibling added from a child's onEnter is then entered by
    // insertChild, and the running_ test below keeps it from entering twice.
    running_ = true;
    // Index loop: a child's onEnter may add or remove siblings.
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        if (!child->running_) child->onEnter();
    }
    // Starts what was registered as paused while the node was not running. It also clears paused_,
    // so a pause requested before entering does not last.
    resume();
    passToComponents(true);
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onExitTransitionDidStart();
}

void Node::onExit() {
    // Components exit while the node still counts as running; in onEnter they come last, after it
    // has resumed.
    passToComponents(false);
    running_ = false;
    transitionFinished_ = false;
    pause();
    paused_ = false;  // paused by leaving, not by request: entering again resumes
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        if (child->running_) child->onExit();
    }
}

// Leaves the tree itself alone: children stay attached and running_ is unchanged. Actions and
// schedules removed here do not come back when the node is added again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher_->removeEventListenersForTarget(this);
    removeAllComponents();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

// --- Components ----------------------------------------------------------------------------------

bool Node::addComponent(Component* component) {
    if (!component) return false;
    if (component->owner_) {
        log(LogLevel::kWarning, "node: component \"%s\" already has an owner", component->name_.c_str());
        return false;
    }
    // Only non-empty names must be unique; unnamed components may repeat but cannot be found by
    // name.
    if (!component->name_.empty() && getComponent(component->name_)) {
        log(LogLevel::kWarning, "node: a component \"%s\" is attached already", component->name_.c_str());
        return false;
    }
    component->retain();
    component->owner_ = this;
    components_.push_back(component);
    RefPtr<Component> keep(component);  // its callbacks may detach it
    component->onAdd();
    // onAdd may have detached the component again, in which case owner_ no longer points here and
    // it must not enter. The result is still true.
    if (running_ && component->owner_ == this) enterComponent(component);
    return true;
}

bool Node::removeComponent(Component* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end()) return false;
    detachComponent(static_cast<size_t>(it - components_.begin()));
    return true;
}

bool Node::removeComponent(std::string_view name) {
    Component* component = getComponent(name);
    return component && removeComponent(component);
}

void Node::removeAllComponents() {
    while (!components_.empty()) detachComponent(components_.size() - 1);
}

Component* Node::getComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (Component* component : components_) {
        if (component->name_ == name) return component;
    }
    return nullptr;
}

void Node::detachComponent(size_t index) {
    // Out of the list first: the callbacks may add or remove components.
    Component* component = components_[index];
    components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(index));
    // owner_ stays set through both callbacks, so they can still reach the node, though
    // getComponent no longer finds the component. It is cleared before the release so that a
    // component kept alive elsewhere can be attached again.
    exitComponent(component);
    component->onRemove();
    component->owner_ = nullptr;
    component->release();
}

// The flag is set before the call, so a nested request cannot enter twice, and exitComponent calls
// onExit only after a matching onEnter.
void Node::enterComponent(Component* component) {
    if (component->entered_) return;
    component->entered_ = true;
    component->onEnter();
}

void Node::exitComponent(Component* component) {
    if (!component->entered_) return;
    component->entered_ = false;
    component->onExit();
}

void Node::passToComponents(bool enter) {
    if (components_.empty()) return;
    // A copy: a component's call may attach or detach others (those attached meanwhile have had
    // their call already, those detached no longer hear).
    const std::vector<RefPtr<Component>> current(components_.begin(), components_.end());
    for (const RefPtr<Component>& component : current) {
        if (component->owner_ != this) continue;
        if (enter) {
            enterComponent(component.get());
        } else {
            exitComponent(component.get());
        }
    }
}

void Node::pause() {
    paused_ = true;
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
    eventDispatcher_->pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
    eventDispatcher_->resumeEventListenersForTarget(this);
}

// --- Actions -------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Added paused unless the node is running and not paused; resume, which onEnter also calls,
    // sets it going. The schedule functions below pass the same condition.
    actionManager_->addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAction(Action* action) {
    actionManager_->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager_->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager_->removeAllActionsByTag(tag, this);
}

void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager_->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return actionManager_->getNumberOfRunningActionsByTag(this, tag);
}

// --- Schedules -----------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a bare pointer to this node, so the entry must not outlive it; the
    // destructor unschedules it for that reason.
    scheduler_->scheduleUpdate(this, priority, !running_ || paused_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler_->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(Scheduler::Callback callback, std::string_view key) {
    schedule(std::move(callback), 0.0f, key);
}

void Node::schedule(Scheduler::Callback callback, float interval, std::string_view key) {
    scheduler_->schedule(std::move(callback), this, interval, !running_ || paused_, key);
}

void Node::schedule(Scheduler::Callback callback, float interval, unsigned repeat, float delay,
                    std::string_view key) {
    scheduler_->schedule(std::move(callback), this, interval, repeat, delay, !running_ || paused_, key);
}

void Node::scheduleOnce(Scheduler::Callback callback, float delay, std::string_view key) {
    scheduler_->scheduleOnce(std::move(callback), this, delay, !running_ || paused_, key);
}

void Node::unschedule(std::string_view key) {
    scheduler_->unschedule(key, this);
}

bool Node::isScheduled(std::string_view key) const {
    return scheduler_->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler_->unscheduleAllForTarget(this);
}

// --- Drawing -------------------------------------------------------------------------------------

void Node::visit(RenderQueue& queue, const AffineTransform& parentTransform, const Color3B& parentColor,
                 uint8_t parentOpacity) {
    // Hides the whole subtree, as the children are reached only from here on.
    if (!visible_) return;
    visitWithTransform(queue, parentTransform * getNodeToParentTransform(), parentColor, parentOpacity);
}

void Node::visitWithTransform(RenderQueue& queue, const AffineTransform& transform,
                              const Color3B& parentColor, uint8_t parentOpacity) {
    // Stored before draw runs, since a subclass's draw reads them through getDrawColor and
    // getDrawOpacity.
    drawColor_ = computeDisplayedColor(parentColor);
    drawOpacity_ = computeDisplayedOpacity(parentOpacity);
    // White and 255 leave a child's own values unchanged, which matches what getDisplayedColor and
    // getDisplayedOpacity assume for a parent that does not cascade.
    const Color3B passColor = cascadeColor_ ? drawColor_ : Color3B::WHITE;
    const uint8_t passOpacity = cascadeOpacity_ ? drawOpacity_ : 255;
    // The split below relies on sorted children. With z values -2, -1, 0 and 3 the first loop
    // stops at index 2, the node draws itself, and the second loop goes on from there.
    sortAllChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(queue, transform, passColor, passOpacity);
    }
    draw(queue, transform);
    for (; i < children_.size(); ++i) children_[i]->visit(queue, transform, passColor, passOpacity);
}

// Empty on purpose of structure: a plain node adds nothing to the queue and only groups and
// transforms its children.
void Node::draw(RenderQueue&, const AffineTransform&) {}

}  // namespace eng
