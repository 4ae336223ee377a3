// The generic popup, window, nine-slice and label builders.
#include "framework/ui/ui_designer.h"

#include "engine/scene/node.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "framework/ui/node_factory_frame.h"
#include "framework/ui/node_factory_layer.h"
#include "framework/ui/node_factory_ui.h"

namespace ccx {
namespace {

/// Local tag of a label's outline copies.
constexpr int kOutlineTag = 0x0CC0011;

}  // namespace

// Writes geometry only: parent, drawing order and tag stay as the factory has them, so the callers
// set those separately.
void TypeForm::apply(CCxNodeFactory& factory) const {
    factory.basepos(basePos).pos(pos).anchor(anchor).scale(scale).rotation(rotation).size(size);
}

// A given node wins over the fallback. If both are null, null goes on to the factory as the parent
// or as the start of the search.
void TypeParent::apply(CCxNodeFactory& factory, eng::Node* fallback) const {
    eng::Node* base = node ? node : fallback;
    if (tag == -1) {
        factory.parent(base);
    } else {
        factory.find_parent(base, tag);
    }
}

void CCxUiDesigner::buildFullPopup(CCxPopupView* popup, const DesignPopup& d, const TypeForm& form) {
    if (!popup) return;
    // Position, anchor and the ignore flag together pin the popup's lower left corner to its
    // parent's origin. No size is set here, so the popup keeps the one it has.
    popup->setPosition(0, 0);
    popup->setAnchorPoint(eng::Vec2::ZERO);
    popup->setIgnoreAnchorPointForPosition(true);
    if (d.backTag != -1 && d.backColor.a != 0) {
        CCxNodeFactoryLayer f;
        // The back slot is filled only when a layer was really built; otherwise the popup keeps
        // the back tag and mode it had before.
        if (f.typeColor(d.backColor).build(popup, d.backZ, d.backTag)) {
            popup->setBackNodeTag(d.backTag);
            popup->setBackActionMode(d.backActionMode, d.backActionDelay);
        }
    }
    CCxNodeFactory f;
    f.typeNode();
    form.apply(f);
    f.build(popup, d.frontZ, d.frontTag);
    popup->setFrontNodeTag(d.frontTag);
    popup->setFrontActionMode(d.frontActionMode, d.frontActionDelay);
}

void CCxUiDesigner::buildViewPopup(CCxPopupView* popup, const DesignPopup& d, const TypeForm& form) {
    if (!popup) return;
    CCxNodeFactory f;
    f.typeNode();
    form.apply(f);
    f.setupNode(popup);
    popup->wholeScreen = false;
    // Position, scale and rotation are left out because they already reach the front node through
    // its parent, the popup. With a form scale of 0.5, giving the scale twice would draw the
    // content at 0.25.
    f.typeNode().anchor(form.anchor).size(form.size);
    f.build(popup, d.frontZ, d.frontTag);
    popup->setFrontNodeTag(d.frontTag);
    popup->setFrontActionMode(d.frontActionMode, d.frontActionDelay);
}

// Both nine-slices become children of `parent` over the same rectangle, so their z values decide
// which covers the other. The title is a child of the frame and moves with it. Without a frame
// there is no title and the result is null, though the inner slice may still have been built.
eng::Scale9Sprite* CCxUiDesigner::createWindowFrame(const DesignWindow& w, const eng::Rect& rect,
                                                    eng::Node* parent) {
    const TypeForm form(NodeFactory::BasePos(), rect);
    eng::Scale9Sprite* frame = createScale9(w.frame, form, parent);
    createScale9(w.inner, form, parent);
    if (frame) createLabel(w.title, w.titleForm, frame);
    return frame;
}

eng::Node* CCxUiDesigner::createWindowContent(const DesignContent& c, const eng::Rect& rect,
                                              eng::Node* parent) {
    if (c.tag == -1) return nullptr;
    CCxNodeFactory f;
    f.typeNode();
    TypeForm(NodeFactory::BasePos(), rect).apply(f);
    return f.build(parent, c.z, c.tag);
}

eng::Node* CCxUiDesigner::createMenu(const DesignMenu& m, const eng::Rect& rect, eng::Node* parent) {
    CCxNodeFactoryUi f;
    if (m.type == CCxNodeFactoryUi::kWidget) {
        f.typeWidget();
    } else if (m.type == CCxNodeFactory::kMenu) {
        f.typeMenu();
    } else {
        return nullptr;
    }
    TypeForm(NodeFactory::BasePos(), rect).apply(f);
    return f.build(parent, m.z, m.tag);
}

eng::Scale9Sprite* CCxUiDesigner::createScale9(const DesignScale9& s, const TypeForm& form,
                                               const TypeParent& parent) {
    CCxNodeFactoryFrame f;
    f.typeScale9(s.image, s.capInsets, form.size);
    f.color(s.color);
    form.apply(f);
    parent.apply(f);
    f.z(s.z).tag(s.tag);
    eng::Scale9Sprite* sprite = f.buildT<eng::Scale9Sprite>();
    // Both settings are touched only when the design departs from the defaults, so a plain record
    // leaves the sprite as the factory made it.
    if (sprite && !s.fillCenter) sprite->setFillCenter(false);
    if (sprite && !s.opaqueArea.size.isEmpty()) sprite->setOpaqueArea(s.opaqueArea);
    return sprite;
}

eng::Label* CCxUiDesigner::createLabel(const DesignLabel& l, const TypeForm& form, const TypeParent& parent) {
    if (l.color.a == 0) return nullptr;
    CCxNodeFactory f;
    if (l.trueType) {
        f.typeLabelTTF(l.font, l.fontSize);
    } else {
        f.typeLabelBMF(l.font);
    }
    f.color(l.color).in_parent(true).align(l.hAlign, 0);
    form.apply(f);
    parent.apply(f);
    f.z(l.z).tag(l.tag);
    eng::Label* label = f.buildT<eng::Label>();
    // The outline copies are made with createWithTTF, so a bitmap label gets none, whatever its
    // outlineWidth says.
    if (label && l.trueType) outlineLabel(label, l);
    return label;
}

// Old copies go first, so a call after a text change rebuilds the outline and a call with width 0
// just clears it. They share one tag and are found one at a time, hence the loop.
void CCxUiDesigner::outlineLabel(eng::Label* label, const DesignLabel& l) {
    if (!label) return;
    while (eng::Node* old = label->getChildByTag(kOutlineTag)) label->removeChild(old);
    if (l.outlineWidth <= 0) return;
    const float w = static_cast<float>(l.outlineWidth);
    // Four sides and four corners. For width 2 the sides lie 2 units away and the corners, such as
    // (2, 2), about 2.8.
    const eng::Vec2 offsets[] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-w, -w}, {w, -w}, {-w, w}, {w, w}};
    for (const eng::Vec2& offset : offsets) {
        eng::Label* copy =
            eng::Label::createWithTTF(label->getString(), l.font, l.fontSize, label->getDimensions(),
                                      label->getHorizontalAlignment(), label->getVerticalAlignment());
        if (!copy) return;
        // A child's position counts from the label's lower left corner. With a zero anchor a copy
        // at (0, 0) would cover the label exactly, so the offset alone is the shift.
        copy->setAnchorPoint(eng::Vec2::ZERO);
        copy->setPosition(offset);
        copy->setColor(l.outlineColor.rgb());
        copy->setOpacity(l.outlineColor.a);
        // The negative z draws the copies before the label's own glyphs, which therefore stay on
        // top.
        label->addChild(copy, -1, kOutlineTag);
    }
}

}  // namespace ccx
