// The house style: the template's records, the standard buttons with their 1.5 s lock, toggles,
// the room panels, the advertisement backing and the small labels.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/menu/menu.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/menu_item_sprite.h"
#include "game/match/maho_room.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_template.h"
#include "tests/game/ui/meta/meta_fixture.h"

namespace {

using ccx::CCxMenuItemSprite;
using ccx::testing::step;
using cx::testing::MetaTest;

// Pins the shared template's numbers one by one. The popups find their parts by these tags and
// stack them by these z values, so a changed value here reaches every popup built from the
// template.
TEST(UiTemplate, HouseValues) {
    const CxUiTemplate* t = CxUiTemplate::ref();
    // Both calls must give the same object, so the records exist once and are shared by all who
    // read them.
    EXPECT_EQ(t, CxUiTemplate::ref());
    EXPECT_EQ(t->fullPopup.popupTag, 12001);
    EXPECT_EQ(t->fullPopup.backTag, 12002);
    EXPECT_EQ(t->fullPopup.backZ, 1);
    // An alpha of 96 out of 255 dims what lies behind to about 38 percent black, whereas viewPopup
    // below has alpha 0 and dims nothing.
    EXPECT_EQ(t->fullPopup.backColor, eng::Color4B(0, 0, 0, 96));
    EXPECT_EQ(t->fullPopup.backActionMode.value, 2u);
    EXPECT_FLOAT_EQ(t->fullPopup.backActionDelay, 0.25f);
    EXPECT_EQ(t->fullPopup.frontTag, 12003);
    EXPECT_EQ(t->fullPopup.frontZ, 2);
    EXPECT_EQ(t->fullPopup.frontActionMode.value, 4u);
    EXPECT_FLOAT_EQ(t->fullPopup.frontActionDelay, 0.2f);
    EXPECT_EQ(t->viewPopup.backColor, eng::Color4B(0, 0, 0, 0));
    EXPECT_EQ(t->viewPopup.frontTag, 12003);
    EXPECT_EQ(t->window.frame.tag, 12005);
    // From back to front the window stacks as inner 10, content 11, frame 12, title 13 and menu
    // 14. The frame lies over the content, which is why its centre must stay unfilled.
    EXPECT_EQ(t->window.frame.z, 12);
    EXPECT_EQ(t->window.frame.image, "gu_popup2_frame9.png");
    EXPECT_EQ(t->window.frame.capInsets, eng::Rect(40, 60, 80, 12));
    EXPECT_EQ(t->window.frame.color, eng::Color4B(140, 0, 80, 255));
    EXPECT_FALSE(t->window.frame.fillCenter);  // its centre is the opening over the content
    EXPECT_TRUE(t->window.inner.fillCenter);
    EXPECT_EQ(t->window.inner.tag, 12006);
    EXPECT_EQ(t->window.inner.z, 10);
    EXPECT_EQ(t->window.inner.image, "gu_popup2_inner_frame9.png");
    EXPECT_EQ(t->window.inner.capInsets, eng::Rect(5, 42, 150, 49));
    EXPECT_EQ(t->window.titleForm.basePos.value, 1537);
    EXPECT_EQ(t->window.titleForm.pos, eng::Vec2(0, -22));
    EXPECT_EQ(t->window.title.tag, 12007);
    EXPECT_EQ(t->window.title.z, 13);
    EXPECT_TRUE(t->window.title.trueType);
    EXPECT_FLOAT_EQ(t->window.title.fontSize, 24);
    EXPECT_EQ(t->window.title.color, eng::Color4B(255, 220, 240, 255));
    EXPECT_EQ(t->window.title.outlineWidth, 0);
    EXPECT_EQ(t->window.margin, ccx::CCxMargin(42, 11, 5, 11));
    EXPECT_EQ(t->content.tag, 12004);
    EXPECT_EQ(t->content.z, 11);
    EXPECT_EQ(t->menu.type, 7);
    EXPECT_EQ(t->menu.tag, 12008);
    EXPECT_EQ(t->menu.z, 14);
    // The same three channels are used for the window frame's colour above, so a change of the
    // theme concerns both checks.
    EXPECT_EQ(kCxThemeColor, eng::Color3B(140, 0, 80));
}

using DesignerTest = MetaTest;

TEST_F(DesignerTest, StandardButtonsCaptionsAndIcons) {
    // The arguments are the base point, an offset from it, the icon, the caption key, the
    // caption's place and whether the button may be repeated at once.
    CCxMenuItemSprite* m = CxUiDesigner::createButtonM(257, eng::Vec2(10, 20), "gu_btn_icon_ok.png",
                                                       "query_btn_yes", eng::Vec2(1.2f, 0), false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getContentSize(), eng::Size(96, 96));
    // The offset is added to the base point chosen by 257, here (320, 562): 320 + 10 = 330 and 562
    // + 20 = 582. With base 0, as in the toggle test, the position comes out unchanged.
    EXPECT_EQ(m->getPosition(), eng::Vec2(330, 100 + 462 + 20));
    EXPECT_EQ(m->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(m->getNormalImage()->getColor(), kCxThemeColor);
    EXPECT_EQ(m->getEffectMode(), CCxMenuItemSprite::kTint);
    // The tint is the theme colour at 60 percent: 140 * 0.6 = 84 and 80 * 0.6 = 48.
    EXPECT_EQ(m->getTintColor(), eng::Color3B(84, 0, 48));
    // Follows from the last argument being false. The buttons made with true below have a period
    // of 0 and so no lock.
    EXPECT_FLOAT_EQ(m->getRepeatPeriod(), 1.5f);

    eng::Label* caption = nullptr;
    eng::Sprite* icon = nullptr;
    for (eng::Node* child : m->getChildren()) {
        if (auto* l = dynamic_cast<eng::Label*>(child)) caption = l;
        // The button's plate is a sprite among the children as well, so it is left out by pointer
        // and what remains is the icon.
        if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s != m->getNormalImage()) icon = s;
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(ccx::getTextKey(caption), "query_btn_yes");
    EXPECT_EQ(caption->getString(), ccx::CCxGetStr("query_btn_yes"));
    EXPECT_FLOAT_EQ(caption->getScale(), 0.75f);
    // The caption's place is given in half sizes from the button's centre: x = 48 + 1.2 * 48 =
    // 105.6, and y stays at 48.
    EXPECT_EQ(caption->getPosition(), eng::Vec2(48 * 2.2f, 48));
    EXPECT_EQ(caption->getAnchorPoint(), eng::Vec2(0, 0.5f));  // to the right: left-aligned
    ASSERT_NE(icon, nullptr);
    // Anchored at the corner and as large as the plate, the icon covers the button exactly and
    // needs no centring.
    EXPECT_EQ(icon->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(icon->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(icon->getContentSize(), eng::Size(96, 96));

    // Caption anchors by side; no caption for an empty key; the round button and a repeatable one.
    struct Case {
        eng::Vec2 textPos;
        eng::Vec2 anchor;
        eng::Vec2 position;
    };
    // The anchor faces the button, so the caption grows away from it whatever its length. At
    // (-1.2, 0) x is 48 - 57.6 = -9.6 and the right edge is held; at (0, -0.2) y is 48 - 9.6 =
    // 38.4 and the top edge is held.
    for (const Case& c : {Case{{0, -1}, {0.5f, 1}, {48, 0}}, Case{{-1.2f, 0}, {1, 0.5f}, {48 * -0.2f, 48}},
                          Case{{0, -0.2f}, {0.5f, 1}, {48, 48 * 0.8f}}}) {
        CCxMenuItemSprite* b =
            CxUiDesigner::createButtonS(0, eng::Vec2(), "", "query_btn_cancel", c.textPos, true);
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->getRepeatPeriod(), 0);
        const eng::Label* l = nullptr;
        for (eng::Node* child : b->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) l = label;
        }
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getAnchorPoint(), c.anchor);
        // The expected product and the button's own sum can round differently, so a small
        // tolerance is allowed.
        EXPECT_NEAR(l->getPositionX(), c.position.x, 1e-3f);
        EXPECT_NEAR(l->getPositionY(), c.position.y, 1e-3f);
    }
    // Called without a caption key and the arguments after it, so the defaults must give a button
    // with no label at all.
    CCxMenuItemSprite* bare = CxUiDesigner::createButtonS(0, eng::Vec2(), "gu_btn_icon_close.png");
    ASSERT_NE(bare, nullptr);
    for (eng::Node* child : bare->getChildren()) EXPECT_EQ(dynamic_cast<eng::Label*>(child), nullptr);
    EXPECT_EQ(bare->getChildrenCount(), 2u);  // the image and the icon
}

// Shows both ends of the lock: taps inside the period are swallowed, and the first one after it
// counts again.
TEST_F(DesignerTest, NotRepeatableButtonsLockForOneAndAHalfSeconds) {
    int fired = 0;
    eng::Menu* menu = eng::Menu::create();
    CCxMenuItemSprite* button = CxUiDesigner::createButtonM(257, eng::Vec2(0, 0), "gu_btn_icon_ok.png");
    button->setCallback([&](eng::Ref*) { ++fired; });
    menu->addChild(button);
    scene()->addChild(menu);
    step(1);
    // The button is anchored at its centre, so its position is a point well inside the plate and
    // can serve as the place to tap.
    const eng::Vec2 at = button->getPosition();
    tap(at.x, at.y);
    for (int i = 0; i < 8; ++i) {  // tapping on through 1.4 s
        step(10);
        tap(at.x, at.y);
    }
    EXPECT_EQ(fired, 1);
    // The 80 steps of the loop and these 12 make 92, or 1.53 s at 60 steps a second. A refused tap
    // must not restart the lock: the last one was only 12 steps ago, and the next tap still has to
    // fire.
    step(12);  // 1.53 s after the first tap
    tap(at.x, at.y);
    EXPECT_EQ(fired, 2);
}

TEST_F(DesignerTest, TogglesAndSwitches) {
    // The off image comes before the on image, which makes index 0 off and index 1 on. The
    // settings popup relies on this order.
    eng::MenuItemToggle* toggle = CxUiDesigner::createToggleSwitch(
        0, eng::Vec2(100, -60), kCxThemeColor, "gu_btn_icon_sound_off.png", "gu_btn_icon_sound_on.png");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isCascadeColorEnabled());
    EXPECT_EQ(toggle->getPosition(), eng::Vec2(100, -60));
    ASSERT_EQ(toggle->getSubItems().size(), 2u);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    // Both faces are checked, because colour and tint belong to the sub-items: a face left out
    // would look wrong only in one state of the switch.
    for (eng::MenuItem* item : toggle->getSubItems()) {
        auto* sub = dynamic_cast<CCxMenuItemSprite*>(item);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->getDisabledColor(), eng::Color3B(64, 64, 64));
        EXPECT_EQ(sub->getNormalImage()->getColor(), kCxThemeColor);
        EXPECT_EQ(sub->getTintColor(), eng::Color3B(84, 0, 48));
        EXPECT_TRUE(sub->isCascadeColorEnabled());
    }
    eng::Menu* menu = eng::Menu::create();
    // The tag is given here, on adding, and the helper below finds the toggle in the menu by it.
    menu->addChild(toggle, 0, 12019);
    // True selects index 1 and false index 0. Both directions are tried, since the toggle starts
    // at 0 and false alone would prove nothing.
    ccx::MenuToggle_setSelectedBoolean(menu, 12019, true, 0);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    ccx::MenuToggle_setSelectedBoolean(menu, 12019, false, 0);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    menu->removeAllChildren();
}

// --- Room panels ---------------------------------------------------------------------------------

int countSprites(const eng::Node* node, const std::string& frame) {
    // Counts direct children only. To count what sits on a room name's base, the base itself must
    // be passed and not the name node. Labels drop out at the cast, and sprites without a frame at
    // the check after it.
    int n = 0;
    for (eng::Node* child : node->getChildren()) {
        auto* s = dynamic_cast<eng::Sprite*>(child);
        if (s && s->getSpriteFrame() &&
            s->isFrameDisplayed(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))) {
            ++n;
        }
    }
    return n;
}

TEST_F(DesignerTest, RoomNamesOpenAndLocked) {
    for (int i = 0; i < CxMahoRoom::getCount(); ++i) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(static_cast<uint32_t>(i));
        SCOPED_TRACE(room->key);
        // The panels are made from a room's id, not from its index, so each pass looks up the room
        // first.
        eng::Node* name = CxUiDesigner::createRoomName(room->id);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getAnchorPoint(), eng::Vec2(0.5f, 0));
        // The children are read by index below, base first and label second, so their number has
        // to be right before going on.
        ASSERT_EQ(name->getChildrenCount(), 2u);
        auto* base = dynamic_cast<eng::Sprite*>(name->getChildren()[0]);
        auto* label = dynamic_cast<eng::Label*>(name->getChildren()[1]);
        ASSERT_NE(base, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(base->getColor(), kCxThemeColor);
        EXPECT_EQ(base->getAnchorPoint(), eng::Vec2(0, 0.5f));
        EXPECT_EQ(base->getChildrenCount(), 2u);  // the turning ring and the room's icon
        EXPECT_EQ(countSprites(base, room->getIconName()), 1);
        EXPECT_EQ(ccx::getTextKey(label), room->getName());
        EXPECT_EQ(label->getColor(), eng::Color3B::BLACK);
        const float w = base->getContentSize().width;
        EXPECT_EQ(label->getPosition(), eng::Vec2(w + 20, 0));
        // The panel is as wide as its contents: a base 50 wide and a label 120 wide would give 50
        // + 20 + 120 = 190. Centring by the anchor depends on this width.
        EXPECT_FLOAT_EQ(name->getContentSize().width, w + 20 + label->getContentSize().width);
        EXPECT_FLOAT_EQ(name->getContentSize().height, base->getContentSize().height);
        EXPECT_FALSE(label->getString().empty());

        eng::Node* locked = CxUiDesigner::createRoomNameLocked(room->id);
        ASSERT_NE(locked, nullptr);
        auto* lockedBase = dynamic_cast<eng::Sprite*>(locked->getChildren()[0]);
        EXPECT_EQ(lockedBase->getChildrenCount(), 1u);  // no ring
        EXPECT_EQ(countSprites(lockedBase, "gu_btn_icon_lock.png"), 1);
        // A locked room shows its place where the open one shows its name.
        EXPECT_EQ(ccx::getTextKey(locked->getChildren()[1]), room->getPlace());
    }
    // An id that no room has gives null instead of an empty panel, so callers with an uncertain id
    // must check the result.
    EXPECT_EQ(CxUiDesigner::createRoomName(99), nullptr);
}

TEST_F(DesignerTest, RoomDetailsFeesAndStars) {
    for (int i = 0; i < CxMahoRoom::getCount(); ++i) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(static_cast<uint32_t>(i));
        SCOPED_TRACE(room->key);
        // Each comparison adds 1 or 0, so this is the number of different fees the room takes,
        // from 0 to 3, and not their sum.
        const int fees = (room->feeCoin != 0) + (room->feeTicket != 0) + (room->feeBtally != 0);
        for (bool compact : {false, true}) {
            eng::Node* detail = CxUiDesigner::createRoomDetail(room->id, compact, eng::Color3B(10, 20, 30));
            ASSERT_NE(detail, nullptr);
            // One star is drawn for each level of difficulty, while a fee shows a single icon
            // however high it is, and no icon when it is 0.
            EXPECT_EQ(countSprites(detail, "gu_star_20.png"), room->difficulty);
            EXPECT_EQ(countSprites(detail, "gu_coin_20.png"), room->feeCoin != 0 ? 1 : 0);
            EXPECT_EQ(countSprites(detail, "gu_ticket_20.png"), room->feeTicket != 0 ? 1 : 0);
            EXPECT_EQ(countSprites(detail, "gu_btally_20.png"), room->feeBtally != 0 ? 1 : 0);
            // Labels: rounds, unit, (charge), one per fee, (difficulty).
            int labels = 0;
            float right = 0;
            for (eng::Node* child : detail->getChildren()) {
                if (auto* l = dynamic_cast<eng::Label*>(child)) {
                    ++labels;
                    EXPECT_EQ(l->getColor(), eng::Color3B(10, 20, 30));
                    EXPECT_EQ(l->getAnchorPoint(), eng::Vec2(0, 0));
                }
                // Keeps the rightmost edge of all children, which the full panel's width has to
                // match further down.
                right = std::max(right, child->getBoundingBox().getMaxX());
            }
            // A room with one fee has 2 + 1 + 2 = 5 labels in the full panel and 3 in the compact
            // one, which drops the two captions in brackets above.
            EXPECT_EQ(labels, 2 + fees + (compact ? 0 : 2));
            // The stars end the panel: compact on a second line 24 above.
            float starsTop = 0;
            for (eng::Node* child : detail->getChildren()) {
                // Sprites below the stars' line are passed over. The equality that follows then
                // demands one sprite exactly at 6, or at 30 when compact, and none above it. With
                // no such sprite starsTop stays 0 and the check fails.
                if (dynamic_cast<eng::Sprite*>(child) && child->getPositionY() >= (compact ? 24 : 0) + 6) {
                    starsTop = std::max(starsTop, child->getPositionY());
                }
            }
            EXPECT_FLOAT_EQ(starsTop, (compact ? 24 : 0) + 6);
            // One text line is 24 high, so the compact panel with its two lines takes 48.
            EXPECT_FLOAT_EQ(detail->getContentSize().height, compact ? 48 : 24);
            if (!compact) {
                EXPECT_NEAR(detail->getContentSize().width, right, 1e-3f);
            }
        }
        eng::Node* locked = CxUiDesigner::createRoomDetailLocked(room->id);
        ASSERT_NE(locked, nullptr);
        // The level is read as child 0 and the coins as child 2, so the order in which the panel
        // adds its parts matters here.
        ASSERT_EQ(locked->getChildrenCount(), 3u);
        auto* level = dynamic_cast<eng::Label*>(locked->getChildren()[0]);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->getString(), "LV." + std::to_string(room->level));
        auto* coins = dynamic_cast<eng::Label*>(locked->getChildren()[2]);
        EXPECT_EQ(coins->getString(), std::to_string(room->unlockCoins));
        // The panel ends where the coin text ends, so its width changes with the number of digits
        // in the price.
        EXPECT_FLOAT_EQ(locked->getContentSize().width,
                        coins->getPositionX() + coins->getContentSize().width);
        EXPECT_FLOAT_EQ(locked->getContentSize().height, 10);
    }
}

TEST_F(DesignerTest, RoomRewardsCrownPerPlaceTicketFirst) {
    for (int i = 0; i < CxMahoRoom::getCount(); ++i) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(static_cast<uint32_t>(i));
        SCOPED_TRACE(room->key);
        eng::Node* reward = CxUiDesigner::createRoomReward(room->id, eng::Color3B::WHITE);
        ASSERT_NE(reward, nullptr);
        // A place counts when it pays at least one coin. Each such place must then show one crown
        // and one coin icon.
        const int places = static_cast<int>(std::count_if(
            std::begin(room->rewardCoins), std::end(room->rewardCoins), [](int32_t c) { return c >= 1; }));
        EXPECT_EQ(countSprites(reward, "gu_res_crown_25.png"), places);
        EXPECT_EQ(countSprites(reward, "gu_coin_20.png"), places);
        // The ticket goes with the first place: a room whose first place pays no coins shows no
        // ticket, even when rewardTicket is set.
        const bool ticket = room->rewardTicket >= 1 && room->rewardCoins[0] >= 1;
        EXPECT_EQ(countSprites(reward, "gu_ticket_20.png"), ticket ? 1 : 0);
        EXPECT_FLOAT_EQ(reward->getContentSize().height, 10);
        // The first crown is gold; the ticket comes before the first coin.
        float ticketX = -1, coinX = 1e9f;
        for (eng::Node* child : reward->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(child);
            if (!s) continue;
            auto* cache = eng::SpriteFrameCache::getInstance();
            if (s->isFrameDisplayed(cache->getSpriteFrameByName("gu_ticket_20.png")))
                ticketX = s->getPositionX();
            if (s->isFrameDisplayed(cache->getSpriteFrameByName("gu_coin_20.png")))
                coinX = std::min(coinX, s->getPositionX());
        }
        if (ticket) {
            // Compared only for rooms with a ticket. Its presence was checked by the count above,
            // as the starting value -1 would pass this comparison by itself.
            EXPECT_LT(ticketX, coinX);
        }
    }
    // The crowns' colours by place, on the room paying four places.
    for (int i = 0; i < CxMahoRoom::getCount(); ++i) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(static_cast<uint32_t>(i));
        // Only rooms that pay a third place have the three crowns compared below.
        if (room->rewardCoins[2] < 1) continue;
        eng::Node* reward = CxUiDesigner::createRoomReward(room->id, eng::Color3B::WHITE);
        std::vector<eng::Color3B> colors;
        for (eng::Node* child : reward->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(child);
            if (s && s->isFrameDisplayed(
                         eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("gu_res_crown_25.png"))) {
                // Colours are gathered in child order, so the crowns have to be added from the
                // first place downwards for the list to match.
                colors.push_back(s->getColor());
            }
        }
        // Stops before the list is read by index, in case fewer crowns were found.
        ASSERT_GE(colors.size(), 3u);
        EXPECT_EQ(colors[0], eng::Color3B(255, 200, 5));
        EXPECT_EQ(colors[1], eng::Color3B(224, 224, 248));
        EXPECT_EQ(colors[2], eng::Color3B(226, 128, 90));
    }
}

TEST_F(DesignerTest, AdBackAndSmallLabels) {
    eng::Scale9Sprite* back = CxUiDesigner::createAdBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getContentSize(), eng::Size(640, 100));
    // Anchored at its bottom centre, the band covers x from 0 to 640 and y from 0 to 100.
    EXPECT_EQ(back->getPosition(), eng::Vec2(320, 0));
    EXPECT_EQ(back->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(back->getCapInsets(), eng::Rect(290, 22, 160, 20));
    ASSERT_EQ(back->getChildrenCount(), 3u);
    EXPECT_EQ(back->getChildren()[0]->getPosition(), eng::Vec2(320, 50));
    EXPECT_EQ(back->getChildren()[1]->getPosition(), eng::Vec2(70, 50));
    // The two side pieces stand 70 from either end, 640 - 70 = 570, and the right one is the left
    // one's place mirrored, hence the flip.
    EXPECT_EQ(back->getChildren()[2]->getPosition(), eng::Vec2(570, 50));
    EXPECT_TRUE(dynamic_cast<eng::Sprite*>(back->getChildren()[2])->isFlippedX());

    ccx::CCxLabelFrame* page = CxUiDesigner::createDocPageLabel(eng::Vec2(320, 160));
    ASSERT_NE(page, nullptr);
    // A fresh page label already reads as page one of one, before any document has set it.
    EXPECT_EQ(page->getLabel()->getString(), "1/1");
    EXPECT_EQ(page->getLabel()->getColor(), kCxThemeColor);
    EXPECT_EQ(page->getFrame()->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(page->getMargin(), ccx::CCxMargin(4, 4, 25, 25));
    EXPECT_EQ(page->getFrame()->getCapInsets(), eng::Rect(16, 16, 118, 8));
    EXPECT_EQ(page->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(page->getPosition(), eng::Vec2(320, 160));

    ccx::CCxLabelFrame* pop = CxUiDesigner::createPopLabel(eng::Vec2(10, 20), "Hello", 28);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->getLabel()->getLabelKind(), eng::Label::Kind::kTrueType);
    EXPECT_EQ(pop->getLabel()->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(pop->getFrame()->getColor(), eng::Color3B(160, 0, 100));
    // Fading the label frame as a whole has to reach both the text and the frame, which takes
    // cascading opacity.
    EXPECT_TRUE(pop->isCascadeOpacityEnabled());
    EXPECT_EQ(pop->getMargin(), ccx::CCxMargin(4, 4, 16, 16));
}

}  // namespace

namespace {

// The house-style pieces side by side on the match's green, kept as a picture for looking at;
// the probes check that the band and the buttons are drawn where they stand.
TEST_F(DesignerTest, HouseStyleAtAGlance) {
    // Lies behind everything at z -1. The probe at the end compares with this same colour, so the
    // two must be changed together.
    scene()->addChild(eng::LayerColor::create(eng::Color4B(30, 90, 60, 255)), -1);
    eng::Menu* menu = eng::Menu::create();
    scene()->addChild(menu, 1);
    menu->addChild(CxUiDesigner::createButtonM(0, eng::Vec2(80, 900), "gu_btn_icon_ok.png", "query_btn_yes",
                                               eng::Vec2(0, -1.2f)));
    menu->addChild(CxUiDesigner::createButtonS(0, eng::Vec2(220, 900), "gu_btn_icon_close.png",
                                               "query_btn_cancel", eng::Vec2(0, -1.2f)));
    eng::MenuItemToggle* toggle = CxUiDesigner::createToggleSwitch(
        0, eng::Vec2(360, 900), kCxThemeColor, "gu_btn_icon_sound_off.png", "gu_btn_icon_sound_on.png");
    // Index 1 shows the on face, the one a new toggle does not show by itself.
    toggle->setSelectedIndex(1);
    menu->addChild(toggle);
    CCxMenuItemSprite* disabled =
        CxUiDesigner::createButtonM(0, eng::Vec2(500, 900), "gu_btn_icon_record.png");
    disabled->setEnabled(false);
    menu->addChild(disabled);

    eng::LayerColor* paper = eng::LayerColor::create(eng::Color4B(250, 246, 238, 255), 600, 420);
    // The paper covers x from 20 to 620, so its middle line is at 300 in its own coordinates and
    // at 320 in the scene.
    paper->setPosition(20, 300);
    scene()->addChild(paper);
    // Takes the fifth room, so the table must hold at least five.
    const uint32_t room = CxMahoRoom::getWithIndex(4)->id;
    struct Placed {
        eng::Node* node;
        eng::Vec2 at;
    };
    // Panels are anchored at their bottom centre: placed on the paper's middle line.
    for (const Placed& p :
         {Placed{CxUiDesigner::createRoomName(room), {300, 360}},
          Placed{CxUiDesigner::createRoomDetail(room, false, eng::Color3B::BLACK), {300, 280}},
          Placed{CxUiDesigner::createRoomDetail(room, true, kCxThemeColor), {300, 210}},
          Placed{CxUiDesigner::createRoomReward(room, eng::Color3B::BLACK), {300, 170}},
          Placed{CxUiDesigner::createRoomNameLocked(room), {300, 100}},
          Placed{CxUiDesigner::createRoomDetailLocked(room), {300, 20}}}) {
        ASSERT_NE(p.node, nullptr);
        p.node->setPosition(p.at);
        // The positions are relative to the paper, since the panels become its children and not
        // the scene's.
        paper->addChild(p.node);
    }
    scene()->addChild(CxUiDesigner::createDocPageLabel(eng::Vec2(160, 220)));
    scene()->addChild(CxUiDesigner::createPopLabel(eng::Vec2(420, 220), "A pop label", 28));
    scene()->addChild(CxUiDesigner::createAdBack());
    step(2);
    auto frame = drawFrame();
    keepShot(frame, "house_style");
    // The band across the bottom is drawn in its own colours, not the green behind it.
    const eng::Color4B band = at(frame, 320, 50);
    EXPECT_FALSE(ccx::testing::colorNear(band, eng::Color4B(30, 90, 60, 255)));
    // The disabled button is darker than the enabled one at the same point of its plate.
    const eng::Color4B on = at(frame, 80, 940);
    const eng::Color4B off = at(frame, 500, 940);
    // Red is the channel to compare: the theme colour has 140 there and no green at all.
    EXPECT_GT(on.r, off.r);
}

}  // namespace
