// Gallery pages of the table's pieces: the koma faces, rears and tilt, the stock lying and
// standing, its re-stacking, and the dish with its count.
#include <string>

#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "framework/app/screen/screen_utils.h"
#include "game/app/show/show_pages.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/table/show/table_show_scene.h"
#include "game/ui/match/table/show/table_show_table.h"
#include "game/ui/match/table/ui_box_node.h"
#include "game/ui/match/table/ui_maho_dish.h"
#include "game/ui/match/table/ui_maho_koma.h"
#include "game/ui/match/table/ui_maho_stack.h"
#include "game/ui/meta/ui_fonts.h"

namespace {

constexpr uint32_t kRoom = 1;
constexpr float kKomaScale = 0.5f;
constexpr float kCell = 66;

/// A koma view as a box shows it, flat (90 degrees), at half size with its lower left at (x, y).
CxUiMahoKoma* addKoma(eng::Node* parent, const CxMahoKoma& koma, uint32_t roomId, float x, float y) {
    CxUiMahoKoma* view = CxUiMahoKoma::create(koma, roomId);
    view->addSide();
    view->addShine();
    view->addHollow();
    view->setRotateAxisX(90);
    view->setScale(kKomaScale);
    view->setPosition(x, y);
    parent->addChild(view);
    return view;
}

void addNumber(eng::Node* parent, int value, float x, float y) {
    if (eng::Label* label = eng::Label::createWithBMFont(CxUiFont::kNumber, std::to_string(value))) {
        label->setScale(0.5f);
        label->setPosition(x, y);
        parent->addChild(label);
    }
}

// Every tribe (columns) and grade (rows) with the vocations in turn, the ten rears, and a strip of
// tilts from edge on through flat to face down, with one koma flipping over and over.
void buildKomaPage(CxUiTableShowScene*, eng::Layer* content) {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float top = screen->getActiveTop() - 90;
    for (int t = 0; t < CxMahoKoma::kTribeCount; ++t) {
        for (int g = 0; g < CxMahoKoma::kGradeCount; ++g) {
            const CxMahoKoma koma(static_cast<uint8_t>(t), static_cast<uint8_t>((t + g) % 4),
                                  static_cast<uint8_t>(g));
            addKoma(content, koma, kRoom, 24 + kCell * t, top - kCell * g);
        }
    }
    for (uint32_t room = 1; room <= 10; ++room) {
        const int i = static_cast<int>(room) - 1;
        addKoma(content, CxMahoKoma(), room, 400 + kCell * static_cast<float>(i % 3),
                top - kCell * static_cast<float>(i / 3));
    }
    const float strip = top - kCell * 9 - 40;
    constexpr float kStripCell = 61;
    for (int i = 0; i < 10; ++i) {
        CxUiMahoKoma* view = addKoma(content, CxMahoKoma(static_cast<uint8_t>(i % 5), 0, 4), kRoom,
                                     12 + kStripCell * i, strip);
        view->setRotateAxisX(30.0f * static_cast<float>(i));
        addNumber(content, 30 * i, 42 + kStripCell * i, strip - 20);
    }
    CxUiMahoKoma* flipping = addKoma(content, CxMahoKoma(1, 0, 8), kRoom, 440, 440);
    flipping->setScale(1.0f);
    flipping->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::CallFunc::create([flipping] { flipping->runActionOfFace(0, 0, 0.8f, 90, 0.7f, 210); }),
        eng::DelayTime::create(2.5f),
        eng::CallFunc::create([flipping] { flipping->runActionOfFace(0, 210, 0.7f, 90, 0.8f, 0); }),
        eng::DelayTime::create(2.5f))));
}

/// A stack thrown at the fast game's pace (so it is quickly in place), for pages that show a
/// standing pile beside the one they animate.
CxUiMahoStack* addQuickStack(eng::Node* parent, const eng::Vec2& at) {
    CxGameEntity* progress = CxGameEntity::ref();
    const int32_t fast = progress->enabled_fast_game;
    progress->enabled_fast_game = 1;
    CxUiMahoStack* stack = CxUiMahoStack::create();
    progress->enabled_fast_game = fast;
    stack->setPosition(at);
    stack->setScale(0.5f);
    parent->addChild(stack, CxUiTableShowTable::kZStackStanding);
    return stack;
}

// The full stock as thrown onto the table, and a nearly empty standing one at the left.
void buildStackPage(CxUiTableShowScene*, eng::Layer* content) {
    CxUiTableShowTable* table = CxUiTableShowTable::attach(content, kRoom);
    if (!table) return;
    for (uint32_t seat = 0; seat < CxUiTableShowTable::kSeats; ++seat)
        table->getSeat(seat)->setVisible(false);
    CxUiMahoStack* full = table->addStack();
    full->createKomas(4, eng::Vec2(0, 20), static_cast<int>(kRoom));

    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    CxUiMahoStack* low =
        addQuickStack(content, eng::Vec2(screen->getActiveCenterX(), screen->getActiveCenterY() - 10));
    low->getContainer()->setVisible(false);
    const float thrown = low->createKomas(4, eng::Vec2(0, 20), static_cast<int>(kRoom));
    content->scheduleOnce(
        [low, screen](float) {
            for (int i = 0; i < 50; ++i) low->takeKomaOnFlat();
            low->getContainer()->setVisible(true);
            low->transformVertical(10,
                                   eng::Vec2(screen->getActiveLeft() + 25, screen->getActiveCenterY() + 280));
            for (unsigned remaining = 9; remaining >= 3; --remaining)
                low->takeKomaOnVertical(remaining, 0.1f);
        },
        thrown, "table_show_low_stack");
}

// The stock thrown, dealt from (one view every 0.04 s), stood up, and taken from: a few takes at
// the normal pace (the pile keeps its height), quickly down to twelve, then one by one to none.
void buildRestackPage(CxUiTableShowScene*, eng::Layer* content) {
    CxUiTableShowTable* table = CxUiTableShowTable::attach(content, kRoom);
    if (!table) return;
    for (uint32_t seat = 0; seat < CxUiTableShowTable::kSeats; ++seat)
        table->getSeat(seat)->setVisible(false);
    CxUiMahoStack* stack = table->addStack();
    const float thrown = stack->createKomas(4, eng::Vec2(0, 20), static_cast<int>(kRoom));
    const float dealt = thrown + CxUiTableShowTable::kDealDelay * 36 + 0.1f;
    for (int k = 0; k < 36; ++k) {
        content->runAction(
            eng::Sequence::create(eng::DelayTime::create(thrown + CxUiTableShowTable::kDealDelay * k),
                                  eng::CallFunc::create([stack] { stack->takeKomaOnFlat(); })));
    }
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const eng::Vec2 standing(screen->getActiveLeft() + 25, screen->getActiveCenterY() - 57);
    content->scheduleOnce(
        [stack, standing, content](float) {
            stack->setLocalZOrder(CxUiTableShowTable::kZStackStanding);
            const float stood = stack->transformVertical(10, standing) + 0.5f;
            float at = stood;
            for (int left = 143; left >= 0; --left) {
                const bool quick = left < 140 && left >= 12;
                const float gap = quick ? 0.05f : 0.5f;
                content->runAction(eng::Sequence::create(
                    eng::DelayTime::create(at), eng::CallFunc::create([stack, left, gap] {
                        stack->takeKomaOnVertical(static_cast<unsigned>(left), 0.95f * gap * 0.5f);
                    })));
                at += gap;
            }
        },
        dealt, "maho_action_locate");
}

// The dish sliding in, counting the stock down with its trash button switched on and off (on as in
// the human player's turns), then sliding out.
void buildDishPage(CxUiTableShowScene*, eng::Layer* content) {
    CxUiTableShowTable* table = CxUiTableShowTable::attach(content, kRoom);
    if (!table) return;
    for (uint32_t seat = 0; seat < CxUiTableShowTable::kSeats; ++seat)
        table->getSeat(seat)->setVisible(false);
    table->runStandingStock();
    CxUiMahoDish* dish = table->addDish();
    dish->setEnabled(false);
    dish->onStartRound();
    for (int i = 0; i <= 36; ++i) {
        const unsigned left = 144 - 4 * static_cast<unsigned>(i);
        content->runAction(eng::Sequence::create(eng::DelayTime::create(4.5f + 0.25f * i),
                                                 eng::CallFunc::create([dish, left, i] {
                                                     dish->setKomaRemain(left);
                                                     dish->setEnabled(i % 4 == 0);
                                                 })));
    }
    content->runAction(eng::Sequence::create(eng::DelayTime::create(14.0f),
                                             eng::CallFunc::create([dish] { dish->onEndRound(); })));
}

const CxShowPageRegistration kKomaPage{
    {"table-koma", "the koma: every tribe and grade, the ten rears, the tilt from edge on to face down",
     [] { return static_cast<eng::Scene*>(CxUiTableShowScene::create(kRoom, 0, buildKomaPage)); }}};
const CxShowPageRegistration kStackPage{
    {"table-stack", "the stock: thrown full onto the table, and nearly empty standing at the left",
     [] { return static_cast<eng::Scene*>(CxUiTableShowScene::create(kRoom, 0, buildStackPage)); }}};
const CxShowPageRegistration kRestackPage{
    {"table-restack", "the stock dealt from, stood up and taken from down to none (every 24 s)",
     [] { return static_cast<eng::Scene*>(CxUiTableShowScene::create(kRoom, 24, buildRestackPage)); }}};
const CxShowPageRegistration kDishPage{
    {"table-dish", "the dish: slides in, counts down, the trash button on and off, slides out (every 17 s)",
     [] { return static_cast<eng::Scene*>(CxUiTableShowScene::create(kRoom, 17, buildDishPage)); }}};

}  // namespace
