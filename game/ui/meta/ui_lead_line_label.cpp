// The leader-line label and the segments it draws.
#include "game/ui/meta/ui_lead_line_label.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/scene.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "game/ui/meta/ui_fonts.h"

namespace {

/// Straight segments of one width and colour, drawn as quads.
class SegmentsNode : public eng::Node {
  public:
    struct Segment {
        eng::Vec2 from, to;
    };
    static SegmentsNode* create(float width, const eng::Color3B& color) {
        // Width and colour are set only on a node that was made, so a failed creation comes back
        // as null.
        SegmentsNode* node = eng::createAutoreleased<SegmentsNode>();
        if (node) {
            node->width_ = width;
            node->setColor(color);
        }
        return node;
    }
    // Points are in this node's own space. Segments stay separate quads in the order they were
    // added, with no join drawn between them.
    void add(const eng::Vec2& from, const eng::Vec2& to) { segments_.push_back({from, to}); }
    const std::vector<Segment>& getSegments() const { return segments_; }

    void draw(eng::RenderQueue& queue, const eng::AffineTransform& transform) override {
        // Colour and opacity are read at each draw, so a later change to either on this node shows
        // without rebuilding the segments.
        const eng::Color4B color(getDrawColor(), getDrawOpacity());
        for (const Segment& s : segments_) {
            const eng::Vec2 d = s.to - s.from;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // Two equal points give no direction to draw along; a label whose point is its own
            // origin produces such a segment.
            if (length <= 0) continue;
            // The engine turns clockwise: a counter-clockwise angle is a negative rotation.
            const float degrees = -std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
            // The quad is laid along the x axis, turned about its own start, moved to `from` and
            // then placed by the node's transform. Swapping the last two factors would swing the
            // start point around the origin. From (0, 0) to (30, 40) the length is 50 and the
            // rotation about -53.1 degrees.
            const eng::AffineTransform along = transform *
                                               eng::AffineTransform::translation(s.from.x, s.from.y) *
                                               eng::AffineTransform::rotationClockwise(degrees);
            // Starting at minus half the width centres the quad on the line: a width of 4 covers
            // -2 to 2 across it.
            eng::appendColorQuad(queue, along, eng::Rect(0, -width_ / 2, length, width_), color,
                                 eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
        }
    }

  private:
    float width_ = 1;
    std::vector<Segment> segments_;
};

}  // namespace

CxUiLeadLineLabel* CxUiLeadLineLabel::create(const eng::Vec2& point, float lineWidth,
                                             const eng::Color3B& color, const std::string& text,
                                             float fontSize, const std::string& frameImage,
                                             const eng::Rect& capInsets, const ccx::CCxMargin& margin) {
    return eng::createAutoreleased<CxUiLeadLineLabel>(point, lineWidth, color, text, fontSize, frameImage,
                                                      capInsets, margin);
}

bool CxUiLeadLineLabel::init(const eng::Vec2& point, float lineWidth, const eng::Color3B& color,
                             const std::string& text, float fontSize, const std::string& frameImage,
                             const eng::Rect& capInsets, const ccx::CCxMargin& margin) {
    if (!eng::Node::init()) return false;
    // The side the label grows to: 1 for right, -1 for left. An x of exactly 0 counts as right,
    // here and in the anchor below.
    const float g = point.x >= 0 ? 1.0f : -1.0f;
    const eng::Vec2 anchor = point.x >= 0 ? eng::Vec2(0, 0) : eng::Vec2(1, 0);
    text_ = eng::Label::createWithTTF(text, CxUiFont::kText, fontSize);
    if (!text_) return false;
    text_->setColor(eng::Color3B::WHITE);
    text_->setAnchorPoint(anchor);
    // The text starts 10 beyond the point, away from the origin, and is raised to clear the stroke
    // and the frame's lower margin. Point (100, 50), line width 2 and bottom margin 4 give (110,
    // 58); with x -100 the text's right edge is at -110.
    const eng::Vec2 textPos(point.x + 10 * g, point.y + 2 * lineWidth + margin.bottom);
    text_->setPosition(textPos);
    addChild(text_, 3);
    const eng::Size textSize(text_->getContentSize().width * text_->getScaleX(),
                             text_->getContentSize().height * text_->getScaleY());
    if (!frameImage.empty()) {
        frame_ = eng::Scale9Sprite::createWithSpriteFrameName(frameImage, capInsets);
        if (!frame_) return false;
        frame_->setColor(color);
        frame_->setContentSize(eng::Size(margin.left + textSize.width + margin.right,
                                         margin.bottom + textSize.height + margin.top));
        frame_->setAnchorPoint(anchor);
        // The frame shares the text's anchor, so its corner is shifted out by one margin and its
        // size adds both. With text from 110 to 190 and side margins of 6, the frame starts at
        // 104, is 92 wide and ends at 196.
        frame_->setPosition(point.x >= 0 ? eng::Vec2(textPos.x - margin.left, textPos.y - margin.bottom)
                                         : eng::Vec2(textPos.x + margin.right, textPos.y - margin.bottom));
        addChild(frame_, 2);
    }
    SegmentsNode* lines = SegmentsNode::create(lineWidth, color);
    lines->add(eng::Vec2(0, 0), point);
    // The stroke covers a fifth of the text's width, towards the text: 16 for a text 80 wide.
    lines->add(point, eng::Vec2(point.x + g * 0.2f * textSize.width, point.y));
    lines->setOpacity(255);
    lines_ = lines;
    addChild(lines_, 1);
    setContentSize(eng::Size(point.x + textSize.width, point.y + textSize.height));
    return true;
}
