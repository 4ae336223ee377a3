// The window popup: rectangles, the window's nodes and tags, button rows and columns, buttons
// only while shown, the close tag, scroll views, keys, and a probe of the dimmed back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/base/render_queue.h"
#include "engine/menu/menu.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "engine/ui/scroll_view.h"
#include "framework/ui/key_press.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_factory.h"
#include "game/ui/meta/ui_template.h"
#include "game/ui/meta/ui_window_popup.h"
#include "tests/game/ui/meta/meta_fixture.h"
#include "tests/game/ui/opaque_area.h"

namespace {

using ccx::testing::step;
using cx::testing::MetaTest;
using Style = CxUiWindowPopup::WindowStyle;
using MenuStyle = CxUiWindowPopup::MenuStyle;
using Button = CxUiWindowPopup::ButtonStyle;

// Builds window popups in a scene, steps frames, and compares nodes, events and drawn pixels with
// worked numbers. make() hands the styles to buildNodes and records button presses in pressed_ and
// popup events in events_: 0 as showing starts, 1 once shown, 2 as hiding starts, 3 once hidden.
// Buttons answer only between 1 and 2, so tests call runShow and step about 20 frames before they
// press. hold_ owns the last popup made, which can therefore still be read after it has left the
// scene.
class WindowPopupTest : public MetaTest {
  protected:
    /// A 400 x 300 window with a centred row of 120 x 110 buttons.
    CxUiWindowPopup* make(const std::vector<Button>& buttons, int closeTag = -1, int placement = 0,
                          int alignment = 2) {
        CxUiWindowPopup* popup = CxUiWindowPopup::create();
        // The next call replaces this reference, so an earlier popup then lives on only through
        // its parent.
        hold_ = popup;
        Style style(eng::Size(400, 300));
        MenuStyle menu(eng::Size(120, 110), placement, alignment, closeTag);
        menu.items = buttons;
        // One callback serves the whole row and tells the buttons apart by tag. A press on the
        // close tag, or on a button given its own callback, does not come through here.
        menu.callback = [this](eng::Ref* sender) {
            pressed_.push_back(static_cast<eng::Node*>(sender)->getTag());
        };
        popup->buildNodes(&style, &menu);
        popup->setEventCallback([this](ccx::CCxPopupView*, int code) { events_.push_back(code); });
        scene()->addChild(popup, 10);
        return popup;
    }
    static Button button(int tag, const char* text = "") {
        return Button(tag, kCxThemeColor, "gu_btn_icon_ok.png", text, eng::Vec2(0, -1), true);
    }
    // A node's position is in its parent's space, so the parent converts it; the node must have
    // one. The result is the world place of the node's anchor point, which for the menu's buttons
    // is a point a tap can hit.
    static eng::Vec2 worldOf(const eng::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    eng::RefPtr<CxUiWindowPopup> hold_;
    std::vector<int> pressed_;
    std::vector<int> events_;
};

// Pins the values a caller gets without setting anything, since other tests and callers lean on
// them; make() repeats the menu's placement 0, alignment 2 and close tag -1 as its own defaults.
TEST_F(WindowPopupTest, DefaultsOfTheStyles) {
    const Style s;
    EXPECT_TRUE(s.isFull);
    EXPECT_TRUE(s.isCentered);
    EXPECT_TRUE(s.hasFrame);
    EXPECT_EQ(s.basePos.value, 0);
    EXPECT_EQ(s.anchor, eng::Vec2(0, 0));
    EXPECT_EQ(s.size, eng::Size(300, 300));
    EXPECT_EQ(s.actionMode.value, 4u);
    const MenuStyle m;
    EXPECT_EQ(m.placement, 0);
    EXPECT_EQ(m.alignment, 2);
    EXPECT_EQ(m.closeTag, -1);
    // Built from a tag alone, a button has no image. The file name passed by button() is not the
    // image either: that keeps its default, as the last check shows.
    const Button spacer(12010);
    EXPECT_TRUE(spacer.image.empty());
    EXPECT_EQ(button(1).image, "gu_btn_back.png");
}

TEST_F(WindowPopupTest, RectanglesNodesAndTags) {
    // The second entry has no image: it takes up a place in the row but gets no node in the menu.
    CxUiWindowPopup* popup = make({button(12009), Button(-1)});
    // Margins top 42, bottom 11, left 5, right 11; a row of buttons 110 high.
    EXPECT_EQ(popup->getContentRect(), eng::Rect(5, 11 + 110, 400, 300));
    EXPECT_EQ(popup->getMenuRect(), eng::Rect(5, 11, 400, 110));
    // The width is 5 + 400 + 11 = 416; the height is the content's 300, the button strip's 110 and
    // the margins' 42 + 11 = 53, together 463.
    EXPECT_EQ(popup->getWindowRect(), eng::Rect(0, 0, 416, 300 + 110 + 53));
    EXPECT_EQ(popup->getButtonSize(), eng::Size(120, 110));

    ASSERT_NE(popup->getChildByTag(12002), nullptr);
    EXPECT_EQ(popup->getChildByTag(12002)->getLocalZOrder(), 1);
    eng::Node* front = popup->getChildByTag(12003);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->getLocalZOrder(), 2);
    // Centred: the window's centre on the active centre.
    EXPECT_EQ(front->getPosition(), eng::Vec2(320 - 208, 562 - 463 / 2.0f));
    auto* frame = front->getChildByTag<eng::Scale9Sprite>(12005);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), eng::Size(416, 463));
    EXPECT_EQ(frame->getLocalZOrder(), 12);
    // The frame at 12 lies over the content node at 11, so its middle must stay unfilled or it
    // would cover the content; the menu at 14 is above both.
    EXPECT_FALSE(frame->isFillCenter());
    ASSERT_NE(front->getChildByTag(12006), nullptr);
    EXPECT_EQ(popup->getTitleLabel(), frame->getChildByTag(12007));
    EXPECT_EQ(popup->getContentNode(), front->getChildByTag(12004));
    EXPECT_EQ(popup->getContentNode()->getLocalZOrder(), 11);
    EXPECT_EQ(popup->getMenu(), front->getChildByTag(12008));
    EXPECT_EQ(popup->getMenu()->getLocalZOrder(), 14);
    EXPECT_EQ(popup->getMenu()->getPosition(), eng::Vec2(5, 11));

    // Centred row of two places: the first left of centre, the spacer's place empty.
    ASSERT_EQ(popup->getMenu()->getChildrenCount(), 1u);
    eng::Node* first = popup->getMenu()->getChildByTag(12009);
    ASSERT_NE(first, nullptr);
    // Two places of 120 take 240 of the 400, leaving 80 on the left; half a button more gives the
    // centre x = 140, and half of 110 gives y = 55.
    EXPECT_EQ(first->getPosition(), eng::Vec2(0.5f * (400 - 240) + 60, 55));
    EXPECT_LT(first->getPositionX(), 200);

    popup->setTitle("Title");
    EXPECT_EQ(popup->getTitleLabel()->getString(), "Title");
}

// Places are checked by button centres, half of 120 x 110 in from each place's lower left corner,
// for the column, the spread row, the row set to the end and a placement that is none of the known
// ones.
TEST_F(WindowPopupTest, ColumnsSpreadAndEnds) {
    CxUiWindowPopup* column =
        make({button(1), button(2), button(3)}, -1, MenuStyle::kColumn, MenuStyle::kStart);
    // A column leaves no strip; buttons at x = -w, stepping up by the button's width.
    EXPECT_EQ(column->getMenuRect().size.height, 0);
    EXPECT_EQ(column->getMenu()->getChildByTag(1)->getPosition(), eng::Vec2(-120 + 60, 55));
    // The third button is two steps up: 2 * 120 + 55 = 295. The step is the width of 120, not the
    // height of 110, so the buttons stand 10 apart.
    EXPECT_EQ(column->getMenu()->getChildByTag(3)->getPosition(), eng::Vec2(-60, 2 * 120 + 55));

    CxUiWindowPopup* spread = make({button(1), button(2)}, -1, MenuStyle::kRow, MenuStyle::kSpread);
    // Spread gives each of the two buttons a cell of 400 / 2 = 200 and centres it there: 40 free
    // on either side, so the centres are at 100 and 300.
    EXPECT_EQ(spread->getMenu()->getChildByTag(1)->getPosition(), eng::Vec2((200 - 120) / 2.0f + 60, 55));
    EXPECT_EQ(spread->getMenu()->getChildByTag(2)->getPosition(), eng::Vec2(200 + 40 + 60, 55));

    CxUiWindowPopup* end = make({button(1)}, -1, MenuStyle::kRow, MenuStyle::kEnd);
    EXPECT_EQ(end->getMenu()->getChildByTag(1)->getPosition(), eng::Vec2(400 - 120 + 60, 55));
    // With placement 7 the second button stands where a first one would, at (60, 55): the place
    // does not advance from button to button.
    CxUiWindowPopup* other = make({button(1), button(2)}, -1, 7, MenuStyle::kStart);
    EXPECT_EQ(other->getMenu()->getChildByTag(2)->getPosition(), eng::Vec2(60, 55));
}

// Follows one popup from showing to removal. The same point is tapped before and after it is
// ready, so the state of the menu, not the aim, decides whether a press counts.
TEST_F(WindowPopupTest, ButtonsOnlyWhileShownAndTheCloseTag) {
    CxUiWindowPopup* popup = make({button(12017), button(12009)}, 12009);
    eng::Menu* menu = popup->getMenu();
    popup->runShow();
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_EQ(menu->getColor(), eng::Color3B(160, 160, 160));
    step(13);  // the window is in place (0.2 s), the popup still showing (until 0.26 s)
    // Read only once the window has stopped moving; a point taken earlier would miss the button
    // later on.
    const eng::Vec2 at = worldOf(menu->getChildByTag(12017));
    tap(at.x, at.y);
    EXPECT_TRUE(pressed_.empty());
    // 17 frames in all are about 0.28 s, just past the 0.26 s, so event 1 has come and the menu is
    // enabled and white again.
    step(4);
    EXPECT_EQ(events_, std::vector<int>({0, 1}));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(menu->getColor(), eng::Color3B::WHITE);
    tap(at.x, at.y);
    EXPECT_EQ(pressed_, std::vector<int>({12017}));

    // Two separate switches: the first shuts the whole menu, the second one button. Each is turned
    // back on before the next check, so that one does not hide the other's effect.
    popup->setMenuEnabled(false);
    tap(at.x, at.y);
    EXPECT_EQ(pressed_.size(), 1u);
    popup->setMenuEnabled(true);
    popup->setButtonEnabled(12017, false);
    tap(at.x, at.y);
    EXPECT_EQ(pressed_.size(), 1u);
    popup->setButtonEnabled(12017, true);
    int custom = 0;
    // Replaces the shared callback for this button: pressed_ still holds one entry at the end of
    // the test.
    popup->setButtonCallback(12017, [&](eng::Ref*) { ++custom; });
    tap(at.x, at.y);
    EXPECT_EQ(custom, 1);

    // The close tag hides the popup, which then removes itself; grey during the hide.
    const eng::Vec2 close = worldOf(menu->getChildByTag(12009));
    tap(close.x, close.y);
    EXPECT_EQ(events_, std::vector<int>({0, 1, 2}));
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_EQ(menu->getColor(), eng::Color3B(160, 160, 160));
    step(20);
    EXPECT_EQ(events_, std::vector<int>({0, 1, 2, 3}));
    // The popup has taken itself out of the scene; hold_ keeps the object alive for this call.
    EXPECT_EQ(popup->getParent(), nullptr);
    // The close button hid the popup without reaching the shared callback.
    EXPECT_EQ(pressed_.size(), 1u);
}

TEST_F(WindowPopupTest, ScrollViewOfContent) {
    CxUiWindowPopup* popup = make({button(12009)});
    eng::ui::ScrollView* view = popup->createScrollView();
    ASSERT_NE(view, nullptr);
    // A second call returns the view already made, so callers need not keep the pointer.
    EXPECT_EQ(popup->createScrollView(), view);
    EXPECT_EQ(view->getParent(), popup->getContentNode());
    EXPECT_EQ(view->getLocalZOrder(), 10);
    EXPECT_EQ(view->getContentSize(), eng::Size(400, 300));

    // Content laid out downwards from 0, then raised by the inner height.
    eng::Node* line = eng::Node::create();
    line->setPosition(20, -30);
    eng::Node* above = eng::Node::create();
    above->setPosition(20, 10);
    view->addChild(line);
    view->addChild(above);
    // The argument is the y where a downward layout ended, hence negative. The inner height
    // becomes 800, and the line at -30 moves to -30 + 800 = 770; the node at 10 is above 0 and is
    // left where it is.
    popup->setInnerSizeAndRaiseChildren(-800);
    EXPECT_EQ(view->getInnerContainerSize(), eng::Size(400, 800));
    EXPECT_EQ(line->getPosition(), eng::Vec2(20, 770));
    EXPECT_EQ(above->getPosition(), eng::Vec2(20, 10));
    // Called after the inner size is set, because it turns scrolling on or off by whether the
    // content is taller than the view.
    popup->setCommonScrollView();
    EXPECT_TRUE(view->isBounceEnabled());
    EXPECT_TRUE(view->isInertiaScrollEnabled());
    EXPECT_TRUE(view->isScrollBarEnabled());
    EXPECT_FLOAT_EQ(view->getScrollBarWidth(), 6);
    EXPECT_EQ(view->getScrollBarColor(), eng::Color3B(154, 0, 112));
    EXPECT_EQ(view->getScrollBarPositionFromCornerForVertical(), eng::Vec2(6, 20));
    EXPECT_FALSE(view->isScrollBarAutoHideEnabled());  // the bar stays shown

    // Short content: nothing scrolls.
    CxUiWindowPopup* shortOne = make({button(12009)});
    eng::ui::ScrollView* still = shortOne->createScrollView();
    // 100 is less than the view's 300, so the inner size stays at the view's own and scrolling is
    // switched off.
    shortOne->setInnerSizeAndRaiseChildren(-100);
    EXPECT_EQ(still->getInnerContainerSize(), eng::Size(400, 300));
    shortOne->setCommonScrollView();
    EXPECT_FALSE(still->isBounceEnabled());
    EXPECT_FALSE(still->isScrollBarEnabled());
    EXPECT_FALSE(still->isInertiaScrollEnabled());

    // Before buildNodes there is no content node to hold a view: the result is null, and the calls
    // after it must do nothing rather than fail. Null styles build no nodes at all.
    CxUiWindowPopup* none = CxUiWindowPopup::create();
    EXPECT_EQ(none->createScrollView(), nullptr);
    none->setInnerSizeAndRaiseChildren(-10);  // nothing to do
    none->buildNodes(nullptr, nullptr);
    EXPECT_EQ(none->getChildrenCount(), 0u);
}

// Back looks for 12011, then for the close tag, and takes 12010 when it is the only button; Enter
// presses 12010 alone. When nothing fits, the key is still swallowed by the popup.
TEST_F(WindowPopupTest, EscapeAndReturnPressTheButtons) {
    struct Case {
        std::vector<Button> buttons;
        int closeTag;
        eng::KeyCode key;
        int expected;  // the tag pressed, -1 none, 0 the popup hid
    };
    const Case cases[] = {
        {{button(12011), button(12010)}, -1, eng::KeyCode::kBack, 12011},
        {{button(12011), button(12010)}, -1, eng::KeyCode::kEnter, 12010},
        {{button(12012), button(12011), button(12010)}, -1, eng::KeyCode::kBack, 12011},
        {{button(12010)}, -1, eng::KeyCode::kBack, 12010},  // a notice: Escape dismisses as OK
        {{button(12010)}, -1, eng::KeyCode::kEnter, 12010},
        {{button(12017), button(12009), button(12018)}, 12009, eng::KeyCode::kBack, 0},
        {{button(12017), button(12009)}, 12009, eng::KeyCode::kEnter, -1},
        {{button(12017), button(12019)}, -1, eng::KeyCode::kBack, -1},  // no close: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "case with " << c.buttons.size() << " buttons, key " << static_cast<int>(c.key));
        pressed_.clear();
        events_.clear();
        int back = 0;
        // Stands for the screen beneath. It is attached before the popup exists and counts the
        // keys that get past it.
        ccx::CCxBackKey::attach(scene(), [&] { ++back; });
        CxUiWindowPopup* popup = make(c.buttons, c.closeTag);
        popup->runShow();
        step(20);
        // Key down and key up are sent apart, so that the tint can be seen in between.
        glView()->handleKey(c.key, true);
        if (c.expected != -1) {
            step(7);  // the press effect (the button tinted darker) shows while the key is down
            // An expected value of 0 means that the popup hides, so the button to look at is the
            // one with the close tag.
            eng::Node* held = popup->getMenu()->getChildByTag(c.expected == 0 ? c.closeTag : c.expected);
            ASSERT_NE(held, nullptr);
            EXPECT_EQ(held->getColor(), eng::Color3B(84, 0, 48));
        }
        glView()->handleKey(c.key, false);
        if (c.expected > 0) {
            EXPECT_EQ(pressed_, std::vector<int>({c.expected}));
        } else if (c.expected == 0) {
            // No frame has run since the key went up, so hiding has only begun: the last event is
            // 2, not yet 3.
            EXPECT_EQ(events_.back(), 2);
        } else {
            EXPECT_TRUE(pressed_.empty());
        }
        EXPECT_EQ(back, 0);  // the screen beneath never hears it
        // The popup and the back action are both taken away, so the next case starts with only its
        // own.
        popup->removeFromParent();
        ccx::CCxBackKey::detach(scene());
    }

    // While showing, keys press nothing (the buttons are not ready) but stay in the popup.
    events_.clear();
    int back = 0;
    ccx::CCxBackKey::attach(scene(), [&] { ++back; });
    CxUiWindowPopup* popup = make({button(12009)}, 12009);
    popup->runShow();
    // Sent in the very frame the showing starts: the only event is 0, so the key neither closed
    // the popup nor reached the screen.
    key(eng::KeyCode::kBack);
    EXPECT_EQ(events_, std::vector<int>({0}));
    EXPECT_EQ(back, 0);
    step(20);
    key(eng::KeyCode::kBack);
    EXPECT_EQ(events_, std::vector<int>({0, 1, 2}));
    step(20);
    EXPECT_EQ(popup->getParent(), nullptr);
    key(eng::KeyCode::kBack);  // gone: the screen's back action
    EXPECT_EQ(back, 1);
}

// Popping scales the front node about its anchor, so that anchor must be the middle. The test
// takes the resting place of a moving window as the measure and holds the popping one against it.
TEST_F(WindowPopupTest, AWindowThatPopsOrFadesDoesSoWholeAboutItsMiddle) {
    // The same window moving in, popping and fading: it rests in one place whatever its mode.
    auto build = [this](ccx::CCxPopupView::ActionMode mode) {
        CxUiWindowPopup* popup = CxUiWindowPopup::create();
        Style style(eng::Size(400, 300));
        style.actionMode = mode;
        popup->buildNodes(&style, nullptr);
        popup->setTitle("Title");
        scene()->addChild(popup, 10);
        return popup;
    };
    using Mode = ccx::CCxPopupView::ActionMode;
    CxUiWindowPopup* moving = build(Mode(Mode::Move));
    const eng::Node* movingFront = moving->getFrontNode();
    // The bounding box gives the lower left corner whatever the anchor is, so windows with
    // different anchors can be compared. The rectangle is a copy and outlives the popup removed
    // below.
    const eng::Rect rest(movingFront->getParent()->convertToWorldSpace(movingFront->getBoundingBox().origin),
                         movingFront->getContentSize());
    moving->removeFromParent();

    CxUiWindowPopup* popping = build(Mode(Mode::Pop));
    eng::Node* front = popping->getFrontNode();
    EXPECT_EQ(front->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(worldOf(front), eng::Vec2(rest.getMidX(), rest.getMidY())) << "the window's centre";
    popping->runShow();
    // Six frames are about 0.1 s: far enough for the scale to have left 0 and too early for it to
    // have reached 1.
    step(6);  // growing
    EXPECT_GT(front->getScale(), 0.0f);
    EXPECT_LT(front->getScale(), 1.0f);
    EXPECT_EQ(worldOf(front), eng::Vec2(rest.getMidX(), rest.getMidY())) << "it grows about its middle";
    step(30);
    const eng::Rect shown(front->getParent()->convertToWorldSpace(front->getBoundingBox().origin),
                          front->getContentSize());
    EXPECT_EQ(shown.origin, rest.origin);
    popping->removeFromParent();

    // Fading, the front's opacity reaches the window's frame, its title and its content.
    CxUiWindowPopup* fading = build(Mode(Mode::Fade));
    fading->runShow();
    step(6);
    const eng::Node* title = fading->getTitleLabel();
    ASSERT_NE(title, nullptr);
    // The displayed opacity takes in that of the parents, so it shows whether the front's fade
    // gets down to the title.
    EXPECT_GT(title->getDisplayedOpacity(), 0);
    EXPECT_LT(title->getDisplayedOpacity(), 255) << "half-way, the title is half seen";
    EXPECT_LT(ccx::Node_find(fading, CxUiTag::kWindowFrame)->getDisplayedOpacity(), 255);
    step(30);
    EXPECT_EQ(title->getDisplayedOpacity(), 255);
}

// A popup opened again and again must not leave a texture behind each time. The content mixes
// TrueType and bitmap font labels with sprites, so each of these ways to load a texture is
// covered.
TEST_F(WindowPopupTest, OpeningAgainAddsNoTextureToTheCache) {
    auto open = [this] {
        CxUiWindowPopup* popup = make({button(12017, "query_btn_yes"), button(12009)}, 12009);
        popup->setTitle("Title");
        eng::ui::ScrollView* view = popup->createScrollView();
        ccx::CCxNodeFactory f;
        float y = 0;
        for (int i = 0; i < 10; ++i) {
            y -= 60;
            f.typeLabelTTF(ccx::testing::kTrueTypeFont, 24)
                .text("Row " + std::to_string(i))
                .pos(20, y)
                .build(view);
            f.typeLabelBMF("fonts/font_number_01.fnt").text(std::to_string(i * 100)).pos(300, y).build(view);
            f.typeSprite("gu_coin_32.png").pos(360, y).build(view);
        }
        // Ten rows of 60 end at y = -600, taller than the view's 300, so the scroll bar belongs to
        // the test as well.
        popup->setInnerSizeAndRaiseChildren(y);
        popup->setCommonScrollView();
        popup->runShow();
        step(20);
        popup->removeFromParent();
        step(1);
    };
    open();
    // Counted after one full round, because the first opening may fill the cache; only growth
    // after that is a fault. Both counts are taken while hold_ keeps one closed popup.
    const size_t textures = eng::TextureCache::getInstance()->getTextureCount();
    open();
    open();
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), textures);
}

TEST_F(WindowPopupTest, DimmedBackProbe) {
    // A plain white layer below the popup makes the dimming a known colour: 255 * (1 - 96 / 255) =
    // 159.
    eng::LayerColor* white = eng::LayerColor::create(eng::Color4B::WHITE);
    scene()->addChild(white, 0);
    CxUiWindowPopup* popup = make({button(12017, "query_btn_yes"), button(12009, "query_btn_cancel")});
    popup->setTitle("Records");
    eng::ui::ScrollView* view = popup->createScrollView();
    ccx::CCxNodeFactory f;
    float y = 0;
    for (int i = 0; i < 12; ++i) {
        y -= 40;
        f.typeLabelTTF(ccx::testing::kTrueTypeFont, 24).text("Line " + std::to_string(i + 1)).anchor(0, 0);
        f.color(eng::Color3B::BLACK).pos(20, y).build(view);
    }
    popup->setInnerSizeAndRaiseChildren(y);
    popup->setCommonScrollView();
    popup->runShow();
    step(20);
    auto frame = drawFrame();
    keepShot(frame, "window_popup");
    // Outside the window: white under black at 96/255 opacity.
    EXPECT_TRUE(ccx::testing::colorNear(at(frame, 20, 980), eng::Color4B(159, 159, 159, 255)));
    // The frame's border at the window's lower left carries the house colour's hue.
    const eng::Node* front = popup->getFrontNode();
    // The point is 6 in from the left edge and about half-way up the 463 high window, on the
    // border rather than on the content.
    const eng::Vec2 corner = front->convertToWorldSpace(eng::Vec2(6, 230));
    const eng::Color4B edge = at(frame, corner.x, corner.y);
    // The channels are widened to int before 40 is added, so the sum cannot wrap round at 255.
    EXPECT_GT(edge.r, edge.g + 40);
}

TEST_F(WindowPopupTest, TheInnerFramesOpaqueAreaIsOpaqueInTheSheetAndHidesWhatIsBelow) {
    // What the paper covers is not drawn: every pixel of the declared area must be opaque in the
    // built sheet, or the window would show holes where the room should have shown through.
    eng::LayerColor* white = eng::LayerColor::create(eng::Color4B::WHITE);
    scene()->addChild(white, 0);
    CxUiWindowPopup* popup = make({button(12009, "query_btn_cancel")});
    popup->runShow();
    step(20);
    auto* inner = popup->getFrontNode()->getChildByTag<eng::Scale9Sprite>(12006);
    ASSERT_NE(inner, nullptr);
    const eng::Rect& area = inner->getOpaqueArea();
    EXPECT_EQ(area, CxUiTemplate::kInnerOpaqueArea);
    ASSERT_NE(inner->getSpriteFrame(), nullptr);
    // The area is checked against the frame as it lies in the sheet, before any stretching, so a
    // change of the picture's size must show up here.
    EXPECT_EQ(inner->getSpriteFrame()->getOriginalSize(), eng::Size(170, 106));
    EXPECT_TRUE(cx::testing::isOpaqueInItsSheet(inner->getSpriteFrame(), area));

    // Drawn with it and without it, the very same pixels; with it, the white below the window
    // goes but for the bands around it.
    auto drawn = [] {
        const eng::RenderQueue& queue = eng::Director::getInstance()->getRenderQueue();
        double sum = 0;
        const auto& v = queue.getVertices();
        for (size_t i = 0; i + 3 < v.size(); i += 4) {
            const float w = std::max({v[i].x, v[i + 1].x, v[i + 2].x, v[i + 3].x}) -
                            std::min({v[i].x, v[i + 1].x, v[i + 2].x, v[i + 3].x});
            const float h = std::max({v[i].y, v[i + 1].y, v[i + 2].y, v[i + 3].y}) -
                            std::min({v[i].y, v[i + 1].y, v[i + 2].y, v[i + 3].y});
            sum += static_cast<double>(w) * h;
        }
        return sum;
    };
    auto hidden = drawFrame();
    const double withArea = drawn();
    // An empty area covers nothing, so what lies below the window is drawn whole again.
    inner->setOpaqueArea(eng::Rect::ZERO);
    auto whole = drawFrame();
    const double withoutArea = drawn();
    ASSERT_TRUE(hidden && whole);
    // memcmp reads the full length from both buffers, so the lengths must be equal first.
    ASSERT_EQ(hidden->getDataLen(), whole->getDataLen());
    EXPECT_EQ(std::memcmp(hidden->getData(), whole->getData(), whole->getDataLen()), 0);
    // The white layer and the dimmed back, each less most of the window (416 x 463).
    EXPECT_GT(withoutArea - withArea, 2 * 0.8 * 416 * 463);
}

}  // namespace
