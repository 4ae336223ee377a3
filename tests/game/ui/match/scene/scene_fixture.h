// The match scene's stage: the table's stage (sheets, string tables, a new player, the dummy audio
// driver) with the notification layer and a recording bridge, a match scene made the running
// scene on a game started through the rules, and helpers that run time and play as a player.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/action_manager.h"
#include "engine/scene/director.h"
#include "framework/app/inspect/text_key.h"
#include "framework/ui/key_press.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_helpers.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"
#include "game/progress/game_entity.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/guide/ui_maho_guide.h"
#include "game/ui/match/popup/ui_maho_result_popup.h"
#include "game/ui/match/scene/ui_maho_scene.h"
#include "game/ui/meta/ui_notification_layer.h"
#include "game/ui/meta/ui_pop_label.h"
#include "game/ui/meta/ui_template.h"
#include "platform/common/platform_access.h"
#include "tests/game/ui/match/popup/popup_fixture.h"
#include "tests/game/ui/match/table/table_fixture.h"
#include "tests/platform/common/recording_bridge.h"

namespace scene_test {

using ccx::testing::kFrame;

/// Rooms the tests play in.
inline constexpr uint32_t kFarm = 6;       // one round, untimed
inline constexpr uint32_t kPub = 1;        // two rounds, untimed
inline constexpr uint32_t kAcro = 3;       // three rounds, 180 s a seat and round
inline constexpr uint32_t kTheatrum = 10;  // five rounds, 180 s a seat and round

/// The texts of the scene's messages (its pop labels), in the order they were added.
inline std::vector<std::string> messagesOf(const eng::Node* scene) {
    std::vector<std::string> texts;
    for (eng::Node* child : scene->getChildren()) {
        auto* pop = dynamic_cast<CxUiPopLabel*>(child);
        if (pop && pop->getLabel()) texts.push_back(pop->getLabel()->getString());
    }
    return texts;
}
/// The scene's direct children of a type.
template <typename T>
std::vector<T*> childrenOf(const eng::Node* node) {
    std::vector<T*> found;
    for (eng::Node* child : node->getChildren())
        if (auto* hit = dynamic_cast<T*>(child)) found.push_back(hit);
    return found;
}

class SceneTest : public table_test::TableTest {
  protected:
    void SetUp() override {
        table_test::TableTest::SetUp();
        if (IsSkipped()) return;
        eng::Director::getInstance()->setNotificationNode(CxUiNotificationLayer::create());
        ccx::CCxPlatformAccess::ref()->setBridge(&bridge);
        CxMahoRandom::seed(17);
        decisions_ = std::make_unique<CxMahoSeedSource::ScopedSequence>(9);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        scene_ = nullptr;
        decisions_.reset();
        ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
        eng::Director::getInstance()->setNotificationNode(nullptr);
        table_test::TableTest::TearDown();
    }

    static CxGameEntity* progress() { return CxGameEntity::ref(); }
    /// The player has played rounds before: no tutorial guide.
    static void skipGuide() { progress()->getRoomRecord(kFarm)->round_play = 3; }

    /// A match scene with a four-player game started in the room (opened and funded first), made
    /// the running scene; fast game as asked.
    CxUiMahoScene* startScene(uint32_t roomId, bool fast = true) {
        progress()->enabled_fast_game = fast ? 1 : 0;
        popup_test::openAndFund(roomId);
        scene_ = CxUiMahoScene::create();
        if (!scene_ || !scene_->startGame(4, roomId)) {
            ADD_FAILURE() << "the game in room " << roomId << " did not start";
            return nullptr;
        }
        eng::Director::getInstance()->replaceScene(scene_.get());
        ccx::testing::step(1);
        return scene_.get();
    }
    CxUiMahoScene* scene() const { return scene_.get(); }
    CxMahoGame* game() const { return scene_->getGame(); }

    /// One frame of time without drawing it (the scheduler, then the actions).
    static void tick() {
        eng::Director* director = eng::Director::getInstance();
        director->getScheduler()->update(kFrame);
        director->getActionManager()->update(kFrame);
        eng::AutoreleasePool::current().drain();
    }
    /// Ticks until `done` holds (checked before every frame), at most `seconds`.
    static bool tickUntil(const std::function<bool()>& done, double seconds) {
        for (int frames = static_cast<int>(seconds / kFrame); frames > 0; --frames) {
            if (done()) return true;
            tick();
        }
        return done();
    }
    static void tickSeconds(double seconds) {
        for (int frames = static_cast<int>(seconds / kFrame + 0.5); frames > 0; --frames) tick();
    }

    /// A menu item a touch could press now, searched under a node.
    static eng::MenuItem* pressable(eng::Node* under, int tag) {
        auto* item = under ? ccx::Node_getChild<eng::MenuItem>(under, tag, ccx::CCxUi::Mode_Deep) : nullptr;
        return ccx::CCxIsItemPressable(item) ? item : nullptr;
    }
    /// A tap on a button, drawn first so that the touch finds it where it shows.
    void press(eng::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        ccx::testing::step(1);
        tapNode(item);
    }
    /// The human player's open turn played with a tap on the taken koma (it is thrown away).
    void dropTaken() {
        ccx::testing::step(1);
        const eng::Vec2 at = scene_->getBoard()->getTakenKomaWorldPosition();
        tap(at.x, at.y);
    }
    /// Whether the result popup is shown and its "next" works.
    bool resultReady() const {
        CxUiMahoResultPopup* result = scene_->getResultPopup();
        return result && scene_->getCurrentPopup() == result &&
               pressable(result->getMenu(), CxUiMahoResultPopup::kTagNext) != nullptr;
    }
    /// Plays the current round to its result: every human turn throws the taken koma away, the
    /// guide's pages and book are closed as a player would. False when it did not get there.
    bool playToResult(double seconds = 400) {
        for (double spent = 0; spent < seconds;) {
            const bool moved = tickUntil(
                [this] {
                    CxUiMahoLayer* board = scene_->getBoard();
                    return resultReady() || guideWaits() || bookOpen() ||
                           (board && board->isHumanTurnOpen() && !scene_->getCurrentPopup());
                },
                5);
            spent += 5;
            if (!moved) continue;
            if (resultReady()) return true;
            if (bookOpen()) {
                press(pressable(scene_->getCurrentPopup(), CxUiTag::kButton));
            } else if (guideWaits()) {
                press(scene_->getGuide()->getOkButton());
            } else {
                dropTaken();
            }
            tick();
        }
        return false;
    }
    bool guideWaits() const {
        CxUiMahoGuide* guide = scene_->getGuide();
        return guide && guide->isShown() && guide->isVisible() &&
               ccx::CCxIsItemPressable(guide->getOkButton());
    }
    bool bookOpen() const {
        CxUiWindowPopup* popup = scene_->getCurrentPopup();
        return popup && popup->getName() == "guide_book" && popup->getState() == ccx::CCxPopupView::kShown &&
               pressable(popup, CxUiTag::kButton);
    }
    /// Presses "next" on the shown result.
    void pressNext() { press(pressable(scene_->getResultPopup()->getMenu(), CxUiMahoResultPopup::kTagNext)); }

    /// The analytics events of a name sent so far, as the bridge recorded them.
    std::vector<std::string> events(const std::string& name) const {
        std::vector<std::string> found;
        for (const std::string& call : bridge.calls)
            if (call.rfind("event " + name + " ", 0) == 0) found.push_back(call);
        return found;
    }

    platform_test::RecordingBridge bridge;
    eng::RefPtr<CxUiMahoScene> scene_;

  private:
    std::unique_ptr<CxMahoSeedSource::ScopedSequence> decisions_;
};

}  // namespace scene_test
