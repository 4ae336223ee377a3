// The ranking button and document links: the progress's leaderboard values, then the bridge.
#include "platform/game/helper_platform.h"

#include "game/progress/game_entity.h"
#include "platform/common/platform_access.h"
#include "platform/common/platform_names.h"

namespace CxHelper {

void showRanking() {
    // Rebuilding from scratch marks every value as not yet taken, so the platform pulls them all
    // again; a leaderboard that lost a submission gets it back on the next press.
    CxGameEntity* progress = CxGameEntity::ref();
    progress->resetRecordData();
    progress->updateRecordLeaderboard();
    ccx::CCxPlatformAccess* access = ccx::CCxPlatformAccess::ref();
    access->sendRecordToLeaderboard();
    access->showLeaderboard(ccx::CCxLeaderboardDefault);
}

void openLink(const std::string& url) {
    if (url == ccx::CCxSelfRanking) {
        showRanking();
        return;
    }
    ccx::CCxPlatformAccess::ref()->showWeb(url);
}

}  // namespace CxHelper
