// The demonstration progress.
#include "game/app/show/show_demo_progress.h"

#include "game/match/maho_area.h"
#include "game/match/maho_item_bill.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity_base.h"
#include "game/progress/game_item_manager.h"

namespace CxShowDemoProgress {

void apply(CxGameEntityBase& progress) {
    progress.resetAllData();
    CxGameItemManager* wallet = progress.getWallet();
    wallet->setItemOwn(kGameItemExperience, 100000);
    wallet->setItemOwn(kGameItemCoin, 1500);
    wallet->setItemOwn(kGameItemTicket, 12);
    wallet->setItemOwn(kGameItemBtally, 3);
    for (int index = 0; index < CxMahoRoom::kCount; ++index) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(static_cast<uint32_t>(index));
        if (room && room->level <= 6) progress.unlockRoom(room->id);
    }
    constexpr int32_t kCurrentRoom = 7;  // the market
    progress.setCurrentRoomId(kCurrentRoom);
    if (const CxMahoArea::Area* area = CxMahoArea::getWithRoomId(kCurrentRoom))
        progress.setCurrentAreaId(static_cast<int32_t>(area->id));
    for (int start = 0; start < 10; ++start) progress.incBootCount();
    if (CxGameEntityBase::RoomRecord* first = progress.getRoomRecord(CxGameEntityBase::kFirstRoomId)) {
        // Past the tutorial: the guide only comes with the first two rounds.
        first->game_in_count = 3;
        first->round_play = 3;
        first->win_count = 1;
    }
    progress.setEnabledSound(true);
    progress.setEnabledMusic(true);
    progress.setDirtyStore();
}

}  // namespace CxShowDemoProgress
