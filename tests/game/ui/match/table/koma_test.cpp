// The koma view: the frames a koma's fields name, rears, the sprites' places and orders, the tilt
// table, the flip's timing and the flight's legs and drawing orders.
#include <algorithm>
#include <cmath>

#include "engine/menu/menu.h"
#include "game/match/maho_room.h"
#include "game/ui/match/table/ui_maho_koma_menu_item.h"
#include "tests/game/ui/match/table/table_fixture.h"

namespace table_test {
namespace {

// Indexed by a koma's tribe and, below, by its vocation. The order and the spelling must match the
// frame names, since the tests build those names from these words.
const char* const kTribes[] = {"green", "red", "purple", "yellow", "cyan"};
const char* const kVocations[] = {"general", "warrior", "marchant", "farmer"};

// Adds the side, shine and hollow to what create makes, so that a test can look at the full set.
// The result is not in a scene; tests that need running actions add it themselves.
CxUiMahoKoma* fullKoma(const CxMahoKoma& koma, uint32_t room = kRoom) {
    CxUiMahoKoma* view = CxUiMahoKoma::create(koma, room);
    view->addSide();
    view->addShine();
    view->addHollow();
    return view;
}

TEST_F(TableTest, EveryKomaShowsTheFramesItsFieldsName) {
    for (int t = 0; t < CxMahoKoma::kTribeCount; ++t) {
        for (int v = 0; v < CxMahoKoma::kVocationCount; ++v) {
            for (int g = 0; g < CxMahoKoma::kGradeCount; ++g) {
                SCOPED_TRACE(testing::Message() << "koma " << t << v << g);
                CxUiMahoKoma* koma = fullKoma(CxMahoKoma(t, v, g));
                const std::string tribe = kTribes[t];
                EXPECT_EQ(frameOf(koma->getInner()), "koma_tribe_" + tribe + "_inner.png");
                EXPECT_EQ(frameOf(koma->getBase()), "koma_tribe_" + tribe + "_base.png");
                EXPECT_EQ(frameOf(koma->getVocation()), std::string("koma_voc_") + kVocations[v] + ".png");
                // Grades are stored from 0 but the frame names count from 1: grade 6 is drawn with
                // koma_grade_7.png.
                EXPECT_EQ(frameOf(koma->getGradeSprite()), "koma_grade_" + std::to_string(g + 1) + ".png");
                EXPECT_EQ(frameOf(koma->getSide()), "koma_side_base.png");
                EXPECT_EQ(frameOf(koma->getShine()), "koma_shine.png");
                EXPECT_EQ(frameOf(koma->getHollow()), "koma_hollow.png");
                EXPECT_EQ(koma->getRear(), nullptr);
                EXPECT_TRUE(koma->isFaceShown());
                EXPECT_EQ(koma->getTribe(), t);
                EXPECT_EQ(koma->getGrade(), g);
            }
        }
    }
}

TEST_F(TableTest, FaceDownKomaShowsOnlyTheRearOfItsRoom) {
    const char* const rears[] = {"field",   "check",  "ship", "cloth",     "expert",
                                 "pegasus", "spider", "vine", "patrician", "mirelta"};
    for (uint32_t room = 1; room <= 10; ++room) {
        // A koma built without fields has no tribe, and that is what makes the view draw the rear
        // of the room in place of a face.
        CxUiMahoKoma* koma = fullKoma(CxMahoKoma(), room);
        const CxMahoRoom::Room* record = CxMahoRoom::getWithId(room);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(frameOf(koma->getRear()), record->getKomaRearImageName());
        // The check above takes the name from the room record itself; this one holds the record's
        // key against a separate list. It asks whether the key is in the list, not whether it
        // belongs to this room.
        EXPECT_NE(std::find(std::begin(rears), std::end(rears), record->rearKey), std::end(rears));
        EXPECT_EQ(koma->getInner(), nullptr);
        EXPECT_EQ(koma->getVocation(), nullptr);
        EXPECT_EQ(koma->getGradeSprite(), nullptr);
        EXPECT_EQ(koma->getHollow(), nullptr) << "a face-down koma has no hollow";
        EXPECT_FALSE(koma->isFaceShown());
        EXPECT_EQ(koma->getTribe(), CxMahoKoma::kNone);
        EXPECT_EQ(koma->getContentSize(), eng::Size(120, 120));
    }
}

TEST_F(TableTest, KomaSpritesStandInTheirOrderAndPlaces) {
    CxUiMahoKoma* koma = fullKoma(CxMahoKoma(1, 2, 6));
    EXPECT_EQ(koma->getContentSize(), eng::Size(120, 120));
    EXPECT_EQ(koma->getFace()->getLocalZOrder(), 2);
    EXPECT_EQ(koma->getFace()->getAnchorPoint(), eng::Vec2(0, 0));
    // With cascading on, the shade that tilting sets on the face also reaches the sprites under
    // it.
    EXPECT_TRUE(koma->getFace()->isCascadeColorEnabled());
    EXPECT_EQ(koma->getSide()->getLocalZOrder(), 1);
    EXPECT_EQ(koma->getHollow()->getLocalZOrder(), 3);
    EXPECT_EQ(koma->getShine()->getLocalZOrder(), 4);
    // These orders count from 1 again because the four marks are drawn within the face. They are
    // not among the koma's own children, which number four: side, face, hollow and shine.
    EXPECT_EQ(koma->getInner()->getLocalZOrder(), 1);
    EXPECT_EQ(koma->getVocation()->getLocalZOrder(), 2);
    EXPECT_EQ(koma->getBase()->getLocalZOrder(), 3);
    EXPECT_EQ(koma->getGradeSprite()->getLocalZOrder(), 4);
    EXPECT_EQ(koma->getSide()->getPosition(), eng::Vec2(0, 8));
    EXPECT_EQ(koma->getSide()->getColor(), eng::Color3B(232, 232, 232));
    EXPECT_EQ(koma->getVocation()->getPosition(), eng::Vec2(60, 50));
    EXPECT_EQ(koma->getGradeSprite()->getPosition(), eng::Vec2(22, 24));
    EXPECT_EQ(koma->getVocation()->getColor(), eng::Color3B::BLACK);
    EXPECT_EQ(koma->getGradeSprite()->getColor(), eng::Color3B::BLACK);
    // Shine and hollow start fully transparent and get their opacity when the koma is tilted.
    EXPECT_EQ(koma->getShine()->getOpacity(), 0);
    EXPECT_EQ(koma->getHollow()->getOpacity(), 0);
    for (const eng::Sprite* s :
         {koma->getSide(), koma->getShine(), koma->getHollow(), koma->getInner(), koma->getBase()})
        EXPECT_EQ(s->getAnchorPoint(), eng::Vec2(0, 0));

    // A new face replaces the old one; adding a side again replaces it too.
    koma->addFace(CxMahoKoma(4, 0, 0));
    // The koma already has a side from fullKoma, so this call has to replace it and not add a
    // second.
    koma->addSide();
    EXPECT_EQ(frameOf(koma->getBase()), "koma_tribe_cyan_base.png");
    size_t faces = 0, sides = 0;
    for (const eng::Node* child : koma->getChildren()) {
        // The comparison adds 0 or 1. The face is counted by its pointer and the side by its
        // drawing order, so that an old side left behind would be counted too.
        faces += child == koma->getFace();
        sides += child->getLocalZOrder() == CxUiMahoKoma::kZSide;
    }
    EXPECT_EQ(koma->getChildrenCount(), 4u) << "side, face, hollow, shine";
    EXPECT_EQ(faces, 1u);
    EXPECT_EQ(sides, 1u);
}

TEST_F(TableTest, KomaWithFieldsOutOfRangeDrawsNothing) {
    // The first two go one step past the end of a single field, tribe 5 and vocation 4, with the
    // rest in range. A vocation of 4 blocks the whole drawing even though the tribe is good, while
    // the value 255 further down merely leaves the mark out.
    for (const CxMahoKoma& bad : {CxMahoKoma(5, 0, 0), CxMahoKoma(0, 4, 0), CxMahoKoma(7, 255, 255)}) {
        CxUiMahoKoma* koma = CxUiMahoKoma::create(bad, kRoom);
        EXPECT_EQ(koma->getFace(), nullptr);
        EXPECT_EQ(koma->getChildrenCount(), 0u);
        EXPECT_EQ(koma->getContentSize(), eng::Size(0, 0));
    }
    // Tribe known, vocation and grade unknown: the tribe's face without marks.
    CxUiMahoKoma* partial = CxUiMahoKoma::create(CxMahoKoma(2, 255, 255), kRoom);
    EXPECT_EQ(frameOf(partial->getBase()), "koma_tribe_purple_base.png");
    EXPECT_EQ(partial->getVocation(), nullptr);
    EXPECT_EQ(partial->getGradeSprite(), nullptr);
}

TEST_F(TableTest, TribeColoursAndBlackForAnythingElse) {
    EXPECT_EQ(CxUiMahoKoma::getTribeColor(0), eng::Color3B(67, 236, 0));
    EXPECT_EQ(CxUiMahoKoma::getTribeColor(1), eng::Color3B(255, 0, 114));
    EXPECT_EQ(CxUiMahoKoma::getTribeColor(2), eng::Color3B(200, 9, 255));
    EXPECT_EQ(CxUiMahoKoma::getTribeColor(3), eng::Color3B(248, 204, 0));
    EXPECT_EQ(CxUiMahoKoma::getTribeColor(4), eng::Color3B(0, 223, 255));
    // The value 5 is the first past the last tribe; 255 and -1 cover the far end and a negative
    // index.
    EXPECT_EQ(CxUiMahoKoma::getTribeColor(5), eng::Color3B(0, 0, 0));
    EXPECT_EQ(CxUiMahoKoma::getTribeColor(255), eng::Color3B(0, 0, 0));
    EXPECT_EQ(CxUiMahoKoma::getTribeColor(-1), eng::Color3B(0, 0, 0));
}

// What one tilt angle must give: the vertical scale shared by the four parts, the grey levels of
// face and side, the height of the side, and the opacities of shine and hollow.
struct TiltCase {
    float angle;
    float scaleY;
    int face, side;
    float sideY;
    int shine, hollow;
};

TEST_F(TableTest, TiltSquashesAndShadesByTheTable) {
    // The sines of 30, 150 and 210 degrees, written out so that the expected values do not come
    // from the same sine call as the code under test.
    const float s30 = 0.5f, s150 = 0.5f, s210 = -0.5f;
    // At 30 degrees the scale is 0.5, the face int(159.5) = 159, the side int(243.5) = 243 and its
    // height 13. At 150 the side is 176 at height 0. At 210 the scale is 0.5 again, the face 207,
    // the side 187 and its height -13. The ranges join without a jump: at 90 the rising formulas
    // also give 255, 232 and 8, and at 180 the last ones give 255, 120 and -8.
    const TiltCase cases[] = {
        // Edge on, rising, flat: a < 90.
        {0, 0, 64, 255, 18, 0, 88},
        {30, s30, int(64 + 191 * s30), int(255 - 23 * s30), 8 + 10 - 10 * s30, 0, 88},
        // Flat and face up at 90; the shine peaks at 150 (sin 0.5); edge on again at 180.
        {90, 1, 255, 232, 8, 0, 88},
        {150, 1, 255, int(120 + 112 * s150), 2 * 8 * s150 - 8, 220, 0},
        {180, 1, 255, 120, -8, 0, 88},
        // Turning face down: 180 < a <= 270.
        {210, 1 + s210, int(160 + 95 * (1 + s210)), int(255 - 135 * (1 + s210)), -18 + 10 * (1 + s210), 0,
         88},
        {270, 0, 160, 255, -18, 0, 88},
    };
    for (const TiltCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        CxUiMahoKoma* koma = fullKoma(CxMahoKoma(0, 0, 0));
        koma->setRotateAxisX(c.angle);
        // The casts give the braced list one element type, which the loop needs to deduce it.
        for (const eng::Node* n :
             {static_cast<const eng::Node*>(koma->getFace()), static_cast<const eng::Node*>(koma->getSide()),
              static_cast<const eng::Node*>(koma->getShine()),
              static_cast<const eng::Node*>(koma->getHollow())}) {
            EXPECT_NEAR(n->getScaleY(), c.scaleY, 1e-4f);
            EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f);
        }
        // A tolerance of 1 allows for rounding where the table cuts off the fraction. The next
        // line compares red with blue, since the shade must stay grey.
        EXPECT_NEAR(koma->getFace()->getColor().r, c.face, 1);
        EXPECT_EQ(koma->getFace()->getColor().r, koma->getFace()->getColor().b);
        EXPECT_NEAR(koma->getSide()->getColor().g, c.side, 1);
        EXPECT_NEAR(koma->getSide()->getPositionY(), c.sideY, 1e-3f);
        EXPECT_NEAR(koma->getShine()->getOpacity(), c.shine, 1);
        EXPECT_NEAR(koma->getHollow()->getOpacity(), c.hollow, 1);
    }
    // Past 270 nothing is squashed or shaded and the side stays where it was.
    CxUiMahoKoma* koma = fullKoma(CxMahoKoma(0, 0, 0));
    // Tilting to 210 first moves the side to -13, away from its starting height of 8. If it is
    // still there after 300, the second tilt has really left it alone.
    koma->setRotateAxisX(210);
    const float sideY = koma->getSide()->getPositionY();
    koma->setRotateAxisX(300);
    EXPECT_FLOAT_EQ(koma->getFace()->getScaleY(), 1.0f);
    EXPECT_EQ(koma->getFace()->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(koma->getSide()->getColor(), eng::Color3B::WHITE);
    EXPECT_FLOAT_EQ(koma->getSide()->getPositionY(), sideY);
    EXPECT_EQ(koma->getShine()->getOpacity(), 0);
}

TEST_F(TableTest, FlipWaitsThenRunsBothLegsAndANewFlipReplacesIt) {
    CxUiMahoKoma* koma = fullKoma(CxMahoKoma(0, 0, 0));
    scene()->addChild(koma);
    // Lying flat gives a scale of 1 during the wait, so the drop to nearly 0 marks the moment the
    // first leg starts at angle 0.
    koma->setRotateAxisX(90);
    // The arguments are the wait, the starting angle, and then a time and an end angle for each
    // leg: 0.5 s of waiting, 0 to 60 degrees in 1 s, 60 to 90 in 0.5 s, so 2 s in all.
    koma->runActionOfFace(0.5f, 0, 1.0f, 60, 0.5f, 90);  // edge on, rising, flat
    // At 60 frames a second the wait of 0.5 s is 30 frames, so this stops one frame short of its
    // end.
    step(29);
    EXPECT_FLOAT_EQ(koma->getFace()->getScaleY(), 1.0f) << "still waiting";
    step(2);
    // About one frame into a leg that turns one degree per frame, the scale is near sin(1°) =
    // 0.017.
    EXPECT_LT(koma->getFace()->getScaleY(), 0.05f) << "edge on once the wait is over";
    step(29);  // 1.0 s: half the first leg, 30 degrees
    EXPECT_NEAR(koma->getFace()->getScaleY(), 0.5f, 0.03f);
    stepSeconds(1.0f);
    EXPECT_NEAR(koma->getFace()->getScaleY(), 1.0f, 1e-4f) << "flat after 2.0 s";
    EXPECT_EQ(actionsOn(koma), 0u);

    koma->runActionOfFace(1.0f, 0, 1, 90, 1, 90);
    // The second flip starts while the first is still in its 1 s wait. If both ran, they would set
    // the angle against each other, so the count of actions must be one.
    koma->runActionOfFace(0, 90, 0.5f, 180, 0.5f, 270);
    EXPECT_EQ(actionsOn(koma), 1u);
    stepSeconds(1.0f);
    EXPECT_NEAR(koma->getFace()->getScaleY(), 0.0f, 1e-3f) << "edge on at 270 after 1 s";
}

// Places an item in a menu as a box would, at z 12.
CxUiMahoKomaMenuItem* itemInMenu(eng::Node* scene, eng::Menu*& menu) {
    // The menu goes back through the reference, so that the caller can take it down together with
    // the item.
    menu = eng::Menu::create();
    scene->addChild(menu);
    CxUiMahoKomaMenuItem* item = CxUiMahoKomaMenuItem::create(CxMahoKoma(0, 0, 0), kRoom);
    // This order is the item's own one, to which an open flight must return.
    menu->addChild(item, 12);
    return item;
}

TEST_F(TableTest, FlightOvershootsAndChangesTheDrawingOrderOnTheWay) {
    eng::Menu* menu = nullptr;
    CxUiMahoKomaMenuItem* item = itemInMenu(scene(), menu);
    // Hidden at the start, so that the test can see the flight show the item once its wait is
    // over.
    item->setVisible(false);
    const eng::Vec2 from(0, 0), to(100, 100);
    // Mid point (110, 120); both legs' lengths give the split of 1.0 s.
    const eng::Vec2 mid(110, 120);
    // The 50 and 20 are the sizes of the two offsets handed to the flight. The first leg measures
    // 50 + 162.8 = 212.8 and the second 20 + 22.4 = 42.4, so leg1 is about 0.83 s of the 1 s
    // flight and the way back takes about 0.17 s.
    const float l1 = 50 + from.distance(mid), l2 = 20 + mid.distance(to);
    const float leg1 = l1 / (l1 + l2);
    // The arguments are a wait of 0.5 s, a flight of 1 s, an open box, no discard, and then start
    // and target, each with its offset.
    CxUiMahoKoma::runActionOfDeal(item, 0.5f, 1.0f, true, false, from, 50, to, -20);

    step(1);
    // The starting order is set at once, while the item is still waiting and hidden.
    EXPECT_EQ(item->getLocalZOrder(), 10) << "open: starts at 10";
    EXPECT_FALSE(item->isVisible());
    stepSeconds(0.5f);
    EXPECT_TRUE(item->isVisible());
    // The drawing order changes half way through the first leg, and the two extra frames make sure
    // that point has been passed.
    stepSeconds(leg1 / 2 + 2 * kFrame);
    EXPECT_EQ(item->getLocalZOrder(), 20) << "midway";
    stepSeconds(leg1 / 2);
    // The turning point lies at x = 110, ten past the target, so the item must be seen beyond 100
    // here.
    EXPECT_GT(item->getPosition().x, to.x) << "past the target at the turn";
    // The frames stepped in excess so far carry this past the end of the flight, so the exact
    // target can be expected.
    stepSeconds(1.0f - leg1);
    EXPECT_EQ(item->getPosition(), to);
    EXPECT_EQ(item->getLocalZOrder(), 12) << "back to its own order";
    EXPECT_EQ(actionsOn(item), 0u);
}

TEST_F(TableTest, FlightOrdersForClosedBoxesAndDiscards) {
    struct Case {
        bool open, toDiscard;
        int before, start, end;
    };
    // A closed box starts at 30 and ends at the item's own order, except that 18 becomes 22. An
    // open box starts at 10 and returns to the item's own order, 18 included. A discard is at 19
    // from start to end, whatever the box and the order before.
    const Case cases[] = {{false, false, 12, 30, 12},
                          {false, false, 18, 30, 22},
                          {true, false, 18, 10, 18},
                          {true, true, 12, 19, 19},
                          {false, true, 18, 19, 19}};
    for (const Case& c : cases) {
        eng::Menu* menu = nullptr;
        CxUiMahoKomaMenuItem* item = itemInMenu(scene(), menu);
        // Replaces the 12 from itemInMenu before the flight starts, because the end order depends
        // on the order the item has then.
        item->setLocalZOrder(c.before);
        CxUiMahoKoma::runActionOfDeal(item, 0, 0.5f, c.open, c.toDiscard, eng::Vec2(0, 0), 10,
                                      eng::Vec2(50, 0), 10);
        // With no wait, one frame is enough for the starting order to be set. It also puts the
        // half second below just past the end of the flight.
        step(1);
        EXPECT_EQ(item->getLocalZOrder(), c.start);
        stepSeconds(0.5f);
        EXPECT_EQ(item->getLocalZOrder(), c.end);
        // Takes the item out together with its menu, so that the next case starts without it in
        // the scene.
        menu->removeFromParent();
    }
}

}  // namespace
}  // namespace table_test
