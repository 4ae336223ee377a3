// The guide on screen: a page's ribbon, arrows and OK button where the table puts them, its slide
// in and out, the backdrop and its removal, touches and keys while it is shown, and every page in
// both languages inside the window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/menu/menu.h"
#include "engine/scene/scene.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/menu_item_sprite.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/match/guide/ui_maho_guide.h"
#include "tests/game/ui/match/fx/fx_fixture.h"

namespace {

using fx_test::FxTest;
using fx_test::near;
using G = CxUiMahoGuide;

// The active area's centre of the test window (640 x 1024 less the 100-unit band).
const eng::Vec2 kCentre(320, 562);
// The one tint expected on the ribbon's frame, the arrows, the OK button and its caption.
const eng::Color3B kGuideColour(170, 0, 80);

// Gives each test a guide already in the scene with its OK presses counted. Tests open a page with
// openAt, call showPage, then step the clock past the 0.3 s slide before they measure or tap.
class GuidePageTest : public FxTest {
  protected:
    void SetUp() override {
        FxTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it must be checked again
        // before the scene is used.
        if (IsSkipped()) return;
        guide = G::create();
        ASSERT_NE(guide, nullptr);
        // The callback only counts; the tests turn the pages themselves with setNextPage.
        guide->setNextCallback([this](eng::Ref*) { ++presses; });
        scene()->addChild(guide, 12);
    }
    // Opens the guide of the page's chapter and walks it to the page.
    void openAt(int page) {
        // Chapter 0 holds pages 0 to 8 and chapter 1 pages 9 to 13. openAt(10) thus starts chapter
        // 1 at page 9 and takes one step.
        const int chapter = page < 9 ? 0 : 1;
        guide->setChapter(chapter);
        // Goes back to the chapter's start, because setNextPage only moves forward and a test may
        // ask for an earlier page than the last one.
        guide->seekFirstPage();
        while (guide->getCurrentPage() < page) guide->setNextPage();
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_EQ(guide->getCurrentPage(), page);
    }
    // Looks at direct children only and keeps their order; a child of a derived type counts too.
    template <typename T>
    static std::vector<T*> childrenOf(const eng::Node* node) {
        std::vector<T*> found;
        for (eng::Node* child : node->getChildren()) {
            if (auto* hit = dynamic_cast<T*>(child)) found.push_back(hit);
        }
        return found;
    }
    // The arrows of a page (its sprites that are not ribbons), in table order.
    static std::vector<eng::Sprite*> arrowsOf(const eng::Node* page) {
        std::vector<eng::Sprite*> arrows;
        for (eng::Sprite* s : childrenOf<eng::Sprite>(page)) {
            if (frameOf(s) == G::kArrowImage) arrows.push_back(s);
        }
        return arrows;
    }
    // The bounding box is in the parent's coordinates, so its corners are converted through the
    // parent and not through the node. The node must have a parent, and two corners are enough
    // only while no ancestor is rotated.
    static eng::Rect worldBox(const eng::Node* node) {
        const eng::Rect local = node->getBoundingBox();
        const eng::Vec2 a = node->getParent()->convertToWorldSpace(local.origin);
        const eng::Vec2 b = node->getParent()->convertToWorldSpace(
            eng::Vec2(local.origin.x + local.size.width, local.origin.y + local.size.height));
        return eng::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    }

    // The scene keeps the guide alive. A test that lets the guide remove itself must hold its own
    // reference.
    G* guide = nullptr;
    int presses = 0;
};

TEST_F(GuidePageTest, APageSlidesInWithItsRibbonArrowsAndOkButtonWhereTheTablePutsThem) {
    openAt(0);
    guide->showPage();
    eng::Node* page = guide->getPageNode();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getTag(), 8000);
    EXPECT_EQ(page->getLocalZOrder(), 1);
    EXPECT_TRUE(near(page->getPosition(), eng::Vec2(640, 0))) << "from the window's right edge";
    startClock();
    runTo(0.15f);
    // The slide covers 640 units in 18 frames, about 35.6 a frame, so a tolerance of 6 still
    // catches a page that is one frame early or late.
    EXPECT_TRUE(near(page->getPosition(), eng::Vec2(320, 0), 6));
    runTo(0.3f);
    EXPECT_TRUE(near(page->getPosition(), eng::Vec2(0, 0)));

    const std::vector<ccx::CCxLabelFrame*> ribbons = childrenOf<ccx::CCxLabelFrame>(page);
    ASSERT_EQ(ribbons.size(), 1u);
    ccx::CCxLabelFrame* ribbon = ribbons[0];
    EXPECT_TRUE(near(ribbon->getPosition(), kCentre + eng::Vec2(60, -25)));
    // The key names the table's text and the string is what the current language makes of it; both
    // are checked.
    EXPECT_EQ(ccx::getTextKey(ribbon->getLabel()), "guide_taken_koma");
    EXPECT_EQ(ribbon->getLabel()->getString(), ccx::CCxGetStr("guide_taken_koma"));
    EXPECT_EQ(frameOf(ribbon->getFrame()), G::kRibbonFrame);
    EXPECT_EQ(ribbon->getFrame()->getColor(), kGuideColour);
    EXPECT_EQ(ribbon->getMargin(), ccx::CCxMargin(12, 20, 24, 32));
    EXPECT_EQ(ribbon->getFrame()->getCapInsets(), eng::Rect(10, 8, 72, 48));

    const std::vector<eng::Sprite*> arrows = arrowsOf(page);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->getColor(), kGuideColour);
    EXPECT_FLOAT_EQ(arrows[0]->getRotation(), 180);

    eng::Node* menu = page->getChildByTag(12008);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), 2);
    ccx::CCxMenuItemSprite* ok = guide->getOkButton();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getParent(), menu);
    EXPECT_EQ(ok->getTag(), 12009);
    // The ribbon's height follows its text, so the button's place is worked out from the measured
    // height. A ribbon 100 high puts the button at x = 320 + 55 = 375 and y = 562 - 25 - 130 =
    // 407.
    const float half = ribbon->getContentSize().height / 2;
    EXPECT_TRUE(near(ok->getPosition(), kCentre + eng::Vec2(60 - 5, -25 - (80 + half))));
    EXPECT_EQ(frameOf(ok->getNormalImage()), "gu_btn_back.png");
    EXPECT_EQ(ok->getNormalImage()->getColor(), kGuideColour);
    // The button's parts are found by text key, frame and z-order, so their order among the
    // children does not matter.
    bool caption = false, icon = false, star = false;
    for (eng::Node* child : ok->getChildren()) {
        if (ccx::getTextKey(child) == "guide_btn_ok") {
            caption = true;
            EXPECT_EQ(child->getColor(), kGuideColour);
            EXPECT_TRUE(near(child->getAnchorPoint(), eng::Vec2(0.5f, 1))) << "under the button";
        }
        icon |= frameOf(child) == G::kButtonIcon;
        if (child->getLocalZOrder() == -1) {
            star = true;
            EXPECT_TRUE(near(child->getPosition(), eng::Vec2(45, 47)));
            // Must be fatal, since the next line indexes the first of these children.
            ASSERT_EQ(child->getChildrenCount(), 2u) << "the rolling glow's two sprites";
            EXPECT_EQ(frameOf(child->getChildren()[0]), G::kButtonStar);
        }
    }
    EXPECT_TRUE(caption);
    EXPECT_TRUE(icon);
    EXPECT_TRUE(star);
}

TEST_F(GuidePageTest, ArrowsPulseAlongTheWayTheyPoint) {
    // Arrow places are offsets from kCentre in table order, and angles are in degrees. Pages 2 and
    // 13 have no arrows, so their angle is not used.
    const struct {
        int page;
        std::vector<eng::Vec2> at;
        float angle;
    } cases[] = {{0, {{-230, -60}}, 180},
                 {1, {{-220, 80}, {-220, -50}, {-220, -180}}, 90},
                 {4, {{-120, -380}}, 90},
                 {5, {{-210, 300}, {0, 320}, {210, 300}}, 0},
                 {6, {{-230, -60}}, 180},
                 {7, {{270, -280}}, 180},
                 {2, {}, 0},
                 {13, {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        openAt(c.page);
        guide->showPage();
        startClock();
        runTo(0.3f);
        eng::Node* page = guide->getPageNode();
        ASSERT_NE(page, nullptr);
        const std::vector<eng::Sprite*> arrows = arrowsOf(page);
        // Both lists are indexed together below, so a difference in length has to end the test
        // here.
        ASSERT_EQ(arrows.size(), c.at.size());
        const float a = c.angle * 3.14159265f / 180;
        // Rotation runs clockwise from straight up: 0 gives (0, 30), 90 gives (30, 0) and 180
        // gives (0, -30).
        const eng::Vec2 away(30 * std::sin(a), 30 * std::cos(a));
        // The arrows started with the page, 0.3 s ago: out by 0.2, back at 0.4, out at 0.6.
        runTo(0.4f);
        for (size_t i = 0; i < arrows.size(); ++i) {
            EXPECT_FLOAT_EQ(arrows[i]->getRotation(), c.angle);
            EXPECT_TRUE(near(arrows[i]->getPosition(), kCentre + c.at[i], 0.5f)) << i;
        }
        // Halfway through the 0.2 s stroke that began at 0.4 s, so the arrow is 15 of its 30 units
        // out.
        runTo(0.5f);
        for (size_t i = 0; i < arrows.size(); ++i)
            EXPECT_TRUE(near(arrows[i]->getPosition(), kCentre + c.at[i] + away * 0.5f, 0.5f)) << i;
        runTo(0.6f);
        for (size_t i = 0; i < arrows.size(); ++i)
            EXPECT_TRUE(near(arrows[i]->getPosition(), kCentre + c.at[i] + away, 0.5f)) << i;
        guide->hidePage();
        // Leaves 0.4 s for the 0.3 s slide out, so the old page is gone before the next case
        // opens.
        runTo(1.0f);
    }
}

TEST_F(GuidePageTest, OkCallsTheNextStepAndAHiddenPageLeavesToTheLeftDisabled) {
    openAt(1);
    // Touches and keys count only while the guide is marked as shown; showPage alone is not relied
    // on for that.
    guide->setShown(true);
    guide->showPage();
    startClock();
    runTo(0.3f);
    ccx::CCxMenuItemSprite* ok = guide->getOkButton();
    ASSERT_NE(ok, nullptr);
    tapNode(ok);
    EXPECT_EQ(presses, 1);

    eng::Node* page = guide->getPageNode();
    // Keeps the page, and with it the OK button inside, valid after the guide has dropped it.
    const eng::RefPtr<eng::Node> held(page);
    guide->hidePage();
    // getPageNode stops finding a page as soon as it starts to leave, so from here on only the
    // saved pointer reaches it.
    EXPECT_EQ(guide->getPageNode(), nullptr) << "the leaving page loses its tag";
    EXPECT_EQ(page->getTag(), -1);
    EXPECT_FALSE(ok->isEnabled());
    startClock();
    runTo(0.15f);
    EXPECT_TRUE(near(page->getPosition(), eng::Vec2(-320, 0), 6));
    EXPECT_TRUE(inScene(page));
    // The removal comes after the slide has ended, so two frames of slack are allowed.
    runTo(0.3f + 2 / 60.0f);
    EXPECT_FALSE(inScene(page));

    // A page shown over one still on screen sends that one away first.
    guide->setNextPage();
    guide->showPage();
    // The clock was at frame 20 when this page was shown and now goes to frame 42: 22 frames,
    // enough for the 18 of the slide.
    runTo(0.7f);
    eng::Node* second = guide->getPageNode();
    ASSERT_NE(second, nullptr);
    guide->setNextPage();
    guide->showPage();
    EXPECT_NE(guide->getPageNode(), second);
    EXPECT_EQ(second->getTag(), -1);
    int pages = 0;
    // The leaving page has lost its tag but keeps z-order 1, so pages are counted by z-order.
    for (eng::Node* child : guide->getChildren()) pages += child->getLocalZOrder() == 1 ? 1 : 0;
    EXPECT_EQ(pages, 2) << "the old one on its way out, the new one coming in";
    // Nothing is shown past the last page.
    while (!guide->isFinished()) guide->setNextPage();
    // The call still sends the current page away; it just puts no new one in its place.
    guide->showPage();
    EXPECT_EQ(guide->getPageNode(), nullptr);
}

TEST_F(GuidePageTest, TheBackdropFadesInOnceAndGoesWithTheGuideWhenAsked) {
    guide->showBack();
    guide->showBack();  // the old backdrop goes first
    int backs = 0, decors = 0;
    for (eng::Node* child : guide->getChildren()) {
        backs += child->getTag() == 8001 ? 1 : 0;
        decors += child->getTag() == 8002 ? 1 : 0;
    }
    // Two calls to showBack must leave one node under each tag, or the later lookups by tag would
    // be ambiguous.
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(decors, 1);
    auto* back = dynamic_cast<eng::LayerColor*>(guide->getChildByTag(8001));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getLocalZOrder(), 0);
    EXPECT_EQ(back->getColor(), eng::Color3B(247, 251, 255));
    EXPECT_EQ(back->getOpacity(), 0);
    EXPECT_EQ(back->getContentSize(), eng::Size(640, 1024));
    auto* decor = dynamic_cast<CxUiOverDecor*>(guide->getChildByTag(8002));
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->getLocalZOrder(), 3);
    EXPECT_EQ(decor->getFrame()->getOpacity(), 0) << "the sway starts at 0";
    startClock();
    runTo(0.25f);
    // The fade goes from 0 to 64 in 0.5 s, so a quarter of a second gives 32.
    EXPECT_NEAR(back->getOpacity(), 32, 2);
    runTo(0.5f);
    EXPECT_EQ(back->getOpacity(), 64);
    runTo(1.5f);
    EXPECT_NEAR(decor->getFrame()->getOpacity(), 80, 2) << "the frame's sway: 80 at 1.5 s";
    runTo(3.0f);
    EXPECT_NEAR(decor->getFrame()->getOpacity(), 255, 2);
    runTo(8.0f);
    EXPECT_EQ(decor->getOpacity(), 100);
    // Well after the fade the backdrop still has its final opacity, while the decor over it goes
    // on changing.
    EXPECT_EQ(back->getOpacity(), 64);

    guide->hideBack(false);
    // Both tags are free as soon as the call returns, with no frame stepped.
    EXPECT_EQ(guide->getChildByTag(8001), nullptr);
    EXPECT_EQ(guide->getChildByTag(8002), nullptr);
    // A full second more shows that hideBack(false) does not take the guide itself away later.
    runTo(9.0f);
    EXPECT_TRUE(inScene(guide));

    guide->showBack();
    // hideBack(true) also removes the guide from the scene; without this reference the last check
    // could read a deleted node.
    const eng::RefPtr<G> held(guide);
    guide->hideBack(true);
    EXPECT_EQ(guide->getChildByTag(8001), nullptr);
    EXPECT_EQ(guide->getChildByTag(8002), nullptr);
    startClock();
    runTo(0.25f);
    EXPECT_TRUE(inScene(guide));
    runTo(0.3f + 2 / 60.0f);
    EXPECT_FALSE(inScene(guide)) << "0.3 s after its backdrop";
}

TEST_F(GuidePageTest, ShownItTakesEveryTouchAndKeyOtherwiseItLetsThemThrough) {
    // A button beneath the guide, where no page item lies.
    int beneath = 0;
    auto* below = ccx::CCxMenuItemSprite::create(eng::Sprite::createWithSpriteFrameName("button"),
                                                 [&beneath](eng::Ref*) { ++beneath; });
    auto* menu = eng::Menu::create(below);
    // With the menu at the origin, the button's position is also the window point that gets
    // tapped.
    menu->setPosition(0, 0);
    below->setPosition(560, 160);
    // Z-order 3 lies under the guide's 12, so the guide gets the touch first.
    scene()->addChild(menu, 3);

    openAt(0);
    guide->setShown(true);
    guide->showPage();
    startClock();
    runTo(0.3f);
    tap(560, 160);
    EXPECT_EQ(beneath, 0);

    // Return, Space and Escape press OK as a touch would (each after the button's lock-out).
    for (eng::KeyCode code : {eng::KeyCode::kEnter, eng::KeyCode::kSpace, eng::KeyCode::kBack}) {
        const int before = presses;
        key(code);
        EXPECT_EQ(presses, before + 1) << static_cast<int>(code);
        ccx::testing::stepSeconds(1.6f);
    }
    key(eng::KeyCode::kA);
    // Three accepted keys make three presses; the letter key added none.
    EXPECT_EQ(presses, 3);

    // Between two parts: still in the scene and visible, but not shown; the board beneath answers.
    guide->setShown(false);
    guide->hidePage();
    guide->hideBack(false);
    tap(560, 160);
    EXPECT_EQ(beneath, 1);
    key(eng::KeyCode::kEnter);
    EXPECT_EQ(presses, 3);

    // Being marked as shown is not enough: an invisible guide lets the touch through to the button
    // as well.
    guide->setShown(true);
    guide->setVisible(false);
    tap(560, 160);
    EXPECT_EQ(beneath, 2);
}

TEST_F(GuidePageTest, EveryPageFitsTheWindowInBothLanguages) {
    for (const char* language : {"", "-ja"}) {
        SCOPED_TRACE(language);
        // The strings are changed before any page is built, so each ribbon is measured with the
        // text of this language.
        cx::testing::loadStrings(language);
        for (int index = 0; index < G::kPageCount; ++index) {
            SCOPED_TRACE(index);
            openAt(index);
            guide->showPage();
            startClock();
            runTo(0.3f);
            eng::Node* page = guide->getPageNode();
            ASSERT_NE(page, nullptr);
            std::vector<eng::Node*> shown;
            for (ccx::CCxLabelFrame* ribbon : childrenOf<ccx::CCxLabelFrame>(page)) {
                EXPECT_FALSE(ribbon->getLabel()->getString().empty());
                // Ribbons go into the list first, because the overlap check below takes shown[0]
                // as the ribbon.
                shown.push_back(ribbon);
            }
            // Guards that shown[0], which would not exist on a page without a ribbon.
            ASSERT_FALSE(shown.empty());
            shown.push_back(guide->getOkButton());
            for (eng::Sprite* arrow : arrowsOf(page)) shown.push_back(arrow);
            // Inside the window and above the band at the bottom; the arrows' travel included.
            for (eng::Node* node : shown) {
                const eng::Rect box = worldBox(node);
                EXPECT_GE(box.getMinX(), 0) << ccx::getTextKey(node);
                EXPECT_LE(box.getMaxX(), 640) << ccx::getTextKey(node);
                // The band ends at 100, and 30 is the length of an arrow's stroke. At 0.3 s an
                // arrow is halfway back, 15 units out.
                EXPECT_GE(box.getMinY(), 100 - 30);
                EXPECT_LE(box.getMaxY(), 1024);
            }
            // The ribbon and the button do not overlap.
            const eng::Rect ribbon = worldBox(shown[0]);
            const eng::Rect ok = worldBox(guide->getOkButton());
            EXPECT_LE(ok.getMaxY(), ribbon.getMinY() + 1);
            guide->hidePage();
            // 0.4 s after hidePage the page has left, so pages do not pile up over the loop.
            runTo(0.7f);
        }
        // Loads the loop's first language again, so the test does not end with the second one's
        // strings.
        cx::testing::loadStrings("");
    }
}

}  // namespace
