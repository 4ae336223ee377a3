// The ranking button, store pages and document links: the progress's leaderboard values, then the
// bridge, with what the platform lacks left to the screen.
#include "platform/game/helper_platform.h"

#include "game/progress/game_entity.h"
#include "platform/common/platform_access.h"
#include "platform/common/platform_names.h"

namespace CxHelper {

bool showRanking() {
    // Rebuilding from scratch marks every value as not yet taken, so the platform pulls them all
    // again; a leaderboard that lost a submission gets it back on the next press.
    CxGameEntity* progress = CxGameEntity::ref();
    progress->resetRecordData();
    progress->updateRecordLeaderboard();
    ccx::CCxPlatformAccess* access = ccx::CCxPlatformAccess::ref();
    access->sendRecordToLeaderboard();
    access->showLeaderboard(ccx::CCxLeaderboardDefault);
    return access->hasService(ccx::CCxPlatformService::kLeaderboard);
}

bool isStorePage(const std::string& url) {
    return url == ccx::CCxSelfReview || url == ccx::CCxSelfStore;
}

bool openWeb(const std::string& url) {
    ccx::CCxPlatformAccess* access = ccx::CCxPlatformAccess::ref();
    if (isStorePage(url) && !access->hasService(ccx::CCxPlatformService::kStorePage)) return false;
    access->showWeb(url);
    return true;
}

bool openLink(const std::string& url) {
    if (url == ccx::CCxSelfRanking) return showRanking();
    return openWeb(url);
}

}  // namespace CxHelper
