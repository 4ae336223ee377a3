// The map's keyboard highlight: spatial and ordered moves over the menu's buttons.
#include "game/ui/meta/title/ui_title_key_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "framework/ui/node_helpers.h"

namespace {

// The buttons a key can reach, in the menu's order.
std::vector<eng::MenuItem*> reachable(const eng::Menu* menu) {
    std::vector<eng::MenuItem*> items;
    if (!menu) return items;
    for (eng::Node* child : menu->getChildren()) {
        auto* item = dynamic_cast<eng::MenuItem*>(child);
        // Hidden buttons are left out, so neither the arrows nor Tab can stop on one.
        if (item && item->isVisible()) items.push_back(item);
    }
    return items;
}

}  // namespace

CxUiTitleKeyFocus* CxUiTitleKeyFocus::create(eng::Menu* menu) {
    return eng::createAutoreleased<CxUiTitleKeyFocus>(menu);
}

bool CxUiTitleKeyFocus::init(eng::Menu* menu) {
    if (!eng::Node::init()) return false;
    menu_ = menu;
    setName(kName);
    // Stays hidden until placeOn gives it a button.
    setVisible(false);
    ring_ = eng::Sprite::createWithSpriteFrameName(kRing);
    if (ring_) {
        ring_->setColor(kColor);
        addChild(ring_);
        // A slow breath, so the eye finds it without it pulling at the map.
        ring_->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::EaseSineInOut::create(eng::FadeTo::create(kPulseTime, 150)),
                                  eng::EaseSineInOut::create(eng::FadeTo::create(kPulseTime, 255)))));
    }
    return true;
}

eng::Vec2 CxUiTitleKeyFocus::centreOf(const eng::MenuItem* item) {
    // Menu items are anchored at their centre and the menu lies at the origin of the content.
    return item->getPosition();
}

// Looks the button up afresh on each call, so no pointer to a removed button is ever kept. The tag
// itself stays: if a visible button with the same tag appears again, it is the target once more.
eng::MenuItem* CxUiTitleKeyFocus::getTarget() const {
    if (!menu_ || targetTag_ < 0) return nullptr;
    auto* item = dynamic_cast<eng::MenuItem*>(menu_->getChildByTag(targetTag_));
    return item && item->isVisible() ? item : nullptr;
}

void CxUiTitleKeyFocus::placeOn(eng::MenuItem* item) {
    targetTag_ = item->getTag();
    setPosition(centreOf(item));
    if (ring_) {
        const eng::Size& size = item->getContentSize();
        const eng::Size& ring = ring_->getContentSize();
        // The longer side counts, at the size the button is drawn. A button of 120 by 110 at scale
        // 0.5 gives 120 * 0.5 * 1.3 = 78, so a ring image 104 wide is scaled to 0.75.
        const float side = std::max(size.width, size.height) * item->getScale() * kMargin;
        if (ring.width > 0) ring_->setScale(side / ring.width);
    }
    setVisible(true);
}

// A miss changes nothing, so a caller can try one tag after another, as the map layer does.
bool CxUiTitleKeyFocus::focusTag(int tag) {
    for (eng::MenuItem* item : reachable(menu_)) {
        if (item->getTag() != tag) continue;
        placeOn(item);
        return true;
    }
    return false;
}

bool CxUiTitleKeyFocus::focusFirst() {
    const std::vector<eng::MenuItem*> items = reachable(menu_);
    if (items.empty()) return false;
    placeOn(items.front());
    return true;
}

bool CxUiTitleKeyFocus::moveBy(int dx, int dy) {
    eng::MenuItem* current = getTarget();
    // With no highlight yet, or its button gone, the move starts over at the first button.
    if (!current) return focusFirst();
    const eng::Vec2 from = centreOf(current);
    const eng::Vec2 direction(static_cast<float>(dx), static_cast<float>(dy));
    eng::MenuItem* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (eng::MenuItem* item : reachable(menu_)) {
        if (item == current) continue;
        const eng::Vec2 d = centreOf(item) - from;
        // The dot product gives the distance in the arrow's direction, the cross product below the
        // distance off its line. Going right from (0, 0), a button at (100, 10) costs 100 + 2 * 10
        // = 120 and one at (60, 50) costs 60 + 2 * 50 = 160, so the first wins although the second
        // is nearer.
        const float along = d.x * direction.x + d.y * direction.y;
        // This also drops buttons exactly beside the line of travel, where the distance is 0.
        if (along <= 0) continue;  // not that way
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // A button far to the side counts as farther than one straight ahead.
        const float cost = along + 2 * across;
        // On equal costs the button earlier in the menu's order is kept.
        if (cost < bestCost) {
            bestCost = cost;
            best = item;
        }
    }
    if (!best) return false;
    placeOn(best);
    return true;
}

bool CxUiTitleKeyFocus::moveNext() {
    const std::vector<eng::MenuItem*> items = reachable(menu_);
    if (items.empty()) return false;
    const auto at = std::find(items.begin(), items.end(), getTarget());
    // No target, or a target at the end of the list, leads to the first button. A lone button is
    // therefore highlighted again, and the move still reports true.
    eng::MenuItem* next = (at == items.end() || at + 1 == items.end()) ? items.front() : *(at + 1);
    placeOn(next);
    return true;
}
