// Replaying a game record through the round engine and the game.
#include "game/record/game_record_replay.h"

#include <sstream>

#include "game/match/maho_player.h"
#include "game/record/game_record_json.h"
#include "game/record/json_difference.h"

namespace {

using Round = CxGameRecord::Round;

// Uses the record's own JSON form, so a message shows a koma as it stands in the file, with null
// for the empty one.
std::string komaText(const CxMahoKoma& koma) {
    return CxGameRecordJson::komaToJson(koma).dump();
}

// Prints with the stream's default six significant digits: 12.3456789 gives "12.3457 s", so two
// times that differ only beyond that look alike in a message although the check tells them apart.
std::string seconds(float value) {
    std::ostringstream text;
    text << value << " s";
    return text.str();
}

std::string roundName(const Round& round) {
    return "round " + std::to_string(round.roundNo);
}

std::string turnName(const Round& round, size_t turn, uint32_t seat) {
    return roundName(round) + ", turn " + std::to_string(turn) + " (seat " + std::to_string(seat) + ")";
}

// Its false is the result of the failing check, so a caller can describe the difference and leave
// in one return statement.
bool differ(std::string& difference, const std::string& text) {
    difference = text;
    return false;
}

// The first cell in which two boxes differ, or -1.
int firstDifferentCell(const CxMahoBox& a, const CxMahoBox& b) {
    for (int cell = 0; cell < CxMahoBox::kCellCount; ++cell)
        if (!(a.cells[cell] == b.cells[cell])) return cell;
    return -1;
}

// `cell` indexes both boxes directly, so callers must first rule out the -1 of
// `firstDifferentCell`.
std::string boxDifference(const std::string& what, const CxMahoBox& expected, const CxMahoBox& recorded,
                          int cell) {
    return what + ": cell " + std::to_string(cell) + ": expected " + komaText(expected.cells[cell]) +
           ", recorded " + komaText(recorded.cells[cell]);
}

// A state of the 48-bit draws whose first draw makes `master` the master of four seats, as
// `CxMahoGame::startGame` draws it: so the game itself sets the recorded first master.
CxMahoRandom::State stateDrawingMaster(uint32_t master) {
    for (long seed = 0; seed < 4096; ++seed) {
        const CxMahoRandom::State state = CxMahoRandom::State::fromSeed(seed);
        // The trial draw is made on a copy: the state returned still has that draw ahead of it,
        // and `startGame` is the one to make it.
        CxMahoRandom::State probe = state;
        CxMahoRandom::ScopedState scope(probe);
        // With four seats a first draw of 6 gives 6 % 4 = 2, so that seed serves a recorded master
        // of seat 2.
        if (static_cast<unsigned long>(CxMahoRandom::next()) % CxGameRecord::kSeats == master) return state;
    }
    // Reached when no seed fits, as for a master that is not a seat number. The comparison of
    // masters in `checkRound` then reports the difference.
    return CxMahoRandom::State::fromSeed(0);
}

}  // namespace

CxGameRecordReplay::CxGameRecordReplay() = default;

CxGameRecordReplay::~CxGameRecordReplay() {
    // The game books into the progress: it goes first.
    game_.reset();
    progress_.reset();
}

// Nothing is rolled back on false: the open game stays at the step where the replay stopped, so
// later lines have no sound state to start from.
bool CxGameRecordReplay::check(const CxGameRecord::Line& line, std::string& difference) {
    if (line.kind == CxGameRecord::Line::kGame) return checkGame(line.game, difference);
    return checkRound(line.round, difference);
}

// A second call adds nothing, because closing the game leaves none open to count.
void CxGameRecordReplay::finish() {
    closeGame();
}

// Counts only a game that is still open. `checkGame` releases a completed game itself, so that one
// is not counted here. The game goes before the progress because it was created with a plain
// pointer to it.
void CxGameRecordReplay::closeGame() {
    if (game_) ++unfinished_;
    game_.reset();
    progress_.reset();
}

// Rebuilds the player first and compares it with the record, then prepares the draws, and only
// then starts the game, since starting it changes the holdings by the fee. On success `game_` and
// `progress_` stay set for the round and game lines that follow.
bool CxGameRecordReplay::startGame(const Round& round, std::string& difference) {
    const std::string where = roundName(round) + ": progress";
    if (!round.progress.present)
        return differ(difference,
                      where + ": missing; the first round of a game carries the player before the game");
    progress_ = std::make_unique<CxGameEntity>();
    for (uint32_t kind = 0; kind < 4; ++kind)
        progress_->getWallet()->setItemOwn(kind, round.progress.own[kind]);
    // Runs before the comparison below, so recorded holdings that the repair has to change come
    // out there as a difference.
    progress_->getWallet()->repair();
    // Points into the rebuilt progress: assigning through it puts the recorded room record in
    // place before the game starts.
    CxGameEntityBase::RoomRecord* record = progress_->getRoomRecord(round.room);
    if (!record) return differ(difference, where + ": no record for room " + std::to_string(round.room));
    *record = round.progress.record;
    // The holdings within their limits, and the level and the rest to the next level that the
    // experience gives.
    std::string found;
    // Level and rest to the next level are not copied into the progress. They are worked out again
    // by `playerJson`, and the recorded values are only compared with them.
    if (CxJsonDifference::find(CxGameRecordJson::playerJson(*progress_),
                               nlohmann::json(CxGameRecord::progressPlayerJson(round.progress)), "player",
                               found))
        return differ(difference, where + "." + found);

    // Must be set before `startGame`, which draws the first master from it. It is a member so that
    // later rounds go on with the same draws.
    random_ = stateDrawingMaster(round.master);
    CxMahoRandom::ScopedState scope(random_);
    game_ = CxMahoGame::create(progress_.get());
    if (!game_->startGame(CxGameRecord::kSeats, round.room)) {
        // Asked while the progress still exists, because the state is worked out from it.
        const int state = CxMahoGame::getRoomStartableState(*progress_, CxGameRecord::kSeats, round.room);
        // Dropping the refused game here also keeps a later `closeGame` from counting it as
        // unfinished.
        game_.reset();
        progress_.reset();
        return differ(difference, where + ": the player cannot start a game in room " +
                                      std::to_string(round.room) + " (startable state " +
                                      std::to_string(state) + ")");
    }
    return true;
}

// Takes one round through the rules in the order of play: open or continue the game, start the
// round, set the stock, deal, play the turns, compare boxes and flags, end the round and compare
// the result. Each step relies on the ones before it having matched, so the first difference ends
// the check.
bool CxGameRecordReplay::checkRound(const Round& round, std::string& difference) {
    const std::string where = roundName(round);
    if (round.roundNo == 1) {
        // A new round 1 while a game is open means that the earlier game has no end in the record,
        // so it is counted as unfinished before its progress is replaced.
        closeGame();
        if (!startGame(round, difference)) return false;
    } else {
        if (!game_)
            return differ(difference, where + ": roundNo: a game starts with round 1, and no game is open");
        if (round.room != game_->getRoomId())
            return differ(difference, where + ": room: expected " + std::to_string(game_->getRoomId()) +
                                          " (the game's room), recorded " + std::to_string(round.room));
        // Rounds must follow without a gap or a repeat: when the game stands at round 2, only a
        // line for round 3 is accepted.
        if (round.roundNo != game_->getRoundNo() + 1)
            return differ(difference,
                          where + ": roundNo: expected " + std::to_string(game_->getRoundNo() + 1) +
                              ", the round after the last one, recorded " + std::to_string(round.roundNo));
    }
    // Must come before `startRound`, whose result is used at once. In a game of three rounds,
    // `getRoundNo` is 3 after the last one and a fourth line stops here.
    if (game_->getRoundNo() >= game_->getRounds())
        return differ(difference, where + ": roundNo: a game in room " + std::to_string(round.room) +
                                      " has " + std::to_string(game_->getRounds()) + " rounds");

    // From here to the end of the round, draws come from the game's own state and leave the
    // process's draws untouched.
    CxMahoRandom::ScopedState scope(random_);
    CxMahoGameRound& rules = *game_->startRound();
    // In round 1 this confirms the master that `stateDrawingMaster` arranged. In later rounds the
    // game has worked it out from the rounds replayed so far.
    if (rules.getMaster() != round.master)
        return differ(difference, where + ": master: expected seat " + std::to_string(rules.getMaster()) +
                                      " (the last round's winner), recorded seat " +
                                      std::to_string(round.master));
    // Replaces the replay's own shuffle. It has to happen before the first deal, since the writer
    // keeps the stock as it was before the deals.
    rules.setStock(round.stock);

    // The computer seats are dealt first, in seat order, each the box it asked for; seat 0 gets
    // the top nine of what is left.
    for (uint32_t seat = 1; seat < CxGameRecord::kSeats; ++seat) {
        rules.dealKoma(seat, round.seats[seat].dealt);
        // The deal itself reports nothing here, so the box that came out is compared with the one
        // asked for.
        const int cell = firstDifferentCell(rules.getPlayer(seat).box, round.seats[seat].dealt);
        if (cell >= 0)
            return differ(difference, where + ": seats[" + std::to_string(seat) + "].dealt: cell " +
                                          std::to_string(cell) + ": " +
                                          komaText(round.seats[seat].dealt.cells[cell]) +
                                          " is no longer in the stock when seat " + std::to_string(seat) +
                                          " is dealt (the deals before took it)");
    }
    // Has to follow the other three deals: dealt earlier, seat 0 would take koma that the computer
    // seats are recorded as holding.
    rules.dealKoma(0);
    if (const int cell = firstDifferentCell(rules.getPlayer(0).box, round.seats[0].dealt); cell >= 0)
        return differ(difference, boxDifference(where + ": seats[0].dealt (the top nine of the stock)",
                                                rules.getPlayer(0).box, round.seats[0].dealt, cell));

    if (!checkTurns(round, rules, difference)) return false;

    // Compared before the round is ended, so a wrong box or flag is reported by seat and cell and
    // not only as a result that came out differently.
    for (uint32_t seat = 0; seat < CxGameRecord::kSeats; ++seat) {
        const std::string at = where + ": seats[" + std::to_string(seat) + "].";
        const CxGameRecord::Seat& recorded = round.seats[seat];
        const CxMahoGameRound::Player& player = rules.getPlayer(seat);
        if (const int cell = firstDifferentCell(player.box, recorded.final); cell >= 0)
            return differ(difference, boxDifference(at + "final", player.box, recorded.final, cell));
        if (player.isEuphoria != recorded.euphoria)
            return differ(difference, at + "euphoria: expected " + std::to_string(player.isEuphoria) +
                                          ", recorded " + std::to_string(recorded.euphoria));
        if (player.isClausa != recorded.clausa)
            return differ(difference, at + "clausa: expected " + std::to_string(player.isClausa) +
                                          ", recorded " + std::to_string(recorded.clausa));
    }

    // The result is read only after this call: the writer takes a winner below 0 as the sign of a
    // round the game has not ended.
    game_->endRound();
    std::string found;
    if (CxJsonDifference::find(
            CxGameRecordJson::resultToJson(rules.getResult(), CxGameRecord::kSeats),
            nlohmann::json(CxGameRecordJson::resultToJson(round.result, CxGameRecord::kSeats)), "result",
            found))
        return differ(difference, where + ": " + found);
    // Counts only rounds that matched in full, while `turns_` grows inside `checkTurns` and keeps
    // the turns of a round that fails later.
    ++rounds_;
    return true;
}

// Walks the turns and, beside them, the declarations. Each turn goes in a fixed order: pass to the
// next seat, take the koma, settle the clock, put or drop, then make the declarations of that
// turn.
bool CxGameRecordReplay::checkTurns(const Round& round, CxMahoGameRound& rules, std::string& difference) {
    using Action = CxGameRecord::Action;
    // The same test by which the writer decides whether seat 0's turns carry a time left, so the
    // two have to change together.
    const bool timed = rules.getTurnTimeLimit() > 0;
    size_t next = 0;  // the next declaration to make
    for (size_t i = 0; i < round.turns.size(); ++i) {
        const CxGameRecord::Turn& turn = round.turns[i];
        // Keeps `takeKoma` from being called on an empty stock. With 30 koma left after the deals,
        // a 31st turn stops here, and a record of 29 turns is caught after the loop.
        if (rules.getStock().empty())
            return differ(difference, roundName(round) + ": turns: the stock is empty after " +
                                          std::to_string(i) + " turns; the record has " +
                                          std::to_string(round.turns.size()));
        // The first turn belongs to the seat the round starts with, so the turn is passed on only
        // from the second one.
        if (i > 0) rules.turnPlayer();
        const std::string where = turnName(round, i, turn.seat);
        if (turn.seat != rules.getTurn())
            return differ(difference, where + ": seat: expected seat " + std::to_string(rules.getTurn()) +
                                          ", whose turn it is, recorded seat " + std::to_string(turn.seat));
        rules.takeKoma();
        if (!(rules.getTaken() == turn.taken))
            return differ(difference, where + ": taken: expected " + komaText(rules.getTaken()) +
                                          " (the stock's top), recorded " + komaText(turn.taken));

        if (timed && turn.seat == 0) {
            if (!turn.hasTimeLeft)
                return differ(difference,
                              where + ": timeLeft: missing; seat 0's turns of a timed round carry it");
            // Read before the clock moves, as both the upper limit and the time spent are measured
            // from it.
            const float left = rules.getPlayer(0).timeLeft;
            if (turn.timeLeft > left)
                return differ(difference, where + ": timeLeft: at most " + seconds(left) +
                                              " (left before the turn; time never comes back), recorded " +
                                              seconds(turn.timeLeft));
            // The clock goes down by what the turn spent. A time left too small to tell from the
            // time before it in single precision leaves the clock as it was.
            float spent = left - turn.timeLeft;
            // With 20 s left and 0.000000001 s recorded, the subtraction rounds to 20 s spent and
            // would empty the clock, though the record says time remained. Spending 0 keeps it
            // running. An ordinary turn from 5 s to 3.5 s spends 1.5 s.
            if (turn.timeLeft > 0 && !(left - spent > 0)) spent = 0;
            rules.updateTurnTime(spent);
            // Read after the update, because it decides the turn: the time-out mark must be there
            // exactly when no time remains.
            const bool remains = rules.isRemainTurnTime();
            if (turn.timeout && remains)
                return differ(difference, where + ": timeout: seat 0 still had " + seconds(turn.timeLeft) +
                                              "; only an empty clock forces the drop");
            if (!turn.timeout && !remains)
                return differ(difference,
                              where + ": timeout: expected the time-out drop, seat 0 had no time left");
        } else if (turn.hasTimeLeft) {
            return differ(difference, where + ": timeLeft: only seat 0's turns of a timed round carry it");
        } else if (turn.timeout) {
            return differ(difference, where + ": timeout: only seat 0's clock runs out, in a timed round");
        }

        // A feint is a drop; the screen only shows it as a put.
        if (turn.action == Action::kPut)
            rules.putKoma(turn.cell);
        else
            rules.dropKoma();

        // `next` only moves forward, so declarations must stand in turn order. For turns 0, 2 and
        // 2, the first is made in pass 0 and the other two in pass 2, each after that turn's move.
        for (; next < round.declarations.size() && round.declarations[next].turn == i; ++next) {
            const CxGameRecord::Declaration& declaration = round.declarations[next];
            const bool euphoria = declaration.kind == CxMahoPlayer::kDeclareEuphoria;
            const bool accepted =
                euphoria ? game_->setEuphoria(declaration.seat) : game_->setClausa(declaration.seat);
            // The writer is told only of declarations the game accepted, so a refusal means that
            // the replayed state or the record differs.
            if (!accepted)
                return differ(difference, roundName(round) + ", turn " + std::to_string(i) +
                                              ": declarations[" + std::to_string(next) +
                                              "]: the game refuses seat " + std::to_string(declaration.seat) +
                                              "'s " + CxGameRecord::declarationWord(declaration.kind) +
                                              " at this turn");
        }
        ++turns_;
    }
    if (!rules.getStock().empty())
        return differ(difference, roundName(round) + ": turns: the record ends after " +
                                      std::to_string(round.turns.size()) + " turns, with " +
                                      std::to_string(rules.getStock().size()) + " koma left in the stock");
    // Declarations left over were never put to the game, so the round cannot pass as checked.
    if (next < round.declarations.size())
        return differ(difference, roundName(round) + ": declarations[" + std::to_string(next) + "]: turn " +
                                      std::to_string(round.declarations[next].turn) +
                                      " is past the last turn (" + std::to_string(round.turns.size() - 1) +
                                      ")");
    return true;
}

// Needs the game still open with all its rounds replayed. The expected line is then built from the
// replayed game and compared whole with the recorded one.
bool CxGameRecordReplay::checkGame(const CxGameRecord::Game& game, std::string& difference) {
    if (!game_) return differ(difference, "game: a game line without the rounds of its game before it");
    if (game.room != game_->getRoomId())
        return differ(difference, "game: room: expected " + std::to_string(game_->getRoomId()) +
                                      " (the room of its rounds), recorded " + std::to_string(game.room));
    if (game_->getRoundNo() != game_->getRounds())
        return differ(difference, "game: the game in room " + std::to_string(game.room) +
                                      " ends after round " + std::to_string(game_->getRoundNo()) +
                                      " of its " + std::to_string(game_->getRounds()));
    // Must come before the line is built, since `gameLineJson` reads the ranking and the holdings
    // as they are after the game has been booked.
    game_->endGame();
    std::string found;
    if (CxJsonDifference::find(CxGameRecordJson::gameLineJson(*game_, *progress_), game.line, "", found))
        return differ(difference, "game: " + found);
    ++games_;
    // Released here and not through `closeGame`, which would count this finished game as
    // unfinished too.
    game_.reset();
    progress_.reset();
    return true;
}
