// The game's helpers that reach the platform: the ranking button and document links.
#pragma once

#include <string>

/// Helper functions shared by the screens.
namespace CxHelper {

/// Rebuilds the progress's leaderboard values (every value is offered again), tells the platform
/// to take them and shows the "default" leaderboard. Without a bridge only the values are rebuilt.
void showRanking();

/// Follows a link of a document: "self://ranking" shows the ranking here, any other address goes
/// to the platform's `showWeb`.
void openLink(const std::string& url);

}  // namespace CxHelper
