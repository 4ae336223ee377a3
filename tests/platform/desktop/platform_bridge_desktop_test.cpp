// The desktop bridge: the web opener, shares into the pictures folder and onto the clipboard, the
// cache folder, quitting, and the services that only log.
#include "platform/desktop/platform_bridge_desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/file_utils.h"
#include "platform/common/platform_access.h"
#include "platform/common/platform_names.h"
#include "platform/desktop/desktop_main.h"
#include "platform/desktop/web_address.h"
#include "tests/platform/log_capture.h"
#include "tests/platform/read_only_folder.h"
#include "tests/platform/scoped_env.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ccx::CCxPlatformBridgeDesktop;
using platform_test::LogCapture;
using platform_test::readFile;
using platform_test::ReadOnlyFolder;
using platform_test::ScopedEnv;
using platform_test::TempFolder;

class DesktopBridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        eng::FileUtils::getInstance()->setWritablePath(folder.file("writable") + "/");
        bridge.setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        // A home of the test's own, with no user-dirs.dirs: pictures go to ~/Pictures.
        env.set("HOME", folder.file("home"));
        env.set("XDG_CONFIG_HOME", folder.file("config"));
        fs::create_directories(folder.file("home"));
        bridge.setClipboardHook([this](const std::string& text) {
            clipboard.push_back(text);
            return clipboardWorks;
        });
        bridge.setShareListener(
            [this](const ccx::CCxDesktopShareResult& result) { heard.push_back(result); });
    }
    void TearDown() override {
        eng::FileUtils::getInstance()->setWritablePath("");
        ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
    }

    // Every entry of a folder (hidden ones included), sorted.
    static std::vector<fs::path> entriesOf(const std::string& dir) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    TempFolder folder;
    ScopedEnv env;
    CCxPlatformBridgeDesktop bridge;
    std::vector<std::vector<std::string>> launched;
    std::vector<std::string> clipboard;
    bool clipboardWorks = true;
    std::vector<ccx::CCxDesktopShareResult> heard;
};

TEST_F(DesktopBridgeTest, OnlyWebAddressesReachTheOpenerAsItsOneArgument) {
    struct Case {
        const char* url;
        bool opened;
        const char* logged;  // a part of the log line
    };
    const Case cases[] = {
        {"https://example.com/about?x=1;y=$(id)", true, "opening https://example.com/"},
        {"http://example.com", true, "opening http://example.com"},
        {"self://review", false, "no store page"},
        {"self://store", false, "no store page"},
        {"self://ranking", false, "not an instruction for the platform"},
        {"file:///etc/passwd", false, "refused"},
        {"https://example.com/a b", false, "refused"},
        {"", false, "refused"},
    };
    for (const Case& c : cases) {
        launched.clear();
        LogCapture log;
        bridge.showWeb(c.url);
        std::string text = log.take();
        if (c.opened) {
            EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}})) << c.url;
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
        }
        EXPECT_NE(text.find(c.logged), std::string::npos) << c.url << ": " << text;
    }
}

TEST_F(DesktopBridgeTest, TheLogNeverShowsTheQueryOrUserOfAnAddress) {
    LogCapture log;
    bridge.showWeb("https://player:hunter2@example.com/reset?token=s3cret");
    std::string text = log.take();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
}

TEST_F(DesktopBridgeTest, TheRealLauncherStartsTheOpenerWithoutAShell) {
    CCxPlatformBridgeDesktop real;  // the default launcher
    std::string opener = folder.file("opener.sh");
    std::string out = folder.file("opened");
    folder.write("opener.sh", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > \"" + out + ".tmp\" && mv \"" +
                                  out + ".tmp\" \"" + out + "\"\n");
    chmod(opener.c_str(), 0700);
    real.setOpenerProgram(opener);
    // Through a shell this would create the marker file twice over.
    std::string marker = folder.file("pwned");
    std::string url = "https://example.com/?q=1;touch$IFS" + marker + ";$(touch$IFS" + marker + ")";
    ASSERT_TRUE(ccx::isWebAddress(url));
    real.showWeb(url);
    // The opener runs on its own; wait (boundedly) for its file.
    for (int i = 0; i < 1000 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(readFile(out), "1|" + url + "\n");
    EXPECT_FALSE(fs::exists(marker));

    real.setOpenerProgram("maho-no-such-opener");
    LogCapture log;
    real.showWeb("https://example.com");
    EXPECT_NE(log.take().find("could not start maho-no-such-opener"), std::string::npos);
}

TEST_F(DesktopBridgeTest, ASharePutsThePictureInThePicturesFolderAndTheMessageOnTheClipboard) {
    const std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(5000, '\x42');
    folder.write("cache/tarnwick_solvenir_ss.png", picture);
    const std::string shared = folder.file("cache/tarnwick_solvenir_ss.png");
    const std::string shareFolder = folder.file("home") + "/Pictures/maho";
    EXPECT_EQ(CCxPlatformBridgeDesktop::getShareFolder(), shareFolder);

    bridge.sendSnsMsg("sns_share", "#maho\nSCORE 1200\n\xE3\x83\xA9 Win", shared, nullptr);
    bridge.sendSnsMsg("sns_share", "second", shared, nullptr);
    bridge.sendSnsMsg("sns_line", "no picture", "", nullptr);

    EXPECT_EQ(clipboard,
              (std::vector<std::string>{"#maho\nSCORE 1200\n\xE3\x83\xA9 Win", "second", "no picture"}));
    ASSERT_EQ(heard.size(), 3u);
    const std::regex name(R"(maho-\d{8}-\d{6}(-2)?\.png)");
    std::vector<std::string> saved;
    for (int i = 0; i < 2; ++i) {
        const ccx::CCxDesktopShareResult& result = heard[i];
        EXPECT_TRUE(result.succeeded);
        EXPECT_TRUE(result.messageCopied);
        EXPECT_EQ(result.messageKey, ccx::CCxShareKeySaved);
        const fs::path path(result.picturePath);
        EXPECT_EQ(path.parent_path().string(), shareFolder);
        EXPECT_TRUE(std::regex_match(path.filename().string(), name)) << path;
        EXPECT_EQ(result.shownPath, "~/Pictures/maho/" + path.filename().string());
        EXPECT_EQ(readFile(result.picturePath), picture);
        saved.push_back(result.picturePath);
    }
    EXPECT_NE(saved[0], saved[1]) << "a second share in the same second gets its own name";
    EXPECT_EQ(heard[2].messageKey, ccx::CCxShareKeyCopied);
    EXPECT_TRUE(heard[2].succeeded);
    EXPECT_EQ(heard[2].picturePath, "");
    EXPECT_EQ(bridge.getLastShareResult().messageKey, ccx::CCxShareKeyCopied);
    // The two pictures and nothing else: no temporary file is left behind, no text file written.
    std::vector<fs::path> entries = entriesOf(shareFolder);
    std::sort(saved.begin(), saved.end());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].string(), saved[0]);
    EXPECT_EQ(entries[1].string(), saved[1]);
    EXPECT_FALSE(fs::exists(folder.file("writable") + "/shared"));
}

TEST_F(DesktopBridgeTest, WhatAShareDidDependsOnThePictureAndTheClipboard) {
    folder.write("cache/shot.png", "\x89PNG picture");
    folder.write("cache/empty.png", "");
    struct Case {
        const char* what;
        std::string imagePath;
        std::string message;
        bool hook, clipboardWorks;
        const char* key;
        bool succeeded, copied;
    };
    const Case cases[] = {
        {"picture, no clipboard hook", folder.file("cache/shot.png"), "m", false, true,
         ccx::CCxShareKeySavedOnly, true, false},
        {"picture, the clipboard refuses", folder.file("cache/shot.png"), "m", true, false,
         ccx::CCxShareKeySavedOnly, true, false},
        {"picture, empty message", folder.file("cache/shot.png"), "", true, true, ccx::CCxShareKeySavedOnly,
         true, false},
        {"a picture that is not there", folder.file("cache/missing.png"), "m", true, true,
         ccx::CCxShareKeyFailed, false, true},
        {"an empty picture", folder.file("cache/empty.png"), "m", true, true, ccx::CCxShareKeyFailed, false,
         true},
        {"no picture, the clipboard refuses", "", "m", true, false, ccx::CCxShareKeyNotCopied, false, false},
        {"nothing at all", "", "", true, true, ccx::CCxShareKeyNotCopied, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCxPlatformBridgeDesktop fresh;
        if (c.hook) fresh.setClipboardHook([&](const std::string&) { return c.clipboardWorks; });
        LogCapture log;
        fresh.sendSnsMsg("sns_share", c.message, c.imagePath, nullptr);
        const std::string text = log.take();
        const ccx::CCxDesktopShareResult& result = fresh.getLastShareResult();
        EXPECT_EQ(result.messageKey, c.key);
        EXPECT_EQ(result.succeeded, c.succeeded);
        EXPECT_EQ(result.messageCopied, c.copied);
        EXPECT_EQ(result.picturePath.empty(), !c.succeeded || c.imagePath.empty());
        if (!c.succeeded) {
            EXPECT_NE(text.find("[maho warning] share"), std::string::npos) << text;
        }
    }
}

TEST_F(DesktopBridgeTest, APicturesFolderThatCannotBeWrittenFailsWithAClearKeyAndClaimsNothing) {
    folder.write("cache/shot.png", "\x89PNG picture");
    const std::string shot = folder.file("cache/shot.png");
    const std::string shareFolder = folder.file("home") + "/Pictures/maho";
    {
        fs::create_directories(shareFolder);
        ReadOnlyFolder readOnly(shareFolder);
        if (!readOnly.isReadOnly()) GTEST_SKIP() << "this system lets the test write into a read-only folder";
        LogCapture log;
        bridge.sendSnsMsg("sns_share", "read-only", shot, nullptr);
        EXPECT_NE(log.take().find("cannot write the picture into " + shareFolder), std::string::npos);
    }
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].succeeded);
    EXPECT_EQ(heard[0].messageKey, ccx::CCxShareKeyFailed);
    EXPECT_EQ(heard[0].picturePath, "");
    EXPECT_EQ(heard[0].shownPath, "~/Pictures/maho") << "the folder the picture could not go to";
    EXPECT_TRUE(heard[0].messageCopied) << "the message still reaches the clipboard";
    EXPECT_TRUE(entriesOf(shareFolder).empty()) << "not even a temporary file";

    // A file where the folder should be, and no home at all.
    fs::remove_all(folder.file("home") + "/Pictures");
    folder.write("home/Pictures", "a file, not a folder");
    bridge.sendSnsMsg("sns_share", "blocked", shot, nullptr);
    env.set("HOME", std::nullopt);
    bridge.sendSnsMsg("sns_share", "homeless", shot, nullptr);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[1].messageKey, ccx::CCxShareKeyFailed);
    EXPECT_EQ(heard[1].shownPath, "~/Pictures/maho");
    EXPECT_EQ(heard[2].messageKey, ccx::CCxShareKeyFailed);
    EXPECT_EQ(heard[2].shownPath, "");
    EXPECT_FALSE(heard[1].succeeded || heard[2].succeeded);
}

TEST_F(DesktopBridgeTest, TheUserDirsFileChoosesThePicturesFolder) {
    folder.write("cache/shot.png", "\x89PNG picture");
    folder.write("config/user-dirs.dirs",
                 "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    bridge.sendSnsMsg("sns_share", "m", folder.file("cache/shot.png"), nullptr);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(fs::path(heard[0].picturePath).parent_path().string(), folder.file("home") + "/Bilder/maho");
    EXPECT_EQ(heard[0].shownPath.rfind("~/Bilder/maho/maho-", 0), 0u) << heard[0].shownPath;
}

TEST_F(DesktopBridgeTest, ShownPathsWriteTheHomeAsATilde) {
    const std::string home = folder.file("home");
    EXPECT_EQ(CCxPlatformBridgeDesktop::getShownPath(home + "/Pictures/maho/a.png"), "~/Pictures/maho/a.png");
    EXPECT_EQ(CCxPlatformBridgeDesktop::getShownPath(home), "~");
    EXPECT_EQ(CCxPlatformBridgeDesktop::getShownPath(home + "2/a.png"), home + "2/a.png");
    EXPECT_EQ(CCxPlatformBridgeDesktop::getShownPath("/srv/pictures/a.png"), "/srv/pictures/a.png");
    env.set("HOME", home + "/");
    EXPECT_EQ(CCxPlatformBridgeDesktop::getShownPath(home + "/a.png"), "~/a.png");
}

TEST_F(DesktopBridgeTest, TheCacheFolderFollowsTheDesktopConventions) {
    folder.write("blocked", "a file where a folder should be");
    struct Case {
        std::optional<std::string> cacheHome, home;
        std::string expected;  // "" for none
    };
    const Case cases[] = {
        {folder.file("xdg"), folder.file("home"), folder.file("xdg") + "/maho"},
        {std::string("relative/cache"), folder.file("home"), folder.file("home") + "/.cache/maho"},
        {std::string(""), folder.file("home"), folder.file("home") + "/.cache/maho"},
        {std::nullopt, folder.file("home"), folder.file("home") + "/.cache/maho"},
        {std::nullopt, std::nullopt, ""},
        {folder.file("blocked"), folder.file("home"), ""},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.set("XDG_CACHE_HOME", c.cacheHome);
        env.set("HOME", c.home);
        std::string dir = bridge.getExternalCacheDir();
        EXPECT_EQ(dir, c.expected) << c.cacheHome.value_or("(unset)");
        if (!dir.empty()) {
            EXPECT_TRUE(fs::is_directory(dir)) << dir;
        }
    }
}

TEST_F(DesktopBridgeTest, ServicesADesktopLacksOnlyLogAndAdvertisementsAreNeverShown) {
    LogCapture log;
    bridge.onLaunched();
    bridge.sendAnalyticsEvent(ccx::CCxEventRoomStart, ccx::CCxEventParamRoom, std::string("hall"));
    bridge.sendAnalyticsEvent(ccx::CCxEventGainBonusCoin, "", 0);
    bridge.sendRecordToLeaderboard();
    bridge.showLeaderboard(ccx::CCxLeaderboardDefault);
    bridge.showBannerAd(ccx::CCxAdSpotBannerBottom, true);
    EXPECT_FALSE(bridge.showFullAd(ccx::CCxAdSpotFullAward));
    std::string text = log.take();
    for (const char* line :
         {"[maho debug] analytics: room_start room=hall", "[maho debug] analytics: gain_bonus_coin =0",
          "[maho debug] leaderboard: values offered", "[maho debug] leaderboard: show \"default\"",
          "[maho debug] ads: full-screen ad_spot_full_award not shown"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    EXPECT_TRUE(launched.empty());
    // And it says so, so that the screens offer their own forms (the local records, a notice).
    EXPECT_FALSE(bridge.hasService(ccx::CCxPlatformService::kLeaderboard));
    EXPECT_FALSE(bridge.hasService(ccx::CCxPlatformService::kStorePage));
    ccx::CCxPlatformAccess::ref()->setBridge(&bridge);
    EXPECT_FALSE(ccx::CCxPlatformAccess::ref()->hasService(ccx::CCxPlatformService::kStorePage));
    ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
}

TEST_F(DesktopBridgeTest, FinishingAsksTheApplicationToQuit) {
    LogCapture log;
    bridge.finishApplication();  // nothing installed yet: only a warning
    EXPECT_NE(log.take().find("no way to quit"), std::string::npos);
    int quits = 0;
    bridge.setQuitCallback([&] { ++quits; });
    bridge.finishApplication();
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopBridgeTest, TheStartHookRegistersTheBridgeBeforeTheApplicationExists) {
    int quits = 0;
    ccx::CCxPlatformBridge* seenByApplication = nullptr;
    LogCapture log;
    ccx::CCxPlatformBridgeDesktop* registered = CxDesktopMain::startHook(
        [&] { ++quits; }, [&] { seenByApplication = ccx::CCxPlatformAccess::ref()->getBridge(); });
    std::string text = log.take();
    EXPECT_NE(registered, nullptr);
    EXPECT_EQ(seenByApplication, registered);
    EXPECT_NE(text.find("[maho debug] main: "), std::string::npos) << text;
    ccx::CCxPlatformAccess::ref()->finishApplication();
    EXPECT_EQ(quits, 1);
    // A second start keeps the one bridge.
    EXPECT_EQ(CxDesktopMain::startHook(nullptr), registered);
}

}  // namespace
