// The round: stock, turns, time, declarations and the scoring at the end.
#include "game/match/maho_game_round.h"

#include <algorithm>

#include "game/match/maho_hand_analyst.h"

// Runs one round by moving koma between four places: the stock, whose end is its top, the single
// taken koma, the boxes and the discards. startRound resets and shuffles, dealKoma fills the
// boxes, then each turn takes a koma from stock_ into taken_ and sends it on into a box or a
// discard list before turnPlayer passes the turn. putKoma and dropKoma do nothing while no koma is
// held. endRound measures the boxes through CxMahoHandAnalyst and hands plain numbers to the
// static scoreSeats, which settles the opes without touching the round.
void CxMahoGameRound::Player::clear() {
    box.clear();
    dropped.clear();
    timeLeft = 0;
    isEuphoria = 0;
    isClausa = 0;
}

void CxMahoGameRound::Result::clear() {
    winner = -1;
    isKomaWin = 0;
    isParadineWin = 0;
    for (PlayerResult& player : players) player = PlayerResult();
}

bool CxMahoGameRound::Result::isScalingOpes() const {
    for (const PlayerResult& player : players)
        if (player.opes != player.opesBase) return true;
    return false;
}

CxMahoGameRound* CxMahoGameRound::create() { return eng::createAutoreleased<CxMahoGameRound>(); }

bool CxMahoGameRound::init() {
    playerCount_ = 0;
    turn_ = kNone;
    master_ = kNone;
    turnTimeLimit_ = 0;
    stock_.clear();
    taken_.clear();
    for (Player& player : players_) player.clear();
    result_.clear();
    return true;
}

void CxMahoGameRound::startRound(uint32_t playerCount, uint32_t master, float turnTimeLimit) {
    playerCount_ = std::min(playerCount, kMaxPlayers);  // the seats are a fixed array of four
    turn_ = master;
    master_ = master;
    turnTimeLimit_ = turnTimeLimit;
    initKomaStock();
    shuffleKomaStock();
    // initKomaStock clears the seats and with them timeLeft, so the limit has to be handed out
    // after it. turnPlayer does not refill it: the limit is one budget for all the turns a seat
    // has in the round.
    for (uint32_t seat = 0; seat < playerCount_; ++seat) players_[seat].timeLeft = turnTimeLimit;
}

void CxMahoGameRound::initKomaStock() {
    taken_.clear();
    stock_.rearrange();
    for (uint32_t seat = 0; seat < playerCount_; ++seat) players_[seat].clear();
}

void CxMahoGameRound::shuffleKomaStock() { stock_.shuffle(); }

void CxMahoGameRound::dealKoma(uint32_t seat) {
    if (seat >= playerCount_) return;
    CxMahoBox& box = players_[seat].box;
    // Cell 0 gets the top koma. Four seats use 36 of the 180, and a stock that runs out leaves the
    // remaining cells as they were.
    for (CxMahoKoma& cell : box.cells) {
        if (stock_.empty()) return;
        cell = stock_.back();
        stock_.pop_back();
    }
}

void CxMahoGameRound::dealKoma(uint32_t seat, const CxMahoBox& proposal) {
    if (seat >= playerCount_) return;
    CxMahoBox& box = players_[seat].box;
    // The proposed koma are pulled out before any filling; otherwise the fill for cell 0 could use
    // up the koma proposed for cell 5.
    for (int cell = 0; cell < CxMahoBox::kCellCount; ++cell) {
        const CxMahoKoma& wanted = proposal.cells[cell];
        if (!wanted.isCorrect()) continue;
        // A koma already dealt to another seat is no longer in the stock: that cell is filled below.
        const int index = stock_.findKoma(wanted, CxMahoKoma::kGradeEqual);
        if (index >= 0) box.cells[cell] = stock_.extract(index);
    }
    for (CxMahoKoma& cell : box.cells) {
        if (cell.isCorrect() || stock_.empty()) continue;
        cell = stock_.back();
        stock_.pop_back();
    }
}

void CxMahoGameRound::takeKoma() {
    if (stock_.empty()) return;
    // Overwrites whatever is held, so the previous koma must have been put or dropped first.
    taken_ = stock_.back();
    stock_.pop_back();
}

void CxMahoGameRound::putKoma(int cell) {
    // Only a held koma goes into a box, so boxes never receive an empty cell.
    if (turn_ >= playerCount_ || cell < 0 || cell >= CxMahoBox::kCellCount || !taken_.isCorrect()) return;
    Player& player = players_[turn_];
    player.dropped.push_back(player.box.cells[cell]);
    player.box.cells[cell] = taken_;
    taken_.clear();
}

void CxMahoGameRound::dropKoma() {
    if (turn_ >= playerCount_ || !taken_.isCorrect()) return;
    players_[turn_].dropped.push_back(taken_);
    taken_.clear();
}

void CxMahoGameRound::turnPlayer() {
    if (playerCount_ == 0) return;
    // With kNone the unsigned sum wraps to 0, so an unset turn also moves on to seat 0.
    turn_ = turn_ + 1 >= playerCount_ ? 0 : turn_ + 1;
}

void CxMahoGameRound::updateTurnTime(float dt) {
    if (turn_ >= playerCount_) return;
    float& timeLeft = players_[turn_].timeLeft;
    timeLeft = std::max(0.0f, timeLeft - dt);
}

bool CxMahoGameRound::isRemainTurnTime() const {
    if (turnTimeLimit_ <= 0 || turn_ != 0 || playerCount_ == 0) return true;
    return players_[0].timeLeft > 0;
}

void CxMahoGameRound::setEuphoria(uint32_t seat) {
    if (seat < kMaxPlayers) players_[seat].isEuphoria = 1;
}

void CxMahoGameRound::setClausa(uint32_t seat) {
    if (seat < kMaxPlayers) players_[seat].isClausa = 1;
}

int CxMahoGameRound::getEuphoriaAddRate() const {
    int rate = 0;
    // scoreSeats derives the same rate from its own input; a change to the rule belongs in both
    // places.
    for (uint32_t seat = 0; seat < playerCount_; ++seat)
        if (players_[seat].isEuphoria) rate += kEuphoriaRatePerSeat;
    return rate;
}

int CxMahoGameRound::getClausaPlayerNum() const {
    int count = 0;
    for (uint32_t seat = 0; seat < playerCount_; ++seat)
        if (players_[seat].isClausa) ++count;
    return count;
}

CxMahoBoxState CxMahoGameRound::getBoxState(uint32_t seat) const {
    return CxMahoHandAnalyst::getBoxState(players_[seat].box);
}

CxMahoHand CxMahoGameRound::getHand(uint32_t seat) const {
    return CxMahoHandAnalyst::getHand(getBoxState(seat));
}

std::vector<int> CxMahoGameRound::getHandList(uint32_t seat) const {
    return CxMahoHandAnalyst::getHandList(getHand(seat));
}

void CxMahoGameRound::endRound() {
    const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    SeatScore seats[kMaxPlayers];
    for (uint32_t seat = 0; seat < playerCount_; ++seat) {
        const Player& player = players_[seat];
        SeatScore& score = seats[seat];
        score.handScore = analyst->getHandScoreInBox(player.box);
        score.komaScore = CxMahoHandAnalyst::getKomasScoreInBox(player.box);
        score.paradinLevel = CxMahoHandAnalyst::getParadinLevelInBox(player.box, &score.paradinCell);
        score.isEuphoria = player.isEuphoria != 0;
        score.isClausa = player.isClausa != 0;
    }
    result_ = scoreSeats(seats, playerCount_, master_);
}

CxMahoGameRound::Result CxMahoGameRound::scoreSeats(const SeatScore* seats, uint32_t playerCount,
                                                     uint32_t master) {
    Result result;
    const uint32_t n = std::min(playerCount, kMaxPlayers);

    // The top total, and the hand score of the first seat that reached it.
    int32_t top = -1;
    int32_t topHand = 0;
    for (uint32_t s = 0; s < n; ++s) {
        PlayerResult& r = result.players[s];
        r.handScore = seats[s].handScore;
        r.komaScore = seats[s].komaScore;
        r.totalScore = r.handScore + r.komaScore;
        r.paradinLevel = seats[s].paradinLevel;
        r.paradinCell = seats[s].paradinCell;
        if (r.totalScore > top) {
            top = r.totalScore;
            topHand = r.handScore;
        }
    }

    // Who shares the top, and among them the highest paradin level wins.
    int handCount = 0;
    int topCount = 0;
    int32_t bestLevel = -1;
    int32_t winner = -1;
    for (uint32_t s = 0; s < n; ++s) {
        PlayerResult& r = result.players[s];
        // The top seat counts itself, so a count of 2 means another hand is at least as good. Hand
        // 200 plus koma 150 beats hand 240 plus koma 100 by 350 to 340, and the round is then a
        // koma win.
        if (r.handScore >= topHand) ++handCount;
        if (r.totalScore != top) continue;
        r.isTop = 1;
        ++topCount;
        // Strictly greater: when the levels tie as well, the lowest seat number wins.
        if (r.paradinLevel > bestLevel) {
            bestLevel = r.paradinLevel;
            winner = static_cast<int32_t>(s);
        }
    }
    if (winner < 0) return result;  // no seats
    result.isKomaWin = topCount < 2 && handCount > 1;
    result.isParadineWin = topCount > 1;

    int rate = 0;
    for (uint32_t s = 0; s < n; ++s)
        if (seats[s].isEuphoria) rate += kEuphoriaRatePerSeat;
    const bool winnerClausa = seats[winner].isClausa;
    const bool masterWins = static_cast<uint32_t>(winner) == master;

    int32_t sumBase = 0;
    int32_t sumRated = 0;
    int32_t sumFinal = 0;
    int32_t penalties = 0;
    for (uint32_t s = 0; s < n; ++s) {
        if (static_cast<int32_t>(s) == winner) continue;
        PlayerResult& r = result.players[s];
        const int32_t gap = top - r.totalScore;
        // The winner was skipped above, so a master reached here has lost and pays 50 percent
        // more; when the master wins, each loser pays 25 percent more. A gap of 200 with one
        // euphoria and a winning master gives rated 250 and charged 300, which a clausa then cuts
        // to 50 and 60.
        const int bonus = s == master ? 50 : masterWins ? 25 : 0;
        int32_t rated = gap + (gap * rate) / 100;
        int32_t charged = gap + (gap * (rate + bonus)) / 100;
        // A clausa of the winner or of this loser is enough; one declared by a third seat leaves
        // this payment alone. opesBase is not cut.
        if (winnerClausa || seats[s].isClausa) {
            rated = (rated * 20) / 100;
            charged = (charged * 20) / 100;
        }
        r.opesBase = -gap;
        r.opesRated = -rated;
        r.opes = -charged;
        r.isWinner = 0;
        sumBase += gap;
        sumRated += rated;
        sumFinal += charged;
        // The fixed 300 and 100 are added after the cut, so a clausa does not reduce them; a loser
        // with both declarations pays 400 on top.
        if (seats[s].isEuphoria) {
            r.opesRated = -300 - rated;
            r.opes = -300 - charged;
            penalties += 300;
        }
        if (seats[s].isClausa) {
            r.opesRated -= 100;
            r.opes -= 100;
            penalties += 100;
        }
    }

    // The winner receives exactly what the others pay, so the opes over all seats add up to 0. No
    // penalty is charged for its own declarations.
    PlayerResult& w = result.players[winner];
    w.isWinner = 1;
    // isTop was set on every seat with the top total; it stays only when that total was shared.
    if (topCount <= 1) w.isTop = 0;
    w.opesBase = sumBase;
    w.opesRated = sumRated + penalties;
    w.opes = sumFinal + penalties;
    result.winner = winner;
    return result;
}
