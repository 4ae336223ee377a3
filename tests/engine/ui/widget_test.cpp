// Widgets and buttons: touch events and clicks, enabled and visible states, sizes and pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/texture_cache.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

using testing::PixelTest;
using testing::StageTest;
using ui::Button;
using ui::Layout;
using ui::Widget;

// Turns event types into the words the log keeps, so a failed comparison prints a readable
// sequence instead of raw enum values.
const char* name(Widget::TouchEventType type) {
    switch (type) {
        case Widget::TouchEventType::kBegan:
            return "began";
        case Widget::TouchEventType::kMoved:
            return "moved";
        case Widget::TouchEventType::kEnded:
            return "ended";
        case Widget::TouchEventType::kCancelled:
            return "cancelled";
    }
    // Reached only by a value that matches none of the cases above; it shows up in the log as a
    // mismatch.
    return "?";
}

// Gathers touch events and clicks into a single log, so a test compares the whole sequence, order
// included. Tests that run several gestures on one widget clear the log between them.
class WidgetTest : public StageTest {
  protected:
    // A touchable 100 x 100 widget centred at (300, 500): x 250..350, y 450..550.
    Widget* makeWidget(Node* parent = nullptr) {
        Widget* w = Widget::create();
        w->setContentSize(Size(100, 100));
        w->setPosition(300, 500);
        w->setTouchEnabled(true);
        // The listeners capture the fixture and write to events_. TearDown resets the director
        // before the fixture's members are destroyed.
        w->addTouchEventListener(
            [this](Ref*, Widget::TouchEventType type) { events_.push_back(name(type)); });
        // Clicks go to the same list as the touch events, which lets the tests require that
        // "click" comes after "ended" and is missing after "cancelled".
        w->addClickEventListener([this](Ref*) { events_.push_back("click"); });
        (parent ? parent : scene())->addChild(w);
        return w;
    }
    std::vector<std::string> events_;
};

// Plays each path on one shared widget, so a case also relies on the one before it having left no
// pressed state behind. The widget spans x 250..350: a move to x 400 is outside it, and one to
// (340, 540) is inside again.
TEST_F(WidgetTest, TouchEventsAndClicks) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // down, moves..., up
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"tap", {{300, 500}, {300, 500}}, {"began", "ended", "click"}},
        {"wiggle inside", {{300, 500}, {320, 510}, {310, 505}}, {"began", "moved", "ended", "click"}},
        {"lifted outside", {{300, 500}, {400, 500}, {400, 500}}, {"began", "moved", "cancelled"}},
        {"out and back",
         {{300, 500}, {400, 500}, {340, 540}, {340, 540}},
         {"began", "moved", "moved", "ended", "click"}},
        {"outside from the start", {{200, 500}, {300, 500}}, {}},
    };
    Widget* w = makeWidget();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        touchDown(c.path.front().x, c.path.front().y);
        // Only the points between the first and the last are moves. A two-point path has none, and
        // the four-point "out and back" path moves at indices 1 and 2. Writing i + 1 < size avoids
        // subtracting from an unsigned size.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
            touchMove(c.path[i].x, c.path[i].y);
            // While pressed, the highlight follows the finger: off at (400, 500), on again at
            // (340, 540).
            EXPECT_EQ(w->isHighlighted(), w->hitTest(c.path[i]));
        }
        touchUp(c.path.back().x, c.path.back().y);
        EXPECT_EQ(events_, c.events);
        EXPECT_FALSE(w->isHighlighted());
    }
}

// Each case taps twice, first with the blocking state on and then with it off. The second tap
// shows that the state was what held the events back, and that lifting it restores the widget
// fully.
TEST_F(WidgetTest, DisabledHiddenOrUntouchableWidgetsTakeNoTouch) {
    Widget* parent = Widget::create();
    scene()->addChild(parent);
    Widget* w = makeWidget(parent);
    struct Case {
        const char* name;
        std::function<void(bool)> set;  // true: the blocking state
    };
    const std::vector<Case> cases = {
        {"disabled", [w](bool on) { w->setEnabled(!on); }},
        {"disabled parent widget", [parent](bool on) { parent->setEnabled(!on); }},
        {"hidden", [w](bool on) { w->setVisible(!on); }},
        {"hidden parent", [parent](bool on) { parent->setVisible(!on); }},
        {"touch off", [w](bool on) { w->setTouchEnabled(!on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        c.set(true);
        tap(300, 500);
        EXPECT_TRUE(events_.empty());
        c.set(false);
        tap(300, 500);
        // The log is not cleared between the two taps, so this also needs the blocked tap to have
        // added nothing.
        EXPECT_EQ(events_, (std::vector<std::string>{"began", "ended", "click"}));
    }
    // Disabled while pressed: the lift does not click.
    events_.clear();
    // The touch is already under way when the widget is disabled, so it must still be closed with
    // an event: "cancelled" in place of "ended" and "click".
    touchDown(300, 500);
    w->setEnabled(false);
    touchUp(300, 500);
    EXPECT_EQ(events_, (std::vector<std::string>{"began", "cancelled"}));
}

TEST_F(WidgetTest, AWidgetRemovedWithCleanupTakesTouchesAgainWhenAddedBack) {
    Widget* w = makeWidget();
    // Keeps a reference of the test's own while the widget has no parent; it is given back once
    // the scene holds the widget again.
    w->retain();
    w->removeFromParent();
    scene()->addChild(w);
    w->release();
    tap(300, 500);
    EXPECT_EQ(events_, (std::vector<std::string>{"began", "ended", "click"}));
}

TEST_F(WidgetTest, AClickMayRemoveTheButton) {
    Button* button = Button::create();
    button->setContentSize(Size(100, 100));
    button->setPosition(300, 500);
    scene()->addChild(button);
    int clicks = 0;
    button->addClickEventListener([&clicks](Ref* sender) {
        ++clicks;
        // The sender is the button itself, so it leaves the scene while its own click is still
        // being delivered.
        static_cast<Node*>(sender)->removeFromParent();
    });
    tap(300, 500);
    step(1);
    // The same spot again, a frame later: with the button gone the count must stay at 1.
    tap(300, 500);
    EXPECT_EQ(clicks, 1);
}

// --- Buttons with pictures -----------------------------------------------------------------------

class ButtonTest : public PixelTest {
  protected:
    // A picture of one colour under an absolute key, so buttons load it by that name.
    static std::string picture(const std::string& key, int w, int h, const Color4B& color) {
        // Puts a generated picture straight into the texture cache, so no file is needed. The key
        // is returned for passing on to a button or layout. Each picture here has its own key, so
        // none stands in for another.
        RefPtr<Image> image = Image::create();
        image->initWithColor(w, h, color);
        TextureCache::getInstance()->addImage(image.get(), key);
        return key;
    }
};

TEST_F(ButtonTest, TheSizeFollowsTheNormalPictureUntilOneIsSet) {
    const std::string normal = picture("/ui-test/normal-80x40.png", 80, 40, Color4B(200, 0, 0, 255));
    Button* button = Button::create(normal);
    EXPECT_TRUE(button->hasNormalPicture());
    EXPECT_EQ(button->getContentSize(), Size(80, 40));
    // An explicit size ends the following of the picture, which is then stretched to fit: 160 / 80
    // = 2 across and 60 / 40 = 1.5 up. The unequal factors would reveal swapped axes.
    button->setContentSize(Size(160, 60));
    EXPECT_FALSE(button->isIgnoreContentAdaptWithSize());
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleY(), 1.5f);
    button->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(button->getContentSize(), Size(80, 40));
    // A missing picture leaves the state without one (and no crash).
    button->loadTexturePressed("/ui-test/none.png");
    EXPECT_FALSE(button->hasPressedPicture());
}

TEST_F(ButtonTest, PressedAndDisabledPicturesShowInTheirStates) {
    const std::string normal = picture("/ui-test/n.png", 100, 100, Color4B(255, 0, 0, 255));
    const std::string pressed = picture("/ui-test/p.png", 100, 100, Color4B(0, 255, 0, 255));
    const std::string disabled = picture("/ui-test/d.png", 100, 100, Color4B(0, 0, 255, 255));
    Button* button = Button::create(normal, pressed, disabled);
    button->setPosition(320, 512);
    scene()->addChild(button);
    EXPECT_TRUE(testing::colorNear(at(drawFrame(), 320, 512), Color4B(255, 0, 0, 255)));
    touchDown(320, 512);
    EXPECT_TRUE(testing::colorNear(at(drawFrame(), 320, 512), Color4B(0, 255, 0, 255)));
    touchMove(500, 512);  // off the button: normal again
    EXPECT_TRUE(testing::colorNear(at(drawFrame(), 320, 512), Color4B(255, 0, 0, 255)));
    // Ends the touch before the button is disabled, so the next frame shows the disabled state
    // alone.
    touchUp(500, 512);
    button->setEnabled(false);
    EXPECT_TRUE(testing::colorNear(at(drawFrame(), 320, 512), Color4B(0, 0, 255, 255)));
    // Without a disabled picture the normal one turns grey.
    button->loadTextureDisabled("");
    // The grey tint multiplies the picture's colour: full red comes down to the grey's own red
    // value, while green and blue stay 0.
    const Color4B grey(Color3B::GRAY.r, 0, 0, 255);
    EXPECT_TRUE(testing::colorNear(at(drawFrame(), 320, 512), grey));
}

TEST_F(ButtonTest, ThePressedActionZoomsThePictureButNotTheHitArea) {
    const std::string normal = picture("/ui-test/zoom.png", 100, 100, Color4B(255, 255, 255, 255));
    Button* button = Button::create(normal);
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.2f);
    button->setPosition(320, 512);
    scene()->addChild(button);
    touchDown(320, 512);
    step(10);
    // The zoom scale is added to 1, so 0.2 gives 1.2. Ten frames, a sixth of a second, are enough
    // for the action to finish.
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.2f);
    EXPECT_EQ(button->getContentSize(), Size(100, 100));
    // 55 units from the centre is on the zoomed picture but outside the button.
    EXPECT_FALSE(button->hitTest(Vec2(375, 512)));
    touchUp(320, 512);
    step(10);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.0f);
}

TEST_F(ButtonTest, ATitleAloneGivesTheButtonItsSize) {
    Button* button = Button::create();
    button->setTitleText("Rules");
    // Stops the test here, because the next line dereferences the title.
    ASSERT_NE(button->getTitleRenderer(), nullptr) << "no font";
    // Copied before the font size changes, to compare against later. Sizes are only compared with
    // each other, so the test does not depend on a font's exact metrics.
    const Size title = button->getTitleRenderer()->getContentSize();
    EXPECT_GT(title.width, 0.0f);
    EXPECT_EQ(button->getContentSize(), title);
    button->setTitleFontSize(48);
    EXPECT_GT(button->getContentSize().height, title.height);
    // Nodes put into the normal picture sit relative to the button's centre.
    button->setContentSize(Size(200, 80));
    EXPECT_EQ(button->getRendererNormal()->getPosition(), Vec2(100, 40));
    EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2(100, 40));
}

// --- Layouts -------------------------------------------------------------------------------------

TEST_F(ButtonTest, ALayoutFillsItselfBeneathItsChildren) {
    // The layout covers 100..300 on both axes and the child 100..150. The three probes therefore
    // hit the child, the bare background and the clear colour outside.
    Layout* layout = Layout::create();
    layout->setContentSize(Size(200, 200));
    layout->setPosition(100, 100);
    layout->setBackGroundColor(Color3B(0, 0, 255));
    layout->setBackGroundColorOpacity(255);
    auto* child = LayerColor::create(Color4B(255, 0, 0, 255), 50, 50);
    layout->addChild(child, -5);  // a negative z is still above the background
    scene()->addChild(layout);
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(testing::colorNear(at(frame, 120, 120), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(testing::colorNear(at(frame, 250, 250), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(testing::colorNear(at(frame, 310, 310), Color4B(0, 0, 0, 255)));
    // Half the layout's opacity reaches its background.
    layout->setOpacity(128);
    // Blue 255 at opacity 128 of 255 over the black clear colour gives 128.
    EXPECT_TRUE(testing::colorNear(at(drawFrame(), 250, 250), Color4B(0, 0, 128, 255)));
    layout->setOpacity(255);
    const std::string image = picture("/ui-test/bg.png", 10, 10, Color4B(0, 255, 0, 255));
    layout->setBackGroundImage(image);
    // With the colour fill off, green at (290, 290) can only come from the image. That point is
    // 190 units in from the corner, so a 10 x 10 picture reaches it only when stretched.
    layout->setBackGroundColorType(Layout::BackGroundColorType::kNone);
    EXPECT_TRUE(testing::colorNear(at(drawFrame(), 290, 290), Color4B(0, 255, 0, 255)))
        << "stretched over it";
}

}  // namespace
}  // namespace eng
