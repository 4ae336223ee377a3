// What the award scene and its window are made of: the back with its corners, the decoration
// and the advertisement band; the window, its buttons, title and ornament; and one row per seat in
// the game's ranking order with the places the rules gave, ties included, crowns and rewards.
#include <gtest/gtest.h>

#include <string>

#include "engine/menu/menu.h"
#include "engine/scene/scene.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/node_color.h"
#include "game/match/maho_player.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/meta/ui_template.h"
#include "tests/game/ui/meta/award/award_fixture.h"

namespace award_test {
namespace {

// The active area of the 640 x 1024 window: 100 to 1024, centre (320, 562).
constexpr float kActiveBottom = 100;
constexpr float kActiveTop = 1024;

// Checks the scene's layers from back to front, then the settings its window was given. The scene
// stays undrawn because the test just reads nodes, and their actions run all the same, so the fade
// can still be followed over time.
TEST_F(AwardTest, TheSceneIsAWhiteBackWithCornersTheDecorationAndTheAdvertisementBand) {
    eng::RefPtr<CxMahoGame> game = finishedGame(kPub, {5200, 4800, 5100, 4900});
    CxUiAwardScene* award = showAward(game.get(), false);
    ASSERT_NE(award, nullptr);

    eng::LayerColor* back = award->getBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getLocalZOrder(), CxUiAwardScene::kZBack);
    EXPECT_EQ(back->getColor(), eng::Color3B::WHITE);
    // Listed in the order the corner sprites are expected among the back's children, since the
    // loop below pairs them by position in that order. The lower pair sits 80 under the active
    // area, at y = 20. The right pair is mirrored and anchored on its right edge, so it grows
    // inwards from x = 640.
    const struct {
        eng::Vec2 position, anchor;
        bool flipped;
    } corners[] = {{{0, kActiveBottom - 80}, {0, 0}, false},
                   {{640, kActiveBottom - 80}, {1, 0}, true},
                   {{0, kActiveTop}, {0, 1}, false},
                   {{640, kActiveTop}, {1, 1}, true}};
    int corner = 0;
    bool adBack = false;
    for (eng::Node* child : back->getChildren()) {
        if (frameOf(child) == "cu_ad_back.png") {
            // The band may stand anywhere among the children, so it is taken out of the corner
            // count. The flag records whether its z order is right, so a band at the wrong depth
            // fails like a missing one.
            adBack = child->getLocalZOrder() == CxUiAwardScene::kZAdBack;
            continue;
        }
        // Stops at a fifth corner before the table is read past its end; the count after the loop
        // catches too few.
        ASSERT_LT(corner, 4);
        SCOPED_TRACE(corner);
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(frameOf(sprite), "gu_back02_quad.png");
        EXPECT_EQ(sprite->getColor(), kCxThemeColor);
        EXPECT_EQ(sprite->getLocalZOrder(), CxUiAwardScene::kZCorner);
        EXPECT_TRUE(near(sprite->getPosition(), corners[corner].position));
        EXPECT_TRUE(near(sprite->getAnchorPoint(), corners[corner].anchor));
        EXPECT_EQ(sprite->isFlippedX(), corners[corner].flipped);
        EXPECT_FALSE(sprite->isFlippedY());
        ++corner;
    }
    EXPECT_EQ(corner, 4);
    EXPECT_TRUE(adBack) << "the advertisement band in the back at z 2";

    CxUiOverDecor* decor = award->getOverDecor();
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->getParent(), award);
    EXPECT_EQ(decor->getLocalZOrder(), CxUiAwardScene::kZOverDecor);
    // `showAward` steps a single frame before it starts the clock, and the actions run from the
    // next frame on, so the fade still shows its starting opacity here.
    EXPECT_EQ(decor->getFrame()->getOpacity(), CxUiOverDecor::kFrameOpacity);
    runTo(4);
    // Halfway from 192 to 100 is 146; the tolerance of 2 covers the fade being sampled on whole
    // frames.
    EXPECT_NEAR(decor->getFrame()->getOpacity(), (192 + 100) / 2, 2) << "halfway through its 8 s fade";
    runTo(8.1f);
    // Read just after the 8 s have passed: the frame stays at 100 and does not fade out
    // completely.
    EXPECT_EQ(decor->getFrame()->getOpacity(), 100);

    CxUiAwardPopup* window = award->getPopup();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(award->getChildByTag(CxUiAwardScene::kTagPopup), window);
    EXPECT_EQ(window->getLocalZOrder(), CxUiAwardScene::kZPopup);
    // The mode is checked as a raw value and again through its parts, so a change in how the parts
    // are packed shows here even when the parts still read the same.
    EXPECT_EQ(window->getFrontActionMode().value, 983044u);
    EXPECT_EQ(window->getFrontActionMode().kind(), ccx::CCxPopupView::ActionMode::Move);
    EXPECT_EQ(window->getFrontActionMode().from(), ccx::CCxPopupView::ActionMode::Down);
    EXPECT_EQ(window->getFrontActionMode().to(), ccx::CCxPopupView::ActionMode::Down);
    EXPECT_FLOAT_EQ(window->getFrontActionDelay(), 1.0f);
    EXPECT_EQ(award->getGame(), game.get());
    // The test's own pointer accounts for one reference. The scene was handed a raw pointer, so a
    // second reference shows that it retains the game and can outlive the caller's pointer.
    EXPECT_GE(game->getReferenceCount(), 2u) << "the scene keeps the game";
}

TEST_F(AwardTest, TheWindowHasShareAndOkTheRoomsNameAndTwoUnicorns) {
    eng::RefPtr<CxMahoGame> game = finishedGame(kExpert, {5200, 4800, 5100, 4900});
    showAward(game.get());
    CxUiAwardPopup* window = popup();
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->getContentRect().size.width, 413);
    EXPECT_FLOAT_EQ(window->getContentRect().size.height, 720);
    ASSERT_NE(window->getTitleLabel(), nullptr);
    EXPECT_EQ(window->getTitleLabel()->getString(), game->getRoomName());
    // Without this, an empty room name would match an empty title and the check above would prove
    // nothing.
    EXPECT_FALSE(game->getRoomName().empty());

    // Share, OK and an empty third place, in a centred row of 120-unit buttons.
    eng::Menu* menu = window->getMenu();
    ASSERT_NE(menu, nullptr);
    eng::Node* share = menu->getChildByTag(CxUiAwardPopup::kTagShare);
    eng::Node* ok = menu->getChildByTag(CxUiAwardPopup::kTagOk);
    ASSERT_NE(share, nullptr);
    ASSERT_NE(ok, nullptr);
    // The third place has no node at all, yet it still counts in the row's width.
    EXPECT_EQ(menu->getChildrenCount(), 2u);
    // Three places of 120 in a width of 413 leave 26.5 on each side. The button centres are then
    // 86.5 for share and 206.5 for OK, and the unused third would be at 326.5.
    const float startX = (413 - 3 * 120) / 2.0f;
    EXPECT_NEAR(share->getPositionX(), startX + 60, 0.01f);
    EXPECT_NEAR(ok->getPositionX(), startX + 180, 0.01f);
    auto imageOf = [this](eng::Node* button) {
        std::vector<std::string> frames;
        // Collects the frames in child order, so the comparisons below also require the button's
        // back to come before its icon.
        for (eng::Node* child : button->getChildren()) frames.push_back(frameOf(child));
        return frames;
    };
    EXPECT_EQ(imageOf(share), (std::vector<std::string>{"gu_btn_back_s.png", "gu_btn_icon_share.png"}));
    EXPECT_EQ(imageOf(ok), (std::vector<std::string>{"gu_btn_back.png", "gu_btn_icon_ok.png"}));

    // The ornament: a plain node on the popup in front of the window, holding two unicorns.
    eng::Node* ornament = nullptr;
    for (eng::Node* child : window->getChildren()) {
        // The ornament is recognised by its z order among the popup's children, so another child
        // at that order would be picked up in its place.
        if (child->getLocalZOrder() == CxUiAwardPopup::kZOrnament) ornament = child;
    }
    ASSERT_NE(ornament, nullptr);
    ASSERT_EQ(ornament->getChildrenCount(), 2u);
    // Offsets from the active centre (320, 562), which gives (100, 812) and (535, 682). The two
    // are deliberately not level, and the right one is mirrored to face the other way.
    const struct {
        eng::Vec2 position;
        bool flipped;
    } unicorns[] = {{{320 - 220, 562 + 250}, false}, {{320 + 215, 562 + 120}, true}};
    for (int i = 0; i < 2; ++i) {
        auto* unicorn = dynamic_cast<eng::Sprite*>(ornament->getChildren()[static_cast<size_t>(i)]);
        ASSERT_NE(unicorn, nullptr);
        EXPECT_EQ(frameOf(unicorn), "aw_unicorn.png");
        EXPECT_EQ(unicorn->getColor(), kCxThemeColor);
        EXPECT_EQ(unicorn->getLocalZOrder(), 1);
        EXPECT_TRUE(near(unicorn->getPosition(), unicorns[i].position));
        EXPECT_EQ(unicorn->isFlippedX(), unicorns[i].flipped);
    }
}

// One case of the rows: the room, the final opes of seats 0..3, and what the rules make of them.
struct RowsCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold no
    // spaces or punctuation that GoogleTest rejects.
    const char* name;
    uint32_t roomId;
    // Indexed by seat, not by rank; the game's ranking decides which row each score appears in.
    std::array<int32_t, 4> scores;
};

// Takes the parameter through `WithParamInterface` because `AwardTest` already derives from
// GoogleTest's `Test`; `TestWithParam` would bring in a second `Test` base.
class AwardRowsTest : public AwardTest, public ::testing::WithParamInterface<RowsCase> {};

// Compares each row with the finished game's own record, so it proves that the window shows what
// the rules gave, not that the rules are right. The expected places are not written out here; the
// tie test at the end of the file pins those as literal values.
TEST_P(AwardRowsTest, EachSeatHasItsRowInRankingOrderWithItsPlaceOpesCrownAndReward) {
    const RowsCase& c = GetParam();
    eng::RefPtr<CxMahoGame> game = finishedGame(c.roomId, c.scores);
    showAward(game.get());
    const uint32_t* ranking = game->getRanking();
    for (int i = 0; i < 4; ++i) {
        // Two indexes run through this loop: `i` is the row counted from the top and sets position
        // and crown, while the seat selects the tags, player and score. The four rows stand at y =
        // 692, 522, 352 and 182.
        const uint32_t seat = ranking[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ", seat " << seat);
        const CxMahoGame::Record::Seat& entry = game->getRecord().seats[seat];
        const bool rewarded = entry.gameReward.coin > 0 || entry.gameReward.ticket > 0;
        eng::Node* node = row(seat);
        ASSERT_NE(node, nullptr);
        // Laid out downwards from -28 by 170 a row, then raised by the 720 of the view.
        EXPECT_TRUE(near(node->getPosition(), eng::Vec2(3, 720 - 28 - 170 * i)));

        eng::Node* tint = node->getChildByTag(CxUiAwardPopup::kTagRowTint + static_cast<int>(seat));
        ASSERT_NE(tint, nullptr);
        // With cascading on, a colour set on this parent node reaches both of its sprites.
        EXPECT_TRUE(tint->isCascadeColorEnabled());
        ASSERT_EQ(tint->getChildrenCount(), 2u);
        auto* left = dynamic_cast<eng::Sprite*>(tint->getChildren()[0]);
        auto* right = dynamic_cast<eng::Sprite*>(tint->getChildren()[1]);
        ASSERT_TRUE(left && right);
        EXPECT_TRUE(near(left->getPosition(), {120, -80}));
        EXPECT_TRUE(near(right->getPosition(), {290, -85}));
        // Flipped on both axes, the right piece is the left one turned by 180 degrees.
        EXPECT_TRUE(right->isFlippedX() && right->isFlippedY());
        EXPECT_FALSE(left->isFlippedX() || left->isFlippedY());

        auto* name = dynamic_cast<ccx::CCxLabelFrame*>(
            node->getChildByTag(CxUiAwardPopup::kTagRowName + static_cast<int>(seat)));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getLabel()->getString(), game->getPlayer(seat)->getName());
        EXPECT_EQ(name->getFrame()->getColor(), ccx::toNodeColor(game->getPlayer(seat)->getColor()));
        EXPECT_TRUE(near(name->getPosition(), {16, 0}));
        EXPECT_TRUE(near(name->getAnchorPoint(), {0, 1}));

        // The numbers: opes, the caption, the place (higher above a reward strip).
        std::vector<eng::Label*> labels;
        eng::Sprite* crown = nullptr;
        for (eng::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) labels.push_back(label);
            if (frameOf(child) == "gu_res_crown.png") crown = static_cast<eng::Sprite*>(child);
        }
        // Counts direct children only: the name's label sits inside its frame and the reward's
        // labels inside the strip. The check also guards the three indexes used below, which rely
        // on the order score, caption, place.
        ASSERT_EQ(labels.size(), 3u);
        EXPECT_EQ(labels[0]->getString(), std::to_string(entry.score));
        EXPECT_TRUE(near(labels[0]->getPosition(), {110, -85}));
        EXPECT_EQ(labels[0]->getColor(), eng::Color3B::BLACK);
        EXPECT_EQ(labels[1]->getString(), "opes");
        EXPECT_TRUE(near(labels[1]->getPosition(), {174, -132}));
        EXPECT_EQ(labels[1]->getColor(), ccx::getBrightColor3B(kCxThemeColor, 0.5f));
        EXPECT_EQ(labels[2]->getString(), std::to_string(entry.place));
        // A reward strip at y = -125 needs room, so the place number moves up by 15 when the seat
        // has earned coins or a ticket.
        EXPECT_TRUE(near(labels[2]->getPosition(), {295, rewarded ? -70.0f : -85.0f}));

        // Crowns follow the row, not the place. In the expert tie the places are 2, 2, 3 and 4,
        // yet rows 0 to 2 wear the three crown colours in order and the last row has none.
        if (i < 3) {
            ASSERT_NE(crown, nullptr) << "the first three rows wear a crown, ties or not";
            EXPECT_EQ(crown->getColor(), CxUiAwardPopup::kCrownColors[i]);
            // The crown's x depends on the name's width, so it moves with the length of the
            // player's name.
            EXPECT_TRUE(near(crown->getPosition(), {name->getContentSize().width + 24, 6}));
            EXPECT_EQ(crown->getLocalZOrder(), 5);
        } else {
            EXPECT_EQ(crown, nullptr);
        }

        eng::Node* strip = node->getChildByTag(CxUiAwardPopup::kTagRowReward + static_cast<int>(seat));
        EXPECT_EQ(strip != nullptr, rewarded);
        // Rows without a reward are finished here. It also keeps a strip that is wrongly missing
        // from being dereferenced, since the check above records a failure without stopping.
        if (!strip) continue;
        EXPECT_TRUE(near(strip->getPosition(), {300, -125}));
        EXPECT_FLOAT_EQ(strip->getContentSize().height, 10);
        // The strip is turned into one string, with sprites as their frame names and labels in
        // brackets, so that contents and order are compared in one step.
        std::string pieces;
        float x = 0;
        for (eng::Node* piece : strip->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(piece)) {
                pieces += "[" + label->getString() + "]";
                EXPECT_FLOAT_EQ(label->getScale(), 0.6f);
            } else {
                pieces += frameOf(piece);
            }
            // `x` holds the right edge of the previous piece. A piece may overlap it by about one
            // unit, but may not start further left.
            EXPECT_GE(piece->getPositionX(), x - 1.01f) << "left to right";
            // Uses the scaled width: a label 40 wide at scale 0.6 moves the edge by 24.
            x = piece->getPositionX() + piece->getContentSize().width * piece->getScaleX();
            EXPECT_FLOAT_EQ(piece->getPositionY(), 5);
        }
        // After the loop `x` is the right edge of the last piece, so the strip must be exactly as
        // wide as its contents.
        EXPECT_NEAR(strip->getContentSize().width, x, 0.01f);
        std::string expected;
        if (entry.gameReward.coin > 0)
            expected += "gu_coin_32.png[+" + std::to_string(entry.gameReward.coin) + "]";
        // A ticket shows a bare plus without a number. For 30 coins and a ticket the whole string
        // is "gu_coin_32.png[+30][+]gu_ticket_40.png"; with coins alone it ends after "[+30]".
        if (entry.gameReward.ticket > 0) expected += "[+]gu_ticket_40.png";
        EXPECT_EQ(pieces, expected);
    }
}

// The cases cover a clear winner with a ticket, a tie for the top, three rewarded places, and a
// triple tie. In each of them the four scores add up to 20000.
INSTANTIATE_TEST_SUITE_P(Games, AwardRowsTest,
                         ::testing::Values(
                             // Coins for the first two places and a ticket for the first.
                             RowsCase{"expert_first", kExpert, {6100, 4900, 4300, 4700}},
                             // 5400, 5400, 4700, 4500 give places 2, 2, 3, 4: no first place and no ticket.
                             RowsCase{"expert_tie", kExpert, {4500, 5400, 4700, 5400}},
                             // Three places rewarded, seat 0 last.
                             RowsCase{"acro_last", kAcro, {3900, 5600, 5100, 5400}},
                             // A three-way tie at the top: places 3, 3, 3, 4, so no first-place coins.
                             RowsCase{"farm_triple_tie", kFarm, {5200, 5200, 4400, 5200}}),
                         [](const ::testing::TestParamInfo<RowsCase>& info) {
                             // Names each run after its case, so a failure reads as "expert_tie"
                             // instead of a bare index.
                             return std::string(info.param.name);
                         });

// Writes the expected places out as text, independently of the game's record. Seats 1 and 3 share
// the top score of 5400 and both take the lower of the two places they cover, so the window shows
// 2 twice and no 1.
TEST_F(AwardTest, TiedScoresRepeatThePlaceTheRulesGive) {
    eng::RefPtr<CxMahoGame> game = finishedGame(kExpert, {4500, 5400, 4700, 5400});
    showAward(game.get());
    std::vector<std::string> places;
    for (int i = 0; i < 4; ++i) {
        eng::Node* node = row(game->getRanking()[i]);
        ASSERT_NE(node, nullptr);
        // The place is the last label among the row's direct children, so adding another label
        // after it would break this read.
        places.push_back(labelTexts(node).back());
    }
    EXPECT_EQ(places, (std::vector<std::string>{"2", "2", "3", "4"}));
}

}  // namespace
}  // namespace award_test
