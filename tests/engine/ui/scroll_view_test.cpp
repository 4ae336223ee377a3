// Scroll views: dragging, flinging, springing back, jumps and animated scrolls, taps through to
// buttons and menus in the content, the scroll bar, and the content's children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/menu/menu.h"
#include "engine/particle/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/scroll_view_bar.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

using testing::StageTest;
using ui::Button;
using ui::ScrollView;
using ui::Widget;

// A 400 x 400 view at (100, 100) onto 2000 units of content: the inner container ranges from
// y -1600 (its top shown) to 0 (its bottom shown).
class ScrollViewTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        view_ = ScrollView::create();
        view_->setContentSize(Size(400, 400));
        view_->setPosition(100, 100);
        view_->setInnerContainerSize(Size(400, 2000));
        view_->addEventListener([this](Ref*, ScrollView::EventType type) { events_.push_back(type); });
        scene()->addChild(view_);
    }
    float y() const { return view_->getInnerContainerPosition().y; }
    bool saw(ScrollView::EventType type) const {
        return std::find(events_.begin(), events_.end(), type) != events_.end();
    }
    ScrollView* view_ = nullptr;
    std::vector<ScrollView::EventType> events_;
};

TEST_F(ScrollViewTest, SettingTheInnerSizeShowsTheTopAndIsNeverSmallerThanTheView) {
    EXPECT_FLOAT_EQ(y(), -1600.0f);
    EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), 0.0f);
    view_->setInnerContainerSize(Size(0, 0));
    EXPECT_EQ(view_->getInnerContainerSize(), Size(400, 400));
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, JumpsPlaceTheContentAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> jump;
        float y;
    };
    const std::vector<Case> cases = {
        {"bottom", [this] { view_->jumpToBottom(); }, 0.0f},
        {"top", [this] { view_->jumpToTop(); }, -1600.0f},
        {"a quarter", [this] { view_->jumpToPercentVertical(25.0f); }, -1200.0f},
        {"past the end", [this] { view_->jumpToPercentVertical(150.0f); }, 0.0f},
        {"before the start", [this] { view_->jumpToPercentVertical(-20.0f); }, -1600.0f},
        {"left, in a vertical view", [this] { view_->jumpToLeft(); }, -1600.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.jump();
        EXPECT_FLOAT_EQ(y(), c.y);
    }
    view_->jumpToPercentVertical(75.0f);
    EXPECT_FLOAT_EQ(view_->getScrolledPercentVertical(), 75.0f);
}

TEST_F(ScrollViewTest, HorizontalViewsCountFromTheLeft) {
    view_->setDirection(ScrollView::Direction::kHorizontal);
    view_->setInnerContainerSize(Size(1000, 400));
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().x, 0.0f);
    view_->jumpToRight();
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().x, -600.0f);
    view_->jumpToPercentHorizontal(50.0f);
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().x, -300.0f);
    // A horizontal drag moves it; a vertical one does not.
    drag(300, 300, -100, 0, 10);
    step(60);
    EXPECT_LT(view_->getInnerContainerPosition().x, -400.0f);
    const float x = view_->getInnerContainerPosition().x;
    drag(300, 300, 0, 100, 10);
    step(60);
    EXPECT_FLOAT_EQ(view_->getInnerContainerPosition().x, x);
}

TEST_F(ScrollViewTest, TheContentFollowsTheDragAndFlingsOnAtTheFingersSpeed) {
    // 10 units a frame is 600 units a second: the fling runs 600^2 / (2 x 1500) = 120 further,
    // in 0.4 s.
    drag(300, 300, 0, 100, 10, false);
    EXPECT_FLOAT_EQ(y(), -1500.0f);
    EXPECT_TRUE(view_->isDragging());
    touchUp(300, 400);
    EXPECT_FLOAT_EQ(y(), -1500.0f);
    step(12);
    EXPECT_GT(y(), -1500.0f + 60.0f) << "eased out: more than half the way in half the time";
    step(18);
    EXPECT_FLOAT_EQ(y(), -1380.0f);
    EXPECT_FALSE(view_->isAutoScrolling());
    EXPECT_TRUE(saw(ScrollView::EventType::kAutoscrollEnded));
}

TEST_F(ScrollViewTest, AFingerThatStopsBeforeLiftingDoesNotFling) {
    drag(300, 300, 0, 100, 10, false);
    step(ScrollView::kVelocityFrames);
    touchUp(300, 400);
    step(30);
    EXPECT_FLOAT_EQ(y(), -1500.0f);
}

TEST_F(ScrollViewTest, WithoutInertiaTheContentStopsWithTheFinger) {
    view_->setInertiaScrollEnabled(false);
    drag(300, 300, 0, 100, 10);
    step(30);
    EXPECT_FLOAT_EQ(y(), -1500.0f);
}

TEST_F(ScrollViewTest, ATouchOnMovingContentStopsIt) {
    drag(300, 300, 0, 100, 10);
    step(5);
    const float stopped = y();
    tap(300, 300);
    step(30);
    EXPECT_FLOAT_EQ(y(), stopped);
}

TEST_F(ScrollViewTest, PastAnEdgeTheContentResistsAndSpringsBack) {
    struct Case {
        bool bounce;
        float pulled;  // where a drag of 100 past the top leaves it
    };
    for (const Case c : {Case{true, -1650.0f}, Case{false, -1600.0f}}) {
        SCOPED_TRACE(c.bounce ? "bounce" : "no bounce");
        view_->jumpToTop();
        events_.clear();
        view_->setBounceEnabled(c.bounce);
        drag(300, 400, 0, -100, 10, false);
        EXPECT_FLOAT_EQ(y(), c.pulled);
        touchUp(300, 300);
        step(30);
        EXPECT_FLOAT_EQ(y(), -1600.0f);
        EXPECT_EQ(saw(ScrollView::EventType::kBounceTop), c.bounce);
    }
}

TEST_F(ScrollViewTest, AFlingStopsAtTheEdge) {
    for (const bool bounce : {false, true}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        view_->setBounceEnabled(bounce);
        view_->jumpToPercentVertical(95.0f);  // y -80
        drag(300, 300, 0, 50, 5);             // to -30, then 120 more would pass the bottom
        float highest = y();
        for (int i = 0; i < 60; ++i) {
            step(1);
            highest = std::max(highest, y());
        }
        EXPECT_FLOAT_EQ(y(), 0.0f);
        if (bounce) {
            EXPECT_GT(highest, 0.0f) << "overshoots and springs back";
        } else {
            EXPECT_FLOAT_EQ(highest, 0.0f);
        }
    }
}

TEST_F(ScrollViewTest, AnimatedScrollsTakeTheirTime) {
    view_->scrollToBottom(1.0f, false);
    step(30);
    EXPECT_NEAR(y(), -800.0f, 1.0f);
    step(31);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    EXPECT_TRUE(saw(ScrollView::EventType::kScrollToBottom));
    view_->scrollToPercentVertical(50.0f, 0.5f, true);
    step(15);
    EXPECT_GT(y(), -800.0f * 0.75f - 1.0f) << "eased out: three quarters of the way at half time";
    step(20);
    EXPECT_FLOAT_EQ(y(), -800.0f);
    view_->scrollToTop(0.0f, true);  // no time: a jump
    EXPECT_FLOAT_EQ(y(), -1600.0f);
}

// --- Touches that begin on the content -----------------------------------------------------------

TEST_F(ScrollViewTest, ATapReachesAButtonInTheContentAndADragScrolls) {
    // The button's centre is 100 below the top of the content: (200, 1900) in the inner container,
    // (300, 400) on screen with the top shown.
    Button* button = Button::create();
    button->setContentSize(Size(200, 80));
    button->setPosition(200, 1900);
    std::vector<std::string> log;
    button->addClickEventListener([&log](Ref*) { log.push_back("click"); });
    button->addTouchEventListener([&log](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::kCancelled) log.push_back("cancelled");
    });
    view_->addChild(button);

    tap(300, 400);
    EXPECT_EQ(log, std::vector<std::string>{"click"});
    EXPECT_FLOAT_EQ(y(), -1600.0f);

    log.clear();
    drag(300, 400, 0, 60, 6, false);
    EXPECT_FALSE(button->isHighlighted());
    touchMove(300, 400);  // back over the button: the drag is still the scroll view's
    EXPECT_FALSE(button->isHighlighted());
    touchUp(300, 400);
    EXPECT_EQ(log, std::vector<std::string>{"cancelled"});

    // A short wobble under the drag threshold is still a tap.
    log.clear();
    view_->jumpToTop();
    touchDown(300, 400);
    touchMove(300, 400 + ScrollView::kDragThreshold - 2.0f);
    touchUp(300, 400);
    EXPECT_EQ(log, std::vector<std::string>{"click"});
    EXPECT_FLOAT_EQ(y(), -1600.0f);
}

TEST_F(ScrollViewTest, ButtonsScrolledOutOfTheViewCannotBeTapped) {
    Button* button = Button::create();
    button->setContentSize(Size(200, 80));
    button->setPosition(200, 1300);  // 700 below the top: below the view's bottom edge
    int clicks = 0;
    button->addClickEventListener([&clicks](Ref*) { ++clicks; });
    view_->addChild(button);
    tap(300, -200);  // where the button is, outside the view
    EXPECT_EQ(clicks, 0);
    view_->jumpToPercentVertical(31.25f);  // y -1100: the button is at screen y 300
    tap(300, 300);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, ADragThatBeginsOnAMenuItemScrollsInsteadOfFiring) {
    std::vector<std::string> fired;
    MenuItem* item = MenuItem::create([&fired](Ref*) { fired.push_back("item"); });
    item->setContentSize(Size(200, 80));
    item->setPosition(200, 1900);
    Menu* menu = Menu::create(item);
    view_->addChild(menu);
    tap(300, 400);
    EXPECT_EQ(fired, std::vector<std::string>{"item"});
    drag(300, 400, 0, 60, 6);
    EXPECT_EQ(fired, std::vector<std::string>{"item"});
    EXPECT_GT(y(), -1600.0f + 50.0f);
}

// --- The scroll bar ------------------------------------------------------------------------------

TEST_F(ScrollViewTest, TheBarShowsTheVisiblePartAndHidesItself) {
    view_->setScrollBarWidth(6);
    view_->setScrollBarPositionFromCornerForVertical(Vec2(6, 20));
    view_->setScrollBarAutoHideTime(0.5f);
    ui::ScrollViewBar* bar = view_->getVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(view_->getHorizontalScrollBar(), nullptr);
    EXPECT_FLOAT_EQ(bar->getShownFraction(), 0.0f) << "auto-hiding bars start hidden";

    view_->jumpToTop();  // shows it, though nothing moves
    EXPECT_FLOAT_EQ(bar->getShownFraction(), 1.0f);
    step(15);
    EXPECT_NEAR(bar->getShownFraction(), 0.5f, 0.02f);
    step(16);
    EXPECT_FLOAT_EQ(bar->getShownFraction(), 0.0f);

    // With auto-hide off it stays, whatever happens.
    view_->setScrollBarAutoHideEnabled(false);
    EXPECT_FLOAT_EQ(bar->getShownFraction(), 1.0f);
    step(60);
    EXPECT_FLOAT_EQ(bar->getShownFraction(), 1.0f);
}

TEST_F(ScrollViewTest, TheBarsLengthAndPlaceFollowTheContent) {
    view_->setScrollBarWidth(6);
    view_->setScrollBarPositionFromCornerForVertical(Vec2(6, 20));
    // A track of 400 - 2 x 20 = 360 and a fifth of the content shown: a bar 72 long, its centre
    // line 6 from the right edge.
    auto barRect = [this] {
        RenderQueue queue;
        view_->getVerticalScrollBar()->onScrolled();
        view_->getVerticalScrollBar()->draw(queue, AffineTransform::IDENTITY);
        const Vertex* v = queue.getVertices().data();  // top-left, bottom-left, top-right, bottom-right
        return Rect(v[0].x, v[1].y, v[2].x - v[0].x, v[0].y - v[1].y);
    };
    view_->jumpToTop();
    EXPECT_EQ(barRect(), Rect(391, 308, 6, 72));
    view_->jumpToBottom();
    EXPECT_EQ(barRect(), Rect(391, 20, 6, 72));
    view_->setInnerContainerSize(Size(400, 400));  // nothing to scroll: the whole track
    EXPECT_EQ(barRect(), Rect(391, 20, 6, 360));
}

// --- Drawing -------------------------------------------------------------------------------------

TEST_F(ScrollViewTest, OnlyContentNearTheViewIsDrawn) {
    // Twenty rows of 80, 100 apart: the top four are shown.
    for (int i = 0; i < 20; ++i) {
        auto* row = LayerColor::create(Color4B(10, 20, 30, 255), 400, 80);
        row->setPosition(0, 2000 - 100 * (i + 1) + 10);
        view_->addChild(row);
    }
    view_->setScrollBarEnabled(false);
    step(1);
    EXPECT_EQ(Director::getInstance()->getRenderQueue().getQuadCount(), 4u);
    // A row far below, but with a child that reaches up into the view, is drawn.
    Node* holder = Node::create();
    holder->setPosition(0, 100);
    auto* tall = LayerColor::create(Color4B(1, 2, 3, 255), 10, 1850);
    holder->addChild(tall);
    view_->addChild(holder);
    // So is a particle system anywhere (its particles go where they like), and a subtree of
    // nodes without a size (nothing to judge it by).
    auto* far = ParticleSystem::createWithTotalParticles(1);
    far->setEmissionRate(1000.0f);
    far->setPosition(200, 10);
    view_->addChild(far);
    step(2);
    EXPECT_EQ(Director::getInstance()->getRenderQueue().getQuadCount(), 6u);
    view_->jumpToBottom();
    step(1);
    EXPECT_EQ(Director::getInstance()->getRenderQueue().getQuadCount(), 4u + 2u)
        << "the bottom rows now, the "
           "tall child, the particle";
}

// --- The content's children ----------------------------------------------------------------------

TEST_F(ScrollViewTest, ChildrenGoIntoTheInnerContainer) {
    Node* a = Node::create();
    Node* b = Node::create();
    view_->addChild(a, 1, 7);
    view_->addChild(b, 2, "b");
    EXPECT_EQ(a->getParent(), view_->getInnerContainer());
    EXPECT_EQ(view_->getChildrenCount(), 2u);
    EXPECT_EQ(view_->getChildByTag(7), a);
    EXPECT_EQ(view_->getChildByName("b"), b);
    // Raising every child laid out below y = 0 by the content height (as dialogs do).
    a->setPosition(20, -30);
    b->setPosition(20, 10);
    view_->setInnerContainerSize(Size(400, 800));
    for (Node* child : view_->getChildren()) {
        if (child->getPositionY() <= 0) child->setPositionY(child->getPositionY() + 800);
    }
    EXPECT_EQ(a->getPosition(), Vec2(20, 770));
    EXPECT_EQ(b->getPosition(), Vec2(20, 10));
    view_->removeChildByTag(7);
    EXPECT_EQ(view_->getChildrenCount(), 1u);
    view_->removeAllChildren();
    EXPECT_EQ(view_->getChildrenCount(), 0u);
    // The inner container and the bar are still there, and the view still scrolls.
    EXPECT_EQ(view_->getInnerContainer()->getParent(), view_);
    EXPECT_NE(view_->getVerticalScrollBar(), nullptr);
    view_->jumpToBottom();
    EXPECT_FLOAT_EQ(y(), 0.0f);
}

}  // namespace
}  // namespace eng
