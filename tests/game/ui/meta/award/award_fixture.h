// The award scene's stage: the effects' stage (sheets, string tables, a new player, the dummy
// audio driver, time stepped frame by frame) with the notification layer installed, a recording
// bridge, and games finished through the rules with the final scores a test needs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/director.h"
#include "engine/text/label.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/inspect/text_key.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/node_helpers.h"
#include "game/app/share/helper_sns.h"
#include "game/match/maho_item_bill.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/progress/game_item_manager.h"
#include "game/progress/maho_game.h"
#include "game/ui/meta/award/ui_award_popup.h"
#include "game/ui/meta/award/ui_award_scene.h"
#include "game/ui/meta/ui_notification_layer.h"
#include "platform/common/platform_access.h"
#include "tests/game/ui/match/fx/fx_fixture.h"
#include "tests/platform/common/recording_bridge.h"
#include "tests/platform/temp_folder.h"

namespace award_test {

using fx_test::near;

/// The rooms the tests play in.
inline constexpr uint32_t kFarm = 6;    // level 1, one round: never an advertisement
inline constexpr uint32_t kFamily = 5;  // level 2, one round: an advertisement 6 times in 10
inline constexpr uint32_t kPub = 1;     // level 3, two rounds: always an advertisement
inline constexpr uint32_t kMarket = 7;  // 32 coins for the first place only
inline constexpr uint32_t kExpert = 2;  // 30 coins for the first two places, a ticket for the first
inline constexpr uint32_t kAcro = 3;    // 300, 100 and 50 coins for the first three places

/// A bridge that, like the desktop's, reports a notice for the player during a share.
class NoticeBridge : public platform_test::RecordingBridge {
  public:
    void sendSnsMsg(const std::string& kind, const std::string& message, const std::string& imagePath,
                    const eng::Image* image) override {
        RecordingBridge::sendSnsMsg(kind, message, imagePath, image);
        if (!noticeKey.empty()) CxHelperSns::reportShare(noticeKey, imagePath);
    }
    /// The key reported ("" reports nothing, as a phone whose own dialog takes over).
    std::string noticeKey;
};

class AwardTest : public fx_test::FxTest {
  protected:
    void SetUp() override {
        FxTest::SetUp();
        if (IsSkipped()) return;
        eng::Director::getInstance()->setNotificationNode(CxUiNotificationLayer::create());
        bridge.cacheDir = cache.path();
        ccx::CCxPlatformAccess::ref()->setBridge(&bridge);
        ccx::CCxAudioManager::ref()->getMusic()->setFadeVolume(0, 0, 1.0f, false);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
        FxTest::TearDown();
    }

    static CxGameEntity* progress() { return CxGameEntity::ref(); }
    static int32_t own(int kind) { return progress()->getItemOwn(kind); }

    /// A game in the room, set up through the rules on the player's progress (the room opened and
    /// its fee funded), whose seats end with these opes, ranked and rewarded by `endGame`.
    static eng::RefPtr<CxMahoGame> finishedGame(uint32_t roomId, const std::array<int32_t, 4>& scores) {
        progress()->getRoomRecord(roomId)->lock_state = 1;
        const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(roomId);
        CxGameItemManager* wallet = progress()->getWallet();
        wallet->setItemOwn(kGameItemCoin, own(kGameItemCoin) + room.feeCoin);
        wallet->setItemOwn(kGameItemTicket, own(kGameItemTicket) + room.feeTicket);
        wallet->setItemOwn(kGameItemBtally, own(kGameItemBtally) + room.feeBtally);
        eng::RefPtr<CxMahoGame> game = CxMahoGame::create();
        EXPECT_TRUE(game->startGame(4, roomId));
        for (uint32_t seat = 0; seat < 4; ++seat) game->editRecord().seats[seat].score = scores[seat];
        game->endGame();
        return game;
    }
    /// Sets the player's experience as if the player had held just enough before the game for
    /// the game's experience (already gained) to raise the level by `levels`.
    static void setLevelsGained(const CxMahoGame& game, uint32_t levels) {
        const int32_t gained = game.getRecord().seats[0].gameReward.experience;
        for (int32_t before = 0; before < 10'000'000; ++before) {
            const uint32_t from = CxGameEntityBase::getLevel(static_cast<uint32_t>(before));
            const uint32_t to = CxGameEntityBase::getLevel(static_cast<uint32_t>(before + gained));
            if (to - from != levels) continue;
            progress()->getWallet()->setItemOwn(kGameItemExperience, before + gained);
            return;
        }
        ADD_FAILURE() << "no experience gives " << levels << " levels for " << gained;
    }

    /// A new award scene showing the game, made the running scene; the clock starts as its
    /// animation does. Tests that only read the nodes and the sounds may leave the scene and the
    /// notifications undrawn (hidden): their actions run all the same, and a frame costs a
    /// fraction of a drawn one.
    CxUiAwardScene* showAward(CxMahoGame* game, bool drawn = true) {
        CxUiAwardScene* award = CxUiAwardScene::create();
        EXPECT_NE(award, nullptr);
        if (!award) return nullptr;
        held = award;
        award->showAward(game);
        award->setVisible(drawn);
        if (eng::Node* notifications = eng::Director::getInstance()->getNotificationNode())
            notifications->setVisible(drawn);
        eng::Director::getInstance()->replaceScene(award);
        ccx::testing::step(1);  // the scene enters; its actions run from the next frame on
        startClock();
        return award;
    }

    /// Draws the scene and the notifications again (after `showAward(game, false)`), for touches,
    /// keys and pictures, which need them shown.
    void reveal() {
        if (held) held->setVisible(true);
        if (eng::Node* notifications = eng::Director::getInstance()->getNotificationNode())
            notifications->setVisible(true);
    }

    CxUiAwardPopup* popup() const { return held ? held->getPopup() : nullptr; }
    /// The row of a seat (inside the scroll view's container).
    eng::Node* row(uint32_t seat) const {
        return popup() ? ccx::Node_find(popup(), CxUiAwardPopup::kTagRow + static_cast<int>(seat)) : nullptr;
    }
    /// The popup's children with a tag.
    std::vector<eng::Node*> popupChildren(int tag) const {
        std::vector<eng::Node*> found;
        if (!popup()) return found;
        for (eng::Node* child : popup()->getChildren()) {
            if (child->getTag() == tag) found.push_back(child);
        }
        return found;
    }
    /// The pop label whose text has the key, or none.
    eng::Node* popLabel(const std::string& key) const {
        for (eng::Node* label : popupChildren(CxUiAwardPopup::kTagPopLabel)) {
            if (auto* frame = dynamic_cast<ccx::CCxLabelFrame*>(label)) {
                if (ccx::getTextKey(frame->getLabel()) == key) return label;
            }
        }
        return nullptr;
    }
    /// The texts of a node's labels among its direct children, in order.
    static std::vector<std::string> labelTexts(const eng::Node* node) {
        std::vector<std::string> texts;
        for (eng::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) texts.push_back(label->getString());
        }
        return texts;
    }

    platform_test::TempFolder cache;
    NoticeBridge bridge;
    eng::RefPtr<CxUiAwardScene> held;
};

}  // namespace award_test
