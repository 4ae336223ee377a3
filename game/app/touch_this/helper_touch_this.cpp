// The touch hint.
#include "game/app/touch_this/helper_touch_this.h"

#include "engine/scene/action_interval.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/text/string_resource.h"
#include "game/ui/meta/ui_lead_line_label.h"

namespace CxHelper {

CxUiLeadLineLabel* createTouchThis(const eng::Vec2& position) {
    CxUiLeadLineLabel* hint = CxUiLeadLineLabel::create(
        position, 1.0f, eng::Color3B::WHITE, ccx::CCxGetStr("msg_touch_this"), 32, "gu_label_frame9.png",
        eng::Rect(16, 16, 32, 32), ccx::CCxMargin(2, 2, 8, 12));
    if (!hint) return nullptr;
    // A white plate; the text and its leader line in black, so the hint reads on the light
    // windows it points into.
    eng::Label* text = hint->getTextLabel();
    ccx::setTextKey(text, "msg_touch_this");
    text->setColor(eng::Color3B::BLACK);
    if (eng::Node* lines = hint->getLines()) lines->setColor(eng::Color3B::BLACK);
    const eng::Color3B pulse(160, 0, 120);
    text->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::TintTo::create(0.5f, pulse), eng::DelayTime::create(0.5f),
                              eng::TintTo::create(0.5f, eng::Color3B::BLACK), eng::DelayTime::create(0.5f))));
    return hint;
}

}  // namespace CxHelper
