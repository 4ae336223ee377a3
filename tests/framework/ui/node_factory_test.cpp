// The node factory: defaults, base positions on three frame shapes, the common setup, every kind,
// build and failure rules, and the node helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/menu/menu.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/gl_view.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/layout.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/node_factory_frame.h"
#include "framework/ui/node_factory_layer.h"
#include "framework/ui/node_factory_ui.h"
#include "framework/ui/popup_view.h"
#include "tests/framework/ui/ui_fixture.h"

namespace {

using ccx::CCxNodeFactory;
using ccx::NodeFactory::BasePos;
using namespace ccx::NodeFactory;
using ccx::testing::UiTest;

// --- Defaults ------------------------------------------------------------------------------------

TEST(NodeFactoryDefaults, EveryKindSetterStartsFromTheDefaults) {
    CCxNodeFactory f;
    // Change everything, then a kind setter must bring every setting back.
    eng::Node parentNode;
    // Each value set here differs from its default, so a setting that the reset skips would show
    // up below. A new setting on the factory needs a non-default value here as well as a check
    // below, or its reset goes untested.
    f.typeSprite("a")
        .parent_z_tag(&parentNode, 3, 7)
        .basepos(257)
        .in_parent(true)
        .pos(4, 5)
        .anchor(0.1f, 0.2f);
    f.scale_x(2).scale_y(3).rotation(30).color(eng::Color4B(1, 2, 3, 4)).subcolor(eng::Color4B(5, 6, 7, 8));
    f.size(10, 20).visible(false).cascade_color(true).cascade_opacity(true).flip_x(true).flip_y(true);
    f.width(99).align(2, 1).bnmode_tint(0.5f, eng::Color3B(1, 1, 1)).bntarget_normal(true);
    f.callback([](eng::Ref*) {}).textres("key");
    // The empty name matters: typeSprite stores a name only when it is not empty, so getImage()
    // below shows what the reset left and not a newly given name. "a" from the first call must be
    // gone as well.
    f.typeSprite("");

    EXPECT_EQ(f.getKind(), CCxNodeFactory::kSprite);
    EXPECT_EQ(f.getParentNode(), nullptr);
    EXPECT_EQ(f.getParentTag(), -1);
    EXPECT_EQ(f.getTag(), -1);
    EXPECT_EQ(f.getZ(), 0);
    EXPECT_EQ(f.getBasePos(), BasePos());
    EXPECT_FALSE(f.isInParent());
    EXPECT_EQ(f.getPos(), eng::Vec2(0, 0));
    EXPECT_EQ(f.getAnchor(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(f.getScaleX(), 1.0f);
    EXPECT_EQ(f.getScaleY(), 1.0f);
    EXPECT_EQ(f.getRotation(), 0.0f);
    EXPECT_EQ(f.getColor(), eng::Color4B::WHITE);
    EXPECT_EQ(f.getSubcolor(), eng::Color4B::WHITE);
    EXPECT_EQ(f.getSize(), eng::Size(0, 0));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isCascadeColor());
    EXPECT_FALSE(f.isCascadeOpacity());
    EXPECT_FALSE(f.isFlipX());
    EXPECT_FALSE(f.isFlipY());
    EXPECT_EQ(f.getImage(), "");  // an empty name keeps the default
    EXPECT_EQ(f.getText(), "");
    EXPECT_FALSE(f.isTextKey());
    EXPECT_EQ(f.getFont(), "");
    EXPECT_EQ(f.getFontSize(), 16.0f);
    EXPECT_EQ(f.getWidth(), 0.0f);
    EXPECT_EQ(f.getAlignH(), 0);
    EXPECT_EQ(f.getAlignV(), 0);
    EXPECT_EQ(f.getButtonMode(), 0);
    EXPECT_EQ(f.getActionNodeTag(), -1);
    EXPECT_FLOAT_EQ(f.getEffectDuration(), 0.1f);
    EXPECT_FLOAT_EQ(f.getZoomScale(), 1.2f);
    EXPECT_EQ(f.getTintColor(), eng::Color3B(128, 128, 255));
    EXPECT_FALSE(f.getCallback());

    ccx::CCxNodeFactoryFrame frame;
    frame.typeLabelFrame("x", "y.fnt", 3)
        .margin(ccx::CCxMargin(1, 2, 3, 4))
        .cap_insets(eng::Rect(1, 1, 1, 1));
    // Three sets of insets compete here: 1s from the setter before, 5s passed with an empty name,
    // and the default 10s. Reading 10s afterwards proves both that the reset reached the settings
    // the frame factory adds and that the passed rectangle was ignored. The margin has no argument
    // here, so only the reset can clear it.
    frame.typeScale9("", eng::Rect(5, 5, 5, 5));
    EXPECT_EQ(frame.getMargin(), ccx::CCxMargin());
    EXPECT_EQ(frame.getCapInsets(), eng::Rect(10, 10, 10, 10));  // an empty name keeps the insets too
}

TEST(NodeFactoryDefaults, KindSettersStoreOnlyWhatIsGiven) {
    CCxNodeFactory f;
    f.typeLabelBMF("f.fnt");
    // The bitmap label setter takes no size and stores 0 in place of the general default of 16, so
    // the size after a kind setter depends on the kind.
    EXPECT_EQ(f.getFontSize(), 0.0f);
    EXPECT_EQ(f.getFont(), "f.fnt");
    f.typeLabelTTF("", 40);
    EXPECT_EQ(f.getFontSize(), 16.0f);  // the size goes only with a font
    f.typeLabelSYS("Sans", 40);
    EXPECT_EQ(f.getFont(), "Sans");
    EXPECT_EQ(f.getFontSize(), 40.0f);

    // Containers sit at the origin with anchor (0, 0); sprites keep the centre anchor.
    for (auto setKind : {+[](ccx::CCxNodeFactoryLayer& g) { g.typeNode(); },
                         +[](ccx::CCxNodeFactoryLayer& g) { g.typeMenu(); },
                         +[](ccx::CCxNodeFactoryLayer& g) { g.typeColor(eng::Color4B::WHITE); },
                         +[](ccx::CCxNodeFactoryLayer& g) { g.typePopup(); }}) {
        // A new factory for each setter, so the anchor that is read comes from that setter alone
        // and cannot be left over from the previous one.
        ccx::CCxNodeFactoryLayer g;
        // setKind is a plain function pointer. The unary plus converts each captureless lambda,
        // which gives the braced list a single element type; without it every lambda has its own
        // type and the loop does not compile.
        setKind(g);
        EXPECT_EQ(g.getAnchor(), eng::Vec2(0, 0));
    }
    ccx::CCxNodeFactoryLayer g;
    g.typeTouchable();
    EXPECT_EQ(g.getAnchor(), eng::Vec2(0.5f, 0.5f));
    g.typeColor(eng::Color4B(1, 2, 3, 4));
    EXPECT_EQ(g.getColor(), eng::Color4B(1, 2, 3, 4));

    // textres() and text() write the same string and differ in the key flag: the first sets it,
    // both forms of text() clear it. The last call decides whether the string is looked up or
    // shown as it stands.
    f.typeSprite("s").textres("k");
    EXPECT_TRUE(f.isTextKey());
    f.text("plain");
    EXPECT_FALSE(f.isTextKey());
    f.textres("k2");
    EXPECT_TRUE(f.isTextKey());
    EXPECT_EQ(f.getText(), "k2");
    // The full text "12345-abcdef" has 12 characters. A limit of 8 keeps 7 of them, which leaves
    // one place for the terminating zero, as with snprintf.
    f.text(8, "%d-%s", 12345, "abcdef");  // cut to 7 characters
    EXPECT_EQ(f.getText(), "12345-a");
    EXPECT_FALSE(f.isTextKey());

    // The flag is stored as a tag: true selects one fixed node tag and false goes back to -1, the
    // default. The menu item test below checks that the same tag reaches the built item.
    f.bntarget_normal(true);
    EXPECT_EQ(f.getActionNodeTag(), 0x1FFFFFFD);
    f.bntarget_normal(false);
    EXPECT_EQ(f.getActionNodeTag(), -1);
}

// --- Base positions on three frame shapes (no window needed) ---------------------------------------

struct Frame {
    // Becomes the suffix of the test name through the generator at the instantiation, so it must
    // be unique, not empty and made of letters and digits only.
    const char* name;
    float width, height;
};

// Runs each test once per frame shape. SetUp installs a view of that shape and prepares the screen
// measures for a 640 x 1024 design; the tests then read the window size back from those measures,
// so their expected values follow the shape and are not fixed numbers.
class BasePositionTest : public ::testing::TestWithParam<Frame> {
  protected:
    void SetUp() override {
        eng::Director::getInstance()->setOpenGLView(
            eng::GLView::create(eng::Size(GetParam().width, GetParam().height)));
        // The 100 turns up in the expected values as the bottom of the active area. ASSERT matters
        // here: after a fatal failure in SetUp gtest skips the test body but still calls TearDown,
        // so the view is removed in either case.
        ASSERT_TRUE(ccx::CCxScreenUtils::ref()->init(true, 640, 1024, 0, 100));
    }
    void TearDown() override {
        // The director is shared by all tests in the process, so the view must not stay behind for
        // the next one. The pool is drained by hand because no main loop runs here to do it.
        eng::Director::getInstance()->setOpenGLView(nullptr);
        eng::AutoreleasePool::current().drain();
    }
    // Builds without a parent and without in_parent, so the base is measured against the screen.
    // The empty name gives an empty sprite, which needs no loaded sprite frame. The position is
    // returned by value and stays valid after the node is gone.
    static eng::Vec2 placed(BasePos base, const eng::Vec2& pos) {
        CCxNodeFactory f;
        eng::Node* node = f.typeSprite("").basepos(base).pos(pos).build();
        return node->getPosition();
    }
};

TEST_P(BasePositionTest, EveryCodeOnEachAxis) {
    const auto* s = ccx::CCxScreenUtils::ref();
    const float W = s->getWinWidth(), H = s->getWinHeight();
    const eng::Vec2 offset(-150, 85);
    struct Case {
        int code;
        float x, y;  // expected coordinates for the offset above
    };
    // One row serves both axes: x is the result when the code is used horizontally, y when it is
    // used vertically. The active area differs from the window only at the bottom, so ActiveMin
    // moves y by 100 but not x, and ActiveMax equals Max. With H = 1024, Center gives y = 100 +
    // 462 + 85 = 647. The last two codes are no known base and behave like None.
    const Case cases[] = {
        {None, -150, 85},
        {Center, W / 2 - 150, 100 + (H - 100) / 2 + 85},
        {ScaledCenter, s->getActiveScaledCX(-150), s->getActiveScaledCY(85)},
        {Min, -150, 85},
        {Max, W - 150, H + 85},
        {ActiveMin, -150, 100 + 85},
        {ActiveMax, W - 150, H + 85},
        {7, -150, 85},
        {200, -150, 85},
    };
    // Pairs each of the 9 codes with each other one and itself, 81 combinations, to show that the
    // axes are resolved independently. A mix-up of the two bytes would fail as soon as the codes
    // differ.
    for (const Case& h : cases) {
        for (const Case& v : cases) {
            SCOPED_TRACE(testing::Message() << "h " << h.code << " v " << v.code);
            // The horizontal code sits in the low byte and the vertical code in the high byte. The
            // largest value used is 200 + 256 * 200 = 51400, which still fits 16 bits.
            const eng::Vec2 p = placed(BasePos(static_cast<uint16_t>(h.code + 256 * v.code)), offset);
            EXPECT_FLOAT_EQ(p.x, h.x);
            EXPECT_FLOAT_EQ(p.y, v.y);
        }
    }
    // The status corner of the screens: 150 left of the right edge, 85 above the active bottom.
    const eng::Vec2 corner = placed(1286, offset);
    EXPECT_FLOAT_EQ(corner.x, W - 150);
    EXPECT_FLOAT_EQ(corner.y, 185);
    // Ties the plain numbers used elsewhere to the two-argument constructor: 6 + 256 * 5 = 1286, 1
    // + 256 * 1 = 257 and 5 + 256 * 5 = 1285. Renumbering the base codes would change what such
    // literals mean.
    EXPECT_EQ(BasePos(ActiveMax, ActiveMin).value, 1286);
    EXPECT_EQ(BasePos(Center, Center).value, 257);
    EXPECT_EQ(BasePos(ActiveMin, ActiveMin).value, 1285);
}

TEST_P(BasePositionTest, AnchorsFromBasePositions) {
    // Each axis maps on its own: the maximum codes give 1, the centre codes 0.5, the minimum codes
    // and unknown ones 0. For 1286 the low byte 6 is ActiveMax, so x is 1, and the high byte 5 is
    // ActiveMin, so y is 0.
    EXPECT_EQ(CCxNodeFactory::getAnchorFromBasePos(1286), eng::Vec2(1.0f, 0.0f));
    EXPECT_EQ(CCxNodeFactory::getAnchorFromBasePos(257), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(CCxNodeFactory::getAnchorFromBasePos(BasePos(ScaledCenter, Max)), eng::Vec2(0.5f, 1.0f));
    EXPECT_EQ(CCxNodeFactory::getAnchorFromBasePos(BasePos(Min, ActiveMin)), eng::Vec2(0, 0));
    EXPECT_EQ(CCxNodeFactory::getAnchorFromBasePos(BasePos(static_cast<uint16_t>(9 + 256 * 8))),
              eng::Vec2(0, 0));
}

TEST_P(BasePositionTest, InParentTakesTheParentsSize) {
    eng::Node* parent = eng::Node::create();
    parent->setContentSize(eng::Size(300, 200));
    struct Case {
        int code;
        float x, y;
    };
    // Expected positions for the offset (10, 20) in a parent of 300 x 200: Center gives 150 + 10
    // and 100 + 20, Max gives 300 + 10 and 200 + 20. The active codes equal the plain ones here,
    // since the 100 at the bottom of the screen plays no part inside a parent.
    const Case cases[] = {{None, 10, 20},  {Center, 160, 120},  {ScaledCenter, 160, 120}, {Min, 10, 20},
                          {Max, 310, 220}, {ActiveMin, 10, 20}, {ActiveMax, 310, 220},    {7, 10, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CCxNodeFactory f;
        // Multiplying by 257 puts the same code in both bytes, so one case covers both axes: 4 *
        // 257 = 4 + 256 * 4.
        eng::Node* node = f.typeSprite("")
                              .in_parent(true)
                              .basepos(static_cast<uint16_t>(c.code * 257))
                              .pos(10, 20)
                              .build(parent);
        EXPECT_EQ(node->getPosition(), eng::Vec2(c.x, c.y));
    }
    // No parent: the raw offset, whatever the base.
    CCxNodeFactory f;
    // 1542 is 6 * 257, ActiveMax on both axes. It would move the node far from the offset if the
    // factory fell back to the screen when the parent is absent.
    EXPECT_EQ(f.typeSprite("").in_parent(true).basepos(1542).pos(10, 20).build()->getPosition(),
              eng::Vec2(10, 20));
    // A parent found by tag below the given node.
    eng::Node* root = eng::Node::create();
    root->addChild(parent, 0, 44);
    // No pos() is given, so the result is the bare centre of the found parent, 300 / 2 and 200 /
    // 2. This shows that the lookup by tag supplies both the parent to attach to and the size to
    // measure.
    eng::Node* node = f.typeSprite("").find_parent(root, 44).in_parent(true).basepos(257).build();
    EXPECT_EQ(node->getParent(), parent);
    EXPECT_EQ(node->getPosition(), eng::Vec2(150, 100));
}

INSTANTIATE_TEST_SUITE_P(Frames, BasePositionTest,
                         ::testing::Values(Frame{"tall", 1080, 2340}, Frame{"wide", 2048, 1024},
                                           Frame{"exact", 640, 1024}),
                         [](const ::testing::TestParamInfo<Frame>& info) {
                             // gtest appends this to the test name, so a failure names the frame
                             // shape and not just an index.
                             return std::string(info.param.name);
                         });

// --- The common setup ------------------------------------------------------------------------------

/// Counts what the setup sends to a node.
class RecordingNode : public eng::Node {
  public:
    // Numbers of calls, not values. They let a test tell "set to the default" from "not touched",
    // which the getters cannot show. Calls made inside the eng::Node constructor do not reach
    // these overrides, so a new object starts from zero.
    int scaleX = 0, scaleY = 0, rotation = 0, color = 0, opacity = 0, size = 0;
    // Like the other overrides, this one counts and then forwards to the base, so the getters
    // still return real values and one test can check both.
    void setScaleX(float s) override {
        ++scaleX;
        eng::Node::setScaleX(s);
    }
    void setScaleY(float s) override {
        ++scaleY;
        eng::Node::setScaleY(s);
    }
    void setRotation(float d) override {
        ++rotation;
        eng::Node::setRotation(d);
    }
    void setColor(const eng::Color3B& c) override {
        ++color;
        eng::Node::setColor(c);
    }
    void setOpacity(uint8_t o) override {
        ++opacity;
        eng::Node::setOpacity(o);
    }
    void setContentSize(const eng::Size& s) override {
        ++size;
        eng::Node::setContentSize(s);
    }
};

TEST(NodeFactorySetup, OnlyChangedTransformsAreSentColourAlwaysIs) {
    RecordingNode node;
    CCxNodeFactory f;
    f.typeNode().size(100, 0).setupNode(&node);
    EXPECT_EQ(node.size, 0);  // a zero side: not applied
    // Scale 1 and rotation 0 are the defaults and are not sent. A node that already has a scale or
    // rotation therefore keeps it when it is set up by a factory left at the defaults.
    EXPECT_EQ(node.scaleX + node.scaleY + node.rotation, 0);
    EXPECT_EQ(node.color, 1);
    EXPECT_EQ(node.opacity, 1);
    EXPECT_EQ(node.getAnchorPoint(), eng::Vec2(0, 0));

    // The kind must be set again because the first setupNode cleared it. Only scale_x is given, so
    // scaleY stays at 1 and its counter stays at 0 below. The counters run on from the first
    // setup.
    f.typeNode().size(100, 50).scale_x(2).rotation(15).color(eng::Color4B(10, 20, 30, 40)).visible(false);
    f.cascade_color(true).cascade_opacity(true).anchor(0.25f, 0.75f).setupNode(&node);
    EXPECT_EQ(node.size, 1);
    EXPECT_EQ(node.getContentSize(), eng::Size(100, 50));
    EXPECT_EQ(node.scaleX, 1);
    EXPECT_EQ(node.scaleY, 0);
    EXPECT_EQ(node.rotation, 1);
    // One four-part colour goes to two setters: the first three parts to setColor, the fourth to
    // setOpacity, hence 40 below.
    EXPECT_EQ(node.getColor(), eng::Color3B(10, 20, 30));
    EXPECT_EQ(node.getOpacity(), 40);
    EXPECT_FALSE(node.isVisible());
    EXPECT_TRUE(node.isCascadeColorEnabled());
    EXPECT_TRUE(node.isCascadeOpacityEnabled());
    EXPECT_EQ(node.getAnchorPoint(), eng::Vec2(0.25f, 0.75f));

    // Only a typeNode factory sets a node up; after it parent and kind are cleared.
    RecordingNode other;
    f.typeSprite("x").scale(3).setupNode(&other);
    EXPECT_EQ(other.scaleX, 0);
    EXPECT_EQ(f.getKind(), 0);
    // The held parent as the node: typeNode, parent, setupNode().
    f.typeNode().parent(&other).pos(7, 8).setupNode();
    // With no argument the held parent is itself the node to set up: it receives the position, and
    // nothing is attached to it.
    EXPECT_EQ(other.getPosition(), eng::Vec2(7, 8));
}

// --- Kinds, on the headless stage ------------------------------------------------------------------

using NodeFactoryKinds = UiTest;

TEST_F(NodeFactoryKinds, SpritesMenusAndContainers) {
    CCxNodeFactory f;
    auto* empty = f.typeSprite("").buildT<eng::Sprite>(scene(), 3, 9);
    ASSERT_NE(empty, nullptr);  // an empty name: an empty sprite, not none
    EXPECT_EQ(empty->getParent(), scene());
    EXPECT_EQ(empty->getLocalZOrder(), 3);
    EXPECT_EQ(empty->getTag(), 9);

    auto* sprite = f.typeSprite("white").flip_x(true).flip_y(true).buildT<eng::Sprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), eng::Size(64, 64));
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getParent(), nullptr);  // no parent: returned unattached
    EXPECT_EQ(f.build(), nullptr);            // the kind was cleared

    // A missing frame: none, nothing attached, and the settings stay (kind and parent too).
    EXPECT_EQ(f.typeSprite("missing").parent(scene()).build(), nullptr);
    // Success clears the kind, failure does not, so a later build() would try the same sprite
    // again. The next kind setter drops these leftovers, which is why the factory can go on being
    // used below.
    EXPECT_EQ(f.getKind(), CCxNodeFactory::kSprite);
    EXPECT_EQ(f.getParentNode(), scene());

    if (std::filesystem::exists(ccx::testing::kResources / "ui_game.png")) {
        auto* file = f.typeSpriteFile("ui_game.png").buildT<eng::Sprite>();
        ASSERT_NE(file, nullptr);
        EXPECT_GT(file->getContentSize().width, 0);
    }

    auto* menu = f.typeMenu().buildT<eng::Menu>(scene());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(menu->getAnchorPoint(), eng::Vec2(0, 0));
    auto* node = f.typeNode().build(scene());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getAnchorPoint(), eng::Vec2(0, 0));
}

TEST_F(NodeFactoryKinds, MenuItemsTakeImageColourAndPressEffect) {
    CCxNodeFactory f;
    int fired = 0;
    auto* item = f.typeMenuItem("button", [&](eng::Ref*) { ++fired; })
                     .subcolor(eng::Color4B(140, 0, 80, 200))
                     .bnmode_tint(0.2f, eng::Color3B(84, 0, 48))
                     .buildT<ccx::CCxMenuItemSprite>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), eng::Size(96, 96));
    // For a menu item the subcolor goes to the normal image, split as in the common setup: (140,
    // 0, 80) as colour and 200 as opacity.
    EXPECT_EQ(item->getNormalImage()->getColor(), eng::Color3B(140, 0, 80));
    EXPECT_EQ(item->getNormalImage()->getOpacity(), 200);
    EXPECT_EQ(item->getEffectMode(), ccx::CCxMenuItemSprite::kTint);
    EXPECT_FLOAT_EQ(item->getEffectDuration(), 0.2f);
    EXPECT_EQ(item->getTintColor(), eng::Color3B(84, 0, 48));
    item->activate();
    EXPECT_EQ(fired, 1);

    // bnmode: 0 and 2 zoom, 1 fixed, 3 tint, above 3 the item's default (zoom 1.2 in 0.1 s).
    struct Case {
        int bnmode;
        int effect;
    };
    for (const Case c : {Case{1, ccx::CCxMenuItemSprite::kFixed}, Case{0, ccx::CCxMenuItemSprite::kZoom}}) {
        // The kind setter puts the button mode back to 0, so the second case needs no mode call.
        // Fixed runs first on purpose of order: the zoom case would fail if mode 1 survived from
        // the pass before.
        f.typeMenuItem("button");
        if (c.bnmode == 1) f.bnmode_fixed();
        auto* i = f.bntarget_normal(true).buildT<ccx::CCxMenuItemSprite>();
        EXPECT_EQ(i->getEffectMode(), c.effect);
        EXPECT_EQ(i->getActionNodeTag(), 0x1FFFFFFD);
    }
    // The callback setter, and parent and z given before building.
    int viaSetter = 0;
    auto* later = f.typeMenuItem("button")
                      .callback([&](eng::Ref*) { ++viaSetter; })
                      .parent_z(scene(), 4)
                      .buildT<ccx::CCxMenuItemSprite>();
    ASSERT_NE(later, nullptr);
    later->activate();
    EXPECT_EQ(viaSetter, 1);
    EXPECT_EQ(later->getParent(), scene());
    EXPECT_EQ(later->getLocalZOrder(), 4);
    // parent_z sets no tag, so the item keeps the default -1.
    EXPECT_EQ(later->getTag(), -1);

    f.typeMenuItem("button").bnmode_zoom(0.3f, 1.5f);
    auto* zoom = f.buildT<ccx::CCxMenuItemSprite>();
    EXPECT_FLOAT_EQ(zoom->getZoomFactor(), 1.5f);
    EXPECT_FLOAT_EQ(zoom->getEffectDuration(), 0.3f);
}

TEST_F(NodeFactoryKinds, TogglesAndTheirSubItems) {
    CCxNodeFactory f;
    int fired = 0;
    auto* toggle = f.typeMenuToggle("", [&](eng::Ref*) { ++fired; }).buildT<eng::MenuItemToggle>(scene());
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->getSubItems().empty());
    // A toggle passed as the parent takes the item into its list of sub-items. Only the selected
    // one is also a child of the toggle, which is why the second item has no parent below.
    auto* first = f.typeMenuToggleSub("button").buildT<ccx::CCxMenuItemSprite>(toggle);
    auto* second = f.typeMenuToggleSub("white").buildT<ccx::CCxMenuItemSprite>(toggle);
    ASSERT_EQ(toggle->getSubItems().size(), 2u);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);  // the first became shown, the second changed nothing
    EXPECT_EQ(toggle->getSelectedItem(), first);
    EXPECT_EQ(second->getParent(), nullptr);
    // Activating moves the selection from index 0 to 1 and calls the callback once. The helper
    // call that follows maps false to index 0 and so has a real change to make.
    toggle->activate();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);

    ccx::MenuToggle_setSelectedBoolean(scene(), toggle->getTag(), false, 0);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);

    // A sub-item outside a toggle is not attached anywhere.
    auto* lost = f.typeMenuToggleSub("button").buildT<ccx::CCxMenuItemSprite>(scene());
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getParent(), nullptr);

    // With a name the toggle makes its first sub-item itself, so no typeMenuToggleSub call is
    // needed for it.
    auto* withFirst = f.typeMenuToggle("button").buildT<eng::MenuItemToggle>();
    ASSERT_EQ(withFirst->getSubItems().size(), 1u);
    EXPECT_NE(dynamic_cast<ccx::CCxMenuItemSprite*>(withFirst->getSelectedItem()), nullptr);
}

TEST_F(NodeFactoryKinds, LabelsRecordTheirTextKey) {
    if (!fontsBuilt()) GTEST_SKIP() << "the fonts are not built";
    // The caption must be in the string table before the label is built, or the label comes out
    // empty, as the system font label at the end shows.
    ccx::CCxStringResource::ref()->insert("test_factory_caption", "Caption");
    CCxNodeFactory f;
    auto* bmf = f.typeLabelBMF(ccx::testing::kBitmapFont)
                    .textres("test_factory_caption")
                    .align(1)
                    .width(300.7f)
                    .buildT<eng::Label>();
    ASSERT_NE(bmf, nullptr);
    EXPECT_EQ(bmf->getLabelKind(), eng::Label::Kind::kBitmapFont);
    EXPECT_EQ(bmf->getString(), "Caption");
    EXPECT_EQ(ccx::getTextKey(bmf), "test_factory_caption");
    EXPECT_EQ(bmf->getHorizontalAlignment(), eng::TextHAlignment::kCenter);
    EXPECT_FLOAT_EQ(bmf->getMaxLineWidth(), 300);  // truncated to an integer

    auto* ttf = f.typeLabelTTF(ccx::testing::kTrueTypeFont, 24)
                    .text("literal")
                    .width(200)
                    .align(2, 2)
                    .buildT<eng::Label>();
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->getLabelKind(), eng::Label::Kind::kTrueType);
    EXPECT_EQ(ccx::getTextKey(ttf), "");  // a literal text has no key
    // The same width setting ends up in different places: a bitmap font label gets it as its
    // maximum line width, a TrueType label as its width.
    EXPECT_FLOAT_EQ(ttf->getWidth(), 200);
    EXPECT_EQ(ttf->getVerticalAlignment(), eng::TextVAlignment::kBottom);

    auto* sys = f.typeLabelSYS("Sans", 20).textres("test_factory_missing").buildT<eng::Label>();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->getLabelKind(), eng::Label::Kind::kSystemFont);
    EXPECT_EQ(sys->getString(), "");  // an unknown key shows nothing, never the key
    EXPECT_EQ(ccx::getTextKey(sys), "test_factory_missing");

    // A font that cannot be loaded gives no label at all, unlike an unknown text key, which still
    // gives a label with an empty string.
    EXPECT_EQ(f.typeLabelBMF("fonts/missing.fnt").text("x").build(), nullptr);
}

TEST_F(NodeFactoryKinds, FramesLayersAndWidgets) {
    if (!fontsBuilt()) GTEST_SKIP() << "the fonts are not built";
    ccx::CCxNodeFactoryFrame frame;
    auto* nine = frame.typeScale9("frame9", eng::Rect(16, 16, 32, 32), eng::Size(200, 80))
                     .flip_x(true)
                     .buildT<eng::Scale9Sprite>();
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getContentSize(), eng::Size(200, 80));
    EXPECT_EQ(nine->getCapInsets(), eng::Rect(16, 16, 32, 32));
    EXPECT_TRUE(nine->isFlippedX());

    ccx::CCxStringResource::ref()->insert("test_factory_frame", "Framed");
    // The last two margins are the horizontal ones: the expected width is 150 + 10 + 10 = 170,
    // where the two 4s would give 158.
    frame.typeLabelFrame("frame9", ccx::testing::kTrueTypeFont, 20)
        .margin(ccx::CCxMargin(4, 4, 10, 10))
        .textres("test_factory_frame")
        .color(eng::Color3B(1, 2, 3))
        .subcolor(eng::Color3B(4, 5, 6))
        .width(150);
    auto* label = frame.buildT<ccx::CCxLabelFrame>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabel()->getString(), "Framed");
    EXPECT_EQ(ccx::getTextKey(label->getLabel()), "test_factory_frame");
    // In a framed label color goes to the text and subcolor to the frame; swapping them would
    // still build but fail here.
    EXPECT_EQ(label->getLabel()->getColor(), eng::Color3B(1, 2, 3));
    EXPECT_EQ(label->getFrame()->getColor(), eng::Color3B(4, 5, 6));
    EXPECT_EQ(label->getLabel()->getHorizontalAlignment(), eng::TextHAlignment::kLeft);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 150 + 20);  // the fixed width plus the margins

    ccx::CCxNodeFactoryLayer layer;
    auto* full = layer.typeColor(eng::Color4B(0, 0, 0, 96)).buildT<eng::LayerColor>(scene());
    ASSERT_NE(full, nullptr);
    // Without a size the colour layer covers the window, while the next one keeps the 30 x 40 it
    // was given. The fourth colour part becomes the opacity, here 96.
    EXPECT_EQ(full->getContentSize(), eng::Director::getInstance()->getWinSize());
    EXPECT_EQ(full->getOpacity(), 96);
    auto* sized = layer.typeColor(eng::Color4B(10, 0, 0, 255)).size(30, 40).buildT<eng::LayerColor>();
    EXPECT_EQ(sized->getContentSize(), eng::Size(30, 40));
    EXPECT_EQ(sized->getColor(), eng::Color3B(10, 0, 0));
    auto* popup = layer.typePopup().buildT<ccx::CCxPopupView>(scene());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isTouchListenerOn());
    auto* touchable = layer.typeTouchable().buildT<ccx::CCxTouchableView>(scene());
    ASSERT_NE(touchable, nullptr);
    EXPECT_TRUE(touchable->isTouchListenerOn());
    // Other kinds go to the base.
    EXPECT_NE(layer.typeSprite("white").buildT<eng::Sprite>(), nullptr);

    ccx::CCxNodeFactoryUi ui;
    EXPECT_NE(ui.typeWidget().buildT<eng::ui::Widget>(), nullptr);
    auto* layout = ui.typeLayout().size(50, 60).buildT<eng::ui::Layout>();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getContentSize(), eng::Size(50, 60));
}

TEST_F(NodeFactoryKinds, SpriteSheetsLoadByName) {
    if (!std::filesystem::exists(ccx::testing::kResources / "ui_game.plist"))
        GTEST_SKIP() << "no built sheets";
    // Sprites are found by frame name, so the sheet has to be loaded before a factory asks for one
    // of its frames. The name goes in without an extension.
    CCxNodeFactory::spriteframe("ui_game");
    CCxNodeFactory f;
    EXPECT_NE(f.typeSprite("gu_btn_back.png").build(), nullptr);
}

// --- Node helpers ---------------------------------------------------------------------------------

TEST(NodeHelpers, FindCastAndDriveByTag) {
    eng::RefPtr<eng::Node> root(eng::Node::create());
    eng::Node* a = eng::Node::create();
    eng::Node* grandchild = eng::Sprite::create();
    eng::Node* direct = eng::Node::create();
    root->addChild(a, 0, 1);
    // The order of these addChild calls is part of the test: a plain depth-first search would meet
    // this node before the direct child, so the first check below would fail.
    a->addChild(grandchild, 0, 5);  // earlier in child order, one level down
    root->addChild(direct, 0, 5);
    EXPECT_EQ(ccx::Node_find(root.get(), 5), direct);  // the direct child wins
    EXPECT_EQ(ccx::Node_find(a, 5), grandchild);
    EXPECT_EQ(ccx::Node_find(nullptr, 5), nullptr);
    EXPECT_EQ(ccx::Node_find(root.get(), 6), nullptr);
    // The typed search casts the first hit and then stops. It does not go on to the sprite with
    // the same tag one level down, so the result is null although a match exists.
    EXPECT_EQ(ccx::Node_findT<eng::Sprite>(root.get(), 5), nullptr);  // the hit is not a sprite
    EXPECT_EQ(ccx::Node_findT<eng::Sprite>(a, 5), grandchild);
    EXPECT_EQ(ccx::CCxCast<eng::Sprite>(static_cast<eng::Node*>(nullptr)), nullptr);

    eng::Menu* menu = eng::Menu::create();
    eng::MenuItem* item = eng::MenuItem::create();
    menu->addChild(item, 0, 12009);
    a->addChild(menu, 0, 12008);
    // Mode bit 0 searches deep; without it only direct children count.
    EXPECT_EQ(ccx::Node_getChild<eng::MenuItem>(root.get(), 12009, 0), nullptr);
    EXPECT_EQ(ccx::Node_getChild<eng::MenuItem>(root.get(), 12009, ccx::CCxUi::Mode_Deep), item);
    EXPECT_EQ(ccx::Node_getChild<eng::MenuItem>(root.get(), 12009, 3), item);
    // Mode is tested as bits and not as a number: 3 has bit 0 set and finds the item, 2 has it
    // clear and does not.
    EXPECT_EQ(ccx::Node_getChild<eng::MenuItem>(root.get(), 12009, 2), nullptr);
    EXPECT_EQ(ccx::Node_getChild<eng::MenuItem>(nullptr, 12009, 1), nullptr);
    int fired = 0;
    ccx::MenuItem_setCallback(
        root.get(), 12009, [&](eng::Ref*) { ++fired; }, 1);
    item->activate();
    EXPECT_EQ(fired, 1);
    ccx::MenuItem_setEnabled(root.get(), 12009, false, 1);
    EXPECT_FALSE(item->isEnabled());
    ccx::MenuItem_setCallback(root.get(), 999, nullptr, 1);  // nothing found, nothing done

    ccx::Node_restartAction(direct, 77, eng::DelayTime::create(1));
    ccx::Node_restartAction(direct, 77, eng::DelayTime::create(1));
    // Restarting stops the running action with that tag before it starts the new one, so two calls
    // leave one action and not two. A null action only stops, which gives 0 below.
    EXPECT_EQ(direct->getNumberOfRunningActionsByTag(77), 1u);
    ccx::Node_restartAction(direct, 77, nullptr);
    EXPECT_EQ(direct->getNumberOfRunningActionsByTag(77), 0u);
    ccx::Node_restartAction(nullptr, 77, nullptr);

    EXPECT_TRUE(ccx::Node_isActualVisible(grandchild));
    a->setVisible(false);
    // The node's own flag is still true; the hidden parent decides. The direct child, whose
    // parents are visible, is not affected.
    EXPECT_FALSE(ccx::Node_isActualVisible(grandchild));
    EXPECT_TRUE(ccx::Node_isActualVisible(direct));
    EXPECT_FALSE(ccx::Node_isActualVisible(nullptr));
    root->removeAllChildren();
}

}  // namespace
