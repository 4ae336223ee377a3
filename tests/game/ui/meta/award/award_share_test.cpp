// Sharing from the award: the bridge gets the kind, the message of the player's place and the
// saved picture's path; a notice the platform gives is shown on a ribbon; the picture is the
// screen at that moment without the over decoration and the notification layer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/menu/menu.h"
#include "engine/render/image.h"
#include "framework/app/text/string_resource.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/meta/ui_pop_label.h"
#include "tests/game/ui/meta/award/award_fixture.h"

namespace award_test {
namespace {

eng::Node* shareButton(CxUiAwardPopup* popup) {
    return popup->getMenu()->getChildByTag(CxUiAwardPopup::kTagShare);
}

std::string wrapped(const std::string& text) {
    return ccx::CCxGetStr("sns_tag") + "\n" + text + "\n" + ccx::CCxGetStr("market_url_and");
}

TEST_F(AwardTest, ShareHandsThePlaceToTheBridgeAndShowsTheNotice) {
    eng::RefPtr<CxMahoGame> game = finishedGame(kExpert, {5400, 5600, 4100, 4900});
    showAward(game.get(), false);
    runTo(popup()->getMenuEnableTime() + 0.1f);
    reveal();
    bridge.noticeKey = "msg_share_saved";
    bridge.calls.clear();
    tapNode(shareButton(popup()));
    held->setVisible(false);  // the rest needs no drawing

    const std::string path = cache.path() + "/tarnwick_solvenir_ss.png";
    const std::string text = game->getRoomName() + " Rank 2. 5400opes.";
    EXPECT_EQ(bridge.calls, std::vector<std::string>{"sns sns_share '" + wrapped(text) + "' " + path});
    eng::RefPtr<eng::Image> saved = eng::Image::create();
    ASSERT_TRUE(saved->initWithImageFile(path));
    EXPECT_EQ(saved->getWidth(), 480);
    EXPECT_EQ(saved->getHeight(), 585);

    auto* notice = dynamic_cast<CxUiPopLabel*>(popup()->getChildByName(CxUiAwardPopup::kNoticeName));
    ASSERT_NE(notice, nullptr);
    std::string expected = ccx::CCxGetStr("msg_share_saved");
    expected.replace(expected.find("{path}"), 6, path);
    EXPECT_EQ(notice->getLabel()->getString(), expected);
    EXPECT_EQ(ccx::getTextKey(notice->getLabel()), "msg_share_saved");
    EXPECT_EQ(notice->getTag(), CxUiAwardPopup::kTagPopLabel);
    startClock();
    runTo(0.1f);
    EXPECT_TRUE(notice->isVisible());

    // Another share replaces the notice; the last one goes once it has played (5 s).
    runTo(2);
    bridge.noticeKey = "msg_share_copied";
    popup()->share(*game);
    int notices = 0;
    for (eng::Node* child : popup()->getChildren())
        notices += child->getName() == CxUiAwardPopup::kNoticeName;
    EXPECT_EQ(notices, 1);
    auto* second = static_cast<CxUiPopLabel*>(popup()->getChildByName(CxUiAwardPopup::kNoticeName));
    EXPECT_EQ(second->getLabel()->getString(), ccx::CCxGetStr("msg_share_copied"));
    runTo(7.1f);
    EXPECT_EQ(popup()->getChildByName(CxUiAwardPopup::kNoticeName), nullptr);

    // A platform with its own dialog reports nothing: no ribbon.
    bridge.noticeKey.clear();
    popup()->share(*game);
    EXPECT_EQ(popup()->getChildByName(CxUiAwardPopup::kNoticeName), nullptr);
    EXPECT_EQ(bridge.calls.size(), 3u);
}

// A design point of the 640 x 1024 window in the award picture: the band from 232 to 1012,
// 0.75 pixels a unit, rows from the top.
eng::Color4B inPicture(const eng::Image* picture, float x, float y) {
    return picture->getPixel(static_cast<int>(x * 0.75f), static_cast<int>((1012 - y) * 0.75f));
}

int distance(const eng::Color4B& a, const eng::Color4B& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST_F(AwardTest, TheSharePictureIsTheScreenWithoutTheDecorationAndTheNotifications) {
    // A last place: no shower and no fireworks, so the screen holds still once it is over.
    eng::RefPtr<CxMahoGame> game = finishedGame(kExpert, {4100, 4900, 5300, 4700});
    CxUiAwardScene* award = showAward(game.get(), false);
    runTo(popup()->getMenuEnableTime() + 1);
    reveal();
    // Something in the notification layer, over the white back left of the window.
    eng::Node* notifications = eng::Director::getInstance()->getNotificationNode();
    auto* marker = eng::LayerColor::create(eng::Color4B(0, 0, 255, 255), 40, 40);
    marker->setPosition(20, 300);
    notifications->addChild(marker);

    const eng::RefPtr<eng::Image> shown = drawFrame();
    award->getOverDecor()->setVisible(false);
    notifications->setVisible(false);
    const eng::RefPtr<eng::Image> bare = drawFrame();
    award->getOverDecor()->setVisible(true);
    notifications->setVisible(true);
    keepShot(shown, "award_share_shown");
    keepShot(bare, "award_share_bare");

    tapNode(shareButton(popup()));
    EXPECT_TRUE(award->getOverDecor()->isVisible()) << "back after the picture";
    EXPECT_TRUE(notifications->isVisible());
    eng::RefPtr<eng::Image> picture = eng::Image::create();
    ASSERT_TRUE(picture->initWithImageFile(cache.path() + "/tarnwick_solvenir_ss.png"));
    keepShot(picture, "award_share_picture");

    // Flat places: the back at both sides and the title bar (under the decoration's dark
    // frame), the marker's place, the window's inside below the rows, a row's backing.
    const struct {
        const char* what;
        float x, y;
        bool darkened;  // the decoration or the marker changes it on the screen
    } probes[] = {{"left back", 30, 600, true},     {"right back", 612, 700, true},
                  {"marker", 40, 320, true},        {"window inside", 320, 270, false},
                  {"row backing", 180, 640, false}, {"title bar", 150, 985, true}};
    for (const auto& p : probes) {
        SCOPED_TRACE(p.what);
        const eng::Color4B onScreen = at(shown, p.x, p.y);
        const eng::Color4B without = at(bare, p.x, p.y);
        const eng::Color4B inShare = inPicture(picture.get(), p.x, p.y);
        EXPECT_LE(distance(inShare, without), 8)
            << "as the screen shows it without decoration and notifications";
        if (p.darkened) {
            EXPECT_GE(distance(onScreen, without), 16) << "a place where the difference shows";
        }
    }
}

}  // namespace
}  // namespace award_test
