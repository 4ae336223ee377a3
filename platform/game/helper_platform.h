// The game's helpers that reach the platform: the ranking button, store pages and document links.
#pragma once

#include <string>

/// Helper functions shared by the screens.
namespace CxHelper {

/// What the player reads where the platform has no store page (the desktop).
inline constexpr char kNoStoreKey[] = "msg_no_store";

/// Rebuilds the progress's leaderboard values (every value is offered again), tells the platform
/// to take them and shows the "default" leaderboard. Without a bridge only the values are rebuilt.
/// True when the platform has a leaderboard to show; false when it has none (the desktop, or no
/// bridge), where the screen shows the local records instead.
bool showRanking();

/// Whether an address is one of the store instructions ("self://review", "self://store").
bool isStorePage(const std::string& url);

/// Hands an address to the platform's `showWeb`, unless it is a store page and the platform has
/// none: then nothing is sent and the result is false, for the screen to say so (`kNoStoreKey`).
bool openWeb(const std::string& url);

/// Follows a link of a document: "self://ranking" shows the ranking here (`showRanking`), any
/// other address goes to `openWeb`. False when the platform could not show what was asked for.
bool openLink(const std::string& url);

}  // namespace CxHelper
