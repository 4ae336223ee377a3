// The menu: a layer that takes touches for the menu items among its children.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/touch.h"

namespace eng {

class EventListenerTouchOneByOne;

/// Dispatches one touch at a time to its items (the direct children that are menu items). A
/// touch that goes down on an enabled, visible item is claimed and swallowed, and the item is
/// selected; while the touch moves the item under it is the selected one (moving off every item
/// unselects; moving onto another item selects that one); lifting the touch unselects the item
/// and activates it. A touch that misses every item is left to the nodes behind.
///
/// Nothing is taken while the menu, or any ancestor, is invisible or the menu is disabled; a
/// disabled item is skipped as if it were not there. Points outside a clipping ancestor (a
/// scroll view, a clipping node) hit nothing. Inside a scroll view, a drag that begins on an item
/// scrolls the view instead, and the item does not fire.
///
/// The menu fills the design area and is placed by its lower-left corner at (0, 0), so its items'
/// positions are points of its parent's space. Colour and opacity cascade to the items.
class Menu : public Layer {
  public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <typename... Rest>
    static Menu* create(MenuItem* first, Rest*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The item the current touch is on, or none.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    /// Whether a touch is being followed.
    bool isTrackingTouch() const { return state_ != State::kWaiting; }

    /// Stacks the items in a column (a row), centred on the menu's origin, `padding` apart.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
    void alignItemsHorizontallyWithPadding(float padding);

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

  private:
    enum class State { kWaiting, kTracking, kTakenOver };
    /// The front-most enabled, visible item under a world point, or none.
    MenuItem* itemForTouch(const Touch* touch);
    bool isShownWithAncestors() const;
    void select(MenuItem* item);
    void stopTracking();

    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    RefPtr<MenuItem> selectedItem_;
    Touch* trackedTouch_ = nullptr;  // the touch followed (not retained: compared only)
    State state_ = State::kWaiting;
    bool enabled_ = true;
};

}  // namespace eng
