// Gallery pages "labels" (framed labels in their uses) and "pop_labels" (ribbons sliding in).
#include <string>

#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/node_factory_frame.h"
#include "game/app/show/pages/show_page_scene.h"
#include "game/app/show/show_pages.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_pop_label.h"
#include "game/ui/meta/ui_template.h"

namespace {

using ccx::CCxLabelFrame;
using ccx::CCxMargin;

const eng::Color3B kNoteDim(150, 190, 184);

// A framed label at a point with a note under it.
void place(CxShowPageScene* page, CCxLabelFrame* label, const eng::Vec2& at, const std::string& note,
           const std::string& name) {
    if (!label) return;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(at);
    label->setName(name);
    page->addChild(label, CxShowPageScene::kZPiece);
    page->addNote(note, at - eng::Vec2(0, label->getContentSize().height / 2 + 14), {0.5f, 0.5f}, 15,
                  kNoteDim);
}

eng::Sprite* icon(const char* frame) {
    return eng::Sprite::createWithSpriteFrameName(frame);
}

// The framed labels the screens use, each in its own frame, font and margin.
eng::Scene* buildLabelsPage() {
    CxShowPageScene* page = CxShowPageScene::create("framed labels");
    if (!page) return nullptr;
    const float cx = ccx::CCxScreenUtils::ref()->getActiveCenterX();
    const float top = page->getCaptionY();

    // A round counter: text font on the plain frame in the house colour.
    CCxLabelFrame* round = CCxLabelFrame::create("gu_label_frame9.png", eng::Rect(16, 16, 32, 32),
                                                 CCxMargin(), "Round 2 / 4", CxUiFont::kText, 28);
    if (round) round->setBackColor(kCxThemeColor);
    place(page, round, {cx, top - 80}, "gu_label_frame9, text font 28, no margin", "round");

    // A hand: the caption font on the edged frame with its margin.
    CCxLabelFrame* hand =
        CCxLabelFrame::create("gu_label_frame9_edge.png", eng::Rect(24, 24, 32, 32), CCxMargin(9, 9, 20, 20),
                              "Tribe Line 300", CxUiFont::kCaption, 0);
    if (hand) hand->setBackColor(kCxThemeColor);
    place(page, hand, {cx, top - 190}, "gu_label_frame9_edge, caption font, margin 9 9 20 20", "hand");

    // The turn clock: numbers on the time frame, white back.
    CCxLabelFrame* clock = CCxLabelFrame::create("gu_time_frame9.png", eng::Rect(32, 32, 110, 40),
                                                 CCxMargin(12, 12, 32, 32), "--:--", CxUiFont::kNumber, 0);
    place(page, clock, {cx - 180, top - 310}, "gu_time_frame9, numbers", "clock");

    // An icon left of the text, and an icon alone (no gap without a text).
    CCxLabelFrame* coins = CCxLabelFrame::create("gu_label_frame9.png", eng::Rect(16, 16, 32, 32),
                                                 CCxMargin(4, 4, 12, 16), "1500", CxUiFont::kNumber, 0);
    if (coins) {
        coins->setBackColor(eng::Color3B(60, 30, 50));
        coins->setIcon(icon("gu_coin_64.png"), 8);
    }
    place(page, coins, {cx + 60, top - 310}, "an icon taller than the text", "with_icon");
    CCxLabelFrame* alone = CCxLabelFrame::create("gu_label_frame9.png", eng::Rect(16, 16, 32, 32),
                                                 CCxMargin(6, 6, 6, 6), "", CxUiFont::kText, 24);
    if (alone) {
        alone->setBackColor(kCxThemeColor);
        alone->setIcon(icon("gu_ticket_40.png"), 15);
    }
    place(page, alone, {cx + 240, top - 310}, "icon, no text", "icon_alone");

    // Built by the factory with a width: the text wraps and the frame follows.
    ccx::CCxNodeFactoryFrame f;
    f.typeLabelFrame("gu_label_frame9.png", CxUiFont::kText, 22)
        .margin(CCxMargin(10, 10, 16, 16))
        .cap_insets(eng::Rect(16, 16, 32, 32))
        .text("A framed label built by the factory with a width of 360 wraps its text and grows its frame.")
        .width(360)
        .align(1)
        .color(eng::Color3B::BLACK)
        .subcolor(eng::Color3B(250, 246, 238));
    place(page, f.buildT<CCxLabelFrame>(), {cx, top - 470}, "factory, width 360, centred", "wrapped");

    // The designer's small labels.
    place(page, CxUiDesigner::createDocPageLabel(eng::Vec2()), {cx - 140, top - 620}, "createDocPageLabel",
          "doc_page");
    place(page, CxUiDesigner::createPopLabel(eng::Vec2(), "A pop label", 28), {cx + 120, top - 620},
          "createPopLabel", "pop");
    return page;
}

// Ribbons from both edges, played over and over: in 0.15 of the time, resting 0.7, out 0.15.
eng::Scene* buildPopLabelsPage() {
    CxShowPageScene* page = CxShowPageScene::create("pop labels");
    if (!page) return nullptr;
    struct Ribbon {
        const char* text;
        bool fromLeft;
        eng::Color3B color;
        float offsetY;
        const char* icon;
        const char* name;
    };
    const Ribbon ribbons[] = {
        {"From the left", true, kCxThemeColor, 250, "", "left"},
        {"From the right", false, eng::Color3B(30, 60, 160), 130, "", "right"},
        {"Market Square unlocked", true, eng::Color3B(200, 120, 0), 10, "gu_btn_icon_room_market.png",
         "icon"},
        {"A longer message on a ribbon from the right", false, eng::Color3B(40, 120, 30), -110, "", "long"},
    };
    constexpr float kDuration = 4.0f;
    constexpr float kEvery = 5.0f;
    for (const Ribbon& r : ribbons) {
        CxUiPopLabel* label = CxUiPopLabel::create(r.text, r.fromLeft, r.color, 26, CCxMargin());
        if (!label) continue;
        label->setIcon(r.icon);
        label->setName(r.name);
        page->addChild(label, CxShowPageScene::kZPiece);
        label->runShow(r.offsetY, 0.2f, kDuration);
        label->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(kEvery),
            eng::CallFunc::create([label, r] { label->runShow(r.offsetY, 0.2f, kDuration); }))));
    }
    page->addNote("each slides in, rests 2.8 s, slides out, and comes again every 5 s",
                  eng::Vec2(ccx::CCxScreenUtils::ref()->getActiveCenterX(), page->getCaptionY() - 60),
                  {0.5f, 0.5f}, 18);
    return page;
}

const CxShowPageRegistration kLabelsPage{
    {"labels", "framed labels: frames, fonts, margins, icons, a width; the page counter and pop label",
     buildLabelsPage}};
const CxShowPageRegistration kPopLabelsPage{
    {"pop_labels", "pop labels sliding in from the left and the right edge, with and without an icon",
     buildPopLabelsPage}};

}  // namespace
