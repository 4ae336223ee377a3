// The fixed texts shared with the platform layer: Java class paths, analytics events,
// advertisement spots and the "self://" instructions.
#pragma once

namespace ccx {

/// The package path of the Java layer's classes.
inline constexpr char CCxJavaPackagePath[] = "com/quillfen/ostek/zentrova";
/// The class whose static methods the bridge calls.
inline constexpr char CCxJavaBridgeClass[] = "com/quillfen/ostek/zentrova/PlatformBridge";
/// The classes that declare the native functions the Java layer calls back.
inline constexpr char CCxJavaActivityClass[] = "com/quillfen/ostek/zentrova/MyAppActivity";
inline constexpr char CCxJavaAdHelperClass[] = "com/quillfen/ostek/zentrova/GoogleAdHelper";

/// Analytics events without a value (parameter "", number 0).
inline constexpr char CCxEventProtectedStore[] = "protected_store_userdefault";  ///< save file refused
inline constexpr char CCxEventRestoreFromAuto[] = "restore_from_auto";           ///< restored backup slot 1
inline constexpr char CCxEventRestoreFromVerNew[] = "restore_from_ver_new";      ///< restored backup slot 3
inline constexpr char CCxEventResetStore[] = "reset_store";                      ///< no backup: reset
inline constexpr char CCxEventGainBonusCoin[] = "gain_bonus_coin";
/// Analytics events with a value, and their parameters.
inline constexpr char CCxEventRoomStart[] = "room_start";  ///< value: the room's key
inline constexpr char CCxEventRoomAward[] = "room_award";  ///< value: the room's key
inline constexpr char CCxEventParamRoom[] = "room";
inline constexpr char CCxEventScore1000Hand[] = "score_1000_hand";  ///< a hand of 1000 opes or more
inline constexpr char CCxEventParamHand[] = "hand";

/// Advertisement spots; only the full-screen one after the award is used.
inline constexpr char CCxAdSpotBannerBottom[] = "ad_spot_banner_bottom";
inline constexpr char CCxAdSpotRectPause[] = "ad_spot_rect_pause";
inline constexpr char CCxAdSpotRectFinish[] = "ad_spot_rect_finish";
inline constexpr char CCxAdSpotFullAward[] = "ad_spot_full_award";

/// The leaderboard that the ranking button shows.
inline constexpr char CCxLeaderboardDefault[] = "default";

/// Addresses that are instructions rather than web pages.
inline constexpr char CCxSelfScheme[] = "self://";
inline constexpr char CCxSelfReview[] = "self://review";    ///< the store page, to write a review
inline constexpr char CCxSelfStore[] = "self://store";      ///< the store page
inline constexpr char CCxSelfRanking[] = "self://ranking";  ///< handled natively: the leaderboard

}  // namespace ccx
