// The desktop bridge: the web opener, share files, the cache folder, quitting, and the services
// that only log.
#include "platform/desktop/platform_bridge_desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/file_utils.h"
#include "platform/common/platform_access.h"
#include "platform/common/platform_names.h"
#include "platform/desktop/desktop_main.h"
#include "platform/desktop/web_address.h"
#include "tests/platform/log_capture.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ccx::CCxPlatformBridgeDesktop;
using platform_test::LogCapture;
using platform_test::readFile;
using platform_test::TempFolder;

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
  public:
    void set(const char* name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class DesktopBridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        eng::FileUtils::getInstance()->setWritablePath(folder.file("writable") + "/");
        bridge.setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        eng::FileUtils::getInstance()->setWritablePath("");
        ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
    }

    std::vector<fs::path> shareFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(CCxPlatformBridgeDesktop::getShareFolder(), ec)) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    TempFolder folder;
    CCxPlatformBridgeDesktop bridge;
    std::vector<std::vector<std::string>> launched;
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

TEST_F(DesktopBridgeTest, SharesBecomeFilesBesideEachOtherAndNothingIsOverwritten) {
    folder.write("cache/shot.png", "\x89PNG picture bytes");
    LogCapture log;
    bridge.sendSnsMsg("sns_share", "SCORE 1200\n\xE3\x83\xA9 Win", folder.file("cache/shot.png"), nullptr);
    bridge.sendSnsMsg("sns_share", "second", folder.file("cache/shot.png"), nullptr);
    bridge.sendSnsMsg("sns_line", "no picture", "", nullptr);
    bridge.sendSnsMsg("../../escape", "odd kind", folder.file("cache/missing.png"), nullptr);
    std::string text = log.take();

    std::vector<fs::path> files = shareFiles();
    ASSERT_EQ(files.size(), 6u);  // two shares with pictures, two without
    std::vector<std::string> messages, pictures;
    for (const fs::path& file : files) {
        EXPECT_EQ(file.parent_path().string() + "/", CCxPlatformBridgeDesktop::getShareFolder());
        EXPECT_EQ(file.filename().string().rfind("share-", 0), 0u) << file;
        if (file.extension() == ".txt") messages.push_back(readFile(file.string()));
        if (file.extension() == ".png") pictures.push_back(readFile(file.string()));
    }
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages,
              (std::vector<std::string>{"SCORE 1200\n\xE3\x83\xA9 Win", "no picture", "odd kind", "second"}));
    EXPECT_EQ(pictures, (std::vector<std::string>{"\x89PNG picture bytes", "\x89PNG picture bytes"}));
    EXPECT_NE(text.find("share: message saved to " + CCxPlatformBridgeDesktop::getShareFolder()),
              std::string::npos);
    EXPECT_NE(text.find("could not be copied"), std::string::npos) << text;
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
