// The demonstration progress.
#include "game/app/show/show_demo_progress.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "game/match/maho_area.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_item_bill.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity_base.h"
#include "game/progress/game_item_manager.h"

namespace CxShowDemoProgress {
namespace {

using RoomRecord = CxGameEntityBase::RoomRecord;

/// Adds hand counts by the hands' key words.
void addHands(CxMahoHandCounts& counts, std::initializer_list<std::pair<const char*, uint32_t>> hands) {
    // Each pair is looked up in the whole list of hands, whose id is the index into the counts. A
    // key word that matches no hand adds nothing, without a warning. Counts are added to what is
    // there, not set.
    for (const auto& [key, count] : hands) {
        for (const CxMahoHandAnalyst::HandDesc& hand : CxMahoHandAnalyst::ref()->getHandDescList()) {
            if (hand.key == key) counts.counts[hand.id] += count;
        }
    }
}

/// The farm: three one-round games, one won on hands.
void fillFarm(RoomRecord& r) {
    // The figures agree with each other, so change them together: the places add up to 3 games,
    // and 1 win and 2 dft make 3 rounds.
    r.game_in_count = 3;
    r.round_play = 3;
    r.pay_coin = 3;
    r.gain_coin = 4;
    // The index is the place less one. The last value is the score in hundredths: 6240 becomes
    // 624000.
    r.places[0] = {1, 6240, 624000};
    r.places[1] = {1, 5380, 538000};
    r.places[3] = {1, 4120, 412000};
    r.win_count = 1;
    r.win_hand = 1;
    r.win_top_score = 1240;
    r.win_top_hand_score = 1100;
    // Also in hundredths, and the parts add up: 110000 for the hand and 14000 for the koma make
    // 124000, the one win of 1240.
    r.win_avg_score = 124000;
    r.win_avg_hand_score = 110000;
    r.win_avg_koma_score = 14000;
    addHands(r.win_hand_counts, {{"guild1", 1}, {"rural1", 1}});
    r.dft_count = 2;
    r.dft_avg_score = 58000;
    r.dft_avg_hand_score = 50000;
    r.dft_avg_koma_score = 8000;
    addHands(r.dft_hand_counts, {{"comit1", 2}, {"guild1", 1}});
}

/// The market: two games of two rounds, a first and a third place.
void fillMarket(RoomRecord& r) {
    // Here 2 wins and 2 dft make the 4 rounds, and the two places the 2 games.
    r.game_in_count = 2;
    r.round_play = 4;
    r.pay_coin = 16;
    r.gain_coin = 32;
    r.places[0] = {1, 7450, 745000};
    r.places[2] = {1, 4310, 431000};
    r.win_count = 2;
    r.win_hand = 1;
    r.win_koma = 1;
    r.win_eupho = 1;
    r.win_top_score = 1580;
    r.win_top_hand_score = 1400;
    r.win_top_koma_score = 210;
    // The mean of both wins: 1580 at the top leaves 1040 for the other. The hand and koma averages
    // below equal their own tops, 1400 and 210, which fits one win of each kind.
    r.win_avg_score = 131000;
    r.win_avg_hand_score = 140000;
    r.win_avg_koma_score = 21000;
    addHands(r.win_hand_counts, {{"guild2", 1}, {"polis1", 1}, {"rural1", 2}});
    r.dft_count = 2;
    r.dft_clausa = 1;
    r.dft_avg_score = 64500;
    r.dft_avg_hand_score = 55000;
    r.dft_avg_koma_score = 9500;
    addHands(r.dft_hand_counts, {{"comit1", 1}, {"guild1", 2}, {"council1", 1}});
}

}  // namespace

void apply(CxGameEntityBase& progress) {
    // Must come first: the records are filled in part and addHands() adds to its counts, so older
    // values would show through.
    progress.resetAllData();
    CxGameItemManager* wallet = progress.getWallet();
    wallet->setItemOwn(kGameItemExperience, 100000);
    wallet->setItemOwn(kGameItemCoin, 1500);
    wallet->setItemOwn(kGameItemTicket, 12);
    wallet->setItemOwn(kGameItemBtally, 3);
    for (int index = 0; index < CxMahoRoom::kCount; ++index) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(static_cast<uint32_t>(index));
        // The limit matches the level that the experience above gives; change one and the other
        // has to follow. The loop runs over indexes, but unlocking takes the room's id.
        if (room && room->level <= 6) progress.unlockRoom(room->id);
    }
    constexpr int32_t kCurrentRoom = 7;  // the market
    progress.setCurrentRoomId(kCurrentRoom);
    // The area is looked up from the room, so the two cannot disagree. If no area has the room,
    // the area is left as the reset made it.
    if (const CxMahoArea::Area* area = CxMahoArea::getWithRoomId(kCurrentRoom))
        progress.setCurrentAreaId(static_cast<int32_t>(area->id));
    for (int start = 0; start < 10; ++start) progress.incBootCount();
    // Past the tutorial (the guide only comes with the first two rounds), with records to show.
    if (RoomRecord* first = progress.getRoomRecord(CxGameEntityBase::kFirstRoomId)) fillFarm(*first);
    // The same id as the current room, so the room the pages open on has records to show.
    if (RoomRecord* market = progress.getRoomRecord(kCurrentRoom)) fillMarket(*market);
    progress.setEnabledSound(true);
    progress.setEnabledMusic(true);
    progress.setDirtyStore();
}

}  // namespace CxShowDemoProgress
