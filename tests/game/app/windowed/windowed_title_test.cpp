// The title in a real window: drawn, clicked with the X server's pointer, typed at, resized wide
// and tall (letterbox bands, clicks still land on what is drawn), fullscreen by F11 and back.
#include <gtest/gtest.h>

#include "tests/game/app/windowed/windowed_fixture.h"

namespace {

using nlohmann::json;
using windowed_test::DesignPoint;
using windowed_test::WindowedGame;
using windowed_test::XwdImage;

using WindowedTitle = WindowedGame;

// All three tests click this node and then expect kRoomPopup, so a click that misses the drawn
// node shows up as a popup that never comes.
const json kFarm = {{"tag", 3206}};
const json kRoomPopup = {{"class", "CxUiRoomPopup"}};

// The window's size in points from the view's facts.
int windowWidth(const json& facts) {
    // The view gives sizes as doubles. The cast drops the fraction, so the waits below compare
    // whole points.
    return static_cast<int>(facts["window"][0].get<double>());
}
int windowHeight(const json& facts) {
    return static_cast<int>(facts["window"][1].get<double>());
}

TEST_F(WindowedTitle, TheMouseOpensARoomAndEscapeClosesIt) {
    launch();
    const json facts = view();
    EXPECT_EQ(facts["window"], json::array({640.0, 1024.0}));
    // The viewport is x, y, width, height in window points. A 640x1024 window has the design's own
    // shape, so the viewport fills it and leaves no band.
    EXPECT_EQ(facts["viewport"], json::array({0.0, 0.0, 640.0, 1024.0}));
    waitOpened();
    const XwdImage title = dump("title");
    ASSERT_EQ(title.width(), 640);
    ASSERT_EQ(title.height(), 1024);
    EXPECT_TRUE(windowed_test::looksDrawn(title, 0, 0, 640, 1024)) << "the title is drawn";

    clickNode(kFarm);
    waitFor(kRoomPopup);
    pause(0.6);
    EXPECT_TRUE(windowed_test::looksDrawn(dump("room-popup"), 0, 0, 640, 1024));
    key("Escape");
    // shown() looks once and does not wait, so the popup needs this time to go before the check.
    pause(0.6);
    EXPECT_FALSE(shown(kRoomPopup)) << "Escape from the keyboard closed the popup";
}

TEST_F(WindowedTitle, WideAndTallWindowsAreLetterboxedAndClicksLandOnWhatIsDrawn) {
    launch();
    struct Case {
        const char* name;
        int width, height;
    };
    // One case per limiting axis. At 1200x600 the height limits: the area is 600 * 640 / 1024 =
    // 375 wide, with side bands of 412.5. At 400x1000 the width limits: the area is 640 high, with
    // bands of 180 above and below.
    for (const Case& c : {Case{"wide", 1200, 600}, Case{"tall", 400, 1000}}) {
        SCOPED_TRACE(c.name);
        onWindow("windowsize", {"%w", std::to_string(c.width), std::to_string(c.height)});
        // The resize reaches the game some time after the command, so the facts are polled until
        // both sizes match. On a time-out waitView records a failure and returns the last facts,
        // and the test goes on with those.
        const json facts =
            waitView([&](const json& f) { return windowWidth(f) == c.width && windowHeight(f) == c.height; });
        // The design area keeps its shape, centred; the rest is the bands.
        const double vx = facts["viewport"][0], vy = facts["viewport"][1];
        const double vw = facts["viewport"][2], vh = facts["viewport"][3];
        EXPECT_NEAR(vw / vh, 640.0 / 1024.0, 0.01);
        EXPECT_TRUE(vx > 1 || vy > 1) << "a band on one axis: " << facts.dump();
        EXPECT_NEAR(vx * 2 + vw, c.width, 1.0);
        EXPECT_NEAR(vy * 2 + vh, c.height, 1.0);
        waitOpened();
        pause(0.2);
        const XwdImage shot = dump(std::string("title-") + c.name);
        ASSERT_EQ(shot.width(), c.width);
        ASSERT_EQ(shot.height(), c.height);
        // The inset keeps band pixels out of the count. With vx = 412.5 and vw = 375 the columns
        // looked at are 413 to 785, inside the area that ends at 787.5.
        EXPECT_TRUE(windowed_test::looksDrawn(shot, int(vx) + 1, int(vy) + 1, int(vw) - 2, int(vh) - 2));
        // The bands hold no drawing: one colour from the window's edge to the design area.
        const windowed_test::Rgb band = shot.at(0, 0);
        if (vx > 1) {
            EXPECT_TRUE(shot.isUniform(0, 0, int(vx) - 1, c.height, band)) << "left band";
            // The width passed reaches past the right edge; isUniform clips it to the picture.
            EXPECT_TRUE(shot.isUniform(int(vx + vw) + 1, 0, c.width, c.height, band)) << "right band";
        } else {
            EXPECT_TRUE(shot.isUniform(0, 0, c.width, int(vy) - 1, band)) << "upper band";
            EXPECT_TRUE(shot.isUniform(0, int(vy + vh) + 1, c.width, c.height, band)) << "lower band";
        }
        // Both cases run in the same game, so the popup opened here must be closed again before
        // the next size is tried.
        clickNode(kFarm);
        waitFor(kRoomPopup);
        pause(0.6);
        key("Escape");
        pause(0.6);
        EXPECT_FALSE(shown(kRoomPopup));
    }
}

TEST_F(WindowedTitle, F11GoesFullscreenAndBackToTheWindowItWas) {
    launch();
    // A size other than the launch size, so the return from fullscreen shows that the last window
    // size is restored and not the first one.
    onWindow("windowsize", {"%w", "800", "700"});
    waitView([](const json& f) { return windowWidth(f) == 800 && windowHeight(f) == 700; });
    key("F11");
    const json full =
        waitView([](const json& f) { return f.value("fullscreen", false) && windowWidth(f) == 1600; });
    EXPECT_EQ(full["window"], json::array({1600.0, 1200.0})) << "the whole screen";
    waitOpened();
    pause(0.2);
    const XwdImage shot = dump("title-fullscreen");
    EXPECT_EQ(shot.width(), 1600);
    const double vx = full["viewport"][0], vw = full["viewport"][2];
    // The screen is wider than the design's shape, so the area takes the full height and only x
    // has to start from the viewport.
    EXPECT_TRUE(windowed_test::looksDrawn(shot, int(vx) + 1, 1, int(vw) - 2, 1198));
    clickNode(kFarm);
    waitFor(kRoomPopup);
    pause(0.6);
    key("Escape");
    pause(0.6);

    key("F11");
    // The default of true makes a missing "fullscreen" field count as still fullscreen, so the
    // wait cannot end early on it.
    const json back =
        waitView([](const json& f) { return !f.value("fullscreen", true) && windowWidth(f) == 800; });
    EXPECT_EQ(back["window"], json::array({800.0, 700.0}));
    clickNode(kFarm);
    waitFor(kRoomPopup);
}

}  // namespace
