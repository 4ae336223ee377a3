// The player's progress: reset, settings, review request, tutorial chapter, wallet, bonus coin, rooms.
#include "game/progress/game_entity_base.h"

#include <limits>

#include "framework/app/clock/time_manager.h"
#include "game/match/maho_area.h"
#include "game/match/maho_room.h"

namespace {
// The review question comes back while the answer is below this (0..12: not answered yet).
constexpr int32_t kReviewAskedMax = 12;
// Answers are kept from here on; a later refusal does not overwrite an acceptance.
constexpr int32_t kReviewAnsweredMin = 10000;
// Together these allow the review question from level 4 on, at 20, 25, 30 and so on games entered.
constexpr uint32_t kReviewLevel = 4;
constexpr uint32_t kReviewGamesMin = 20;
constexpr uint32_t kReviewGamesStep = 5;

// The bonus deadline is both set and tested through this one clock, so the two times can be
// compared.
int64_t now() {
    return ccx::CCxTimeManager::ref()->getNow();
}
}  // namespace

// Puts every field back to its default, the id and lock_state included, so a record that stays in
// the map needs its id set again.
void CxGameEntityBase::RoomRecord::clear() {
    *this = RoomRecord{};
}

// Adds up the counts but takes the largest max_opes. Places with counts 3 and 5 and max_opes 400
// and 250 give 8 and 400.
CxGameEntityBase::PlaceRecord CxGameEntityBase::RoomRecord::getRankRecSum() const {
    PlaceRecord sum;
    for (const PlaceRecord& place : places) {
        sum.count += place.count;
        if (place.max_opes > sum.max_opes) sum.max_opes = place.max_opes;
    }
    return sum;
}

// The wallet has to be created first, because resetBaseData calls init on it.
CxGameEntityBase::CxGameEntityBase() {
    wallet = CxGameItemManager::create();
    resetBaseData();
}

CxGameEntityBase::~CxGameEntityBase() = default;

void CxGameEntityBase::resetAllData() {
    resetBaseData();
}

void CxGameEntityBase::resetBaseData() {
    enabled_fast_game = 0;
    boot_count = 0;
    request_review = 0;
    enabled_sound = 1;
    enabled_music = 1;
    loadErrorQueryShown = false;
    reviewAskedThisRun = false;
    // A new player has no bonus waiting; the first falls due kFirstBonusDelay after the reset.
    own_time_bonus_coin = now() + kFirstBonusDelay;
    wallet->init();
    max_coin = 0;
    max_ticket = 0;
    // Builds one record for each room of the table, keyed by id, so later lookups do not depend on
    // table order. The index stays below getCount, so the room pointer is not null here.
    roomRecords.clear();
    for (int index = 0; index < CxMahoRoom::getCount(); ++index) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(static_cast<uint32_t>(index));
        RoomRecord record;
        record.id = room->id;
        roomRecords[room->id] = record;
    }
    // Must follow the loop, since the record does not exist before it. A lock_state of 1 means
    // unlocked.
    if (RoomRecord* first = getRoomRecord(kFirstRoomId)) first->lock_state = 1;
    current_room_id = static_cast<int32_t>(kFirstRoomId);
    const CxMahoArea::Area* area = CxMahoArea::getWithRoomId(static_cast<int32_t>(kFirstRoomId));
    current_area_id = area ? static_cast<int32_t>(area->id) : -1;
}

// Does nothing at this level. The methods that change progress call it after their writes.
void CxGameEntityBase::setDirtyStore() {}

bool CxGameEntityBase::onLoadCompleted() {
    wallet->repair();
    return true;
}

void CxGameEntityBase::setEnabledSound(bool enabled) {
    enabled_sound = enabled ? 1 : 0;
    setDirtyStore();
}

void CxGameEntityBase::setEnabledMusic(bool enabled) {
    enabled_music = enabled ? 1 : 0;
    setDirtyStore();
}

void CxGameEntityBase::setEnabledFastGame(bool enabled) {
    enabled_fast_game = enabled ? 1 : 0;
    setDirtyStore();
}

void CxGameEntityBase::setCurrentAreaId(int32_t areaId) {
    current_area_id = areaId;
    setDirtyStore();
}

void CxGameEntityBase::setCurrentRoomId(int32_t roomId) {
    current_room_id = roomId;
    setDirtyStore();
}

void CxGameEntityBase::incBootCount() {
    // Stops at the largest value instead of wrapping round to 0.
    if (boot_count != std::numeric_limits<uint32_t>::max()) ++boot_count;
    reviewAskedThisRun = false;
    setDirtyStore();
}

// A true answer uses up the question for this run: at level 4 with 25 games the first call gives
// true and the second false, until incBootCount clears the flag. With 26 games it gives false and
// leaves the flag alone.
bool CxGameEntityBase::isNeedRequestReview() {
    if (request_review > kReviewAskedMax || reviewAskedThisRun || getLevel() < kReviewLevel) return false;
    const uint32_t games = getTotalRoomInCount();
    if (games < kReviewGamesMin || games % kReviewGamesStep != 0) return false;
    reviewAskedThisRun = true;
    return true;
}

// Overwrites whatever was stored, an earlier refusal included, whereas setDeniedReview keeps an
// answer already given.
void CxGameEntityBase::setShownReview() {
    request_review = kReviewAccepted;
    setDirtyStore();
}

void CxGameEntityBase::setDeniedReview() {
    if (request_review > kReviewAnsweredMin - 1) return;  // accepted or declined already
    request_review = kReviewDeclined;
    setDirtyStore();
}

// Ignores its argument and goes by the rounds played in all rooms together: none gives chapter 0,
// one gives chapter 1, and from two on -1 says there is no chapter.
int CxGameEntityBase::getGuideChapterOnGame(uint32_t) const {
    switch (getTotalRoundPlayCount()) {
        case 0:
            return 0;
        case 1:
            return 1;
        default:
            return -1;
    }
}

bool CxGameEntityBase::isGuideOnTitle() const {
    return getGuideChapterOnGame(0) == 0;
}

// Only chapter 0 has a book; after the first counted round this is -1, although chapter 1 is still
// to come.
int CxGameEntityBase::getGuideBookIndexOnGame() const {
    return getGuideChapterOnGame(0) == 0 ? 0 : -1;
}

int CxGameEntityBase::isPayable(const GameItemBillList& bills) const {
    return wallet->isPayable(bills);
}

bool CxGameEntityBase::pay(const GameItemBillList& bills) {
    if (!wallet->pay(bills)) return false;
    setDirtyStore();
    return true;
}

// Unlike pay, this calls setDirtyStore whatever the wallet answers, and passes that answer on.
int CxGameEntityBase::gain(const GameItemBillList& bills) {
    const int refused = wallet->gain(bills);
    setDirtyStore();
    return refused;
}

int32_t CxGameEntityBase::getItemOwn(uint32_t kind) const {
    return wallet->getItemOwn(kind);
}

bool CxGameEntityBase::isEnabledBonusCoin() const {
    return now() >= own_time_bonus_coin;
}

// Pays the level plus 3, so 4 coins at level 1 and 13 at level 10, or 0 before the deadline. The
// next deadline counts from the moment of collection, so a long wait does not pile up several
// bonuses.
int32_t CxGameEntityBase::obtainBonusCoin() {
    if (!isEnabledBonusCoin()) return 0;
    const auto coins = static_cast<int32_t>(getLevel() + 3);
    wallet->gain(kGameItemCoin, coins);
    own_time_bonus_coin = now() + kBonusInterval;
    setDirtyStore();
    return coins;
}

const CxGameEntityBase::RoomRecord* CxGameEntityBase::getRoomRecord(uint32_t roomId) const {
    const auto found = roomRecords.find(roomId);
    return found == roomRecords.end() ? nullptr : &found->second;
}

// Uses find because operator[] would add an empty record for an unknown id, which the totals below
// would then include.
CxGameEntityBase::RoomRecord* CxGameEntityBase::getRoomRecord(uint32_t roomId) {
    const auto found = roomRecords.find(roomId);
    return found == roomRecords.end() ? nullptr : &found->second;
}

uint32_t CxGameEntityBase::getTotalRoomInCount() const {
    uint32_t total = 0;
    for (const auto& [id, record] : roomRecords) total += record.game_in_count;
    return total;
}

uint32_t CxGameEntityBase::getTotalRoundPlayCount() const {
    uint32_t total = 0;
    for (const auto& [id, record] : roomRecords) total += record.round_play;
    return total;
}

// Both conditions must hold, and the coins are only compared, not spent. "pub" needs level 3 and
// 18 coins, so level 3 with 17 coins gives false. An unknown id gives false too.
bool CxGameEntityBase::isRoomUnlockable(uint32_t roomId) const {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    if (!room) return false;
    return static_cast<int64_t>(getLevel()) >= room->level && getItemOwn(kGameItemCoin) >= room->unlockCoins;
}

// isRoomUnlockable ignores the lock and stays true for an open room; this adds the test that the
// room is still locked.
bool CxGameEntityBase::isRoomLockedUnlockable(uint32_t roomId) const {
    const RoomRecord* record = getRoomRecord(roomId);
    return isRoomUnlockable(roomId) && record && record->lock_state != 1;
}

// Checks everything before it writes, so a refusal changes nothing. Success takes no coins and
// also makes the room the current one, but leaves current_area_id as it was. Calling it for an
// open room succeeds again while the conditions hold.
bool CxGameEntityBase::unlockRoom(uint32_t roomId) {
    RoomRecord* record = getRoomRecord(roomId);
    if (!isRoomUnlockable(roomId) || !record) return false;
    record->lock_state = 1;
    current_room_id = static_cast<int32_t>(roomId);
    setDirtyStore();
    return true;
}
