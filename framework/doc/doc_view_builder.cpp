// The engine nodes of a document: scroll and fixed views, block widgets, labels, buttons, images.
#include "framework/doc/doc_view_builder.h"

#include <vector>

#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "engine/text/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "framework/doc/common/doc_utility.h"
#include "framework/doc/doc_label.h"
#include "framework/doc/doc_nodes.h"

namespace ccx {

using DocCommon::createBgImage;
using DocCommon::setScaleWithSize;

namespace {

// How much a link button grows while pressed.
constexpr float kLinkZoom = 0.05f;

// The parser handles nodes as plain Ref pointers. The cast back is unchecked, so only objects that
// really are nodes may come through this interface.
eng::Node* asNode(eng::Ref* ref) {
    return static_cast<eng::Node*>(ref);
}

}  // namespace

bool CCxDocView::NodeBuilder::loadSpriteSheet(const std::string& plistPath, const std::string& texturePath) {
    return eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, texturePath);
}

// Reuses the view's scroll view or has it created, then empties and resets it. createScroll is
// virtual and may leave none, hence the second check; the parser gets null then.
eng::Ref* CCxDocView::NodeBuilder::beginScroll() {
    if (!view_.scroll_) view_.createScroll();
    if (!view_.scroll_) return nullptr;
    view_.initScroll();
    return view_.scroll_;
}

void CCxDocView::NodeBuilder::endScroll(float contentHeight) {
    eng::ui::ScrollView* scroll = view_.scroll_;
    if (!scroll) return;
    scroll->setInnerContainerSize(eng::Size(view_.getContentSize().width, contentHeight));
    // The content was laid out downwards from y = 0; the inner container's top is its height.
    const std::vector<eng::Node*> children = scroll->getChildren();
    // Each child moves up by the content height: with a height of 500, a node laid out at y = -120
    // ends at 380. This must run once per document, after the last node has been added, since a
    // second run would shift everything again.
    for (eng::Node* child : children) child->setPositionY(child->getPositionY() + contentHeight);
}

eng::Ref* CCxDocView::NodeBuilder::getFixedContainer() {
    // Created on first request, so a document that asks for no fixed content has no fixed view.
    if (!view_.fixed_) view_.createFixedView();
    return view_.fixed_;
}

eng::Ref* CCxDocView::NodeBuilder::createBlockContainer(const eng::Vec2& anchor) {
    eng::ui::Widget* widget = eng::ui::Widget::create();
    if (widget) widget->setAnchorPoint(anchor);
    return widget;
}

eng::Ref* CCxDocView::NodeBuilder::createText(const std::string& text, const Style::Block& style,
                                              float maxLineWidth) {
    return CCxDocLabel::create(text, style.text, maxLineWidth);
}

eng::ui::Button* CCxDocView::NodeBuilder::createLinkButton(const Style::Block& style) {
    eng::ui::Button* button = eng::ui::Button::create();
    if (!button) return nullptr;
    button->setPressedActionEnabled(true);
    button->setZoomScale(kLinkZoom);
    CCxDocView* view = &view_;
    // The listener holds a bare pointer to the view, so the view must outlive its buttons.
    button->addClickEventListener([view](eng::Ref* sender) { view->onLinkButton(sender); });
    // onLinkButton looks for exactly this type in the user object; without it a click does
    // nothing.
    button->setUserObject(NodeDesc::create(Url::create(*style.link)));
    return button;
}

eng::Ref* CCxDocView::NodeBuilder::createTextButton(const std::string& text, const Style::Block& style,
                                                    float maxLineWidth) {
    if (text.empty() || style.text.font->empty()) return nullptr;
    eng::ui::Button* button = createLinkButton(style);
    if (!button) return nullptr;
    button->setTitleFontName(*style.text.font);
    eng::Label* title = button->getTitleRenderer();
    if (!title) return nullptr;
    button->setTitleFontSize(*style.text.fontSize);
    button->setTitleColor(*style.text.color);
    button->setTitleText(text);
    // Wrapping depends on the measured text, so the text has to be set before this call. Styling
    // can change the title's size, which is why the text is set once more below.
    CCxDocLabel::applyStyleAtLabel(title, style.text, maxLineWidth);
    button->setTitleText(text);  // the button takes the size of the styled title

    if (!style.img.source->empty()) {
        // The content rectangle in the title's space, grown by the padding.
        const eng::Size& size = button->getContentSize();
        // The title's lower left corner in the button's space; subtracting it turns button
        // coordinates into title coordinates.
        const eng::Vec2 origin = title->getPosition() - title->getAnchorPointInPoints();
        const CCxMargin& pad = *style.padding;
        // With a button of 100 by 30, an origin of (2, 3) and a padding of 4 on all sides, the
        // rectangle starts at (-6, -7) and measures 108 by 38.
        const eng::Rect rect(-origin.x - pad.left, -origin.y - pad.bottom, size.width + pad.left + pad.right,
                             size.height + pad.top + pad.bottom);
        // As a child of the title the background moves and scales with it, and the negative z
        // draws it behind the text.
        if (eng::Node* background = createBgImage(style.img, rect)) title->addChild(background, -1);
    }
    return button;
}

bool CCxDocView::NodeBuilder::getFrameSize(const std::string& frameName, eng::Size* size) {
    // Only looks in the frame cache, so the sheet must have been loaded with loadSpriteSheet or
    // elsewhere before. When the frame is missing, size is left untouched.
    const eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return false;
    *size = frame->getOriginalSize();
    return true;
}

eng::Ref* CCxDocView::NodeBuilder::createImage(const Style::Block& style, const eng::Size& size,
                                               const std::vector<DocCommon::DocAnimFrame>& animation) {
    const std::string& source = *style.img.source;
    // An empty source still gives a sprite, so that an image made of animation frames alone has
    // something to run on.
    eng::Sprite* sprite =
        source.empty() ? eng::Sprite::create() : eng::Sprite::createWithSpriteFrameName(source);
    if (!sprite) return nullptr;
    // The factor is worked out once, before the animation starts, and is not adapted to later
    // frames.
    setScaleWithSize(sprite, size);
    sprite->setColor(*style.img.blendColor);
    DocCommon::runDocAnimation(sprite, animation);
    return sprite;
}

eng::Ref* CCxDocView::NodeBuilder::createImageButton(const Style::Block& style, const eng::Size& size,
                                                     const std::vector<DocCommon::DocAnimFrame>& animation) {
    // The sprite comes first, so a missing frame ends here before a button is made. Unlike
    // createImage, there is no plain sprite for an empty source.
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(*style.img.source);
    if (!sprite) return nullptr;
    eng::ui::Button* button = createLinkButton(style);
    if (!button) return nullptr;
    // Stops the button from taking its size from its own image, of which it has none; the size set
    // next, which is also the clickable area, then holds.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(size);
    setScaleWithSize(sprite, size);
    sprite->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    sprite->setPosition(eng::Vec2::ZERO);
    sprite->setColor(*style.img.blendColor);
    // The sprite stands in as the button's picture, so it hangs on the renderer of the normal
    // state and follows that renderer's transform.
    button->getRendererNormal()->addChild(sprite);
    DocCommon::runDocAnimation(sprite, animation);
    return button;
}

void CCxDocView::NodeBuilder::applyForm(eng::Ref* ref, const eng::Vec2& anchor, float scale, float rotation) {
    eng::Node* node = asNode(ref);
    node->setAnchorPoint(anchor);
    // Multiplies instead of setting, because createImage may already have scaled the node to its
    // size: a factor of 2 with a style scale of 1.5 gives 3. Calling this twice would therefore
    // scale twice, while anchor and rotation are simply replaced.
    if (scale != 1.0f) node->setScale(node->getScaleX() * scale, node->getScaleY() * scale);
    node->setRotation(rotation);
}

void CCxDocView::NodeBuilder::setPosition(eng::Ref* node, const eng::Vec2& position) {
    asNode(node)->setPosition(position);
}

eng::Rect CCxDocView::NodeBuilder::getBoundingBox(eng::Ref* node) {
    // The box is in the parent's space and includes scale and rotation, so it is final only after
    // applyForm and setPosition.
    return asNode(node)->getBoundingBox();
}

bool CCxDocView::NodeBuilder::acceptNode(eng::Ref* node) {
    // Without a filter every node is accepted.
    return !view_.nodeFilter || view_.nodeFilter(asNode(node));
}

void CCxDocView::NodeBuilder::addChild(eng::Ref* container, eng::Ref* node, int z) {
    asNode(container)->addChild(asNode(node), z);
}

void CCxDocView::NodeBuilder::addBackground(eng::Ref* container, const Style::Img& img, const eng::Rect& rect,
                                            int z) {
    // A block without a background image gets null from createBgImage, and nothing is added.
    if (eng::Node* background = createBgImage(img, rect)) asNode(container)->addChild(background, z);
}

bool CCxDocView::NodeBuilder::parseCustomElement(const tinyxml2::XMLElement* element,
                                                 const Style::Block& style) {
    // Passes the element to the view's virtual hook, so a subclass of the view can add elements
    // without knowing this builder.
    return view_.parseCustomElementUser(element, style);
}

}  // namespace ccx
