// The stage of the document popups' tests: the dialog stage in a fixed language, the fixture
// documents, the popup under test held, shown and its events recorded, buttons pressed by touch,
// and the sounds started since a mark.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/application.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/text/label.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/inspect/text_key.h"
#include "framework/ui/popup_view.h"
#include "game/ui/meta/ui_window_popup.h"
#include "tests/game/ui/meta/meta_fixture.h"

namespace cx::testing {

/// The small documents of the tests (a book with a page that has no file, links, values).
inline const std::string kFixtureDocs = std::string(MAHO_TEST_FIXTURES_DIR) + "/doc/";

/// The sounds started after it was made: every play gets the next id, so the ids after a probe's
/// are the plays since. A sound is seen while it plays (each lasts a fifth of a second or more,
/// far longer than a test takes to look).
class SoundLog {
  public:
    SoundLog() { mark(); }
    void mark() {
        mark_ = eng::AudioEngine::play2d("sounds/se_btn_fwd_00.mp3", false, 0.0f);
        eng::AudioEngine::stop(mark_);
    }
    /// Whether the engine plays anything at all here.
    bool works() const { return mark_ != eng::AudioEngine::INVALID_AUDIO_ID; }
    /// The sounds since the mark were these, in order (always true where nothing plays).
    ::testing::AssertionResult were(const std::vector<std::string>& expected) const {
        if (!works()) return ::testing::AssertionSuccess();
        const std::vector<std::string> heard = played();
        if (heard == expected) return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure() << "played:";
        for (const std::string& path : heard) failure << " " << path;
        return failure;
    }
    std::vector<std::string> played() const {
        std::vector<std::string> paths;
        for (int id = mark_ + 1; id <= mark_ + 32; ++id) {
            std::string path = eng::AudioEngine::getPath(id);
            if (!path.empty()) paths.push_back(path);
        }
        return paths;
    }

  private:
    int mark_ = eng::AudioEngine::INVALID_AUDIO_ID;
};

class DialogTest : public MetaTest {
  protected:
    void SetUp() override {
        eng::Application::setLanguageOverride("en");
        MetaTest::SetUp();
        if (IsSkipped()) return;
        ccx::CCxAudioManager::ref()->setEnabledEffect(true);
        ccx::CCxAudioManager::ref()->getMusic()->setEnabled(true);
    }
    void TearDown() override {
        events_.clear();
        held_.reset();
        MetaTest::TearDown();
        eng::Application::setLanguageOverride("");
    }

    /// Japanese texts and documents from here on.
    static void useJapanese() {
        eng::Application::setLanguageOverride("ja");
        loadStrings("-ja");
    }

    /// Holds the popup, records its events, adds it to the scene and shows it to the end.
    template <typename T>
    T* show(T* popup, int z = 10) {
        held_ = popup;
        popup->setEventCallback([this](ccx::CCxPopupView*, int code) { events_.push_back(code); });
        scene()->addChild(popup, z);
        popup->runShow();
        ccx::testing::stepSeconds(1.0f);
        return popup;
    }
    static eng::MenuItem* button(const CxUiWindowPopup* popup, int tag) {
        return popup->getMenu() ? dynamic_cast<eng::MenuItem*>(popup->getMenu()->getChildByTag(tag))
                                : nullptr;
    }
    /// Touches a button of the popup's menu (false when there is none).
    static bool press(const CxUiWindowPopup* popup, int tag) {
        eng::MenuItem* item = button(popup, tag);
        if (!item) return false;
        tapNode(item);
        return true;
    }
    /// The frame a menu button shows.
    static std::string imageOf(const eng::MenuItem* item) {
        const auto* sprite = dynamic_cast<const eng::MenuItemSprite*>(item);
        const auto* image = sprite ? dynamic_cast<eng::Sprite*>(sprite->getNormalImage()) : nullptr;
        return image && image->getSpriteFrame() ? image->getSpriteFrame()->getName() : std::string();
    }
    /// The menu's buttons in row order (by x), as tags.
    static std::vector<int> rowTags(const CxUiWindowPopup* popup) {
        std::vector<eng::Node*> items(popup->getMenu()->getChildren().begin(),
                                      popup->getMenu()->getChildren().end());
        std::sort(items.begin(), items.end(),
                  [](eng::Node* a, eng::Node* b) { return a->getPositionX() < b->getPositionX(); });
        std::vector<int> tags;
        for (eng::Node* item : items) tags.push_back(item->getTag());
        return tags;
    }

    /// The first node under `node` (depth first) that satisfies `test`, or none.
    template <typename T, typename Test>
    static T* findNode(eng::Node* node, const Test& test) {
        if (!node) return nullptr;
        if (auto* typed = dynamic_cast<T*>(node); typed && test(typed)) return typed;
        for (eng::Node* child : node->getChildren()) {
            if (T* found = findNode<T>(child, test)) return found;
        }
        return nullptr;
    }
    /// The label showing exactly this text under `node`, or none.
    static eng::Label* findText(eng::Node* node, const std::string& text) {
        return findNode<eng::Label>(node, [&text](eng::Label* label) { return label->getString() == text; });
    }
    /// The sprite frames of a button's children (its icon) and the key of its caption.
    static std::string iconOf(eng::Node* item) {
        const auto* menuItem = dynamic_cast<eng::MenuItemSprite*>(item);
        const eng::Node* normal = menuItem ? menuItem->getNormalImage() : nullptr;
        auto* icon = findNode<eng::Sprite>(
            item, [item, normal](eng::Sprite* s) { return s != normal && s->getParent() == item; });
        return icon && icon->getSpriteFrame() ? icon->getSpriteFrame()->getName() : std::string();
    }
    static eng::Label* captionOf(eng::Node* item) {
        return findNode<eng::Label>(item, [](eng::Label* label) { return !ccx::getTextKey(label).empty(); });
    }

    eng::RefPtr<ccx::CCxPopupView> held_;
    std::vector<int> events_;
};

}  // namespace cx::testing
