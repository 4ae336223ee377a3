// The generic designer builders: popups from design records, window frames, contents, menus,
// nine-slices and labels, and the records' defaults.
#include <gtest/gtest.h>

#include "engine/menu/menu.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"
#include "framework/ui/ui_designer.h"
#include "tests/framework/ui/ui_fixture.h"

namespace {

using ccx::CCxPopupView;
using ccx::CCxUiDesigner;
using ccx::TypeForm;
using ccx::testing::UiTest;

// Runs without the stage fixture, since the records are plain values that need no window or scene.
// The builder tests below set only some fields and lean on these defaults for the rest.
TEST(UiDesignerRecords, Defaults) {
    const CCxUiDesigner::DesignPopup p;
    EXPECT_EQ(p.popupTag, -1);
    EXPECT_EQ(p.backTag, -1);
    EXPECT_EQ(p.backColor, eng::Color4B::WHITE);
    EXPECT_EQ(p.backActionMode.value, 2u);
    EXPECT_FLOAT_EQ(p.backActionDelay, 1.0f);
    EXPECT_EQ(p.frontActionMode.value, 2u);
    const CCxUiDesigner::DesignLabel l;
    EXPECT_FALSE(l.trueType);
    EXPECT_FLOAT_EQ(l.fontSize, 20);
    EXPECT_EQ(l.hAlign, 1);
    EXPECT_EQ(l.outlineColor, eng::Color4B(0, 0, 0, 0));
    EXPECT_EQ(CCxUiDesigner::DesignMenu().type, 300);
    EXPECT_EQ(CCxUiDesigner::DesignScale9().capInsets, eng::Rect());
    // A form made from a rectangle splits it: the origin becomes the position, the extent becomes
    // the size, and the anchor moves to the lower-left corner. A default form is anchored at its
    // centre instead, so the two constructors place a node differently.
    const TypeForm form(257, eng::Rect(10, 20, 30, 40));
    EXPECT_EQ(form.pos, eng::Vec2(10, 20));
    EXPECT_EQ(form.anchor, eng::Vec2(0, 0));
    EXPECT_EQ(form.size, eng::Size(30, 40));
    EXPECT_EQ(TypeForm().anchor, eng::Vec2(0.5f, 0.5f));
}

using UiDesignerTest = UiTest;

TEST_F(UiDesignerTest, FullAndViewPopups) {
    CCxUiDesigner::DesignPopup d;
    d.backTag = 12002;
    d.backZ = 1;
    d.backColor = eng::Color4B(0, 0, 0, 96);
    d.backActionMode = CCxPopupView::ActionMode::Fade;
    d.backActionDelay = 0.25f;
    d.frontTag = 12003;
    d.frontZ = 2;
    d.frontActionMode = CCxPopupView::ActionMode::Move;
    d.frontActionDelay = 0.2f;

    CCxPopupView* popup = CCxPopupView::create();
    // Starts away from the origin, so the (0, 0) check after the build passes only if the builder
    // moves the popup itself.
    popup->setPosition(50, 50);
    CCxUiDesigner::buildFullPopup(popup, d, TypeForm(257, eng::Vec2(-100, -50), eng::Vec2(0, 0)));
    EXPECT_EQ(popup->getPosition(), eng::Vec2(0, 0));
    ASSERT_NE(popup->getBackNode(), nullptr);
    EXPECT_EQ(popup->getBackNode()->getTag(), 12002);
    EXPECT_EQ(popup->getBackNode()->getLocalZOrder(), 1);
    // The opacity is the alpha of backColor, 96 here.
    EXPECT_EQ(popup->getBackNode()->getOpacity(), 96);
    EXPECT_FLOAT_EQ(popup->getBackActionDelay(), 0.25f);
    ASSERT_NE(popup->getFrontNode(), nullptr);
    // The form's position is an offset from the centre of the area above the 100-unit bottom band.
    // Across: 640 / 2 = 320, less 100 gives 220. Up: (1024 - 100) / 2 = 462 above the band, so 100
    // + 462 - 50 = 512.
    EXPECT_EQ(popup->getFrontNode()->getPosition(), eng::Vec2(320 - 100, 100 + 462 - 50));
    EXPECT_EQ(popup->getFrontActionMode().value, 4u);
    EXPECT_FLOAT_EQ(popup->getFrontActionDelay(), 0.2f);

    // No back node for back tag -1 or a transparent colour; the slot stays unset.
    for (int variant = 0; variant < 2; ++variant) {
        // Each variant spoils one field of a fresh copy, which shows that either condition alone
        // is enough to drop the back node.
        CCxUiDesigner::DesignPopup e = d;
        if (variant == 0) e.backTag = -1;
        if (variant == 1) e.backColor.a = 0;
        CCxPopupView* bare = CCxPopupView::create();
        CCxUiDesigner::buildFullPopup(bare, e, TypeForm());
        EXPECT_EQ(bare->getBackNode(), nullptr);
        // In the transparent variant the tag is still 12002, so this lookup shows that no such
        // child was added, beyond the slot being empty.
        EXPECT_EQ(bare->getChildByTag(12002), nullptr);
        EXPECT_NE(bare->getFrontNode(), nullptr);
    }

    CCxPopupView* view = CCxPopupView::create();
    // Here the rectangle becomes the popup's own place and size, and the front node fills it from
    // the local origin. The same record gave a back node above, but this builder makes none.
    CCxUiDesigner::buildViewPopup(view, d, TypeForm(0, eng::Rect(40, 60, 200, 100)));
    EXPECT_FALSE(view->wholeScreen);
    EXPECT_EQ(view->getPosition(), eng::Vec2(40, 60));
    EXPECT_EQ(view->getContentSize(), eng::Size(200, 100));
    EXPECT_EQ(view->getBackNode(), nullptr);
    ASSERT_NE(view->getFrontNode(), nullptr);
    EXPECT_EQ(view->getFrontNode()->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(view->getFrontNode()->getContentSize(), eng::Size(200, 100));
}

TEST_F(UiDesignerTest, WindowPiecesAndLabels) {
    // The labels below load real font files, so the test is skipped, not failed, where those are
    // missing.
    if (!fontsBuilt()) GTEST_SKIP() << "the fonts are not built";
    CCxUiDesigner::DesignWindow w;
    // Tag, z-order, frame name, cap insets and colour, in that order. The insets leave a 16-unit
    // border on each side of the 64 x 64 frame: 16 + 32 + 16.
    w.frame = {12005, 12, "frame9", eng::Rect(16, 16, 32, 32), eng::Color4B(140, 0, 80, 255)};
    w.inner = {12006, 10, "frame9", eng::Rect(16, 16, 32, 32), eng::Color4B::WHITE};
    w.titleForm = TypeForm(1537, eng::Vec2(0, -22));
    w.title.tag = 12007;
    w.title.z = 13;
    w.title.trueType = true;
    w.title.fontSize = 24;
    w.title.font = ccx::testing::kTrueTypeFont;
    w.title.color = eng::Color4B(255, 220, 240, 255);
    eng::Node* parent = eng::Node::create();
    eng::Scale9Sprite* frame = CCxUiDesigner::createWindowFrame(w, eng::Rect(0, 0, 316, 353), parent);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTag(), 12005);
    EXPECT_EQ(frame->getLocalZOrder(), 12);
    EXPECT_EQ(frame->getColor(), eng::Color3B(140, 0, 80));
    EXPECT_EQ(frame->getContentSize(), eng::Size(316, 353));
    EXPECT_EQ(frame->getAnchorPoint(), eng::Vec2(0, 0));
    // The inner piece is looked up in the parent, not in the frame, so its z-order of 10 counts
    // among the parent's children. The title is the frame's own child.
    auto* inner = parent->getChildByTag<eng::Scale9Sprite>(12006);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getLocalZOrder(), 10);
    auto* title = frame->getChildByTag<eng::Label>(12007);
    ASSERT_NE(title, nullptr);
    // The offset (0, -22) is taken from the middle of the top edge: 316 / 2 = 158 and 353 - 22 =
    // 331.
    EXPECT_EQ(title->getPosition(), eng::Vec2(158, 353 - 22));  // against the frame's size
    EXPECT_EQ(title->getColor(), eng::Color3B(255, 220, 240));
    EXPECT_EQ(title->getHorizontalAlignment(), eng::TextHAlignment::kCenter);

    // Transparent label: none; content tag -1: none; menu types other than 300 and 7: none.
    CCxUiDesigner::DesignLabel invisible = w.title;
    invisible.color.a = 0;
    EXPECT_EQ(CCxUiDesigner::createLabel(invisible, TypeForm(), parent), nullptr);
    EXPECT_EQ(CCxUiDesigner::createWindowContent({-1, 0}, eng::Rect(), parent), nullptr);
    // Tag and z-order are usable here, so only the type, 8, can be the reason for the null result.
    EXPECT_EQ(CCxUiDesigner::createMenu({8, 12008, 14}, eng::Rect(), parent), nullptr);

    eng::Node* content = CCxUiDesigner::createWindowContent({12004, 11}, eng::Rect(5, 121, 300, 221), parent);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getPosition(), eng::Vec2(5, 121));
    EXPECT_EQ(content->getContentSize(), eng::Size(300, 221));
    EXPECT_EQ(content->getLocalZOrder(), 11);
    // The type picks the class of the node: 7 gives an engine menu placed at the rectangle's
    // origin, 300 a widget. The casts tell them apart.
    auto* menu = dynamic_cast<eng::Menu*>(
        CCxUiDesigner::createMenu({7, 12008, 14}, eng::Rect(5, 11, 300, 110), parent));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), eng::Vec2(5, 11));
    EXPECT_NE(dynamic_cast<eng::ui::Widget*>(CCxUiDesigner::createMenu({300, 1, 0}, eng::Rect(), parent)),
              nullptr);

    // A label into a tagged descendant, with an outline of copies behind it.
    CCxUiDesigner::DesignLabel outlined = w.title;
    outlined.tag = 77;
    outlined.outlineWidth = 2;
    outlined.outlineColor = eng::Color4B(0, 0, 0, 255);
    // The parent is found by tag below the given node, so the content node tagged 12004 must
    // already have been built.
    eng::Label* label = CCxUiDesigner::createLabel(outlined, TypeForm(), ccx::TypeParent(parent, 12004));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), content);
    EXPECT_EQ(label->getChildrenCount(), 8u);
    // A negative z-order draws the copies before the label's own text, which keeps the outline
    // behind it.
    EXPECT_EQ(label->getChildren()[0]->getLocalZOrder(), -1);
    EXPECT_EQ(label->getChildren()[0]->getColor(), eng::Color3B(0, 0, 0));
    // A bitmap label has no outline.
    outlined.trueType = false;
    // The font changes together with the kind, as each kind reads its own file format. The outline
    // width and colour stay set, so the absence of children comes from the label's kind.
    outlined.font = ccx::testing::kBitmapFont;
    eng::Label* bmf = CCxUiDesigner::createLabel(outlined, TypeForm(), parent);
    ASSERT_NE(bmf, nullptr);
    EXPECT_EQ(bmf->getLabelKind(), eng::Label::Kind::kBitmapFont);
    EXPECT_EQ(bmf->getChildrenCount(), 0u);
}

}  // namespace
