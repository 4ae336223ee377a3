// A share on the desktop from start to end: the screen's picture in the pictures folder, the
// message on the clipboard, and the notice for the screen, or a clear failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "framework/app/share/clipboard.h"
#include "framework/app/share/sns_kind.h"
#include "game/app/share/helper_sns.h"
#include "game/app/share_desktop/helper_sns_desktop.h"
#include "platform/desktop/platform_bridge_desktop.h"
#include "tests/game/app/share/share_fixture.h"
#include "tests/platform/read_only_folder.h"
#include "tests/platform/scoped_env.h"

namespace share_test {
namespace {

namespace fs = std::filesystem;

// Puts the real desktop bridge where the message tests use a recording one, so files and the
// clipboard are truly written. The home and its config and cache folders are redirected to a
// temporary folder, which keeps the user's own pictures out of it.
class DesktopShareTest : public SharePictureTest {
  protected:
    void SetUp() override {
        SharePictureTest::SetUp();
        env.set("HOME", home.path());
        env.set("XDG_CONFIG_HOME", home.file(".config"));
        env.set("XDG_CACHE_HOME", home.file(".cache"));
        CxHelperSnsDesktop::connect(&desktop);
        // From here on shares sent through CxHelperSns reach this bridge, replacing whatever
        // bridge was set before.
        ccx::CCxPlatformAccess::ref()->setBridge(&desktop);
    }
    void TearDown() override {
        // The bridge is a member of the fixture, so the global access point must let go of it
        // before it is destroyed.
        ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
        SharePictureTest::TearDown();
    }

    platform_test::TempFolder home;
    platform_test::ScopedEnv env;
    ccx::CCxPlatformBridgeDesktop desktop;
};

TEST_F(DesktopShareTest, ThePictureGoesToThePicturesFolderAndTheMessageToTheClipboard) {
    eng::RefPtr<CxMahoGame> game = gameWithRound(kFarm, kRich, kOneHand, kNoHand1, kNoHand2);
    const CxHelperSns::Result result = CxHelperSns::sendMsgOnRoundResult(ccx::CCxSnsShare, *game);
    EXPECT_EQ(result.imagePath, home.file(".cache/maho/tarnwick_solvenir_ss.png"));
    EXPECT_EQ(ccx::CCxClipboard::getText(), result.message);
    // The score is the sum of the parts listed after it: 260 + 50 + 143 = 453.
    EXPECT_EQ(result.message, wrapped("SCORE 453\nI.Lineage260,I.Clan50,Koma143\nFarmWin"));

    const ccx::CCxDesktopShareResult& shared = desktop.getLastShareResult();
    // The checks below open the picture by this path, so they make sense only after a successful
    // share.
    ASSERT_TRUE(shared.succeeded);
    EXPECT_EQ(fs::path(shared.picturePath).parent_path(), fs::path(home.file("Pictures/maho")));
    // The name is built from digits for date and time, as in maho-20250101-120000.png, so the test
    // checks its shape and takes the actual name from the result.
    EXPECT_TRUE(std::regex_match(fs::path(shared.picturePath).filename().string(),
                                 std::regex(R"(maho-\d{8}-\d{6}\.png)")));
    // The shared picture is a byte for byte copy of the one in the cache.
    EXPECT_EQ(platform_test::readFile(shared.picturePath), platform_test::readFile(result.imagePath));
    eng::RefPtr<eng::Image> picture = load(shared.picturePath);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getWidth(), 480);
    EXPECT_EQ(picture->getHeight(), 720);

    EXPECT_EQ(result.noticeKey, "msg_share_saved");
    // The notice shortens the home folder to "~", while picturePath keeps the full path.
    EXPECT_EQ(result.noticePath, "~/Pictures/maho/" + fs::path(shared.picturePath).filename().string());
    EXPECT_EQ(result.getNoticeText(),
              "Picture saved to\n" + result.noticePath + "\nThe message is on the clipboard.");

    // A kind without a picture: the message alone, on the clipboard.
    const CxHelperSns::Result line = CxHelperSns::sendMsgOnAward(ccx::CCxSnsLine, *game);
    EXPECT_EQ(line.noticeKey, "msg_share_copied");
    EXPECT_EQ(line.getNoticeText(), "The message is on the clipboard.");
    // The second share replaces the text that the first one left on the clipboard.
    EXPECT_EQ(ccx::CCxClipboard::getText(), line.message);
}

TEST_F(DesktopShareTest, APicturesFolderThatCannotBeWrittenIsSaidPlainly) {
    eng::RefPtr<CxMahoGame> game = gameWithRound(kFarm, kRich, kOneHand, kNoHand1, kNoHand2);
    // Pictures has to exist before it can be made read-only; its maho subfolder does not, so the
    // share would have to create it there.
    fs::create_directories(home.file("Pictures"));
    CxHelperSns::Result result;
    {
        platform_test::ReadOnlyFolder readOnly(home.file("Pictures"));
        // Some users, such as root, can write despite the permissions; the failure cannot be
        // provoked then.
        if (!readOnly.isReadOnly()) GTEST_SKIP() << "this system lets the test write into a read-only folder";
        result = CxHelperSns::sendMsgOnRoundResult(ccx::CCxSnsShare, *game);
    }
    EXPECT_FALSE(result.imagePath.empty()) << "the cache picture itself was saved";
    EXPECT_FALSE(desktop.getLastShareResult().succeeded);
    EXPECT_EQ(result.noticeKey, "msg_share_failed");
    EXPECT_EQ(result.getNoticeText(), "The picture could not be saved in\n~/Pictures/maho");
    // The result keeps a key and a path, not finished text, so the same result reads in Japanese
    // once the language changes.
    ASSERT_TRUE(loadLanguage(true));
    EXPECT_EQ(result.getNoticeText(),
              "\xE7\x94\xBB\xE5\x83\x8F\xE3\x82\x92\xE4\xBF\x9D\xE5\xAD\x98\xE3\x81\xA7\xE3\x81\x8D\xE3\x81"
              "\xBE\xE3\x81"
              "\x9B\xE3\x82\x93\xE3\x81\xA7\xE3\x81\x97\xE3\x81\x9F\n~/Pictures/maho");
    // The failed share leaves nothing behind, not even an empty maho folder.
    EXPECT_TRUE(fs::is_empty(home.file("Pictures")));
}

}  // namespace
}  // namespace share_test
