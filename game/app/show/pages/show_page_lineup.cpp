// Gallery page "lineups": rows laid out by the line-up with each anchor and vertical alignment.
#include <string>

#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/node_lineup.h"
#include "game/app/show/pages/show_page_scene.h"
#include "game/app/show/show_pages.h"
#include "game/ui/meta/ui_fonts.h"

namespace {

// Shows how CCxNodeLineup lays out the same four nodes under different anchors and vertical
// alignments. buildLineupPage picks the points, going down from the caption, and addRow builds one
// row at each. A row's nodes are first put on the page, then given to the line-up, which places
// them and returns the box they fill. The outline and the cross are drawn from that box and the
// given point, so the eye can compare the two.
const eng::Color3B kPointColor(255, 210, 90);
const eng::Color3B kRectColor(120, 220, 255);

// One row: a big coin, a caption, a small ticket and a number, arranged at a point.
void addRow(CxShowPageScene* page, const eng::Vec2& at, const eng::Vec2& anchor, float vAlign,
            const std::string& note, const std::string& name) {
    eng::Node* coin = eng::Sprite::createWithSpriteFrameName("gu_coin_64.png");
    eng::Label* caption = eng::Label::createWithBMFont(CxUiFont::kCaption, "Coins");
    eng::Node* ticket = eng::Sprite::createWithSpriteFrameName("gu_ticket_20.png");
    eng::Label* number = eng::Label::createWithBMFont(CxUiFont::kNumber, "1500");
    ccx::CCxNodeLineup row;
    int index = 0;
    for (eng::Node* node :
         {coin, static_cast<eng::Node*>(caption), ticket, static_cast<eng::Node*>(number)}) {
        if (!node) continue;
        // The index grows only for nodes that exist, so names run without gaps: bottom_0 to
        // bottom_3 for the first row when all four are made.
        node->setName(name + "_" + std::to_string(index++));
        page->addChild(node, CxShowPageScene::kZPiece);
    }
    row.add(coin, ccx::CCxMargin(), vAlign);
    row.add(caption, 10, vAlign);
    row.add(ticket, ccx::CCxMargin(0, 0, 16, 4), vAlign);
    row.add(number, 10, vAlign);
    // Has to follow the add calls, since it works on the nodes collected so far. The nodes are
    // direct children of the page, so the box can be outlined in page coordinates as it is.
    const eng::Rect box = row.arrange(at, anchor);
    page->addOutline(box, kRectColor);
    page->addCross(at, kPointColor, 10);
    // The height comes from the returned box, not from the point, so the note stays 16 under the
    // row whichever anchor is used.
    page->addNote(note, eng::Vec2(ccx::CCxScreenUtils::ref()->getActiveCenterX(), box.getMinY() - 16),
                  {0.5f, 0.5f}, 16);
}

eng::Scene* buildLineupPage() {
    CxShowPageScene* page = CxShowPageScene::create("line-ups");
    if (!page) return nullptr;
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float left = 40;
    const float cx = screen->getActiveCenterX();
    const float right = screen->getWinWidth() - 40;
    const float top = page->getCaptionY();
    // The anchor ties the whole row to the point, while vAlign lines up the nodes among
    // themselves; the two are set independently.
    addRow(page, {left, top - 130}, {0, 0}, 0, "anchor (0, 0) at the cross, bottoms aligned (vAlign 0)",
           "bottom");
    addRow(page, {cx, top - 290}, {0.5f, 0.5f}, 0.5f, "anchor (0.5, 0.5), centred (vAlign 0.5)", "centre");
    addRow(page, {right, top - 420}, {1, 0}, 1, "anchor (1, 0): ends at the cross, tops aligned (vAlign 1)",
           "top");
    addRow(page, {right, top - 560}, {1, 1}, 0.5f, "anchor (1, 1): hangs below the cross", "hang");
    page->addNote("the blue box is what arrange() returns; the yellow cross the point it was given",
                  eng::Vec2(cx, top - 720), {0.5f, 0.5f}, 15);
    return page;
}

const CxShowPageRegistration kLineupPage{
    {"lineups", "line-ups with each anchor and vertical alignment, the box they return outlined",
     buildLineupPage}};

}  // namespace
