// The player plate (name and portrait from a computer player of the rules, fading as one) and the
// score label (text, prefix and format, the colour scale and its ends, the counting move).
#include <gtest/gtest.h>

#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "framework/ui/node_color.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_room.h"
#include "game/ui/match/player/ui_maho_player.h"
#include "game/ui/match/player/ui_maho_score.h"
#include "tests/game/ui/match/fx/fx_fixture.h"

namespace {

using fx_test::FxTest;
using fx_test::near;
using fx_test::stepSeconds;

TEST_F(FxTest, APlateShowsThePlayersNameAndPortraitInItsColour) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(3);
    ASSERT_NE(room, nullptr);
    CxMahoPlayerAi* player = CxMahoPlayerAi::create();
    // The seat number and the fighter entry differ from those of the second player further down,
    // so a plate that kept the old data would show.
    player->setup(2, room->fighters[1]);
    // Two empty strings would make the name comparison below pass without proving anything.
    ASSERT_FALSE(player->getName().empty());
    const eng::Color3B color = ccx::toNodeColor(player->getColor());

    CxUiMahoPlayer* plate = CxUiMahoPlayer::create();
    ASSERT_NE(plate, nullptr);
    plate->setup(player);
    EXPECT_TRUE(plate->isCascadeOpacityEnabled());

    ccx::CCxLabelFrame* name = plate->getNameLabel();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getLabel()->getString(), player->getName());
    EXPECT_EQ(name->getFrame()->getColor(), color);
    EXPECT_TRUE(near(name->getPosition(), eng::Vec2(0, 0)));
    EXPECT_EQ(name->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(name->getScale(), 2.0f);
    EXPECT_TRUE(name->isCascadeOpacityEnabled());

    eng::Sprite* portrait = plate->getPortrait();
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(frameOf(portrait), player->getIconName());
    EXPECT_EQ(portrait->getColor(), color);
    EXPECT_EQ(portrait->getAnchorPoint(), eng::Vec2(0.5f, 0));
    // The portrait stands on its bottom edge, 12 below half the name's content height: a height of
    // 60 would put it at 18. The two overlap, which is why the drawing order is checked next.
    EXPECT_TRUE(near(portrait->getPosition(), eng::Vec2(0, name->getContentSize().height / 2 - 12)));
    EXPECT_LT(portrait->getLocalZOrder(), name->getLocalZOrder()) << "the name in front";

    scene()->addChild(plate);
    // Only the plate's own opacity is set. The portrait, the name's frame and its text must each
    // take it over through the cascade, so a break at one level shows as a value other than 100.
    plate->setOpacity(100);
    stepSeconds(0.02f);
    EXPECT_EQ(portrait->getDisplayedOpacity(), 100);
    EXPECT_EQ(name->getFrame()->getDisplayedOpacity(), 100);
    EXPECT_EQ(name->getLabel()->getDisplayedOpacity(), 100);

    // Set up again for another player: one plate, not two.
    CxMahoPlayerAi* other = CxMahoPlayerAi::create();
    other->setup(1, room->fighters[0]);
    plate->setup(other);
    // The two children are the name and the portrait; a setup that added without replacing would
    // leave four. The name is fetched from the plate again, as the earlier pointer may not outlive
    // the second setup.
    EXPECT_EQ(plate->getChildrenCount(), 2u);
    EXPECT_EQ(plate->getNameLabel()->getLabel()->getString(), other->getName());
}

TEST_F(FxTest, TheScoreColourRunsFromTheHouseColourThroughMagentaToOrange) {
    struct Case {
        unsigned score;
        eng::Color3B color;
    };
    // The values fit v = score * 255 / 3650, rounded down and held at 255: 1825 gives 127.5, so
    // 127, and 2737 gives 191. Up to 127 the weight out of 255 is 2v, from 128 on it is 2(v -
    // 128). At 191 that is 126, so blue falls to 255 - 126 = 129. The weight ends at 254, so the
    // last blue is 1 and not 0.
    const Case cases[] = {
        {0, {140, 0, 80}},      {1825, {254, 0, 254}},  // v 127: the last step towards magenta (weight 254)
        {1840, {255, 0, 255}},                          // v 128: magenta, the start of the second half
        {2737, {255, 31, 129}},                         // v 191: weight 126 towards orange
        {3649, {255, 63, 3}},                           // v 254: weight 252
        {3650, {255, 63, 1}},                           // the top: weight 254
        {100000, {255, 63, 1}},
    };
    CxUiMahoScore* label = CxUiMahoScore::create("fonts/font_alkana_01.fnt");
    ASSERT_NE(label, nullptr);
    // A new label must already show zero in the colour of zero, before the first setScore.
    EXPECT_EQ(label->getLabel()->getString(), "0");
    EXPECT_EQ(label->getFrame()->getColor(), eng::Color3B(140, 0, 80));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(CxUiMahoScore::getScoreColor(c.score), c.color);
        // The scale is checked by itself and then through the label, which has to recolour its
        // frame and rewrite its text on each new score.
        label->setScore(c.score);
        EXPECT_EQ(label->getFrame()->getColor(), c.color);
        EXPECT_EQ(label->getLabel()->getString(), std::to_string(c.score));
    }
    label->setPrefix("=");
    label->setFormat("%05d");
    label->setScore(42);
    // The format pads 42 to five digits and the prefix goes in front of the result, outside the
    // padding.
    EXPECT_EQ(label->getLabel()->getString(), "=00042");
    EXPECT_EQ(label->getContentSize(), label->getFrame()->getContentSize()) << "the frame follows the text";
}

TEST_F(FxTest, ScoreWithActionCountsWhileMovingToOrByThePosition) {
    for (bool relative : {false, true}) {
        SCOPED_TRACE(relative);
        CxUiMahoScore* label = CxUiMahoScore::create("fonts/font_number_01.fnt");
        ASSERT_NE(label, nullptr);
        label->setPosition(100, 200);
        label->setScore(300);
        scene()->addChild(label);
        label->setScoreWithAction(1300, 0.5f, 1.2f, eng::Vec2(-10, -5), relative);
        // The delay is 0.5 s and the move lasts 1.2 s, so 0.45 s is still inside the wait.
        stepSeconds(0.45f);
        EXPECT_EQ(label->getScore(), 300u) << "nothing before the delay";
        EXPECT_TRUE(near(label->getPosition(), eng::Vec2(100, 200)));
        // Now 1.1 s in, about half of the move. Bounds instead of an exact score keep the test
        // free of the frame length.
        stepSeconds(0.65f);
        EXPECT_GT(label->getScore(), 300u);
        EXPECT_LT(label->getScore(), 1300u);
        // Now 1.75 s in, just past the end at 0.5 + 1.2 = 1.7 s.
        stepSeconds(0.65f);
        EXPECT_EQ(label->getScore(), 1300u);
        EXPECT_EQ(label->getLabel()->getString(), "1300");
        EXPECT_EQ(label->getFrame()->getColor(), CxUiMahoScore::getScoreColor(1300));
        // The same vector is an offset in one pass, (100 - 10, 200 - 5) = (90, 195), and the
        // target itself in the other.
        EXPECT_TRUE(near(label->getPosition(), relative ? eng::Vec2(90, 195) : eng::Vec2(-10, -5)));
        label->removeFromParent();
    }
}

}  // namespace
