// The node factory: kinds, settings, the common setup and the base kinds' nodes.
#include "framework/ui/node_factory.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/menu/menu.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/menu_item_sprite.h"

namespace ccx {
namespace {

// The screen reference of a base code along one axis (codes 7 and above count as none).
float screenReference(int code, bool horizontal) {
    // Min and Max take the edges of the full screen, ActiveMin and ActiveMax those of the active
    // area, and Center the middle of the active area. ScaledCenter has no case here because
    // screenCoordinate() handles it before calling.
    const CCxScreenUtils* screen = CCxScreenUtils::ref();
    switch (code) {
        case NodeFactory::Center:
            return horizontal ? screen->getActiveCenterX() : screen->getActiveCenterY();
        case NodeFactory::Min:
            return horizontal ? screen->getFullLeft() : screen->getFullBottom();
        case NodeFactory::Max:
            return horizontal ? screen->getFullRight() : screen->getFullTop();
        case NodeFactory::ActiveMin:
            return horizontal ? screen->getActiveLeft() : screen->getActiveBottom();
        case NodeFactory::ActiveMax:
            return horizontal ? screen->getActiveRight() : screen->getActiveTop();
        default:
            // A reference of 0 leaves the offset as the plain coordinate.
            return 0;
    }
}

// The coordinate of an offset against the screen metrics.
float screenCoordinate(int code, float offset, bool horizontal) {
    // ScaledCenter is split off because the offset itself goes into the conversion. For the other
    // codes it is added unchanged: Max with an offset of -10 and a right edge at 480 gives 470.
    if (code == NodeFactory::ScaledCenter) {
        const CCxScreenUtils* screen = CCxScreenUtils::ref();
        return horizontal ? screen->getActiveScaledCX(offset) : screen->getActiveScaledCY(offset);
    }
    return offset + screenReference(code, horizontal);
}

// The coordinate of an offset against the parent's extent along one axis.
float parentCoordinate(int code, float offset, float extent) {
    // A parent has just one pair of edges, so the active and scaled codes act like the plain ones.
    // With an extent of 200 and an offset of 10, Center gives 110, Max gives 210, and Min or an
    // unknown code gives 10.
    switch (code) {
        case NodeFactory::Center:
        case NodeFactory::ScaledCenter:
            return offset + extent / 2;
        case NodeFactory::Max:
        case NodeFactory::ActiveMax:
            return offset + extent;
        default:
            return offset;
    }
}

// Pairs each code with the matching side of the node: at Max the node's far edge lies on the
// reference, so the node extends inwards from it.
float anchorOfCode(int code) {
    switch (code) {
        case NodeFactory::Center:
        case NodeFactory::ScaledCenter:
            return 0.5f;
        case NodeFactory::Max:
        case NodeFactory::ActiveMax:
            return 1.0f;
        default:
            return 0.0f;
    }
}

// Any value other than 1 and 2 means left, including the 0 that init() sets.
eng::TextHAlignment hAlignOf(int value) {
    return value == 1   ? eng::TextHAlignment::kCenter
           : value == 2 ? eng::TextHAlignment::kRight
                        : eng::TextHAlignment::kLeft;
}

// Counts from the top down: 1 is the centre, 2 the bottom, and any other value the top.
eng::TextVAlignment vAlignOf(int value) {
    return value == 1   ? eng::TextVAlignment::kCenter
           : value == 2 ? eng::TextVAlignment::kBottom
                        : eng::TextVAlignment::kTop;
}

}  // namespace

CCxNodeFactory::CCxNodeFactory() = default;
CCxNodeFactory::~CCxNodeFactory() = default;

// Runs at the start of each type call, so settings of one node do not carry over to the next.
// Settings must therefore follow the type call; those made before it are lost.
void CCxNodeFactory::init() {
    parent_ = nullptr;
    parentTag_ = -1;
    kind_ = kNone;
    tag_ = -1;
    z_ = 0;
    basePos_ = BasePos();
    inParent_ = false;
    pos_ = eng::Vec2::ZERO;
    anchor_ = eng::Vec2(0.5f, 0.5f);
    scaleX_ = scaleY_ = 1.0f;
    rotation_ = 0;
    color_ = eng::Color4B::WHITE;
    subcolor_ = eng::Color4B::WHITE;
    size_ = eng::Size::ZERO;
    visible_ = true;
    cascadeColor_ = cascadeOpacity_ = false;
    flipX_ = flipY_ = false;
    image_.clear();
    text_.clear();
    textIsKey_ = false;
    font_.clear();
    fontSize_ = 16.0f;
    width_ = 0;
    alignH_ = alignV_ = 0;
    bnMode_ = kBnZoom;
    actionNodeTag_ = -1;
    effectDuration_ = 0.1f;
    zoomScale_ = 1.2f;
    tintColor_ = eng::Color3B(128, 128, 255);
    callback_ = nullptr;
}

// After init() only the anchor really changes, from (0.5, 0.5) to (0, 0), so the position of a
// bare node or menu is its bottom left corner.
void CCxNodeFactory::clearPlacement() {
    basePos_ = BasePos();
    pos_ = eng::Vec2::ZERO;
    anchor_ = eng::Vec2::ZERO;
}

void CCxNodeFactory::type(int kind) {
    init();
    kind_ = kind;
    if (kind == kNode || kind == kMenu) clearPlacement();
}

void CCxNodeFactory::storeImage(std::string_view name) {
    // An empty name changes nothing. After type() this leaves image_ empty, for which a sprite
    // without a picture is built.
    if (!name.empty()) image_ = name;
}

void CCxNodeFactory::storeFont(std::string_view font, float size) {
    // The size belongs to the font: with an empty name it is ignored too, and the 16 from init()
    // stays.
    if (font.empty()) return;
    font_ = font;
    fontSize_ = size;
}

// --- Kinds -------------------------------------------------------------------------------------

CCxNodeFactory& CCxNodeFactory::typeNode() {
    type(kNode);
    return *this;
}

CCxNodeFactory& CCxNodeFactory::typeSprite(std::string_view frameName) {
    type(kSprite);
    storeImage(frameName);
    return *this;
}

CCxNodeFactory& CCxNodeFactory::typeSpriteFile(std::string_view file) {
    type(kSpriteFile);
    storeImage(file);
    return *this;
}

CCxNodeFactory& CCxNodeFactory::typeLabelBMF(std::string_view fontFile) {
    type(kLabelBMF);
    // A bitmap label is created without a size argument, so the default of 16 is cleared.
    fontSize_ = 0;
    if (!fontFile.empty()) font_ = fontFile;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::typeLabelTTF(std::string_view fontFile, float size) {
    type(kLabelTTF);
    storeFont(fontFile, size);
    return *this;
}

CCxNodeFactory& CCxNodeFactory::typeLabelSYS(std::string_view fontName, float size) {
    type(kLabelSYS);
    storeFont(fontName, size);
    return *this;
}

CCxNodeFactory& CCxNodeFactory::typeMenu() {
    type(kMenu);
    return *this;
}

CCxNodeFactory& CCxNodeFactory::typeMenuItem(std::string_view frameName, Callback callback) {
    type(kMenuItem);
    storeImage(frameName);
    if (callback) callback_ = std::move(callback);
    return *this;
}

CCxNodeFactory& CCxNodeFactory::typeMenuToggle(std::string_view frameName, Callback callback) {
    type(kMenuToggle);
    storeImage(frameName);
    if (callback) callback_ = std::move(callback);
    return *this;
}

CCxNodeFactory& CCxNodeFactory::typeMenuToggleSub(std::string_view frameName) {
    type(kMenuToggleSub);
    storeImage(frameName);
    return *this;
}

// Abandons the node being described: with kNone the base onBuildNode() gives null, and so does
// build(). The other settings stay until the next type call.
CCxNodeFactory& CCxNodeFactory::setNone() {
    parent_ = nullptr;
    kind_ = kNone;
    return *this;
}

// --- Settings ----------------------------------------------------------------------------------

CCxNodeFactory& CCxNodeFactory::parent(eng::Node* node) {
    parent_ = node;
    // Undoes an earlier find_parent(), as -1 makes the given node itself the parent.
    parentTag_ = -1;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::parent_z(eng::Node* node, int z) {
    parent(node);
    z_ = z;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::parent_z_tag(eng::Node* node, int z, int tag) {
    parent_z(node, z);
    tag_ = tag;
    return *this;
}

// Stores only where to search. The lookup happens in getParentNode(), so the tagged node may be
// added between this call and build().
CCxNodeFactory& CCxNodeFactory::find_parent(eng::Node* node, int tag) {
    parent_ = node;
    parentTag_ = tag;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::z(int z) {
    z_ = z;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::tag(int tag) {
    tag_ = tag;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::basepos(BasePos basePos) {
    basePos_ = basePos;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::in_parent(bool inParent) {
    inParent_ = inParent;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::pos(const eng::Vec2& pos) {
    pos_ = pos;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::anchor(const eng::Vec2& anchor) {
    anchor_ = anchor;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::scale(float scale) {
    scaleX_ = scaleY_ = scale;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::scale_x(float scale) {
    scaleX_ = scale;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::scale_y(float scale) {
    scaleY_ = scale;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::rotation(float degrees) {
    rotation_ = degrees;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::color(const eng::Color4B& color) {
    color_ = color;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::color(const eng::Color3B& color, uint8_t opacity) {
    return this->color(eng::Color4B(color, opacity));
}

CCxNodeFactory& CCxNodeFactory::subcolor(const eng::Color4B& color) {
    subcolor_ = color;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::subcolor(const eng::Color3B& color, uint8_t opacity) {
    return subcolor(eng::Color4B(color, opacity));
}

CCxNodeFactory& CCxNodeFactory::size(const eng::Size& size) {
    size_ = size;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::visible(bool visible) {
    visible_ = visible;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::cascade_color(bool on) {
    cascadeColor_ = on;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::cascade_opacity(bool on) {
    cascadeOpacity_ = on;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::flip_x(bool on) {
    flipX_ = on;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::flip_y(bool on) {
    flipY_ = on;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::width(float width) {
    width_ = width;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::align(int horizontal, int vertical) {
    alignH_ = horizontal;
    alignV_ = vertical;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::bnmode_fixed() {
    bnMode_ = kBnFixed;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::bnmode_zoom(float duration, float scale) {
    bnMode_ = kBnZoom;
    effectDuration_ = duration;
    zoomScale_ = scale;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::bnmode_tint(float duration, const eng::Color3B& color) {
    bnMode_ = kBnTint;
    effectDuration_ = duration;
    tintColor_ = color;
    return *this;
}

// Chooses whether the press effect moves the whole item or just its image; -1 stands for the item.
CCxNodeFactory& CCxNodeFactory::bntarget_normal(bool normal) {
    actionNodeTag_ = normal ? kNormalImageTarget : -1;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::callback(Callback callback) {
    callback_ = std::move(callback);
    return *this;
}

CCxNodeFactory& CCxNodeFactory::text(std::string_view text) {
    text_ = text;
    textIsKey_ = false;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::text(size_t bufferSize, const char* format, ...) {
    // At least one byte, so that the buffer is a valid empty string for a size of 0. Longer output
    // is cut to bufferSize - 1 characters: a size of 4 and "%d" with 12345 give "123".
    std::vector<char> buffer(bufferSize > 0 ? bufferSize : 1, '\0');
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    text_ = buffer.data();
    textIsKey_ = false;
    return *this;
}

CCxNodeFactory& CCxNodeFactory::textres(std::string_view key) {
    // Holds the key, not the text. The lookup waits until the label is built, and the key is then
    // recorded on that label.
    text_ = key;
    textIsKey_ = true;
    return *this;
}

// --- Building ----------------------------------------------------------------------------------

std::string CCxNodeFactory::resolveText() const {
    return textIsKey_ ? CCxGetStr(text_) : text_;
}

void CCxNodeFactory::recordTextKey(eng::Node* node) const {
    if (textIsKey_) setTextKey(node, text_);
}

eng::Node* CCxNodeFactory::getParentNode() const {
    // The result may be null in both cases, so callers test it. With a tag set the search runs on
    // each call.
    if (parentTag_ == -1) return parent_;
    return Node_find(parent_, parentTag_);
}

CCxMenuItemSprite* CCxNodeFactory::createMenuItemSprite(std::string_view frameName) const {
    // An empty name still gives an image, a sprite without a frame, while a name that yields no
    // sprite makes the whole item fail.
    eng::Sprite* image =
        frameName.empty() ? eng::Sprite::create() : eng::Sprite::createWithSpriteFrameName(frameName);
    if (!image) return nullptr;
    // subcolor_ goes to the image, and setupNode_imp() later gives color_ to the item. The item
    // cascades both, so they combine: two opacities of 128 show the image at about 64.
    image->setColor(subcolor_.rgb());
    image->setOpacity(subcolor_.a);
    CCxMenuItemSprite* item = CCxMenuItemSprite::create(image);
    if (!item) return nullptr;
    if (actionNodeTag_ != -1) item->setActionNodeTag(actionNodeTag_);
    switch (bnMode_) {
        case kBnFixed:
            item->setFixedMode();
            break;
        case kBnTint:
            item->setTintMode(effectDuration_, tintColor_);
            break;
        case kBnZoom:
        case kBnZoom2:
            item->setZoomMode(effectDuration_, zoomScale_);
            break;
        default:
            break;  // the item keeps its own defaults
    }
    return item;
}

// Makes the bare node of the chosen kind and leaves placement, colour and parent to build(). Null
// means that creation failed or that the kind has no node here.
eng::Node* CCxNodeFactory::onBuildNode() {
    switch (kind_) {
        case kNode:
            return eng::Node::create();
        case kSprite:
        case kSpriteFile: {
            eng::Sprite* sprite = nullptr;
            // image_ is a frame name for kSprite and a file name for kSpriteFile. Empty is not an
            // error for either.
            if (image_.empty()) {
                sprite = eng::Sprite::create();
            } else if (kind_ == kSprite) {
                sprite = eng::Sprite::createWithSpriteFrameName(image_);
            } else {
                sprite = eng::Sprite::create(image_);
            }
            if (!sprite) return nullptr;
            if (flipX_) sprite->setFlippedX(true);
            if (flipY_) sprite->setFlippedY(true);
            return sprite;
        }
        case kLabelBMF:
        case kLabelTTF:
        case kLabelSYS: {
            const std::string shown = resolveText();
            eng::Label* label = nullptr;
            if (kind_ == kLabelBMF) {
                // The bitmap label takes its width at creation as a whole number, so 120.7 is
                // passed as 120.
                label =
                    eng::Label::createWithBMFont(font_, shown, hAlignOf(alignH_), static_cast<int>(width_));
            } else if (kind_ == kLabelTTF) {
                label = eng::Label::createWithTTF(shown, font_, fontSize_, eng::Size::ZERO, hAlignOf(alignH_),
                                                  vAlignOf(alignV_));
                // Unlike the bitmap label, this kind and the system font get their width after
                // creation, so a failed creation must be ruled out first.
                if (label) label->setWidth(width_);
            } else {
                label = eng::Label::createWithSystemFont(shown, font_, fontSize_, eng::Size::ZERO,
                                                         hAlignOf(alignH_), vAlignOf(alignV_));
                if (label) label->setWidth(width_);
            }
            if (label) recordTextKey(label);
            return label;
        }
        case kMenu:
            return eng::Menu::create();
        case kMenuItem:
        case kMenuToggleSub: {
            // Both kinds are built alike; they differ in addChild(), which puts a sub-item into
            // its toggle's list.
            CCxMenuItemSprite* item = createMenuItemSprite(image_);
            if (item && callback_) item->setCallback(callback_);
            return item;
        }
        case kMenuToggle: {
            eng::MenuItemToggle* toggle = eng::MenuItemToggle::create();
            if (!toggle) return nullptr;
            if (callback_) toggle->setCallback(callback_);
            // An image makes the toggle's first sub-item right away. Without one the toggle starts
            // empty and is filled by later typeMenuToggleSub() builds that name it as parent.
            if (!image_.empty()) {
                CCxMenuItemSprite* first = createMenuItemSprite(image_);
                if (!first) return nullptr;
                toggle->addSubItem(first);
                toggle->setSelectedIndex(0);
            }
            return toggle;
        }
        default:
            return nullptr;
    }
}

// Called by build() once the node is set up and, if there is a parent, after addChild(); the base
// kinds need nothing more.
void CCxNodeFactory::onCompletedNode(eng::Node*) {}

void CCxNodeFactory::addChild(eng::Node* parent, eng::Node* node) {
    // A sub-item joins the toggle's list instead of becoming a plain child, so z_ and tag_ have no
    // effect on it.
    if (kind_ == kMenuToggleSub) {
        auto* toggle = dynamic_cast<eng::MenuItemToggle*>(parent);
        auto* item = dynamic_cast<eng::MenuItem*>(node);
        if (!toggle || !item) return;  // a sub-item outside a toggle goes nowhere
        toggle->addSubItem(item);
        // The first sub-item becomes the one shown; later ones leave the selection alone.
        if (toggle->getSubItems().size() == 1) toggle->setSelectedIndex(0);
        return;
    }
    parent->addChild(node, z_, tag_);
}

void CCxNodeFactory::setupNode_imp(eng::Node* node) const {
    // Both sides must be non-zero: a size of (100, 0) is ignored and the node keeps its own.
    if (size_.width != 0 && size_.height != 0) node->setContentSize(size_);
    const int h = basePos_.horizontal();
    const int v = basePos_.vertical();
    eng::Vec2 position = pos_;
    if (inParent_) {
        // The extent is read from the parent before the node is attached to it. Without a parent
        // the position stays the plain pos_.
        if (const eng::Node* parent = getParentNode()) {
            const eng::Size& extent = parent->getContentSize();
            position.x = parentCoordinate(h, pos_.x, extent.width);
            position.y = parentCoordinate(v, pos_.y, extent.height);
        }
    } else {
        // The screen coordinate is set as it is, with no conversion into the parent's space, so it
        // matches the screen only under a parent whose origin and scale match the screen's.
        position.x = screenCoordinate(h, pos_.x, true);
        position.y = screenCoordinate(v, pos_.y, false);
    }
    node->setPosition(position);
    node->setAnchorPoint(anchor_);
    // Scale and rotation at their defaults are not written, so a node that comes with its own
    // keeps them. Colour and opacity are written in every case.
    if (scaleX_ != 1.0f) node->setScaleX(scaleX_);
    if (scaleY_ != 1.0f) node->setScaleY(scaleY_);
    if (rotation_ != 0) node->setRotation(rotation_);
    node->setColor(color_.rgb());
    node->setOpacity(color_.a);
    if (!visible_) node->setVisible(false);
    // Cascading can be switched on here but not off: a menu item keeps the cascading it set up
    // itself even when these flags are false.
    if (cascadeColor_) node->setCascadeColorEnabled(true);
    if (cascadeOpacity_) node->setCascadeOpacityEnabled(true);
}

// Runs the steps in a fixed order: create, set up, attach, complete. A node built without a parent
// is returned unattached, and the caller must add or retain it. Resetting parent_ and kind_ at the
// end drops the unowned parent pointer and makes a further build() need a new type call.
eng::Node* CCxNodeFactory::build() {
    eng::Node* node = onBuildNode();
    if (!node) return nullptr;
    setupNode_imp(node);
    if (eng::Node* parent = getParentNode()) addChild(parent, node);
    onCompletedNode(node);
    parent_ = nullptr;
    kind_ = kNone;
    return node;
}

eng::Node* CCxNodeFactory::build(eng::Node* parent, int z, int tag) {
    // A null parent and a tag of -1 keep what was set earlier, whereas z replaces the stored value
    // even when it is 0.
    if (parent) this->parent(parent);
    z_ = z;
    if (tag != -1) tag_ = tag;
    return build();
}

void CCxNodeFactory::setupNode(eng::Node* node) {
    // Applies the settings to an existing node, but only after typeNode(); for another kind the
    // node is left untouched. The description is ended in both cases.
    if (node && kind_ == kNode) setupNode_imp(node);
    parent_ = nullptr;
    kind_ = kNone;
}

void CCxNodeFactory::setupNode() {
    // Here parent_ names the node to set up. It is passed by value, so clearing parent_ in the
    // call does not affect it.
    setupNode(parent_);
}

void CCxNodeFactory::spriteframe(std::string_view name) {
    // The sheet and its picture must share one base name: "ui/common" loads "ui/common.plist" with
    // "ui/common.png".
    const std::string base(name);
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(base + ".plist", base + ".png");
}

// Each axis is converted on its own: Max horizontally with Center vertically gives (1, 0.5).
eng::Vec2 CCxNodeFactory::getAnchorFromBasePos(BasePos basePos) {
    return eng::Vec2(anchorOfCode(basePos.horizontal()), anchorOfCode(basePos.vertical()));
}

}  // namespace ccx
