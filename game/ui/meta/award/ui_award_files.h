// The frames, sheets, fonts, sounds and particle files of the award scene.
#pragma once

#include "engine/base/geometry.h"

namespace CxUiAwardFiles {

// Sprites of this window are made by frame name, so both sheets have to be loaded before anything
// is built; CxUiAwardScene::init does it ahead of its own back.
inline constexpr const char* kSheetGame = "ui_game";
inline constexpr const char* kSheetAward = "ui_award";

// One picture serves all four corners of the scene's back; the right-hand ones flip it.
inline constexpr const char* kCornerQuad = "gu_back02_quad.png";
inline constexpr const char* kUnicorn = "aw_unicorn.png";
inline constexpr const char* kLineBack = "gu_res_line_back_l.png";
inline constexpr const char* kCrown = "gu_res_crown.png";
inline constexpr const char* kCoin = "gu_coin_32.png";
inline constexpr const char* kTicket = "gu_ticket_40.png";
inline constexpr const char* kNameFrame = "gu_label_frame9.png";
// As x, y, width and height: the 32 by 32 middle stretches with the name, while the 16 wide border
// before it keeps its size.
inline const eng::Rect kNameInsets(16, 16, 32, 32);

inline constexpr const char* kIconShare = "gu_btn_icon_share.png";
inline constexpr const char* kIconOk = "gu_btn_icon_ok.png";
inline constexpr const char* kButtonSmall = "gu_btn_back_s.png";

inline constexpr const char* kJingleAnnounce = "sounds/jingle_award.mp3";
// Chosen for a missing coin or ticket reward, whatever the place.
inline constexpr const char* kJingleLoss = "sounds/jingle_award_loss.mp3";
/// The jingle of a rewarded place: first, second, any other.
inline constexpr const char* kJingleWin[3] = {"sounds/jingle_award_win0.mp3", "sounds/jingle_award_win1.mp3",
                                              "sounds/jingle_award_win2.mp3"};
// Played once for every row revealed, so up to four times within 2.8 s.
inline constexpr const char* kSoundShowRank = "sounds/se_award_show_rank.mp3";
inline constexpr const char* kSoundEnable = "sounds/se_btn_enable.mp3";
inline constexpr const char* kSoundFirework = "sounds/se_firework.mp3";
inline constexpr const char* kSoundForward = "sounds/se_btn_fwd_00.mp3";

inline constexpr const char* kParticleShower = "particle/particle_award_shower.plist";
inline constexpr const char* kParticleFirework = "particle/particle_award_firework.plist";

/// The advertisement spot shown when the player leaves the award.
inline constexpr const char* kAdSpot = "ad_spot_full_award";

}  // namespace CxUiAwardFiles
