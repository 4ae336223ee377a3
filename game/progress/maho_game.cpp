// One game: setting up, rounds, declaration rules, scores and rewards, ranking.
#include "game/progress/maho_game.h"

#include <algorithm>

#include "framework/app/text/string_resource.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"

namespace {
// Experience of a place per round played: first, second, third, fourth.
constexpr uint32_t kPlaceExperience[4] = {1000, 750, 500, 250};
// Hand score a round winner needs for one btally, by room difficulty 0..5.
constexpr int32_t kBtallyThresholds[6] = {9999, 1600, 1300, 1200, 1100, 1100};

// The test comes before the cast, because a negative value would turn into a huge unsigned one: -5
// gives 0.
uint32_t atLeastZero(int64_t value) {
    return value > 0 ? static_cast<uint32_t>(value) : 0;
}
}  // namespace

void CxMahoGame::Record::clear() {
    lastWinner = -1;
    for (Seat& seat : seats) seat = Seat();
}

int32_t CxMahoGame::Record::getTopOpes() const {
    int32_t top = 0;
    for (const Seat& seat : seats) top = std::max(top, seat.score);
    return top;
}

CxMahoGame* CxMahoGame::create() {
    return eng::createAutoreleased<CxMahoGame>();
}

CxMahoGame* CxMahoGame::create(CxGameEntityBase* progress) {
    return eng::createAutoreleased<CxMahoGame>(progress);
}

CxMahoGame::CxMahoGame() {
    clear();
}

CxMahoGame::~CxMahoGame() {
    clear();
}

bool CxMahoGame::init() {
    return init(CxGameEntity::ref());
}

bool CxMahoGame::init(CxGameEntityBase* progress) {
    progress_ = progress;
    return progress_ != nullptr;
}

// Leaves `progress_` alone, so the game can be started again without another `init`. `startGame`
// relies on this, since it clears first and pays through `progress_` afterwards.
void CxMahoGame::clear() {
    round_.reset();
    for (eng::RefPtr<CxMahoPlayer>& player : players_) player.reset();
    roomId_ = kNone;
    master_ = kNone;
    roomName_.clear();
    playerCount_ = 0;
    rounds_ = 0;
    roundNo_ = 0;
    record_.clear();
    std::fill(std::begin(ranking_), std::end(ranking_), 0u);
}

int CxMahoGame::getRoomStartableState(uint32_t playerCount, uint32_t roomId) {
    return getRoomStartableState(*CxGameEntity::ref(), playerCount, roomId);
}

int CxMahoGame::getRoomStartableState(const CxGameEntityBase& progress, uint32_t playerCount,
                                      uint32_t roomId) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    const CxGameEntityBase::RoomRecord* record = progress.getRoomRecord(roomId);
    if (playerCount == 0 || playerCount > kMaxPlayers || !room || !record) return kCannotStart;
    // The lock is tested before the fee, so a locked room answers `kLocked` even when the player
    // could not pay either.
    if (record->lock_state != 1) return kLocked;
    // Gives the kind of the first bill that cannot be paid, or a negative number when the whole
    // fee can; the switch turns that kind into an answer.
    const int lacking = progress.isPayable(room->getItemPay());
    if (lacking < 0) return kStartable;
    switch (lacking) {
        case kGameItemCoin:
            return kLackCoin;
        case kGameItemTicket:
            return kLackTicket;
        case kGameItemBtally:
            return kLackBtally;
        // Reached when the fee fails on a kind without an answer of its own, such as experience.
        default:
            return kCannotStart;
    }
}

bool CxMahoGame::startGame(uint32_t playerCount, uint32_t roomId) {
    // A seat count other than 0 marks a game as set up. `endGame` does not reset it, so `clear`
    // has to come before the next start.
    if (playerCount_ != 0 || !progress_) return false;
    if (getRoomStartableState(*progress_, playerCount, roomId) != kStartable) return false;
    const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(roomId);

    clear();
    roomId_ = roomId;
    roomName_ = ccx::CCxGetStr(room.getName());
    playerCount_ = playerCount;
    // Drawn as an unsigned number, so the remainder is a valid seat, 0..3 with four players. The
    // start check has already refused a player count of 0, which would divide by zero.
    master_ = static_cast<uint32_t>(static_cast<unsigned long>(CxMahoRandom::next()) % playerCount);
    rounds_ = static_cast<uint32_t>(room.rounds);
    roundNo_ = 0;
    // Paying comes before the players are created, and a refusal clears the half-built game so
    // that `startGame` can be tried again.
    if (!progress_->pay(room.getItemPay())) {
        clear();
        return false;
    }
    for (uint32_t seat = 0; seat < playerCount_; ++seat) {
        record_.seats[seat].score = kStartingOpes;
        if (seat == 0) {
            CxMahoPlayer* human = CxMahoPlayer::create();
            human->setup(0, ccx::CCxGetStr("player_you"));
            players_[seat] = human;
        } else {
            CxMahoPlayerAi* computer = CxMahoPlayerAi::create();
            // Seat 1 takes fighter 0, seat 2 fighter 1 and so on; the remainder keeps the index
            // inside the fighter list.
            computer->setup(static_cast<int32_t>(seat),
                            room.fighters[(seat - 1) % CxMahoRoom::kFighterCount]);
            players_[seat] = computer;
        }
    }
    // Called last, so the progress object sees the seats, scores and master already in place.
    progress_->startGame(*this);
    return true;
}

CxMahoGameRound* CxMahoGame::startRound() {
    if (playerCount_ == 0) return nullptr;
    // `startGame` has already found this room, so the lookup is not tested for null.
    const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(roomId_);
    // The winner of the previous round is master of this one, so the master the screen shows
    // is the one the round scores with.
    if (record_.lastWinner != -1) master_ = static_cast<uint32_t>(record_.lastWinner);
    // This drops the game's reference to the previous round, so a pointer returned for that round
    // must not be used after this unless its holder keeps its own reference.
    round_ = CxMahoGameRound::create();
    round_->startRound(playerCount_, master_, room.turnTime);
    // Counted before the progress object is told, so it reads 1 during the first round.
    ++roundNo_;
    progress_->startRound(*this);
    return round_.get();
}

int32_t CxMahoGame::getBtallyThreshold(int32_t difficulty) {
    if (difficulty < 0 || difficulty > 5) return -1;
    return kBtallyThresholds[difficulty];
}

CxMahoReward CxMahoGame::getRoundReward(const CxMahoGameRound::PlayerResult& r, const CxMahoRoom::Room& room,
                                        int playerLevel) {
    CxMahoReward reward;
    // Opes lost do not reduce the base: a total of 1200 with -300 opes still gives 1200. The sum
    // is made in 64 bits, so it cannot overflow before the clamp.
    const uint32_t base = atLeastZero(static_cast<int64_t>(r.totalScore) + std::max(r.opes, 0));
    // Each room level adds a tenth, and multiplying before dividing keeps the fraction: base 1200
    // at level 2 gives 1200 + 2400 / 10 = 1440.
    reward.experience = static_cast<int32_t>(base + (base * atLeastZero(room.level)) / 10);
    const int32_t threshold = getBtallyThreshold(room.difficulty);
    // The threshold is -1 for an unknown difficulty, and without the test for it any hand score
    // from 0 up would earn a btally.
    if (r.isWinner && room.feeBtally == 0 && threshold >= 0 && r.handScore >= threshold) reward.btally += 1;
    reward.repairExp(playerLevel);
    return reward;
}

CxMahoReward CxMahoGame::getGameReward(int32_t place, int32_t score, const CxMahoRoom::Room& room,
                                       int playerLevel) {
    CxMahoReward reward;
    // A place outside 1..4 is moved to the nearest end, so the coin and experience tables are not
    // read out of bounds.
    const int index = std::clamp(place, 1, 4) - 1;
    reward.coin = room.rewardCoins[index];
    if (place == 1) reward.ticket = room.rewardTicket;
    // For second place after 4 rounds with 6200 opes, the base is 4 * 750 + 1200 = 4200. A final
    // score at or below the starting 5000 adds nothing.
    const uint32_t base = atLeastZero(room.rounds) * kPlaceExperience[index] +
                          atLeastZero(static_cast<int64_t>(std::max(score, kStartingOpes)) - kStartingOpes);
    // Here a room level adds three tenths: base 4200 at level 1 gives 4200 + 12600 / 10 = 5460.
    reward.experience = static_cast<int32_t>(base + (3 * atLeastZero(room.level) * base) / 10);
    reward.repairExp(playerLevel);
    return reward;
}

void CxMahoGame::endRound() {
    if (!round_) return;
    // Scoring has to come before the result is read. The round stays held afterwards, so this
    // method is meant to run once per round.
    round_->endRound();
    const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(roomId_);
    const CxMahoGameRound::Result& result = round_->getResult();
    // Read once, before the progress object books the round, so all seats are rewarded by the same
    // level.
    const auto playerLevel = static_cast<int>(progress_->getLevel());
    for (uint32_t seat = 0; seat < playerCount_; ++seat) {
        const CxMahoGameRound::PlayerResult& r = result.players[seat];
        Record::Seat& entry = record_.seats[seat];
        entry.prevScore = entry.score;
        entry.score += r.opes;
        if (r.isWinner) {
            ++entry.roundsWon;
            // A round without a winner leaves this as it was, and the next round then keeps its
            // master. Should several seats win, the highest seat number stays.
            record_.lastWinner = static_cast<int32_t>(seat);
        }
        entry.roundReward = getRoundReward(r, room, playerLevel);
    }
    progress_->endRound(*this);
}

void CxMahoGame::rankSeats() {
    for (uint32_t i = 0; i < playerCount_; ++i) ranking_[i] = i;
    // An exchange sort: among equal scores the order is whatever these exchanges leave.
    for (uint32_t i = 0; i < playerCount_; ++i)
        for (uint32_t j = i + 1; j < playerCount_; ++j)
            if (record_.seats[ranking_[j]].score > record_.seats[ranking_[i]].score)
                std::swap(ranking_[i], ranking_[j]);
    // From the last place up, the place moves on with every new score: a seat's place is the
    // seat count less the number of distinct scores below its own.
    int32_t place = static_cast<int32_t>(playerCount_) + 1;
    // Sorted scores of 7000, 5000, 5000 and 3000 get the places 2, 3, 3 and 4. The index is
    // unsigned, so it is tested before it is lowered and the loop ends after 0.
    for (uint32_t i = playerCount_; i-- > 0;) {
        const uint32_t seat = ranking_[i];
        // The test for the last position comes first, because it has no next position to compare
        // with.
        if (i == playerCount_ - 1 || record_.seats[seat].score != record_.seats[ranking_[i + 1]].score)
            --place;
        record_.seats[seat].place = place;
    }
}

void CxMahoGame::endGame() {
    if (playerCount_ == 0) return;
    // The ranking must come first, since the rewards below depend on each seat's place.
    rankSeats();
    const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(roomId_);
    const auto playerLevel = static_cast<int>(progress_->getLevel());
    for (uint32_t seat = 0; seat < playerCount_; ++seat) {
        Record::Seat& entry = record_.seats[seat];
        entry.gameReward = getGameReward(entry.place, entry.score, room, playerLevel);
    }
    // Told last, so that places, ranking and rewards are all set when the progress object reads
    // them.
    progress_->endGame(*this);
}

bool CxMahoGame::isDeclarable(uint32_t seat, int32_t opesNeeded) const {
    // The round and seat tests must stay ahead of the lookup below, which uses both.
    if (!round_ || seat >= playerCount_) return false;
    const CxMahoGameRound::Player& player = round_->getPlayer(seat);
    return !player.isEuphoria && !player.isClausa && round_->getStock().size() >= kDeclareStockMin &&
           record_.seats[seat].score >= opesNeeded;
}

bool CxMahoGame::isEuphoriable(uint32_t seat) const {
    return isDeclarable(seat, kEuphoriaOpes);
}

bool CxMahoGame::isClausable(uint32_t seat) const {
    return isDeclarable(seat, kClausaOpes);
}

bool CxMahoGame::isLastEuphoria(uint32_t seat) const {
    if (rounds_ < 2 || !isEuphoriable(seat)) return false;
    // Looks one turn cycle ahead: with four players a stock of 42 leaves 38, below 40, so this is
    // the last chance, while 44 leaves 40 and is not. `isEuphoriable` has already made sure that a
    // round exists.
    const auto left = static_cast<int64_t>(round_->getStock().size()) - playerCount_;
    return left < static_cast<int64_t>(kDeclareStockMin);
}

bool CxMahoGame::setEuphoria(uint32_t seat) {
    if (!isEuphoriable(seat)) return false;
    // The opes are only a condition here: this method takes nothing from the seat's score.
    round_->setEuphoria(seat);
    return true;
}

bool CxMahoGame::setClausa(uint32_t seat) {
    if (!isClausable(seat)) return false;
    round_->setClausa(seat);
    return true;
}

int32_t CxMahoGame::getScore(uint32_t seat) const {
    // The bound is the array size and not the player count, so an unused seat can be read too and
    // has the 0 that `clear` left.
    return seat < kMaxPlayers ? record_.seats[seat].score : 0;
}

CxMahoPlayer* CxMahoGame::getPlayer(uint32_t seat) const {
    return seat < kMaxPlayers ? players_[seat].get() : nullptr;
}
