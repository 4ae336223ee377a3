// The headless game: the rounds of a room played turn by turn as the match screen plays them.
#include "tools/maho/game_play.h"

#include <algorithm>
#include <optional>
#include <random>

#include "engine/core/ref.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"
#include "game/record/game_record_writer.h"

namespace maho_cli {
namespace {

constexpr uint32_t kSeats = 4;

// Separate, unrelated streams from one seed for the random sources of a game.
uint64_t mix(long seed, uint64_t stream) {
    uint64_t z = static_cast<uint64_t>(seed) + stream * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The random sources of one game: the 48-bit draws, the computer's decision seeds, the screen's
// uniform draws (feints) and the random human's touches.
class GameRandom {
  public:
    explicit GameRandom(long seed)
        : layoutState_(CxMahoRandom::State::fromSeed(static_cast<long>(mix(seed, 1)))),
          layout_(layoutState_),
          decisions_(static_cast<uint32_t>(mix(seed, 2))),
          screen_(static_cast<uint32_t>(mix(seed, 3))),
          human_(static_cast<uint32_t>(mix(seed, 4))) {}

    float uniform() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(screen_); }
    std::mt19937& human() { return human_; }

  private:
    CxMahoRandom::State layoutState_;
    CxMahoRandom::ScopedState layout_;
    CxMahoSeedSource::ScopedSequence decisions_;
    std::mt19937 screen_;
    std::mt19937 human_;
};

// Declares for a seat through the game's rules, which may refuse; the recorder hears of what
// they accept.
void declare(CxMahoGame& game, uint32_t seat, int decision, CxGameRecordWriter* recorder) {
    bool accepted = false;
    if (decision == CxMahoPlayer::kDeclareClausa)
        accepted = game.setClausa(seat);
    else if (decision == CxMahoPlayer::kDeclareEuphoria)
        accepted = game.setEuphoria(seat);
    if (accepted && recorder) recorder->onDeclaration(seat, decision);
}

void recordTurn(CxGameRecordWriter* recorder, uint32_t seat, const CxMahoKoma& taken,
                CxGameRecord::Action action, int cell) {
    if (recorder) recorder->onTurn(seat, taken, action, cell);
}

// A computer seat's turn, as the board shows it: a put, or a discard that early in the round
// often feigns an exchange (the feint draws its cell from the 48-bit sequence).
void computerTurn(CxMahoGame& game, CxMahoGameRound& round, CxMahoPlayer& player, GameRandom& random,
                  CxGameRecordWriter* recorder) {
    const uint32_t seat = round.getTurn();
    const CxMahoBox before = round.getPlayer(seat).box;
    const CxMahoKoma taken = round.getTaken();
    CxMahoPos pos;
    if (player.thinkSwap(before, taken, &pos)) {
        round.putKoma(pos);
        recordTurn(recorder, seat, taken, CxGameRecord::Action::kPut, pos.getIndex());
    } else {
        const float feintChance = static_cast<float>(round.getStock().size()) / 180.0f;
        int feint = -1;
        if (random.uniform() <= feintChance) {
            const int column = static_cast<int>(static_cast<unsigned long>(CxMahoRandom::next()) % 3);
            const int row = static_cast<int>(static_cast<unsigned long>(CxMahoRandom::next()) % 3);
            feint = column + 3 * row;
        }
        round.dropKoma();
        recordTurn(recorder, seat, taken,
                   feint >= 0 ? CxGameRecord::Action::kFeint : CxGameRecord::Action::kDrop, feint);
    }
    declare(game, seat, player.thinkDeclare(before, game), recorder);
}

// Seat 0's turn in the human's place.
void seat0Turn(CxMahoGame& game, CxMahoGameRound& round, Seat0Player mode, CxMahoPlayerAi& fighter,
               GameRandom& random, CxGameRecordWriter* recorder) {
    const CxMahoKoma taken = round.getTaken();
    if (mode == Seat0Player::kHumanRandom) {
        // Half the time the taken koma is touched (dropped), else a cell of the box.
        if (std::uniform_int_distribution<int>(0, 1)(random.human()) == 0) {
            round.dropKoma();
            recordTurn(recorder, 0, taken, CxGameRecord::Action::kDrop, -1);
        } else {
            const int cell = std::uniform_int_distribution<int>(0, 8)(random.human());
            round.putKoma(cell);
            recordTurn(recorder, 0, taken, CxGameRecord::Action::kPut, cell);
        }
        return;
    }
    const CxMahoBox before = round.getPlayer(0).box;
    CxMahoPos pos;
    if (fighter.thinkSwap(before, taken, &pos)) {
        round.putKoma(pos);
        recordTurn(recorder, 0, taken, CxGameRecord::Action::kPut, pos.getIndex());
    } else {
        round.dropKoma();
        recordTurn(recorder, 0, taken, CxGameRecord::Action::kDrop, -1);
    }
    declare(game, 0, fighter.thinkDeclare(before, game), recorder);
}

}  // namespace

bool parseSeat0Player(const std::string& word, Seat0Player& out) {
    if (word == "fighter")
        out = Seat0Player::kFighter;
    else if (word == "human-random")
        out = Seat0Player::kHumanRandom;
    else
        return false;
    return true;
}

void openAndFundRoom(CxGameEntityBase& progress, uint32_t roomId) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    CxGameEntityBase::RoomRecord* record = progress.getRoomRecord(roomId);
    if (!room || !record) return;
    record->lock_state = 1;
    for (const GameItemBill& bill : room->getItemPay()) {
        const int32_t own = progress.getItemOwn(bill.kind);
        if (own < bill.amount) progress.getWallet()->setItemOwn(bill.kind, bill.amount);
    }
    progress.getWallet()->repair();
    progress.setDirtyStore();
}

int playGame(CxGameEntityBase& progress, uint32_t roomId, long seed, Seat0Player seat0, PlayedGame& out,
             CxGameRecordWriter* recorder) {
    out = PlayedGame();
    out.roomId = roomId;
    out.seed = seed;
    const int state = CxMahoGame::getRoomStartableState(progress, kSeats, roomId);
    if (state != CxMahoGame::kStartable) return state;
    const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(roomId);

    GameRandom random(seed);
    eng::RefPtr<CxMahoGame> game = CxMahoGame::create(&progress);
    if (recorder) recorder->onGameStarting(progress, roomId);
    if (!game->startGame(kSeats, roomId)) return CxMahoGame::kCannotStart;
    eng::RefPtr<CxMahoPlayerAi> fighter = CxMahoPlayerAi::create();
    fighter->setup(0, room.fighters[0]);

    while (game->getRoundNo() < game->getRounds()) {
        CxMahoGameRound& round = *game->startRound();
        if (recorder) recorder->onRoundStarted(*game);
        // The computer seats choose first, in seat order; the human gets the top of what is left.
        for (uint32_t seat = 1; seat < kSeats; ++seat)
            round.dealKoma(seat, game->getPlayer(seat)->selectHand(round.getStock(), 0));
        round.dealKoma(0);
        if (recorder) recorder->onRoundDealt();
        for (bool first = true; !round.getStock().empty(); first = false) {
            if (!first) round.turnPlayer();
            round.takeKoma();
            if (round.getTurn() == 0)
                seat0Turn(*game, round, seat0, *fighter, random, recorder);
            else
                computerTurn(*game, round, *game->getPlayer(round.getTurn()), random, recorder);
        }
        game->endRound();
        if (recorder) recorder->onRoundEnded();

        PlayedGameRound played;
        played.roundNo = game->getRoundNo();
        played.master = round.getMaster();
        played.result = round.getResult();
        for (uint32_t seat = 0; seat < kSeats; ++seat) {
            played.hands[seat] = round.getHandList(seat);
            played.euphoria[seat] = round.getPlayer(seat).isEuphoria != 0;
            played.clausa[seat] = round.getPlayer(seat).isClausa != 0;
        }
        played.record = game->getRecord();
        out.rounds.push_back(std::move(played));
    }
    game->endGame();
    if (recorder) recorder->onGameEnded(*game, progress);
    out.record = game->getRecord();
    std::copy(game->getRanking(), game->getRanking() + kSeats, out.ranking);
    return CxMahoGame::kStartable;
}

}  // namespace maho_cli
