// The settings popup: its window, the three switches and what each one changes.
#include "game/ui/meta/ui_config_popup.h"

#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/ui/scroll_view.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/node_helpers.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_template.h"

namespace {

/// One row of the settings, in order from the top.
struct SettingRow {
    int tag;
    float y;
    const char* iconOff;
    const char* iconOn;
    const char* caption;
    // A pointer to a member, so that one loop can read a different field of the progress for each
    // row.
    int32_t CxGameEntityBase::*setting;
};

// Rows lie 140 apart and must stay in order from the top, because `buildContents` takes its height
// from the last one. A new row gets its switch, caption and starting state from this table, but
// its callback has to be added in `buildCallback`.
constexpr SettingRow kRows[] = {
    {CxUiConfigPopup::kTagMusic, -120, "gu_btn_icon_music_off.png", "gu_btn_icon_music_on.png",
     "title_btn_music", &CxGameEntityBase::enabled_music},
    {CxUiConfigPopup::kTagSound, -260, "gu_btn_icon_sound_off.png", "gu_btn_icon_sound_on.png",
     "title_btn_sound", &CxGameEntityBase::enabled_sound},
    {CxUiConfigPopup::kTagFastGame, -400, "gu_btn_icon_fastgame_off.png", "gu_btn_icon_fastgame_on.png",
     "title_btn_fastgame", &CxGameEntityBase::enabled_fast_game},
};

constexpr float kSwitchX = 100;
constexpr float kBelowLastRow = 60;
constexpr float kCaptionSize = 32;
const eng::Vec2 kCaptionPos{110, 47};
const eng::Size kWindowSize{400, 520};
const eng::Size kButtonSize{120, 110};

/// A switch is on when it shows its second sub-item.
bool isOn(eng::Ref* sender) {
    // A null sender, or one that is not a toggle, reads as off.
    auto* toggle = dynamic_cast<eng::MenuItemToggle*>(sender);
    return toggle && toggle->getSelectedIndex() == 1;
}

void playEffect(const char* path) {
    ccx::CCxAudioManager::ref()->playEffect(path);
}

}  // namespace

CxUiConfigPopup* CxUiConfigPopup::create() {
    return eng::createAutoreleased<CxUiConfigPopup>();
}

// The order matters: the scroll view must exist before the rows can go into it, the rows before
// `buildCallback` can find them by tag, and the content height must be known before the inner size
// is set.
void CxUiConfigPopup::build() {
    const WindowStyle window(kWindowSize);
    MenuStyle menu(kButtonSize, MenuStyle::kRow, MenuStyle::kCenter, -1);
    menu.items.emplace_back(CxUiTag::kButton, kCxThemeColor, "gu_btn_icon_close.png", "", eng::Vec2::ZERO,
                            false);
    // The opener usually replaces this; a settings window must close all the same.
    menu.callback = [this](eng::Ref*) {
        runHide();
        playEffect(kSoundBack);
    };
    buildNodes(&window, &menu);
    setTitle(ccx::CCxGetStr("popup_config"));
    eng::ui::ScrollView* scroll = createScrollView();
    // Without a scroll view the popup is still a window with a title and a working close button,
    // just without switches.
    if (!scroll) return;
    const float height = buildContents(scroll);
    buildCallback();
    setInnerSizeAndRaiseChildren(height);
    setCommonScrollView();
}

float CxUiConfigPopup::buildContents(eng::Node* parent) {
    ccx::CCxNodeFactory f;
    // The tag is how `buildCallback` finds this menu again, as a child of the scroll view.
    eng::Node* menu = f.typeMenu().build(parent, 0, kTagMenu);
    float lowest = 0;
    for (const SettingRow& row : kRows) {
        // Noted before the check below, so a row whose switch could not be made still keeps its
        // space.
        lowest = row.y;
        eng::MenuItemToggle* toggle = CxUiDesigner::createToggleSwitch(
            ccx::NodeFactory::BasePos(), eng::Vec2(kSwitchX, row.y), kCxThemeColor, row.iconOff, row.iconOn);
        if (!toggle || !menu) continue;
        menu->addChild(toggle, 0, row.tag);
        // The caption is a child of its switch, so its position is relative to the switch and it
        // moves along when the rows are raised.
        f.typeLabelTTF(CxUiFont::kText, kCaptionSize)
            .textres(row.caption)
            .pos(kCaptionPos)
            .anchor(0, 0.5f)
            .color(kCxThemeColor)
            .build(toggle);
    }
    // The result is a y below the start of the rows, not a positive height: the last row at -400
    // less 60 gives -460.
    return lowest - kBelowLastRow;
}

void CxUiConfigPopup::buildCallback() {
    const CxGameEntity* progress = CxGameEntity::ref();
    eng::ui::ScrollView* scroll = getScrollView();
    eng::Node* menu = scroll ? scroll->getChildByTag(kTagMenu) : nullptr;
    if (!menu) return;
    for (const SettingRow& row : kRows) {
        // The settings are integers and only 1 shows as on. The switches are put in their starting
        // state before the callbacks below are attached, so this step can't run the handlers and
        // write the settings back.
        ccx::MenuToggle_setSelectedBoolean(menu, row.tag, progress->*row.setting == 1, 0);
    }
    ccx::MenuItem_setCallback(
        menu, kTagMusic, [this](eng::Ref* sender) { onMusic(sender); }, 0);
    ccx::MenuItem_setCallback(
        menu, kTagSound, [this](eng::Ref* sender) { onSound(sender); }, 0);
    ccx::MenuItem_setCallback(
        menu, kTagFastGame, [this](eng::Ref* sender) { onFastGame(sender); }, 0);
}

// Stores the choice first, then applies it to the music channel. Without a channel the setting is
// still kept.
void CxUiConfigPopup::onMusic(eng::Ref* sender) {
    const bool on = isOn(sender);
    CxGameEntity::ref()->setEnabledMusic(on);
    ccx::CCxAudio* music = ccx::CCxAudioManager::ref()->getMusic();
    if (music) {
        music->setEnabled(on);
        // The channel has to be enabled before it is told to play. Turning music off needs no
        // further call than `setEnabled`.
        if (on) music->play(kMusicFile, true);
    }
    playEffect(kSoundForward);
}

void CxUiConfigPopup::onSound(eng::Ref* sender) {
    const bool on = isOn(sender);
    CxGameEntity::ref()->setEnabledSound(on);
    // Comes before the sound below, so that switching effects on is confirmed by an effect the
    // player can hear.
    ccx::CCxAudioManager::ref()->setEnabledEffect(on);
    // Turning sound off stays silent.
    if (on) playEffect(kSoundForward);
}

// Only stores the choice; unlike music and sound, there is nothing running that has to be told
// about it here.
void CxUiConfigPopup::onFastGame(eng::Ref* sender) {
    CxGameEntity::ref()->setEnabledFastGame(isOn(sender));
    playEffect(kSoundForward);
}
