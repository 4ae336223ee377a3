// The game's life in a real window: minimised it sleeps (no frame drawn, next to no CPU, the
// progress saved), restored it goes on; another window taking the focus sends it away too, a click
// brings it back; closing the window saves and ends the game.
#include <gtest/gtest.h>

#include "tests/game/app/windowed/windowed_fixture.h"

namespace {

using nlohmann::json;
using windowed_test::WindowedGame;

using WindowedLife = WindowedGame;

uint64_t framesOf(const json& facts) {
    return facts.value("frames", uint64_t{0});
}

TEST_F(WindowedLife, MinimisedTheGameSleepsAndRestoredItGoesOn) {
    launch();
    onWindow("windowminimize");
    const json away = waitView([](const json& f) { return f.value("background", false); });
    pause(0.3);
    const uint64_t before = framesOf(view());
    const double cpu = CxProcessStats::cpuPercent(game_.pid(), 1.5);
    EXPECT_EQ(framesOf(view()), before) << "no frame is drawn in the background";
    // The goal is below 1 %; a loaded test machine gets some slack.
    EXPECT_LT(cpu, 5.0) << "the game sleeps on its events";
    const json saved = savedProgress();
    EXPECT_EQ(saved.value("digest_matches", false), true) << "the progress was saved: " << saved.dump();
    EXPECT_EQ(saved.value("hdr_boot_count", 0), 1);

    onWindow("windowactivate", {"--sync"});
    waitView([](const json& f) { return !f.value("background", true); });
    pause(0.5);
    EXPECT_GT(framesOf(view()), before) << "drawing again";
    waitOpened();
    EXPECT_TRUE(windowed_test::looksDrawn(dump("title-restored"), 0, 0, 640, 1024));
}

TEST_F(WindowedLife, AnotherWindowTakingTheFocusSendsTheGameAwayAndAClickBringsItBack) {
    launch();
    waitOpened();
    // Another program's window (x11-apps' logo) comes up and takes the focus.
    CxGameProcess other;
    ASSERT_TRUE(other.start(CxProcessStats::findOnPath("xlogo"), {"-geometry", "200x200+0+0"},
                            {{"DISPLAY", server_->display()}}));
    std::string logo;
    for (int tries = 0; tries < 100 && logo.empty(); ++tries) {
        logo = server_->run({"xdotool", "search", "--onlyvisible", "--class", "xlogo"}).out;
        if (logo.empty()) pause(0.05);
    }
    ASSERT_FALSE(logo.empty()) << "no logo window";
    logo = logo.substr(0, logo.find('\n'));
    EXPECT_EQ(server_->run({"xdotool", "windowactivate", "--sync", logo}).status, 0);
    waitView([](const json& f) { return f.value("background", false); });
    const uint64_t frames = framesOf(view());
    pause(1);
    EXPECT_EQ(framesOf(view()), frames) << "no frame drawn without the focus";
    // A click on the game's window gives it the focus again (on the map's empty grass).
    click({80, 300});
    waitView([](const json& f) { return !f.value("background", true); });
    pause(0.3);
    EXPECT_GT(framesOf(view()), frames) << "drawing again";
}

TEST_F(WindowedLife, ClosingTheWindowSavesAndEnds) {
    launch();
    // A change that only the save on closing can keep: music switched off in the settings.
    clickNode({{"tag", 4003}});
    waitFor({{"class", "CxUiConfigPopup"}});
    pause(0.6);
    clickNode({{"tag", 12018}});
    pause(0.3);
    ASSERT_EQ(ask({{"cmd", "progress"}})["progress"].value("hdr_enabled_music", -1), 0);
    const json saved = closeWindow();
    ASSERT_FALSE(saved.is_null()) << "the game did not end well when its window was closed";
    EXPECT_EQ(saved.value("hdr_enabled_music", -1), 0) << "saved on closing";
}

}  // namespace
