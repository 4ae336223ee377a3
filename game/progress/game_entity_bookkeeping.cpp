// What a game and its rounds book into the progress: fees, rewards, room statistics and places.
#include <algorithm>
#include <limits>

#include "game/match/maho_game_round.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity_base.h"
#include "game/progress/maho_game.h"

namespace {
// Turns the start and end of games and rounds into wallet gains and room statistics for the player
// in seat 0. The start of a game counts the entry and its fees, the end of a round sorts it into
// win or defeat figures, and the end of a game books the final place and the highest holdings.
// Rewards are gained before the room record is looked up, so a game without a record still pays
// them. Each running average is updated with the number of earlier values, so its count is raised
// only afterwards.
constexpr uint32_t kPlayerSeat = 0;

uint32_t atLeastZero(int32_t value) {
    return value > 0 ? static_cast<uint32_t>(value) : 0;
}

// Adds to a total unless the sum would pass the largest count (then the addition is dropped).
void addUnlessWrapping(uint32_t& total, int32_t amount) {
    if (amount <= 0) return;
    const auto add = static_cast<uint32_t>(amount);
    // Comparing with the space left avoids a sum that wraps. With a total of 4294967290, an amount
    // of 5 still fits exactly, while 6 is dropped whole.
    if (add > std::numeric_limits<uint32_t>::max() - total) return;
    total += add;
}

// One kind of statistic of won rounds: its count, its top and its average.
void bookWinKind(uint32_t& count, uint32_t& top, uint32_t& average, int32_t value) {
    top = std::max(top, atLeastZero(value));
    // With an average of 5000 (50.00) over 2 values, a new 80 gives (5000 * 2 + 8000) / 3 = 6000.
    average = CxGameEntityBase::addAverage(average, count, value);
    ++count;
}
}  // namespace

CxGameEntityBase::RoomRecord* CxGameEntityBase::getRoomRecord(const CxMahoGame& game) {
    return getRoomRecord(game.getRoomId());
}

bool CxGameEntityBase::isEnabledAdOnAward(const CxMahoGame* game) const {
    if (!game) return false;
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(game->getRoomId());
    if (!room || room->level == 1) return false;
    // The unsigned cast keeps the remainder within 0..9, and 0 to 5 show the advertisement.
    if (room->rounds == 1) return static_cast<unsigned long>(CxMahoRandom::next()) % 10 <= 5;
    return true;
}

void CxGameEntityBase::startGame(const CxMahoGame& game) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(game.getRoomId());
    RoomRecord* record = getRoomRecord(game);
    if (room && record) {
        ++record->game_in_count;
        // Statistics only: the wallet is not charged here. A negative fee counts as 0 instead of
        // wrapping the unsigned total.
        record->pay_coin += atLeastZero(room->feeCoin);
        record->pay_ticket += atLeastZero(room->feeTicket);
    }
    current_room_id = static_cast<int32_t>(game.getRoomId());
    setDirtyStore();
}

void CxGameEntityBase::startRound(const CxMahoGame&) {}

void CxGameEntityBase::endRound(const CxMahoGame& game) {
    const CxMahoGameRound* round = game.getRound();
    if (!round) return;
    gain(game.getRecord().seats[kPlayerSeat].roundReward.getItemGive());

    RoomRecord* record = getRoomRecord(game);
    if (!record) return;
    ++record->round_play;
    const std::vector<int> hands = round->getHandList(kPlayerSeat);
    const CxMahoGameRound::Result& result = round->getResult();
    const CxMahoGameRound::PlayerResult& mine = result.players[kPlayerSeat];
    const CxMahoGameRound::Player& declared = round->getPlayer(kPlayerSeat);

    if (result.winner != static_cast<int32_t>(kPlayerSeat)) {
        record->dft_hand_counts.add(hands);
        // A lost round counts under at most one declaration, euphoria first, whereas a won round
        // tests the two separately.
        if (declared.isEuphoria)
            ++record->dft_eupho;
        else if (declared.isClausa)
            ++record->dft_clausa;
        // Three averages share this count, so it is held here and raised once after all of them.
        const uint32_t n = record->dft_count;
        record->dft_avg_score = addAverage(record->dft_avg_score, n, mine.totalScore);
        record->dft_avg_hand_score = addAverage(record->dft_avg_hand_score, n, mine.handScore);
        record->dft_avg_koma_score = addAverage(record->dft_avg_koma_score, n, mine.komaScore);
        record->dft_count = n + 1;
        // Only defeats that shared the top total enter this average, so it is weighted by dft_para
        // and not by dft_count.
        if (mine.isTop) {
            record->dft_avg_para_level =
                addAverage(record->dft_avg_para_level, record->dft_para, mine.paradinLevel);
            ++record->dft_para;
        }
    } else {
        record->win_hand_counts.add(hands);
        if (declared.isEuphoria) ++record->win_eupho;
        if (declared.isClausa) ++record->win_clausa;
        record->win_top_score = std::max(record->win_top_score, atLeastZero(mine.totalScore));
        record->win_avg_score = addAverage(record->win_avg_score, record->win_count, mine.totalScore);
        ++record->win_count;
        // Each win is booked under exactly one kind, with koma tested before paradine.
        if (result.isKomaWin) {
            bookWinKind(record->win_koma, record->win_top_koma_score, record->win_avg_koma_score,
                        mine.komaScore);
        } else if (result.isParadineWin) {
            bookWinKind(record->win_para, record->win_top_para_level, record->win_avg_para_level,
                        mine.paradinLevel);
        } else {
            bookWinKind(record->win_hand, record->win_top_hand_score, record->win_avg_hand_score,
                        mine.handScore);
        }
    }
    setDirtyStore();
}

void CxGameEntityBase::endGame(const CxMahoGame& game) {
    const CxMahoGame::Record::Seat& mine = game.getRecord().seats[kPlayerSeat];
    gain(mine.gameReward.getItemGive());

    if (RoomRecord* record = getRoomRecord(game)) {
        addUnlessWrapping(record->gain_coin, mine.gameReward.coin);
        addUnlessWrapping(record->gain_ticket, mine.gameReward.ticket);
        // Places 1..4 map to indexes 0..3; any other place would index outside the array and is
        // not booked.
        if (mine.place >= 1 && mine.place <= 4) {
            PlaceRecord& place = record->places[mine.place - 1];
            // The first game of a place sets its best even when it ended below zero.
            place.max_opes = place.count == 0 ? mine.score : std::max(place.max_opes, mine.score);
            place.avg_opes = addAverage(place.avg_opes, place.count, mine.score);
            ++place.count;
        }
    }
    // Read after the gain above, so the highest holdings include this game's reward.
    max_coin = std::max(max_coin, atLeastZero(getItemOwn(kGameItemCoin)));
    max_ticket = std::max(max_ticket, atLeastZero(getItemOwn(kGameItemTicket)));
    setDirtyStore();
}
