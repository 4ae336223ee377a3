// The sliding ribbon label.
#include "game/ui/meta/ui_pop_label.h"

#include "engine/core/ref.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/node_factory.h"
#include "game/ui/meta/ui_fonts.h"

CxUiPopLabel* CxUiPopLabel::create(const std::string& text, bool fromLeft, const eng::Color3B& color,
                                   float fontSize, const ccx::CCxMargin& margin) {
    return eng::createAutoreleased<CxUiPopLabel>(text, fromLeft, color, fontSize, margin);
}

bool CxUiPopLabel::init(const std::string& text, bool fromLeft, const eng::Color3B& color, float fontSize,
                        const ccx::CCxMargin& margin) {
    // The ribbon's own border is wider on the side it is cut off at, the screen's edge.
    const ccx::CCxMargin ribbon = fromLeft ? ccx::CCxMargin(8, 16, 64, 32) : ccx::CCxMargin(8, 16, 32, 64);
    // The caller's margin is added to the ribbon's. The base class builds the frame and the label,
    // so this must succeed before the frame is coloured or flipped below.
    if (!ccx::CCxLabelFrame::init("gu_ribbon_frame9_1.png", eng::Rect(10, 8, 72, 48), margin + ribbon, text,
                                  CxUiFont::kText, fontSize, 0)) {
        return false;
    }
    fromLeft_ = fromLeft;
    color_ = color;
    // Anchored at the middle of the side it enters from, so that `runShow` can use the screen edge
    // itself as the resting x.
    setAnchorPoint(fromLeft ? eng::Vec2(0, 0.5f) : eng::Vec2(1, 0.5f));
    setVisible(false);
    setBackColor(color);
    // Only the frame is mirrored, which leaves the text readable.
    if (!fromLeft) getFrame()->setFlippedX(true);
    return true;
}

void CxUiPopLabel::runShow(float offsetY, float delay, float duration) {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float edge = fromLeft_ ? 0 : screen->getWinWidth();
    const float y = screen->getActiveCenterY() + offsetY;
    // The label's width and 20 more hide it fully. At 300 wide it waits at x -320 on the left; on
    // the right of a 1000 wide window its right side waits at 1320, so its left side is at 1020.
    const float away = getContentSize().width + 20;
    const eng::Vec2 rest(edge, y);
    const eng::Vec2 off(fromLeft_ ? edge - away : edge + away, y);
    setPosition(off);
    // The three shares add up to the whole duration, so the label is hidden again at delay +
    // duration. A duration of 2 gives 0.3 in, 1.4 at rest and 0.3 out.
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::Show::create(),
                                    eng::MoveTo::create(0.15f * duration, rest),
                                    eng::DelayTime::create(0.7f * duration),
                                    eng::MoveTo::create(0.15f * duration, off), eng::Hide::create()));
}

void CxUiPopLabel::setIcon(const std::string& image) {
    if (image.empty()) return;
    ccx::CCxNodeFactory f;
    eng::Node* base = f.typeSprite("cu_icon_base.png").build();
    if (!base) return;
    // Built as a child of the base, so it takes on the scale given to the base below.
    f.typeSprite(image).pos(7, 6).anchor(0, 0).color(color_).build(base);
    const float baseHeight = base->getContentSize().height;
    // Scales the base to the text's height: a text 30 high and a base 60 high give 0.5. The check
    // on the height avoids a division by zero.
    if (baseHeight > 0 && getLabel()) base->setScale(getLabel()->getContentSize().height / baseHeight);
    ccx::CCxLabelFrame::setIcon(base, 15);
}
