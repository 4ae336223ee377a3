// The menu.
#include "engine/menu/menu.h"

#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/ui/clipping.h"
#include "engine/ui/touch_interceptor.h"

namespace eng {

// Follows one touch from press to release and turns it into selected, unselected and activate
// calls on the child items. The listener made in initWithArray feeds the four touch handlers,
// which share selectedItem_, trackedTouch_ and state_. The state is waiting until a press hits an
// item, tracking while items follow the touch, and taken over once an interceptor claims the drag.
// A release, a cancel and leaving the scene go through stopTracking, which puts the menu back to
// waiting. The align methods are separate and only place the children.
Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(Vec2::ZERO);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    int z = 0;
    // Null entries are skipped without using up a z value: {a, null, b} puts a at 0 and b at 1.
    // Later items are in front, and itemForTouch tries them first.
    for (MenuItem* item : items) {
        if (item) addChild(item, z++);
    }
    // Made once, so a second init keeps the same listener. The extra reference lets it outlive a
    // removal from the dispatcher and be registered again in onEnter.
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    return true;
}

void Menu::onEnter() {
    // Registered on every entry: a removal with cleanup drops the node's listeners.
    if (!listener_->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    Layer::onEnter();
}

Menu::~Menu() {
    // The listener's callbacks hold a bare pointer to this menu, so it must leave the dispatcher
    // before the menu is gone.
    if (listener_) {
        getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}

bool Menu::isShownWithAncestors() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) {
    const Vec2 location = touch->getLocation();
    // Hit testing walks the children backwards to meet the front-most first, which is right only
    // when they are sorted.
    sortAllChildren();
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->containsWorldPoint(location) && isPointVisibleThroughClipping(item, location)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Moves within one item end here; otherwise each of them would select the item again and
    // restart its press effect.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::stopTracking() {
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset();
    trackedTouch_ = nullptr;
    state_ = State::kWaiting;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while the first is followed, and so is left to other listeners.
    if (state_ != State::kWaiting || !enabled_ || !isShownWithAncestors()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    // Item and interceptor code called below may drop the last outside reference to the menu; this
    // one holds it until the handler returns.
    RefPtr<Menu> keep(this);
    state_ = State::kTracking;
    trackedTouch_ = touch;
    select(item);
    forwardTouchToInterceptor(this, TouchPhase::kBegan, touch);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (touch != trackedTouch_ || state_ == State::kWaiting) return;
    RefPtr<Menu> keep(this);
    if (state_ == State::kTracking && forwardTouchToInterceptor(this, TouchPhase::kMoved, touch)) {
        // A scroll view above took the drag: nothing fires for this touch.
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_.reset();
        // trackedTouch_ is kept, so later moves and the release of this touch still reach the
        // interceptor.
        state_ = State::kTakenOver;
        return;
    }
    if (state_ == State::kTakenOver) {
        forwardTouchToInterceptor(this, TouchPhase::kMoved, touch);
        return;
    }
    // Off every item this passes null, which unselects the current item but keeps tracking, so
    // sliding back on selects again.
    select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (touch != trackedTouch_ || state_ == State::kWaiting) return;
    RefPtr<Menu> keep(this);
    forwardTouchToInterceptor(this, TouchPhase::kEnded, touch);
    // Taken before stopTracking clears the member and resets the state that the next line reads.
    // It also keeps the item alive through its callback.
    RefPtr<MenuItem> item = selectedItem_;
    const bool fire = state_ == State::kTracking && item && item->getParent() == this;
    // Done before activate, so the callback finds the menu idle and the item unselected.
    stopTracking();
    // The menu may have been disabled (or the item removed) while the touch was down.
    if (fire && enabled_ && item->isEnabled()) item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (touch != trackedTouch_ || state_ == State::kWaiting) return;
    RefPtr<Menu> keep(this);
    forwardTouchToInterceptor(this, TouchPhase::kCancelled, touch);
    stopTracking();
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child && child == selectedItem_.get()) {
        // The touch goes on, but nothing fires when it ends.
        selectedItem_->unselected();
        selectedItem_.reset();
    }
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    // Cleared while the item is still a child, so unselected() runs on it before it leaves the
    // menu.
    if (selectedItem_) {
        selectedItem_->unselected();
        selectedItem_.reset();
    }
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::onExit() {
    // Without this a menu that left in mid-touch would come back still tracking, and onTouchBegan
    // would refuse new touches.
    if (state_ != State::kWaiting) stopTracking();
    Layer::onExit();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding cancels the extra one the loop adds. Two items 40 high with
    // padding 10 give -10 + 50 + 50 = 90, so y starts at 45 and the centres land at 25 and -25.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        // The position is the middle of the item's slot, which fits the middle anchor that menu
        // items are given at init.
        child->setPosition(0.0f, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    // Widths 100 and 60 with padding 20 total 180: x starts at -90, the centres are at -40 and 60,
    // and the row ends at 90.
    float x = -width / 2.0f;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0.0f);
        x += w + padding;
    }
}

}  // namespace eng
