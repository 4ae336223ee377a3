// The names of the frames, particle files and sounds the effects use.
#pragma once

#include "engine/base/geometry.h"

namespace CxHelperFxFiles {

inline constexpr const char* kSplashSheet = "ui_splash";
inline constexpr const char* kSplashAbove = "ui_splash_above.png";
inline constexpr const char* kSplashBelow = "ui_splash_below.png";
inline constexpr const char* kSoundOpenScene = "sounds/se_open_scene.mp3";

/// The deco frame of the instant panel and the room-unlocked banner, and its stretched centre.
inline constexpr const char* kDecoFrame = "cu_deco_frame9_1.png";
inline const eng::Rect kDecoFrameInsets(140, 70, 58, 90);
inline constexpr const char* kJingleLevelUp = "sounds/jingle_levelup.mp3";
inline constexpr const char* kParticleLevelUp = "particle/particle_levelup.plist";
inline constexpr const char* kParticleRoomUnlock = "particle/particle_room_unlock.plist";
inline constexpr const char* kSoundRoomUnlock = "sounds/se_room_unlock.mp3";

inline constexpr const char* kDeclarePanel = "gu_menu_panel2.png";
inline const eng::Rect kDeclarePanelInsets(64, 64, 84, 110);
inline constexpr const char* kEuphoriaIcon = "gu_icon_euphoria.png";
inline constexpr const char* kClausaIcon = "gu_icon_clausa.png";
inline constexpr const char* kParticleEuphoria = "particle/particle_euphoria.plist";
inline constexpr const char* kRing120 = "gu_icon_ring_120.png";
inline constexpr const char* kRing180 = "gu_icon_ring_180.png";

/// The knock of a taken koma and of a dealt one, by the draw modulo 3.
inline constexpr const char* kKomaTurnSounds[3] = {"sounds/se_koma_26a.mp3", "sounds/se_koma_28.mp3",
                                                   "sounds/se_koma_29.mp3"};
inline constexpr const char* kKomaAllSounds[3] = {"sounds/se_koma_26.mp3", "sounds/se_koma_27.mp3",
                                                  "sounds/se_koma_30.mp3"};

inline constexpr const char* kBgParticleTexture = "particle/particle_back.png";

}  // namespace CxHelperFxFiles
