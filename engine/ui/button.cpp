// The button widget.
#include "engine/ui/button.h"

#include "engine/core/file_utils.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "engine/text/label.h"

namespace eng::ui {
namespace {

// Builds a button from three picture nodes, for the normal, pressed and disabled looks, and an
// optional title label. Loading a picture fills its node, then refits the button and reapplies the
// press state. The layout step centres the children and works out each picture's base scale; the
// state handlers show or hide the pictures and zoom relative to those scales, so layout has to
// come before them.
constexpr float kZoomDuration = 0.05f;

// Chooses the kind of title label: a name without one of these extensions is taken as a system
// font family.
bool isFontFile(std::string_view name) {
    const std::string ext = FileUtils::getFileExtension(name);
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// The frame of a picture: an image file (the whole image) or a frame of the cache.
SpriteFrame* frameOf(std::string_view name, TextureResType type) {
    if (type == TextureResType::kPlist) return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    Texture* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) return nullptr;
    return SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

}  // namespace

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(std::string_view normal, std::string_view pressed, std::string_view disabled,
                       TextureResType type) {
    return createAutoreleased<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    return init({}, {}, {}, TextureResType::kLocal);
}

bool Button::init(std::string_view normal, std::string_view pressed, std::string_view disabled,
                  TextureResType type) {
    if (!Widget::init()) return false;
    // The qualified call bypasses this class's override and its adaptSize; loadTextures does the
    // sizing below.
    Widget::ignoreContentAdaptWithSize(true);
    // All three nodes must exist before anything loads, because the state handlers use them
    // without a null check.
    for (Picture* picture : {&normal_, &pressed_, &disabled_}) makePictureNode(*picture);
    setTouchEnabled(true);
    loadTextures(normal, pressed, disabled, type);
    return true;
}

// Replaces the node with an empty one of the class scale9_ asks for. The picture's name and type
// are left alone so that setScale9Enabled can load it again.
void Button::makePictureNode(Picture& picture) {
    if (picture.node) removeChild(picture.node);
    picture.node =
        scale9_ ? static_cast<Node*>(Scale9Sprite::create()) : static_cast<Node*>(Sprite::create());
    picture.node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    picture.loaded = false;
    picture.size = Size::ZERO;
    picture.baseScaleX = picture.baseScaleY = 1.0f;
    addChild(picture.node, -2);
}

void Button::loadPicture(Picture& picture, std::string_view name, TextureResType type) {
    picture.name = name;
    picture.type = type;
    // Unloading (or reloading over a picture) starts from a fresh, empty node.
    if (picture.loaded) makePictureNode(picture);
    // An empty name, or a frame that is not found, leaves the picture unloaded with zero size; the
    // state handlers then fall back to the normal picture.
    if (!name.empty()) {
        if (SpriteFrame* frame = frameOf(name, type)) {
            if (auto* nine = dynamic_cast<Scale9Sprite*>(picture.node)) {
                nine->setSpriteFrame(frame, capInsets_);
            } else {
                static_cast<Sprite*>(picture.node)->setSpriteFrame(frame);
            }
            picture.size = frame->getOriginalSize();
            picture.loaded = true;
        }
    }
    // Sizing goes first because it sets the base scales that the state handlers zoom from.
    adaptSize();
    updatePressState();
}

void Button::loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(std::string_view name, TextureResType type) {
    loadPicture(normal_, name, type);
}

void Button::loadTexturePressed(std::string_view name, TextureResType type) {
    loadPicture(pressed_, name, type);
}

void Button::loadTextureDisabled(std::string_view name, TextureResType type) {
    loadPicture(disabled_, name, type);
}

void Button::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    // Must change before the nodes are rebuilt, since makePictureNode picks the node class from
    // it.
    scale9_ = enabled;
    for (Picture* picture : {&normal_, &pressed_, &disabled_}) {
        // loadPicture assigns its name argument to picture.name, so a copy is passed rather than a
        // view of that same string.
        const std::string name = picture->name;
        makePictureNode(*picture);
        loadPicture(*picture, name, picture->type);
    }
}

void Button::setCapInsets(const Rect& capInsets) {
    // Kept as well as applied, because loadPicture hands the insets to nine-slice nodes filled
    // later.
    capInsets_ = capInsets;
    for (Picture* picture : {&normal_, &pressed_, &disabled_}) {
        if (auto* nine = dynamic_cast<Scale9Sprite*>(picture->node)) nine->setCapInsets(capInsets);
    }
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    adaptSize();
}

void Button::adaptSize() {
    // With a fixed size the button keeps its content size, and the pictures are fitted to it
    // instead.
    if (!isIgnoreContentAdaptWithSize()) {
        layoutChildren();
        return;
    }
    // The normal picture decides the size, then the title if that picture is not loaded, otherwise
    // zero. The pressed and disabled pictures have no say.
    Size size = normal_.loaded ? normal_.size : Size::ZERO;
    if (!normal_.loaded && title_) size = title_->getContentSize();
    setContentSizeFromPicture(size);
}

void Button::onSizeChanged() {
    layoutChildren();
}

void Button::layoutChildren() {
    const Size& size = getContentSize();
    const Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    for (Picture* picture : {&normal_, &pressed_, &disabled_}) {
        if (!picture->node) continue;
        picture->node->setPosition(centre);
        // An unloaded picture is only centred, as it has no size to scale from.
        if (!picture->loaded) continue;
        // A nine-slice node takes the button's size itself, so its base scale stays 1. A plain
        // sprite is stretched: a 100x50 picture in a 200x50 button gets scales 2 and 1. A zero
        // side gets 1, which avoids dividing by zero.
        if (scale9_) {
            picture->node->setContentSize(size);
            picture->baseScaleX = picture->baseScaleY = 1.0f;
        } else {
            picture->baseScaleX = picture->size.width > 0.0f ? size.width / picture->size.width : 1.0f;
            picture->baseScaleY = picture->size.height > 0.0f ? size.height / picture->size.height : 1.0f;
        }
        // A zoom still running would overwrite the scale set next.
        picture->node->stopAllActionsByTag(kZoomActionTag);
        picture->node->setScale(picture->baseScaleX, picture->baseScaleY);
    }
    if (title_) title_->setPosition(centre);
}

// --- Title ---------------------------------------------------------------------------------------

Label* Button::makeTitleLabel() {
    Label* label = isFontFile(titleFontName_)
                       ? Label::createWithTTF(titleText_, titleFontName_, titleFontSize_, Size::ZERO,
                                              TextHAlignment::kCenter, TextVAlignment::kCenter)
                       : Label::createWithSystemFont(titleText_, titleFontName_, titleFontSize_, Size::ZERO,
                                                     TextHAlignment::kCenter, TextVAlignment::kCenter);
    // The title then stays null, and the next getTitleRenderer call tries again.
    if (!label) return nullptr;
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setColor(titleColor_);
    addChild(label, -1);
    return label;
}

Label* Button::getTitleRenderer() {
    // Creates the label on first use and refits, since the title sets the size when no normal
    // picture is loaded. May still return null.
    if (!title_) {
        title_ = makeTitleLabel();
        adaptSize();
    }
    return title_;
}

void Button::setTitleText(std::string_view text) {
    titleText_ = text;
    // Clearing a title that was never made creates no label; an existing one is kept and given the
    // empty text.
    if (!title_ && text.empty()) return;
    if (Label* label = getTitleRenderer()) label->setString(text);
    adaptSize();
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (title_) title_->setColor(color);
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_) title_->setSystemFontSize(size);
    adaptSize();
}

void Button::setTitleFontName(std::string_view name) {
    // With the same name but no label yet, the call goes on and tries to create one.
    if (name == titleFontName_ && title_) return;
    titleFontName_ = name;
    if (title_) {
        // TrueType and system labels are created differently, so the label is replaced; the stored
        // text, size and colour carry over to the new one.
        removeChild(title_);
        title_ = nullptr;
    }
    title_ = makeTitleLabel();
    adaptSize();
}

// --- States --------------------------------------------------------------------------------------

void Button::zoom(Node* node, float baseX, float baseY, float factor) {
    if (!node) return;
    node->stopAllActionsByTag(kZoomActionTag);
    // The target is computed from the base scale, not the current one, so repeated presses do not
    // add up: base 2 with factor 1.1 always ends at 2.2. The tag lets a later zoom or layout stop
    // this one.
    node->runAction(ScaleTo::create(kZoomDuration, baseX * factor, baseY * factor))->setTag(kZoomActionTag);
}

void Button::onPressStateChangedToNormal() {
    normal_.node->setVisible(true);
    pressed_.node->setVisible(false);
    disabled_.node->setVisible(false);
    // Undoes the grey that the disabled state may have left.
    normal_.node->setColor(Color3B::WHITE);
    if (pressedAction_) {
        zoom(normal_.node, normal_.baseScaleX, normal_.baseScaleY, 1.0f);
        // The pressed picture is hidden by now but still returns to its base scale, so the next
        // press does not start enlarged.
        zoom(pressed_.node, pressed_.baseScaleX, pressed_.baseScaleY, 1.0f);
        zoom(title_, 1.0f, 1.0f, 1.0f);
    }
}

void Button::onPressStateChangedToPressed() {
    // Without a loaded pressed picture the normal one stays visible and takes the zoom.
    const bool own = pressed_.loaded;
    Picture& shown = own ? pressed_ : normal_;
    normal_.node->setVisible(!own);
    pressed_.node->setVisible(own);
    disabled_.node->setVisible(false);
    normal_.node->setColor(Color3B::WHITE);
    if (pressedAction_) {
        // A zoomScale_ of 0.1 enlarges the picture and the title to 1.1 times their base.
        const float factor = 1.0f + zoomScale_;
        zoom(shown.node, shown.baseScaleX, shown.baseScaleY, factor);
        zoom(title_, 1.0f, 1.0f, factor);
    }
}

void Button::onPressStateChangedToDisabled() {
    const bool own = disabled_.loaded;
    normal_.node->setVisible(!own);
    pressed_.node->setVisible(false);
    disabled_.node->setVisible(own);
    // Without a picture of its own, the disabled look is the normal picture in grey.
    normal_.node->setColor(own ? Color3B::WHITE : Color3B::GRAY);
    // A press may be cut short by disabling, so zooms stop and scales return at once, without
    // animation. The disabled picture is skipped because it is never zoomed.
    for (Picture* picture : {&normal_, &pressed_}) {
        picture->node->stopAllActionsByTag(kZoomActionTag);
        picture->node->setScale(picture->baseScaleX, picture->baseScaleY);
    }
    if (title_) {
        title_->stopAllActionsByTag(kZoomActionTag);
        title_->setScale(1.0f);
    }
}

}  // namespace eng::ui
