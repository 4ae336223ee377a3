// Generic builders that turn small design records into popups, windows, frames and labels.
#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "framework/ui/margin.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/popup_view.h"

namespace eng {
class Label;
class Node;
class Scale9Sprite;
}  // namespace eng

namespace ccx {

/// Where and how large a node is.
struct TypeForm {
    NodeFactory::BasePos basePos;
    eng::Vec2 pos;
    eng::Vec2 anchor{0.5f, 0.5f};
    float scale = 1.0f;
    float rotation = 0;
    eng::Size size;

    TypeForm() = default;
    TypeForm(NodeFactory::BasePos base, const eng::Vec2& position,
             const eng::Vec2& anchorPoint = {0.5f, 0.5f}, float scaleBy = 1.0f, float degrees = 0,
             const eng::Size& contentSize = eng::Size::ZERO)
        : basePos(base),
          pos(position),
          anchor(anchorPoint),
          scale(scaleBy),
          rotation(degrees),
          size(contentSize) {}
    /// The rectangle's origin as position, anchor (0, 0), its size as size.
    TypeForm(NodeFactory::BasePos base, const eng::Rect& rect)
        : basePos(base), pos(rect.origin), anchor(0, 0), size(rect.size) {}

    /// Copies base position, position, anchor, scale (both axes), rotation and size.
    void apply(CCxNodeFactory& factory) const;
};

/// Where a node goes: the node itself (tag -1) or its descendant with the tag.
struct TypeParent {
    eng::Node* node = nullptr;
    int tag = -1;

    TypeParent() = default;
    TypeParent(eng::Node* n, int t = -1) : node(n), tag(t) {}  // NOLINT: a node is a parent

    /// Sets the factory's parent (tag -1) or its find-parent search, starting from `fallback`
    /// when no node is given.
    void apply(CCxNodeFactory& factory, eng::Node* fallback = nullptr) const;
};

/// The generic builders (all static) and their design records.
class CCxUiDesigner {
  public:
    struct DesignPopup {
        int popupTag = -1;  ///< carried, not applied by the builders
        int backTag = -1;
        int backZ = 0;
        eng::Color4B backColor = eng::Color4B::WHITE;
        CCxPopupView::ActionMode backActionMode{CCxPopupView::ActionMode::Fade};
        float backActionDelay = 1.0f;
        int frontTag = -1;
        int frontZ = 0;
        CCxPopupView::ActionMode frontActionMode{CCxPopupView::ActionMode::Fade};
        float frontActionDelay = 1.0f;
    };
    struct DesignScale9 {
        int tag = -1;
        int z = 0;
        std::string image;
        eng::Rect capInsets;
        eng::Color4B color = eng::Color4B::WHITE;
        /// Whether the stretched centre is drawn; a frame whose centre is an opening over other
        /// content leaves it out (nothing to see there, and a large area not to fill).
        bool fillCenter = true;
        /// A rectangle of the frame's pixels (as the cap insets) that is all opaque: what it hides
        /// is not drawn (none: zero).
        eng::Rect opaqueArea = eng::Rect::ZERO;
    };
    struct DesignLabel {
        int tag = -1;
        int z = 0;
        bool trueType = false;  ///< false: a bitmap font
        float fontSize = 20;
        std::string font;
        eng::Color4B color = eng::Color4B::WHITE;  ///< alpha 0: no label
        int hAlign = 1;
        int outlineWidth = 0;
        eng::Color4B outlineColor{0, 0, 0, 0};
    };
    struct DesignWindow {
        DesignScale9 frame;
        DesignScale9 inner;
        TypeForm titleForm;
        DesignLabel title;
        CCxMargin margin;
    };
    struct DesignContent {
        int tag = -1;
        int z = 0;
    };
    struct DesignMenu {
        /// 300 an engine UI widget container, 7 an engine menu; anything else builds nothing.
        int type = 300;
        int tag = -1;
        int z = 0;
    };

    /// The popup covers the screen from (0, 0); a colour layer of the back colour becomes its
    /// back node (none for back tag -1 or a transparent colour) and an empty node with the form
    /// its front node; both slots get their tags, modes and delays.
    static void buildFullPopup(CCxPopupView* popup, const DesignPopup& design, const TypeForm& form);
    /// The popup itself takes the form and only its own rectangle's touches; its front node is an
    /// empty node at (0, 0) with the form's anchor and size; no back node.
    static void buildViewPopup(CCxPopupView* popup, const DesignPopup& design, const TypeForm& form);
    /// The frame and inner nine-slices over the rectangle and the title label in the frame.
    static eng::Scale9Sprite* createWindowFrame(const DesignWindow& design, const eng::Rect& rect,
                                                eng::Node* parent);
    /// An empty node over the rectangle, or none for tag -1.
    static eng::Node* createWindowContent(const DesignContent& design, const eng::Rect& rect,
                                          eng::Node* parent);
    /// A widget container (300) or a menu (7) over the rectangle, or none.
    static eng::Node* createMenu(const DesignMenu& design, const eng::Rect& rect, eng::Node* parent);
    static eng::Scale9Sprite* createScale9(const DesignScale9& design, const TypeForm& form,
                                           const TypeParent& parent);
    /// A TrueType or bitmap label placed against the parent's size, or none for a transparent colour.
    static eng::Label* createLabel(const DesignLabel& design, const TypeForm& form, const TypeParent& parent);
    /// Copies of the label's current text in the design's outline colour around it, behind it
    /// (none for an outline width of 0). The copies keep the text they were made with.
    static void outlineLabel(eng::Label* label, const DesignLabel& design);
};

}  // namespace ccx
