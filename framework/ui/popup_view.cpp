// The popup: show and hide animations of its two nodes, resting styles, events and input.
#include "framework/ui/popup_view.h"

#include <algorithm>

#include "engine/core/ref.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/director.h"

namespace ccx {
namespace {

// Plays a popup's show and hide. Either one starts an action on each of the two node slots, then a
// delayed call on the popup itself that ends the phase, sets the state and reports it. The slots
// keep the resting position, scale or opacity, which is captured before the first animation
// changes it and put back before a show and after a hide. Touch and key handlers read the same
// state to decide whether input stays with the popup. Node tags and modes have to be set before
// `runShow` for the nodes to be animated.
constexpr float kEaseRate = 2.0f;

// One window width or height in a direction.
eng::Vec2 offsetOf(uint32_t direction) {
    const eng::Size window = eng::Director::getInstance()->getVisibleSize();
    switch (direction) {
        case CCxPopupView::ActionMode::Left:
            return eng::Vec2(-window.width, 0);
        case CCxPopupView::ActionMode::Up:
            return eng::Vec2(0, window.height);
        case CCxPopupView::ActionMode::Down:
            return eng::Vec2(0, -window.height);
        // Right has the value 0, so a mode made from the bare `Move` kind comes in from the right
        // and leaves to the right.
        default:
            return eng::Vec2(window.width, 0);
    }
}

// A fading node passes its opacity down to everything it holds: a front node is an empty node
// whose look is its children (the window, its frames, its texts), which a fade of the node alone
// would leave untouched.
void cascadeOpacityThrough(eng::Node* node) {
    node->setCascadeOpacityEnabled(true);
    for (eng::Node* child : node->getChildren()) cascadeOpacityThrough(child);
}

eng::ActionInterval* easedScale(float duration, float scale) {
    return eng::EaseInOut::create(eng::ScaleTo::create(duration, scale), kEaseRate);
}

}  // namespace

CCxPopupView* CCxPopupView::create() {
    return eng::createAutoreleased<CCxPopupView>();
}

bool CCxPopupView::init() {
    if (!CCxTouchableView::init()) return false;
    slots_[0].mode = ActionMode(ActionMode::Fade);
    slots_[0].delay = 0.4f;
    slots_[1].mode = ActionMode(ActionMode::Pop);
    slots_[1].delay = 0.32f;
    setBlockKeys(true);
    setTouchListener(true);
    return true;
}

eng::Node* CCxPopupView::getNode(int index) const {
    if (index < 0 || index > 1 || slots_[index].tag == -1) return nullptr;
    return getChildByTag(slots_[index].tag);
}

void CCxPopupView::setBackActionMode(ActionMode mode, float delay) {
    slots_[0].mode = mode;
    slots_[0].delay = delay;
}

void CCxPopupView::setFrontActionMode(ActionMode mode, float delay) {
    slots_[1].mode = mode;
    slots_[1].delay = delay;
}

void CCxPopupView::setEventCallback(EventCallback callback) {
    eventCallback_ = std::move(callback);
}

void CCxPopupView::notify(int code) {
    if (!eventCallback_) return;
    // The callback may replace itself or remove the popup: keep both until it returns.
    eng::RefPtr<CCxPopupView> keep(this);
    EventCallback callback = eventCallback_;
    callback(this, code);
}

// Plain and unknown kinds hold no captured value, so for them a restore depends on `styleStored`
// alone.
bool CCxPopupView::Slot::knows(uint32_t kind) const {
    switch (kind) {
        case ActionMode::Move:
            return positionKnown;
        case ActionMode::Pop:
            return scaleKnown;
        case ActionMode::Fade:
            return opacityKnown;
        default:
            return false;
    }
}

// Captures just the property that the slot's kind animates. `styleCapture_` is true before the
// first show and again after a completed one; in between, the nodes may be in mid-animation and
// their values are not resting values.
void CCxPopupView::storeOriginalNodeStyle() {
    if (!styleCapture_) return;
    for (int i = 0; i < 2; ++i) {
        eng::Node* node = getNode(i);
        Slot& slot = slots_[i];
        if (!node || slot.styleStored) continue;
        // Set for a plain node too, although nothing is captured: the restore uses this mark to
        // switch it off.
        slot.styleStored = true;
        switch (slot.mode.kind()) {
            case ActionMode::Move:
                slot.position = node->getPosition();
                slot.positionKnown = true;
                break;
            case ActionMode::Pop:
                slot.scale = node->getScale();
                slot.scaleKnown = true;
                break;
            case ActionMode::Fade:
                slot.opacity = node->getOpacity();
                slot.opacityKnown = true;
                break;
            default:
                break;
        }
    }
}

void CCxPopupView::restoreOriginalNodeStyle() {
    for (int i = 0; i < 2; ++i) {
        eng::Node* node = getNode(i);
        Slot& slot = slots_[i];
        // A captured style is put back even when a show during a show or a hide could not mark
        // it stored again: otherwise a kept popup would rest where its hide left it (off-screen).
        if (!node || !(slot.styleStored || slot.knows(slot.mode.kind()))) continue;
        // Read before the mark is cleared, because the Plain case below needs it. Clearing the
        // mark lets the next store capture again.
        const bool stored = slot.styleStored;
        slot.styleStored = false;
        switch (slot.mode.kind()) {
            case ActionMode::Plain:
                if (stored) node->setVisible(false);
                break;
            case ActionMode::Fade:
                node->setOpacity(slot.opacity);
                break;
            case ActionMode::Pop:
                node->setScale(slot.scale);
                break;
            case ActionMode::Move:
                node->setPosition(slot.position);
                break;
            default:
                break;
        }
    }
}

// Replaces whatever the slot is playing. A show first jumps to its start value, while a hide
// animates on from the node's current value, so a hide can take over from a half-finished show
// without a jump.
float CCxPopupView::startSlotAction(int index, bool show) {
    eng::Node* node = getNode(index);
    // Below the 0 from which the callers take their maximum, so a missing node does not affect the
    // wait.
    if (!node) return -1;
    const Slot& slot = slots_[index];
    const float d = slot.delay;
    node->stopAllActionsByTag(kActionTag);
    // Once captured, the resting fields are the truth even when a show during a show or a hide
    // could not capture again; before that the node's own values are its resting style.
    const eng::Vec2 restPos = slot.positionKnown ? slot.position : node->getPosition();
    const float restScale = slot.scaleKnown ? slot.scale : node->getScale();
    const uint8_t restOpacity = slot.opacityKnown ? slot.opacity : node->getOpacity();
    eng::Action* action = nullptr;
    switch (slot.mode.kind()) {
        case ActionMode::Plain:
            if (show) node->setVisible(true);
            break;
        case ActionMode::Fade:
            // Done for both show and hide, and repeated each time, so children added since the
            // last animation fade as well.
            cascadeOpacityThrough(node);
            if (show) {
                node->setOpacity(0);
                node->setVisible(true);
                action = eng::FadeTo::create(d, restOpacity);
            } else {
                action = eng::Sequence::create(eng::FadeTo::create(d, 0), eng::Hide::create());
            }
            break;
        case ActionMode::Pop:
            if (show) {
                node->setScale(0);
                node->setVisible(true);
                // Overshoots and settles: with a delay of 0.32 and a resting scale of 1, the node
                // grows to 1.2 in 0.24 seconds and shrinks to 1 in 0.08. The hide mirrors this,
                // 0.08 seconds up to 1.2 and 0.24 down to 0.
                action = eng::Sequence::create(easedScale(0.75f * d, 1.2f * restScale),
                                               easedScale(0.25f * d, restScale));
            } else {
                action = eng::Sequence::create(easedScale(0.25f * d, 1.2f * restScale),
                                               easedScale(0.75f * d, 0), eng::Hide::create());
            }
            break;
        case ActionMode::Move:
            if (show) {
                // In a window 1280 wide, a node resting at x 640 that comes from the left starts
                // at -640.
                node->setPosition(restPos + offsetOf(slot.mode.from()));
                node->setVisible(true);
                action = eng::MoveTo::create(d, restPos);
            } else {
                // There is no Hide step here: the node stays visible one window away until the
                // popup itself is hidden, and the restore then brings it back.
                action = eng::MoveTo::create(d, restPos + offsetOf(slot.mode.to()));
            }
            break;
        default:
            break;  // another kind leaves the node as it is
    }
    if (action) {
        action->setTag(kActionTag);
        node->runAction(action);
    }
    // Returned for a plain slot too, so its delay still lengthens the wait although it runs no
    // action.
    return d;
}

// The event goes out before modes, tags and delays are read, so a callback can still change them
// for this show.
void CCxPopupView::runShow() {
    notify(kEventShowStarted);
    restoreOriginalNodeStyle();
    // Has to come after the restore, so that resting values are captured, and before
    // `styleCapture_` is cleared below, or it would return at once.
    storeOriginalNodeStyle();
    state_ = kShowing;
    styleCapture_ = false;
    float longest = 0;
    for (int i = 0; i < 2; ++i) longest = std::max(longest, startSlotAction(i, true));
    // Drops the wait of an earlier show or hide. Otherwise a show begun during a hide would still
    // be hidden, and by default removed, when the old wait ran out.
    stopAllActionsByTag(kActionTag);
    setVisible(true);
    // The longer of the two delays decides: 0.4 and 0.32 give a wait of 0.41 seconds, and the
    // extra 0.01 lets the slot actions finish first.
    eng::Action* wait = eng::Sequence::create(eng::DelayTime::create(longest + 0.01f),
                                              eng::CallFunc::create([this] { onActionShown(); }));
    wait->setTag(kActionTag);
    runAction(wait);
}

void CCxPopupView::onActionShown() {
    // State and capture flag change before the event, so a callback sees the popup as shown and
    // may start the hide from there.
    state_ = kShown;
    styleCapture_ = true;
    notify(kEventShown);
}

void CCxPopupView::runHide() {
    notify(kEventHideStarted);
    state_ = kHiding;
    styleCapture_ = false;
    keyPress_.cancel();
    float longest = 0;
    for (int i = 0; i < 2; ++i) longest = std::max(longest, startSlotAction(i, false));
    stopAllActionsByTag(kActionTag);
    eng::Action* wait =
        eng::Sequence::create(eng::DelayTime::create(longest + 0.01f), eng::CallFunc::create([this] {
                                  // The hidden event or the removal may release the last other
                                  // reference to the popup, while `removeWhenHidden` is still read
                                  // after the event. That late read also lets the callback change
                                  // the flag.
                                  eng::RefPtr<CCxPopupView> keep(this);
                                  setVisible(false);
                                  onActionHidden();
                                  if (removeWhenHidden) removeFromParentAndCleanup(true);
                              }));
    wait->setTag(kActionTag);
    runAction(wait);
}

void CCxPopupView::onActionHidden() {
    state_ = kHidden;
    // The popup is already invisible, so the nodes jump back to their resting style unseen. It
    // happens before the event, so a callback that shows the popup again starts from nodes at
    // rest.
    restoreOriginalNodeStyle();
    notify(kEventHidden);
}

void CCxPopupView::onHideByTimer(float) {
    runHide();
}

void CCxPopupView::onHideByButton(eng::Ref*) {
    runHide();
}

bool CCxPopupView::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // A popup kept after its hide refuses touches, so they can go to what lies beneath. While it
    // is showing or hiding, the base class decides.
    if (state_ == kHidden) return false;
    return CCxTouchableView::onTouchBegan(touch, event);
}

void CCxPopupView::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    CCxTouchableView::onTouchEnded(touch, event);
    // The state check keeps a touch that ends during the show or hide animation from starting a
    // hide.
    if (hideOnTouchEnded && state_ == kShown) runHide();
}

eng::MenuItem* CCxPopupView::getKeyButton(eng::KeyCode) {
    return nullptr;
}

// Of the states, just `kHidden` lets keys through, so a popup that takes input holds them during
// its animations and also before its first show.
bool CCxPopupView::keysPass() const {
    return state_ == kHidden || !takesInput();
}

bool CCxPopupView::onKeyPressed(eng::KeyCode key) {
    if (keysPass()) return false;
    // Tried whether or not the popup blocks keys, so a button named by `getKeyButton` also works
    // on a popup that does not cover the whole screen.
    const bool pressed = keyPress_.press(key, getKeyButton(key));
    return pressed || (wholeScreen && isBlockKeys());
}

bool CCxPopupView::onKeyReleased(eng::KeyCode key) {
    // Asked before `keysPass`, so a press being tracked can still end when the popup has stopped
    // taking input in the meantime.
    if (keyPress_.release(key)) return true;
    if (keysPass()) return false;
    return wholeScreen && isBlockKeys();
}

}  // namespace ccx
