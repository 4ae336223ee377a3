// Gallery pages of the seats: the table in play after a seeded deal, hand lists, the icons beside a
// box, and the end of a round. (The opening and the turns are played by the board itself, on its
// pages "table-deal" and "table-turns" in game/ui/match/board/show.)
#include <vector>

#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/scene.h"
#include "game/app/show/show_pages.h"
#include "game/match/maho_hand_analyst.h"
#include "game/ui/match/table/show/table_show_scene.h"
#include "game/ui/match/table/show/table_show_table.h"
#include "game/ui/match/table/ui_box_node.h"
#include "game/ui/match/table/ui_maho_box.h"
#include "game/ui/match/table/ui_maho_dish.h"
#include "game/ui/match/table/ui_maho_hand.h"
#include "game/ui/match/table/ui_maho_seat_layout.h"

namespace {

constexpr uint32_t kRoom = 1;
// The hands page shows another box every 4 s.
constexpr float kHandsGap = 4.0f;

eng::Scene* pageScene(float cycle, CxUiTableShowScene::Builder builder) {
    return CxUiTableShowScene::create(kRoom, cycle, std::move(builder), true);
}

// The table in play: every seat in place, the human's taken koma, its hands and icons, the stock
// standing on the dish.
void buildSeatsPage(CxUiTableShowScene*, eng::Layer* content) {
    CxUiTableShowTable* table = CxUiTableShowTable::attach(content, kRoom);
    if (!table) return;
    table->runStandingStock();
    CxUiMahoDish* dish = table->addDish();
    dish->setEnabled(false);
    dish->onStartRound();
    table->placePlaying();
    content->scheduleOnce([table](float) { table->takeKoma(); }, 0.5f, "table_show_take");
}

// One seat's boxes in turn, each with the hands the analysis finds in it: the list changes, labels
// of hands gone fall away and new ones spring in; the last box holds no hand.
void buildHandsPage(CxUiTableShowScene*, eng::Layer* content) {
    CxUiTableShowTable* table = CxUiTableShowTable::attach(content, kRoom);
    if (!table) return;
    for (uint32_t seat = 1; seat < CxUiTableShowTable::kSeats; ++seat)
        table->getSeat(seat)->setVisible(false);
    CxUiBoxNode* seat = table->getSeat(0);
    seat->setPosition(CxUiMahoSeatLayout::toScreen(CxUiMahoSeatLayout::get(0).playing) + eng::Vec2(-50, 160));
    seat->getHandView()->setVisible(true);

    std::vector<CxMahoBox> boxes(4);
    for (int i = 0; i < 9; ++i) {
        // Rows of one tribe, columns of one vocation, the grades 1..9.
        boxes[0].cells[i] =
            CxMahoKoma(static_cast<uint8_t>(i / 3), static_cast<uint8_t>(i % 3), static_cast<uint8_t>(i));
        // Rows of one tribe and vocation, columns of one grade.
        boxes[1].cells[i] =
            CxMahoKoma(static_cast<uint8_t>(i / 3), static_cast<uint8_t>(i / 3), static_cast<uint8_t>(i % 3));
    }
    // Generals of one tribe on a magic square.
    const uint8_t square[9] = {7, 0, 5, 2, 4, 6, 3, 8, 1};
    for (int i = 0; i < 9; ++i) boxes[2].cells[i] = CxMahoKoma(0, 0, square[i]);
    // Nothing agrees.
    const CxMahoKoma none[9] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 3}, {3, 3, 2}, {4, 0, 5},
                                {0, 2, 7}, {1, 3, 8}, {3, 0, 6}, {2, 1, 4}};
    for (int i = 0; i < 9; ++i) boxes[3].cells[i] = none[i];

    for (size_t b = 0; b < boxes.size(); ++b) {
        const CxMahoBox box = boxes[b];
        content->runAction(eng::Sequence::create(
            eng::DelayTime::create(kHandsGap * static_cast<float>(b)), eng::CallFunc::create([seat, box] {
                const CxMahoBoxState state = CxMahoHandAnalyst::getBoxState(box);
                seat->getBox()->createBoxKomas(box);
                seat->getHandView()->setHandList(
                    CxMahoHandAnalyst::getHandList(CxMahoHandAnalyst::getHand(state)));
                seat->setBoxState(state);
            })));
    }
}

// The marks beside the boxes: the human's match-state icons (rows agreeing in tribe and vocation,
// columns in grade), a computer's euphoria, another's clausa, and the first-place crown.
void buildSidePage(CxUiTableShowScene*, eng::Layer* content) {
    CxUiTableShowTable* table = CxUiTableShowTable::attach(content, kRoom);
    if (!table) return;
    table->placePlaying();
    CxMahoBox box;
    for (int i = 0; i < 9; ++i)
        box.cells[i] =
            CxMahoKoma(static_cast<uint8_t>(i / 3), static_cast<uint8_t>(i / 3), static_cast<uint8_t>(i % 3));
    CxUiBoxNode* human = table->getSeat(0);
    human->getBox()->createBoxKomas(box);
    const CxMahoBoxState state = CxMahoHandAnalyst::getBoxState(box);
    human->setBoxState(state);
    human->getHandView()->setHandList(CxMahoHandAnalyst::getHandList(CxMahoHandAnalyst::getHand(state)));
    table->getSeat(1)->createEuphoriaIcon();
    table->getSeat(2)->createClausaIcon();
    content->scheduleOnce([human](float) { human->createCrown1st(); }, 3.0f, "maho_end_round_crown1st");
}

// The end of a round: every box open at its result place with its hands, the winner crowned.
void buildResultPage(CxUiTableShowScene*, eng::Layer* content) {
    if (CxUiTableShowTable* table = CxUiTableShowTable::attach(content, kRoom)) {
        table->placePlaying();
        table->placeResult();
    }
}

const CxShowPageRegistration kSeatsPage{
    {"table-seats", "the four seats in play after a seeded deal, the taken koma, hands and icons, the stock",
     [] { return pageScene(0, buildSeatsPage); }}};
const CxShowPageRegistration kHandsPage{
    {"table-hands", "a box and its hand list as it changes, in the language of --lang (every 16 s)",
     [] { return pageScene(16, buildHandsPage); }}};
const CxShowPageRegistration kSidePage{
    {"table-side", "the marks beside the boxes: match-state icons, euphoria, clausa, the crown",
     [] { return pageScene(0, buildSidePage); }}};
const CxShowPageRegistration kResultPage{
    {"table-result", "the end of a round: every box open with its hands, the winner crowned",
     [] { return pageScene(0, buildResultPage); }}};

}  // namespace
