// Clipping: subtrees cut to rectangles, nested clips, transformed clips, layouts and scroll views,
// on the frame the window shows (run on both the OpenGL and the software renderer).
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/ui/clipping_rectangle_node.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

using testing::colorNear;

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlack(0, 0, 0, 255);

class ClippingTest : public testing::PixelTest {
  protected:
    // A layer of one colour over the whole design area.
    static LayerColor* fill(const Color4B& color) { return LayerColor::create(color, 640, 1024); }

    struct Probe {
        float x, y;
        Color4B color;
    };
    void expectPixels(const std::vector<Probe>& probes) {
        RefPtr<Image> frame = drawFrame();
        ASSERT_TRUE(frame);
        for (const Probe& p : probes) {
            EXPECT_TRUE(colorNear(at(frame, p.x, p.y), p.color)) << "at (" << p.x << ", " << p.y << ")";
        }
    }
};

TEST_F(ClippingTest, ASubtreeShowsOnlyInsideItsRegion) {
    auto* clip = ClippingRectangleNode::create(Rect(100, 100, 200, 200));
    clip->addChild(fill(kRed));
    scene()->addChild(clip);
    expectPixels(
        {{105, 105, kRed}, {295, 295, kRed}, {95, 200, kBlack}, {305, 200, kBlack}, {200, 310, kBlack}});
    clip->setClippingEnabled(false);
    expectPixels({{50, 50, kRed}, {600, 900, kRed}});
}

TEST_F(ClippingTest, NestedClipsShowTheirOverlap) {
    auto* outer = ClippingRectangleNode::create(Rect(100, 100, 300, 300));  // 100..400
    auto* inner = ClippingRectangleNode::create(Rect(250, 250, 300, 300));  // 250..550
    outer->addChild(fill(kGreen));
    outer->addChild(inner);
    inner->addChild(fill(kRed));
    scene()->addChild(outer);
    // After the inner clip ends the outer one applies again: a sibling drawn later is cut by it.
    auto* after = LayerColor::create(kGreen, 640, 60);
    after->setPosition(0, 380);
    outer->addChild(after);
    expectPixels({{150, 150, kGreen},
                  {300, 300, kRed},
                  {390, 300, kRed},
                  {450, 300, kBlack},
                  {300, 390, kGreen},
                  {300, 420, kBlack},
                  {600, 390, kBlack}});
}

TEST_F(ClippingTest, TheRegionMovesAndScalesWithTheNode) {
    auto* clip = ClippingRectangleNode::create(Rect(0, 0, 100, 100));
    clip->setPosition(50, 50);
    clip->setScale(2.0f);  // about its anchor (0, 0): 50..250 on screen
    clip->addChild(fill(kRed));
    scene()->addChild(clip);
    expectPixels(
        {{60, 60, kRed}, {240, 240, kRed}, {260, 100, kBlack}, {100, 260, kBlack}, {40, 100, kBlack}});
}

TEST_F(ClippingTest, LayoutsClipWhenAskedAndScrollViewsAlways) {
    ui::Layout* layout = ui::Layout::create();
    layout->setContentSize(Size(200, 200));
    layout->setPosition(20, 20);
    auto* big = LayerColor::create(kRed, 400, 400);
    layout->addChild(big);
    scene()->addChild(layout);
    expectPixels({{300, 300, kRed}});
    layout->setClippingEnabled(true);
    expectPixels({{100, 100, kRed}, {300, 300, kBlack}});

    ui::ScrollView* view = ui::ScrollView::create();
    view->setContentSize(Size(200, 200));
    view->setPosition(400, 600);
    view->setInnerContainerSize(Size(200, 1000));
    view->addChild(LayerColor::create(kGreen, 200, 1000));
    scene()->addChild(view);
    expectPixels({{500, 700, kGreen}, {500, 590, kBlack}, {500, 810, kBlack}});
}

TEST_F(ClippingTest, ALetterboxedFrameClipsInDesignUnits) {
    // A wider design area than the frame's aspect: bars above and below.
    view()->setDesignResolutionSize(1280, 1024, ResolutionPolicy::kShowAll);
    scene()->setContentSize(Size(1280, 1024));
    auto* clip = ClippingRectangleNode::create(Rect(640, 512, 320, 256));
    clip->addChild(LayerColor::create(kRed, 1280, 1024));
    scene()->addChild(clip);
    expectPixels(
        {{650, 520, kRed}, {950, 760, kRed}, {630, 520, kBlack}, {970, 700, kBlack}, {800, 780, kBlack}});
}

}  // namespace
}  // namespace eng
