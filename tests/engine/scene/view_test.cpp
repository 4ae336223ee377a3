// The view: fitting the design area into frames under each policy, and converting touches.
#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "engine/scene/gl_view.h"

namespace eng {
namespace {

// Compares the view's fitting arithmetic with results worked out beforehand, using a view alone,
// without a director or scene. Each FitCase row gives a frame, a design size and a policy together
// with the scale, visible size and viewport they must lead to, and one parameterised test checks
// them all. The ViewConversion tests then convert single points, where the y axis flips: frame
// pixels count downwards from the top, design units upwards from the bottom.
struct FitCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and use only
    // letters, digits and underscores.
    const char* name;
    Size frame;
    Size design;
    ResolutionPolicy policy;
    // Frame pixels per design unit on each axis. Of the rows below, only the exact fit has two
    // different values.
    float scaleX, scaleY;
    // In design units: how much can be seen in the frame. It is narrower than the design when the
    // sides are cut, and taller when the policy fixes only the width.
    Size visible;
    // The origin turns negative when the scaled design is larger than the frame.
    Rect viewport;  // frame pixels, y down
};

// Adds nothing of its own; it only gives the test its FitCase parameter.
class ViewFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ViewFit, ScalesAndPlacesTheDesignArea) {
    const FitCase& c = GetParam();
    RefPtr<GLView> view = GLView::create(c.frame);
    view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    EXPECT_NEAR(view->getScaleX(), c.scaleX, 1e-3f);
    EXPECT_NEAR(view->getScaleY(), c.scaleY, 1e-3f);
    // The looser tolerance leaves room for expected values rounded by hand, such as 472.615 for
    // 1080 / 2.28515625.
    EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 0.01f);
    EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 0.01f);
    const Rect vp = view->getViewportRect();
    EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 0.01f);
    EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 0.01f);
    EXPECT_NEAR(vp.size.width, c.viewport.size.width, 0.01f);
    EXPECT_NEAR(vp.size.height, c.viewport.size.height, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Policies, ViewFit,
                         ::testing::Values(
                             // A tall phone: the width fits, the design area is letterboxed top and bottom.
                             FitCase{"tall_show_all",
                                     {1080, 2340},
                                     {640, 1024},
                                     ResolutionPolicy::kShowAll,
                                     1.6875f,
                                     1.6875f,
                                     {640, 1024},
                                     {0, 306, 1080, 1728}},
                             // The design stretched to the frame's aspect first: no border remains.
                             FitCase{"tall_stretched",
                                     {1080, 2340},
                                     {640, 2340.0f / (1080.0f / 640.0f)},
                                     ResolutionPolicy::kShowAll,
                                     1.6875f,
                                     1.6875f,
                                     {640, 1386.6667f},
                                     {0, 0, 1080, 2340}},
                             // A wide window: the height fits, bars left and right.
                             FitCase{"wide_show_all",
                                     {2048, 1024},
                                     {640, 1024},
                                     ResolutionPolicy::kShowAll,
                                     1,
                                     1,
                                     {640, 1024},
                                     {704, 0, 640, 1024}},
                             FitCase{"exact_fit",
                                     {320, 1024},
                                     {640, 1024},
                                     ResolutionPolicy::kExactFit,
                                     0.5f,
                                     1,
                                     {640, 1024},
                                     {0, 0, 320, 1024}},
                             // Covering: the sides are cut, the visible part is narrower than the design.
                             FitCase{"no_border",
                                     {1080, 2340},
                                     {640, 1024},
                                     ResolutionPolicy::kNoBorder,
                                     2.28515625f,
                                     2.28515625f,
                                     {472.615f, 1024},
                                     {-191.25f, 0, 1462.5f, 2340}},
                             FitCase{"fixed_width",
                                     {1080, 2340},
                                     {640, 1024},
                                     ResolutionPolicy::kFixedWidth,
                                     1.6875f,
                                     1.6875f,
                                     {640, 1386.6667f},
                                     {0, 0, 1080, 2340}}),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

TEST(ViewConversion, FramePixelsMapToDesignUnitsWithYUp) {
    RefPtr<GLView> view = GLView::create(Size(1080, 2340));
    view->setDesignResolutionSize(640, 1024, ResolutionPolicy::kShowAll);
    // The top-left corner of the letterboxed area is the design's upper-left corner.
    EXPECT_TRUE(view->convertToDesign(Vec2(0, 306)).fuzzyEquals(Vec2(0, 1024), 1e-3f));
    // The opposite corner: the area ends at 306 + 1728 = 2034 pixels, which is design y 0.
    EXPECT_TRUE(view->convertToDesign(Vec2(1080, 2034)).fuzzyEquals(Vec2(640, 0), 1e-3f));
    // The centre stays the centre: (1170 - 306) / 1.6875 = 512 units below the top, and 1024 - 512
    // = 512.
    EXPECT_TRUE(view->convertToDesign(Vec2(540, 1170)).fuzzyEquals(Vec2(320, 512), 1e-3f));
    // In the bar above: outside the design area, not clamped.
    EXPECT_NEAR(view->convertToDesign(Vec2(540, 100)).y, 1024.0f + 206.0f / 1.6875f, 1e-2f);
    // And back.
    EXPECT_TRUE(view->convertToFrame(Vec2(320, 512)).fuzzyEquals(Vec2(540, 1170), 1e-3f));
}

TEST(ViewConversion, ResizingTheFrameKeepsTheDesignAndLetterboxes) {
    RefPtr<GLView> view = GLView::create(Size(640, 1024));
    view->setDesignResolutionSize(640, 1024, ResolutionPolicy::kShowAll);
    // Only the frame changes. The view has to work out the fit again from the design size and
    // policy it already holds.
    view->setFrameSize(1280, 1024);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(640, 1024));
    // The ratios are now 2 across and 1 down, and the smaller one wins.
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.0f);
    // The bars are (1280 - 640) / 2 = 320 pixels wide, so this pixel is the design's lower-left
    // corner.
    EXPECT_TRUE(view->convertToDesign(Vec2(320, 1024)).fuzzyEquals(Vec2(0, 0), 1e-3f));
}

}  // namespace
}  // namespace eng
