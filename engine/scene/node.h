// The scene-graph node: transform, children in z order, colour, lifecycle, actions and schedules.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/affine_transform.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/render_queue.h"
#include "engine/base/scheduler.h"
#include "engine/core/ref.h"

namespace eng {

class Action;
class ActionManager;
class Component;
class EventDispatcher;
class Scene;
class Touch;

/// A node of the scene graph. Conventions: design units, y up; the position is where the anchor
/// point (a fraction of the content size, (0, 0) lower left) sits in the parent; rotations are
/// clockwise degrees; scale applies about the anchor point. A node owns (retains) its children.
///
/// Children are drawn in ascending local z order, equal z in the order they were added (or last
/// reordered): those with z < 0 behind the node's own drawing, the others in front.
///
/// Lifecycle: a node is "running" between `onEnter` (it joined a running scene) and `onExit`;
/// `onEnterTransitionDidFinish` follows once the scene's entry transition is over (at once when
/// the node joins a scene that is already shown), `onExitTransitionDidStart` precedes `onExit`.
/// Actions, schedules and touch listeners of a node run only while it is running and not paused.
/// `cleanup` (on removal with cleanup, the default) stops them for good.
class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    /// A new empty node, autoreleased.
    static Node* create();
    virtual bool init() { return true; }

    // --- Geometry --------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    /// The anchor point in node units (anchor x content size).
    Vec2 getAnchorPointInPoints() const;
    /// When set, the position places the lower-left corner instead of the anchor point (the
    /// anchor stays the centre of rotation and scale). Scenes and layers set it.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The horizontal scale (as set by setScale(s)).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Clockwise degrees.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    /// The transform from this node's space to its parent's.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    /// To the space of the root of this node's tree (the scene: design units).
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// As above, relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// A touch's location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    /// The content rectangle (0, 0, width, height) mapped into the parent's space.
    Rect getBoundingBox() const;

    // --- Tree --------------------------------------------------------------------------------------
    /// Adds a child with its own z order and tag. Refused (with a log line) when it has a parent.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, std::string_view name);
    /// Removes a child; with cleanup its actions, schedules and listeners stop for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);

    /// The first direct child with the tag or name, or none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    template <typename T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    /// The children (in drawing order once a frame has been drawn since the last change).
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// The scene this node belongs to, or none.
    Scene* getScene() const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    /// Changes a child's z order; it becomes the last among children of equal z.
    virtual void reorderChild(Node* child, int localZOrder);
    /// Sorts the children into drawing order (done before each draw).
    void sortAllChildren();
    /// The position in drawing order among siblings of equal z (later is in front).
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string_view name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// Any object the node keeps for its user (retained).
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- Colour ------------------------------------------------------------------------------------
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    /// When enabled, children's displayed colour (opacity) is multiplied by this node's displayed one.
    virtual void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    /// The colour the node is drawn with: its own, times its parent's displayed colour when the
    /// parent cascades colour.
    Color3B getDisplayedColor() const;
    uint8_t getDisplayedOpacity() const;

    // --- Components --------------------------------------------------------------------------------
    /// Attaches a component (retained) and calls its `onAdd`, then its `onEnter` when this node
    /// is running. Refused (false) for none, for one that has an owner, and for a non-empty name
    /// that another component of this node has.
    bool addComponent(Component* component);
    /// Detaches one of this node's components: `onExit` when the node is running, then
    /// `onRemove`; then it is released. False when it is not attached here.
    bool removeComponent(Component* component);
    /// Detaches the component of that name; false when there is none.
    bool removeComponent(std::string_view name);
    /// Detaches every component, the last attached first.
    void removeAllComponents();
    /// The component of that name, or none.
    Component* getComponent(std::string_view name) const;
    template <typename T>
    T* getComponent(std::string_view name) const {
        return dynamic_cast<T*>(getComponent(name));
    }
    /// The attached components in the order they were added.
    const std::vector<Component*>& getComponents() const { return components_; }

    // --- Lifecycle ---------------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions, schedules and listeners of this node and its descendants, and detaches
    /// their components.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    /// Pauses or resumes this node's actions, schedules and listeners (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // --- Actions -----------------------------------------------------------------------------------
    /// Runs an action on this node (it starts paused until the node is running). Returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    /// Stops the first running action with the tag.
    void stopActionByTag(int tag);
    /// Stops every running action with the tag.
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;

    // --- Schedules ---------------------------------------------------------------------------------
    /// Calls `update(dt)` every frame, at priority 0 (lower priorities run first).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// Per-frame work; called after `scheduleUpdate`.
    virtual void update(float dt);
    /// A callback every frame (interval 0) or every `interval` seconds, under a key of this node:
    /// scheduling a key again replaces the pending one.
    void schedule(Scheduler::Callback callback, std::string_view key);
    void schedule(Scheduler::Callback callback, float interval, std::string_view key);
    void schedule(Scheduler::Callback callback, float interval, unsigned repeat, float delay,
                  std::string_view key);
    /// Once, after `delay` seconds.
    void scheduleOnce(Scheduler::Callback callback, float delay, std::string_view key);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    void unscheduleAllCallbacks();

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // --- Drawing -----------------------------------------------------------------------------------
    /// Appends this node and its visible descendants to the queue. `parentTransform` maps the
    /// parent's space to target pixels; `parentColor` and `parentOpacity` are what the parent
    /// passes down (white and 255 unless it cascades).
    virtual void visit(RenderQueue& queue, const AffineTransform& parentTransform, const Color3B& parentColor,
                       uint8_t parentOpacity);
    /// As visit, with `transform` as this node's own transform to target pixels (its position,
    /// rotation and scale are not applied, its visibility is not checked): for drawing a node
    /// into an image of its own.
    void visitWithTransform(RenderQueue& queue, const AffineTransform& transform, const Color3B& parentColor,
                            uint8_t parentOpacity);
    /// Draws this node alone; `transform` maps this node's space to target pixels. The displayed
    /// colour and opacity of this frame are in getDrawColor() and getDrawOpacity().
    virtual void draw(RenderQueue& queue, const AffineTransform& transform);

    /// Nodes are made by `create()` functions (which run `init`) and owned through references.
    Node();
    ~Node() override;

  protected:
    /// The colour to draw with, given the colour the parent passes down. Overriding this changes
    /// what the node shows and, when it cascades, what its children show.
    virtual Color3B computeDisplayedColor(const Color3B& inherited) const;
    virtual uint8_t computeDisplayedOpacity(uint8_t inherited) const;
    const Color3B& getDrawColor() const { return drawColor_; }
    uint8_t getDrawOpacity() const { return drawOpacity_; }
    void markTransformDirty() { transformDirty_ = true; }

  private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);
    void detachComponent(size_t index);
    /// Enters (or exits) every attached component that has not (or has) entered.
    void passToComponents(bool enter);
    static void enterComponent(Component* component);
    static void exitComponent(Component* component);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::vector<Component*> components_;  // retained
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    Ref* userObject_ = nullptr;
    void* userData_ = nullptr;
    Color3B color_;
    uint8_t opacity_ = 255;
    Color3B drawColor_;
    uint8_t drawOpacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    bool transitionFinished_ = false;
    bool paused_ = false;
    bool reorderDirty_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;
};

}  // namespace eng
