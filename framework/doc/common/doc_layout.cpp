// The flow layout maths of documents.
#include "framework/doc/common/doc_layout.h"

#include <algorithm>
#include <cmath>

#include "framework/doc/common/doc_utility.h"

namespace ccx::DocCommon {

// A view 320 wide with margins of 10 and paddings of 5 on every side leaves 290, and both cursors
// start at (15, -15).
void DocLayout::beginBody(const Style::Block& body, float viewWidth) {
    const CCxMargin& m = *body.margin;
    const CCxMargin& p = *body.padding;
    availableWidth = viewWidth - (m.left + m.right + p.left + p.right);
    flow = eng::Vec2(m.left + p.left, -(m.top + p.top));
    floatCursor = flow;
}

void DocLayout::endBody(const Style::Block& body) {
    flow.y -= body.margin->bottom + body.padding->bottom;
}

float DocLayout::getContentHeight(float viewHeight) const {
    // The flow runs towards negative y, so its absolute value is the extent: a view of 480 and a
    // flow at -700 give 700.
    return std::max(viewHeight, std::fabs(flow.y));
}

void DocLayout::blockHead(const Style::Block& style, float viewHeight) {
    const PositionType p = *style.form.position;
    const FloatType f = *style.floating;
    const CCxMargin& m = *style.margin;
    const CCxMargin& pad = *style.padding;
    positionType = p;
    // A left float keeps the cursor so that it lands beside the float before it. An absolute block
    // keeps it too, so one between two floats does not break their row.
    if (f != FloatType::kLeft && p != PositionType::kAbsolute) floatCursor = flow;

    eng::Vec2 base = flow;
    if (p == PositionType::kFixed) {
        base = eng::Vec2(0.0f, viewHeight);
    } else if (p != PositionType::kAbsolute && f == FloatType::kLeft) {
        base = floatCursor;
    }
    blockPos = eng::Vec2(base.x + m.left + pad.left, base.y - (m.top + pad.top));
    if (p != PositionType::kStatic) {
        blockPos.x += getPosWithType(*style.form.x, availableWidth);
        blockPos.y += getPosWithType(*style.form.y, 0.0f);
    }
    const float extra = m.left + m.right + pad.left + pad.right;
    blockWidth = getLengthWithType(*style.width, availableWidth, extra);
    blockWidthType = style.width->type;
    // Moves x to the line the content is aligned on: 300 available, 20 of margins and padding and
    // a fraction of 0.5 add 140.
    blockPos.x += (availableWidth - extra) * style.getAlignFraction();

    // Kept apart because enterBlockContainer zeroes blockPos, while blockTail still needs the
    // outer position for the float cursor.
    blockOrigin = blockPos;
    blockRect = eng::Rect(blockPos, eng::Size());
    bgZ = nextZ++;
}

void DocLayout::enterBlockContainer() {
    blockPos = eng::Vec2();
    blockRect.origin = eng::Vec2();
}

eng::Rect DocLayout::blockTail(const Style::Block& style) {
    const CCxMargin& m = *style.margin;
    const CCxMargin& pad = *style.padding;
    const float h = getLengthWithType(*style.height, blockRect.size.height, 0.0f);

    eng::Rect r = blockRect;
    if (!style.width->isAuto()) {
        r.origin.x = -(blockWidth * style.getAlignFraction());
        r.size.width = blockWidth;
    }
    if (!style.height->isAuto()) {
        r.origin.y = -h;
        r.size.height = h;
    }

    float advance = h + m.top + m.bottom + pad.top + pad.bottom;
    const PositionType p = *style.form.position;
    // An upward offset shortens the advance and a downward one lengthens it: an offset of -20
    // turns 130 into 150.
    if (p == PositionType::kRelative) advance -= getPosWithType(*style.form.y, blockRect.size.height);
    if (p != PositionType::kAbsolute && p != PositionType::kFixed) {
        if (*style.floating == FloatType::kLeft) {
            // The float cursor stays at the row's top while the flow takes the lowest bottom: from
            // -100, floats advancing 50 and 80 leave the flow at -180.
            flow.y = std::min(flow.y, floatCursor.y - advance);
            floatCursor.x = blockOrigin.x + r.origin.x + r.size.width + m.right + pad.right;
        } else {
            flow.y -= advance;
            // Floats that follow start below this block, not beside it at its top.
            floatCursor = flow;
        }
    }
    return eng::Rect(r.origin.x - pad.left, r.origin.y - pad.bottom, r.size.width + pad.left + pad.right,
                     r.size.height + pad.top + pad.bottom);
}

eng::Vec2 DocLayout::getNodePosition(const Style::Block& style, const eng::Size& box) const {
    eng::Vec2 position = blockPos;
    const Style::Form& form = style.form;
    if (form.x->value != 0.0f || form.y->value != 0.0f) {
        position.x += getPosWithType(*form.x, box.width);
        position.y += getPosWithType(*form.y, box.height);
    }
    if (!form.anchorX.given) {
        const float align = style.getAlignFraction();
        position.x -= box.width * align;
        // In a block 200 wide, a box of 50 with align 0.5 and text align 0 moves by -25 and then
        // -75. That is -100, the left edge blockTail gives the background.
        if (blockWidthType != Length::kAuto) {
            position.x += (blockWidth - box.width) * (style.getTextAlignFraction() - align);
        }
    }
    return position;
}

void DocLayout::addNodeBox(const eng::Rect& box) {
    // The first box replaces the empty rectangle; a union would also take in the starting point.
    if (blockRect.size.width <= 0.0f || blockRect.size.height <= 0.0f) {
        blockRect = box;
    } else {
        blockRect = blockRect.unionWithRect(box);
    }
    blockPos.y -= box.size.height;
}

}  // namespace ccx::DocCommon
