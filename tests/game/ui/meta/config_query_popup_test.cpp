// The settings popup (its rows, the switches kept in the progress and applied to the audio at
// once, the sounds they make) and the query popup (the buttons of every mode, their callbacks
// and keys).
#include <gtest/gtest.h>

#include "engine/menu/menu_item.h"
#include "engine/ui/scroll_view.h"
#include "framework/app/audio/audio.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/text/string_resource.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/ui_config_popup.h"
#include "game/ui/meta/ui_query_popup.h"
#include "game/ui/meta/ui_template.h"
#include "tests/game/ui/meta/dialog_fixture.h"

namespace {

using ccx::testing::step;
using ccx::testing::stepSeconds;
using cx::testing::kFixtureDocs;
using cx::testing::SoundLog;
using C = CxUiConfigPopup;
using Q = CxUiQueryPopup;

// A tap on a switch is expected to play this file, while closing the popup plays a different one,
// so the checks can tell the two gestures apart.
constexpr const char* kForward = "sounds/se_btn_fwd_00.mp3";

class ConfigPopupTest : public cx::testing::DialogTest {
  protected:
    C* open() {
        C* popup = C::create();
        popup->build();
        return show(popup);
    }
    // The switches hang in a menu inside the scroll view, not in the popup's own menu, so the
    // search goes through kTagMenu first. It gives null when that menu is absent or the tagged
    // child is no toggle. The popup must be built beforehand, because the scroll view is used
    // without a check.
    static eng::MenuItemToggle* toggle(const C* popup, int tag) {
        eng::Node* menu = popup->getScrollView()->getChildByTag(C::kTagMenu);
        return menu ? dynamic_cast<eng::MenuItemToggle*>(menu->getChildByTag(tag)) : nullptr;
    }
};

TEST_F(ConfigPopupTest, ThreeRowsUnderTheTitle) {
    C* popup = open();
    EXPECT_EQ(popup->getTitleLabel()->getString(), ccx::CCxGetStr("popup_config"));
    EXPECT_EQ(popup->getContentRect().size, eng::Size(400, 520));
    // Only the close button is listed here: the three switches belong to the scroll view's menu
    // and are looked up with toggle().
    EXPECT_EQ(rowTags(popup), std::vector<int>{12009});
    EXPECT_EQ(iconOf(button(popup, 12009)), "gu_btn_icon_close.png");
    eng::ui::ScrollView* scroll = popup->getScrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize().height, 520) << "the rows need 460, the view has 520";
    eng::Node* menu = scroll->getChildByTag(C::kTagMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), 0);
    struct Row {
        int tag;
        float y;  // after the rows were raised to the top of the view
        const char* off;
        const char* on;
        const char* caption;
    };
    // The y values come to 400, 260 and 120, so the rows stand 140 apart, counted down from the
    // top of the 520 high view.
    const Row rows[] = {
        {12018, 520 - 120, "gu_btn_icon_music_off.png", "gu_btn_icon_music_on.png", "title_btn_music"},
        {12019, 520 - 260, "gu_btn_icon_sound_off.png", "gu_btn_icon_sound_on.png", "title_btn_sound"},
        {12020, 520 - 400, "gu_btn_icon_fastgame_off.png", "gu_btn_icon_fastgame_on.png",
         "title_btn_fastgame"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        eng::MenuItemToggle* item = toggle(popup, row.tag);
        ASSERT_NE(item, nullptr);
        // Subtracting the container's world origin turns the item's place into container
        // coordinates, so the check does not depend on where the popup stands or how the menu is
        // placed inside the container.
        EXPECT_EQ(menu->convertToWorldSpace(item->getPosition()) -
                      scroll->getInnerContainer()->convertToWorldSpace(eng::Vec2::ZERO),
                  eng::Vec2(100, row.y));
        // The order of the two faces is a rule: index 0 is off and index 1 is on. The next test
        // reads getSelectedIndex() as the setting on that ground.
        ASSERT_EQ(item->getSubItems().size(), 2u);
        EXPECT_EQ(iconOf(item->getSubItems()[0]), row.off);
        EXPECT_EQ(iconOf(item->getSubItems()[1]), row.on);
        eng::Label* caption = captionOf(item);
        ASSERT_NE(caption, nullptr);
        // The key is compared instead of the shown words, so the check does not hang on the
        // language in use.
        EXPECT_EQ(ccx::getTextKey(caption), row.caption);
        EXPECT_EQ(caption->getPosition(), eng::Vec2(110, 47));
        EXPECT_EQ(caption->getAnchorPoint(), eng::Vec2(0, 0.5f));
        EXPECT_EQ(caption->getColor(), kCxThemeColor);
        EXPECT_EQ(caption->getSystemFontSize(), 32);
    }
}

TEST_F(ConfigPopupTest, SwitchesKeepTheirSettingInTheProgressAndApplyItAtOnce) {
    CxGameEntity* progress = CxGameEntity::ref();
    ccx::CCxAudioManager* audio = ccx::CCxAudioManager::ref();
    // The settings go in before the popup opens, because its switches must come up showing them.
    // Sound differs from the other two, so the expected indexes are 1, 0, 1.
    progress->setEnabledMusic(true);
    progress->setEnabledSound(false);
    progress->setEnabledFastGame(true);
    audio->setEnabledEffect(false);
    C* popup = open();
    EXPECT_EQ(toggle(popup, 12018)->getSelectedIndex(), 1u);
    EXPECT_EQ(toggle(popup, 12019)->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle(popup, 12020)->getSelectedIndex(), 1u);

    // Sound on: the effects come back, and the switch is heard.
    SoundLog sounds;
    tapNode(toggle(popup, 12019));
    EXPECT_EQ(progress->enabled_sound, 1);
    EXPECT_TRUE(audio->isEnabledEffect());
    // The effects were disabled up to this tap, so expecting the sound here means they have to be
    // enabled before the switch plays it.
    EXPECT_TRUE(sounds.were({kForward}));
    // Sound off: silent.
    sounds.mark();
    tapNode(toggle(popup, 12019));
    EXPECT_EQ(progress->enabled_sound, 0);
    EXPECT_FALSE(audio->isEnabledEffect());
    EXPECT_TRUE(sounds.were({}));
    // Puts effects and setting back on directly, without a tap: the fast game switch further down
    // is expected to be heard.
    audio->setEnabledEffect(true);
    progress->setEnabledSound(true);

    // Music off stops the voice; on starts the title's track in a loop.
    ccx::CCxAudio* music = audio->getMusic();
    // Music was set on at the start, so the first tap turns it off and the second turns it on
    // again.
    tapNode(toggle(popup, 12018));
    EXPECT_EQ(progress->enabled_music, 0);
    EXPECT_FALSE(music->isEnabled());
    EXPECT_FALSE(music->isPlaying());
    sounds.mark();
    tapNode(toggle(popup, 12018));
    EXPECT_EQ(progress->enabled_music, 1);
    EXPECT_TRUE(music->isEnabled());
    // The enabled flag is checked in either case, but the running track and its loop only where
    // sound works in the test environment.
    if (sounds.works()) {
        EXPECT_TRUE(music->isPlaying(C::kMusicFile));
        EXPECT_TRUE(music->isLoop());
    }
    // The track loops, so it would not end by itself after the check.
    music->stop();

    // A new mark leaves the sounds of the music taps out of the list, so exactly one forward sound
    // is expected for the next tap.
    sounds.mark();
    tapNode(toggle(popup, 12020));
    EXPECT_EQ(progress->enabled_fast_game, 0);
    EXPECT_TRUE(sounds.were({kForward}));
    tapNode(toggle(popup, 12020));
    EXPECT_EQ(progress->enabled_fast_game, 1);
}

TEST_F(ConfigPopupTest, TheCloseButtonAndEscapeHideIt) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        C* popup = open();
        // The log is made once the popup is open, so the list compared below is about the closing
        // alone.
        SoundLog sounds;
        if (byKey) {
            key(eng::KeyCode::kBack);
        } else {
            press(popup, 12009);
        }
        // Closing is reported in two stages: 2 is there right after the press or key, 3 only after
        // the time stepped below has passed. That wait also finishes this popup before the second
        // pass opens another.
        EXPECT_EQ(events_.back(), 2);
        EXPECT_TRUE(sounds.were({"sounds/se_btn_back_00.mp3"}));
        stepSeconds(1.0f);
        EXPECT_EQ(events_.back(), 3);
    }
}

class QueryPopupTest : public cx::testing::DialogTest {
  protected:
    Q* open(int mode, bool withCallback = true) {
        Q* popup = Q::create();
        eng::MenuItem::Callback callback;
        // Without this the callback stays an empty function, which is the case
        // WithoutACallbackEveryButtonCloses needs.
        if (withCallback)
            callback = [this](eng::Ref* sender) {
                // Each answer is stored as the tag of the button that sent it, so the tests see
                // which button fired and in what order.
                answers_.push_back(dynamic_cast<eng::Node*>(sender)->getTag());
            };
        popup->makeView(mode, eng::Size(500, 330), kFixtureDocs + "p2.html", nullptr, callback);
        return show(popup);
    }
    // Answers pile up over all popups of one test, so each case clears the list before it taps or
    // presses a key.
    std::vector<int> answers_;
};

TEST_F(QueryPopupTest, TheButtonsOfEveryModeCallTheCallback) {
    struct Button {
        int tag;
        const char* icon;
        const char* caption;  // "" for none
        float captionX;       // the caption's anchor x: left of the button 1, right of it 0
    };
    struct Case {
        int mode;
        std::vector<Button> buttons;
    };
    // Buttons are listed in the order rowTags() must return them, and they are tapped in that
    // order too. Mode 7 stands for a mode without buttons: the popup is still built, with its
    // title and an empty menu.
    const Case cases[] = {
        {0, {{12010, "gu_btn_icon_ok.png", "", 0}}},
        {1,
         {{12011, "gu_btn_icon_close.png", "query_btn_cancel", 1},
          {12010, "gu_btn_icon_ok.png", "query_btn_yes", 0}}},
        {2,
         {{12012, "gu_btn_icon_bad.png", "query_btn_never", 1},
          {12011, "gu_btn_icon_close.png", "", 0},
          {12010, "gu_btn_icon_ok.png", "query_btn_yes", 0}}},
        {7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Q* popup = open(c.mode);
        EXPECT_EQ(popup->getContentRect().size, eng::Size(500, 330));
        EXPECT_EQ(popup->getTitleLabel()->getString(), "Page two");
        std::vector<int> tags;
        for (const Button& b : c.buttons) tags.push_back(b.tag);
        EXPECT_EQ(popup->getMenu()->getChildrenCount(), c.buttons.size());
        // The child count above has already shown the menu to be empty, so there is nothing to
        // tap.
        if (c.buttons.empty()) continue;
        EXPECT_EQ(rowTags(popup), tags);
        answers_.clear();
        for (const Button& b : c.buttons) {
            eng::MenuItem* item = button(popup, b.tag);
            EXPECT_EQ(imageOf(item), "gu_btn_back.png");
            EXPECT_EQ(iconOf(item), b.icon);
            eng::Label* caption = captionOf(item);
            // A button without a caption label counts as an empty key, which matches the "" of the
            // table.
            EXPECT_EQ(caption ? ccx::getTextKey(caption) : "", b.caption);
            if (caption) {
                EXPECT_EQ(caption->getAnchorPoint().x, b.captionX);
            }
            tapNode(item);
        }
        EXPECT_EQ(answers_, tags) << "every button calls the one callback";
        EXPECT_EQ(popup->getState(), ccx::CCxPopupView::kShown) << "the opener decides what an answer does";
    }
}

TEST_F(QueryPopupTest, EscapeSaysNoAndReturnSaysYes) {
    struct Case {
        int mode;
        eng::KeyCode key;
        int answer;
    };
    // Mode 0 has a single button, so both keys give 12010. In mode 2 the back key answers 12011,
    // the plain no, and not 12012 with the "never" caption.
    const Case cases[] = {
        {0, eng::KeyCode::kBack, 12010},  {0, eng::KeyCode::kEnter, 12010}, {1, eng::KeyCode::kBack, 12011},
        {1, eng::KeyCode::kEnter, 12010}, {2, eng::KeyCode::kBack, 12011},  {2, eng::KeyCode::kEnter, 12010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << static_cast<int>(c.key));
        open(c.mode);
        answers_.clear();
        key(c.key);
        // Comparing with a list of one also fails when a single key press is answered twice.
        EXPECT_EQ(answers_, std::vector<int>{c.answer});
    }
}

TEST_F(QueryPopupTest, WithoutACallbackEveryButtonCloses) {
    Q* popup = open(1, false);
    // With no callback to decide, the popup closes itself: the same events 2 and 3 follow as for
    // the settings popup, and in the end it has left its parent.
    press(popup, 12010);
    EXPECT_EQ(events_.back(), 2);
    stepSeconds(1.0f);
    EXPECT_EQ(events_.back(), 3);
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
