// The stage of the title's tests: the dialog stage with a writable folder of the test's own, a
// save passcode, a recording bridge (a phone's, unless told what it lacks), and the title opened
// as the running scene.
#pragma once

#include <string>

#include "engine/core/file_utils.h"
#include "engine/scene/director.h"
#include "engine/sprite/scale9_sprite.h"
#include "framework/doc/doc_view.h"
#include "framework/ui/popup_view.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/title/ui_title_map_layer.h"
#include "game/ui/meta/title/ui_title_menu_layer.h"
#include "game/ui/meta/title/ui_title_scene.h"
#include "game/ui/meta/ui_template.h"
#include "platform/common/platform_access.h"
#include "tests/game/ui/meta/dialog_fixture.h"
#include "tests/platform/common/recording_bridge.h"
#include "tests/platform/temp_folder.h"

namespace title_test {

inline constexpr const char* kPassCode = "0123456789abcdef";

class TitleTest : public cx::testing::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped()) return;
        eng::FileUtils::getInstance()->setWritablePath(data.path() + "/");
        ccx::CCxPlatformAccess::ref()->setBridge(&bridge);
        progress()->setPassCodeText(kPassCode);
        progress()->resetAllDataAndUnProtect();
        progress()->clearDirtyStore();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        title_.reset();
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(progress());
        CxUiTitleScene::setMatchSceneFactory(nullptr);
        ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
        DialogTest::TearDown();
        progress()->resetAllDataAndUnProtect();
        eng::FileUtils::getInstance()->setWritablePath("");
    }

    static CxGameEntity* progress() { return CxGameEntity::ref(); }

    /// A new title as the running scene, drawn once (so it is shown and its frame draw runs).
    CxUiTitleScene* openTitle() {
        CxUiTitleScene* title = CxUiTitleScene::create();
        title_ = title;
        eng::Director::getInstance()->replaceScene(title);
        ccx::testing::step(1);
        return title;
    }
    CxUiTitleScene* title() const { return title_.get(); }
    /// The running scene as a title (a restart or a game replaces the one opened).
    static CxUiTitleScene* runningTitle() {
        return dynamic_cast<CxUiTitleScene*>(eng::Director::getInstance()->getRunningScene());
    }

    /// The scene's popup of that type that is not hiding or hidden, or none.
    template <typename T>
    static T* popupOf(eng::Node* scene) {
        if (!scene) return nullptr;
        for (eng::Node* child : scene->getChildren()) {
            auto* popup = dynamic_cast<T*>(child);
            if (!popup) continue;
            const int state = popup->getState();
            if (state != ccx::CCxPopupView::kHidden && state != ccx::CCxPopupView::kHiding) return popup;
        }
        return nullptr;
    }
    /// How many popups the scene holds (in any state).
    static int popupCount(eng::Node* scene) {
        int count = 0;
        for (eng::Node* child : scene->getChildren())
            count += dynamic_cast<ccx::CCxPopupView*>(child) ? 1 : 0;
        return count;
    }
    /// The map button with that tag on the title's map.
    eng::MenuItem* mapButton(int tag) const {
        return title_ && title_->getMapLayer() ? title_->getMapLayer()->getButton(tag) : nullptr;
    }
    eng::MenuItem* menuButton(int tag) const {
        eng::Menu* menu = title_ && title_->getMenuLayer() ? title_->getMenuLayer()->getMenu() : nullptr;
        return menu ? dynamic_cast<eng::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
    }
    /// The text keys of the scene's pop labels, oldest first.
    static std::vector<std::string> popLabelKeys(eng::Node* scene) {
        std::vector<std::string> keys;
        for (eng::Node* child : scene->getChildren()) {
            if (child->getTag() == CxUiTitleScene::kTagPopLabel) keys.push_back(ccx::getTextKey(child));
        }
        return keys;
    }

    /// A save file written the way the game writes it, from a private progress set up by `change`.
    template <typename Change>
    static void writeSave(const std::string& path, Change change) {
        CxGameEntity saved;
        saved.setPassCodeText(kPassCode);
        change(saved);
        saved.setDirtyStore();
        ASSERT_TRUE(saved.saveFile(path));
    }
    /// A save file the game refuses: the progress is reset and protected, as after start-up.
    void protectStore() {
        data.write("basestore.xml", "<userDefaultRoot/>");
        ASSERT_FALSE(progress()->load(0));
        ASSERT_TRUE(progress()->isProtected());
    }
    /// Unlocks a room (unless told otherwise) and sets what the player owns.
    static void give(uint32_t roomId, int32_t coins, int32_t tickets = 0, int32_t btally = 0,
                     bool unlock = true) {
        if (CxGameEntityBase::RoomRecord* record = progress()->getRoomRecord(roomId)) {
            if (unlock) record->lock_state = 1;
        }
        CxGameItemManager* wallet = progress()->getWallet();
        wallet->setItemOwn(1, coins);
        wallet->setItemOwn(2, tickets);
        wallet->setItemOwn(3, btally);
    }
    /// Sets the player's experience (and with it the level).
    static void setExperience(int32_t experience) { progress()->getWallet()->setItemOwn(0, experience); }

    platform_test::TempFolder data;
    platform_test::RecordingBridge bridge;

  private:
    eng::RefPtr<CxUiTitleScene> title_;
};

}  // namespace title_test
