// Menu items.
#include "engine/menu/menu_item.h"

#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "engine/text/label.h"

namespace eng {

// --- MenuItem ------------------------------------------------------------------------------------

MenuItem* MenuItem::create() {
    return createAutoreleased<MenuItem>();
}

MenuItem* MenuItem::create(Callback callback) {
    MenuItem* item = create();
    item->setCallback(std::move(callback));
    return item;
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

// A null callback is allowed; activate then does nothing. The middle anchor set here is what the
// menu's align methods and the toggle's centring count on.
bool MenuItem::initWithCallback(Callback callback) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    callback_ = std::move(callback);
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (or its whole menu): keep both alive until it returns.
    RefPtr<MenuItem> keep(this);
    // Runs a copy, so a callback that sets a new callback on this item does not destroy the
    // function while it is running.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

// The point is brought into the item's own space, so its position, scale and rotation count. A
// label item zoomed by a press therefore has a larger touch area too.
bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(p);
}

// --- MenuItemLabel -------------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* item = new MenuItemLabel();
    if (!item->initWithLabel(label, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
    if (!MenuItem::initWithCallback(std::move(callback))) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

MenuItemLabel::~MenuItemLabel() = default;

void MenuItemLabel::setLabel(Node* label) {
    // Setting the same label again does nothing, not even a new fit. A text change should go
    // through setString, which fits the item afterwards.
    if (label == label_) return;
    if (label_) removeChild(label_);
    label_ = label;
    if (label_) {
        // Saved before the disabled colour may be applied below, so that enabling the item later
        // can bring back the label's own colour.
        enabledColor_ = label_->getColor();
        label_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        label_->setPosition(Vec2::ZERO);
        addChild(label_);
        if (!enabled_) label_->setColor(disabledColor_);
    }
    fitToLabel();
}

void MenuItemLabel::fitToLabel() {
    // The item takes the label's size, so the touch area matches the text. Without a label the
    // size is zero.
    setContentSize(label_ ? label_->getContentSize() : Size::ZERO);
}

void MenuItemLabel::setString(std::string_view text) {
    // The label may be any node; one that is not a Label is left as it is, with no error.
    if (auto* label = dynamic_cast<Label*>(label_)) {
        label->setString(text);
        fitToLabel();
    }
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    disabledColor_ = color;
    // Shows at once only on a disabled item; otherwise the colour waits for the next
    // setEnabled(false).
    if (!enabled_ && label_) label_->setColor(color);
}

void MenuItemLabel::activate() {
    if (!enabled_) return;
    // Fire at the resting scale, without a zoom half done.
    stopAllActionsByTag(kZoomActionTag);
    // Only a running zoom is undone. With none active the scale is the owner's and stays as it is.
    if (zoomActive_) setScale(restingScale_);
    zoomActive_ = false;
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!enabled_) return;
    MenuItem::selected();
    // A press that starts while the release zoom still runs keeps the scale of the first press.
    if (!zoomActive_) restingScale_ = getScale();
    zoomActive_ = true;
    // Also stops the final step of a release zoom, which would otherwise clear zoomActive_ in the
    // middle of this press.
    stopAllActionsByTag(kZoomActionTag);
    // Grows from the resting scale, not the current one: at rest 0.5 the target is 0.6 however
    // often the item is pressed, so quick presses don't add up. The tag lets the other methods
    // stop just this action.
    runAction(ScaleTo::create(0.1f, restingScale_ * 1.2f))->setTag(kZoomActionTag);
}

void MenuItemLabel::unselected() {
    if (!enabled_) return;
    MenuItem::unselected();
    stopAllActionsByTag(kZoomActionTag);
    // zoomActive_ is cleared only once the scale is back at rest. Until then getScale() gives a
    // value in between, which a new press must not take for the resting scale.
    auto* back = Sequence::create(ScaleTo::create(0.1f, restingScale_),
                                  CallFunc::create([this] { zoomActive_ = false; }));
    runAction(back)->setTag(kZoomActionTag);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // This check protects the saved colour: disabling twice would otherwise store the disabled
    // colour as the enabled one.
    if (enabled == enabled_) return;
    if (label_) {
        if (enabled) {
            label_->setColor(enabledColor_);
        } else {
            // Read again at this moment, so a colour given to the label since it was attached is
            // restored later.
            enabledColor_ = label_->getColor();
            label_->setColor(disabledColor_);
        }
    }
    MenuItem::setEnabled(enabled);
}

// --- MenuItemSprite ------------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       Callback callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normalImage, selectedImage, disabledImage, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                          Callback callback) {
    if (!MenuItem::initWithCallback(std::move(callback))) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

// Shared by the three image slots; the slot is a reference, so the member itself is changed. A
// null image empties the slot, and the same image again is left alone, keeping its place among the
// children.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    if (image == slot) return;
    if (slot) removeChild(slot);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        addChild(image, z);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // Only the normal image sets the item's size. Larger selected or disabled images draw past it
    // without widening the touch area.
    setContentSize(normal_ ? normal_->getContentSize() : Size::ZERO);
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Images sit in the middle of the item, which has the normal image's size.
    const Size& size = getContentSize();
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image) image->setPosition(size.width / 2.0f, size.height / 2.0f);
    }
    // The normal image is the fallback. A disabled item without a disabled image shows it, as does
    // a pressed item without a selected image. A disabled item never shows the selected image,
    // even while selected_ is set.
    Node* shown = normal_;
    if (!enabled_ && disabled_) {
        shown = disabled_;
    } else if (enabled_ && selected_ && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        // Every slot is set on each call, so at most one image shows whatever was visible before.
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    // Comes after the base call, because the choice of image reads the flag that call sets.
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// --- MenuItemImage -------------------------------------------------------------------------------

namespace {

Node* spriteOfFile(std::string_view file) {
    // An empty name means "no image", which is how callers leave out the selected or disabled
    // picture.
    return file.empty() ? nullptr : Sprite::create(file);
}

Node* spriteOfFrame(std::string_view name) {
    return name.empty() ? nullptr : Sprite::createWithSpriteFrameName(name);
}

}  // namespace

MenuItemImage* MenuItemImage::create(std::string_view normalFile, std::string_view selectedFile,
                                     std::string_view disabledFile, Callback callback) {
    Node* normal = spriteOfFile(normalFile);
    // The normal image is required, and testing it before the item is made leaves nothing to free.
    // The other two may be null and fall back to the normal one.
    if (!normal) return nullptr;
    auto* item = new MenuItemImage();
    // The result is not tested because the only step that could fail, MenuItem::initWithCallback,
    // returns true in every case.
    item->initWithNormalSprite(normal, spriteOfFile(selectedFile), spriteOfFile(disabledFile),
                               std::move(callback));
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(std::string_view normalFrame,
                                                         std::string_view selectedFrame,
                                                         std::string_view disabledFrame, Callback callback) {
    Node* normal = spriteOfFrame(normalFrame);
    if (!normal) return nullptr;
    auto* item = new MenuItemImage();
    item->initWithNormalSprite(normal, spriteOfFrame(selectedFrame), spriteOfFrame(disabledFrame),
                               std::move(callback));
    item->autorelease();
    return item;
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // A null frame keeps the current image instead of clearing it. A new one goes through
    // setNormalImage, so the item's size changes with it.
    if (frame) setNormalImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (frame) setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (frame) setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

// --- MenuItemToggle ------------------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::create() {
    return createAutoreleased<MenuItemToggle>();
}

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    if (!toggle->initWithCallback(std::move(callback), items)) {
        delete toggle;
        return nullptr;
    }
    toggle->autorelease();
    return toggle;
}

bool MenuItemToggle::init() {
    return initWithCallback(nullptr, {});
}

bool MenuItemToggle::initWithCallback(Callback callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(std::move(callback))) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Null entries are dropped by addSubItem, so the first real item becomes the one shown.
    for (MenuItem* item : items) addSubItem(item);
    return true;
}

MenuItemToggle::~MenuItemToggle() {
    // Gives back the reference taken in addSubItem. Sub-items that are not shown are not children,
    // so the toggle needs that reference to hold them.
    for (MenuItem* item : subItems_) item->release();
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    item->retain();
    subItems_.push_back(item);
    // The first sub-item is shown as soon as it is added, which also gives the toggle its size.
    if (subItems_.size() == 1) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    // With no sub-items the test fails for any index and the result is null.
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_] : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= subItems_.size()) return;
    // shown_ tells "this index is on display" from "nothing is on display yet", so the first call
    // goes through even if the index already matches.
    if (shown_ && index == selectedIndex_) return;
    if (shown_) {
        MenuItem* old = subItems_[selectedIndex_];
        // The parent is checked because the owner may have moved the old sub-item elsewhere. It is
        // removed without cleanup, since it can be shown again later.
        if (old->getParent() == this) removeChild(old, false);
    }
    selectedIndex_ = index;
    MenuItem* item = subItems_[index];
    // A sub-item may have been put elsewhere by its owner; it is ours while shown.
    if (item->getParent() && item->getParent() != this) item->removeFromParentAndCleanup(false);
    if (!item->getParent()) addChild(item, 0);
    shown_ = true;
    // The toggle takes the size of the sub-item on display, so its touch area can change with each
    // switch. The sub-item is then centred in it.
    const Size size = item->getContentSize();
    setContentSize(size);
    item->setPosition(size.width / 2.0f, size.height / 2.0f);
    // A sub-item added while the toggle was disabled gets the right state here, when it is shown.
    item->setEnabled(enabled_);
}

void MenuItemToggle::activate() {
    if (!enabled_) return;
    if (!subItems_.empty()) {
        // Advances before the callback runs, so the callback reads the new index. With three
        // sub-items the index goes 0, 1, 2 and then (2 + 1) % 3 = 0. A single sub-item stays at 0,
        // and the callback still fires.
        setSelectedIndex((selectedIndex_ + 1) % static_cast<unsigned>(subItems_.size()));
    }
    // Fires the toggle's own callback with the toggle as the sender. The sub-items' callbacks are
    // not called from here.
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // Passed on so the sub-item on display shows its own press effect, such as a label's zoom.
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // On release the menu calls this before activate, so the press effect ends on the sub-item
    // that was pressed and not on the one that replaces it.
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are set as well, so their state agrees with the toggle before they come up.
    for (MenuItem* item : subItems_) item->setEnabled(enabled);
}

}  // namespace eng
