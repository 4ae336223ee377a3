// What games and rounds book into the progress: round statistics by the kind of win or defeat,
// declarations, rewards into the wallet, places, holdings, and the advertisement on the award.
#include <gtest/gtest.h>

#include <limits>

#include "game_fixture.h"

namespace {

using testing_progress::Deal;
using testing_progress::findDeal;
using testing_progress::GameTest;
using Result = CxMahoGameRound::Result;
using RoomRecord = CxGameEntityBase::RoomRecord;

// Plays rounds and games on a private progress and checks what they book into the room's record
// and the wallet. Round tests search for a deal with the wanted outcome, play its boxes in a
// started game and compare the record with the round's result. Game tests write the final scores
// into the game record and call endGame, which books the place, the opes and the rewards. Seat 0
// is the player whose progress is checked, and averages are kept in hundredths.
class BookkeepingTest : public GameTest {
  protected:
    // Returns the progress's own entry, not a copy. The pointer is not checked, so the id must
    // belong to an existing room.
    const RoomRecord& record(uint32_t roomId) { return *progress->getRoomRecord(roomId); }
};

TEST_F(BookkeepingTest, ALostRoundWithEuphoria) {
    // Seat 0 must lose without sharing the top, because a shared top is booked as a paradin defeat
    // instead.
    const Deal deal = findDeal([](const Result& r) { return r.winner != 0 && !r.players[0].isTop; });
    eng::RefPtr<CxMahoGame> game = startedGame(1);
    playDeal(*game, deal, CxMahoPlayer::kDeclareEuphoria);
    const RoomRecord& pub = record(1);
    const CxMahoGameRound::PlayerResult& mine = game->getRound()->getResult().players[0];
    EXPECT_EQ(pub.round_play, 1u);
    EXPECT_EQ(pub.dft_count, 1u);
    EXPECT_EQ(pub.dft_eupho, 1u);
    EXPECT_EQ(pub.dft_clausa, 0u);
    EXPECT_EQ(pub.dft_para, 0u);
    EXPECT_EQ(pub.dft_avg_para_level, 0u);
    // With a single round the average is that round's score times 100: a score of 250 would be
    // kept as 25000.
    EXPECT_EQ(pub.dft_avg_score, 100u * mine.totalScore);
    EXPECT_EQ(pub.dft_avg_hand_score, 100u * mine.handScore);
    EXPECT_EQ(pub.dft_avg_koma_score, 100u * mine.komaScore);
    CxMahoHandCounts hands;
    // The expected counts are built from the hands of the round just played, so they match
    // whichever deal the search found.
    hands.add(game->getRound()->getHandList(0));
    EXPECT_EQ(pub.dft_hand_counts, hands);
    EXPECT_EQ(pub.win_hand_counts, CxMahoHandCounts());
    EXPECT_EQ(pub.win_count, 0u);
    // The round's experience reached the wallet; a losing euphoria costs 300 opes more.
    EXPECT_EQ(own(kGameItemExperience), game->getRecord().seats[0].roundReward.experience);
    // 4700 is only the upper bound, as losing the round can cost opes of its own.
    EXPECT_LE(game->getRecord().seats[0].score, 5000 - 300);
}

TEST_F(BookkeepingTest, ALostRoundWithClausa) {
    const Deal deal = findDeal([](const Result& r) { return r.winner != 0 && !r.players[0].isTop; });
    eng::RefPtr<CxMahoGame> game = startedGame(1);
    playDeal(*game, deal, CxMahoPlayer::kDeclareClausa);
    // Each declaration has its own counter; a lost clausa must leave the euphoria one at 0.
    EXPECT_EQ(record(1).dft_clausa, 1u);
    EXPECT_EQ(record(1).dft_eupho, 0u);
}

TEST_F(BookkeepingTest, LosingASharedTopCountsAsAParadinDefeat) {
    const Deal deal = findDeal([](const Result& r) { return r.winner != 0 && r.players[0].isTop; });
    // Seat 0 is at the top and still loses, so the paradin level must have decided the round. The
    // checks below rest on that, hence the stop here.
    ASSERT_TRUE(deal.result.isParadineWin);
    eng::RefPtr<CxMahoGame> game = startedGame(1);
    playDeal(*game, deal);
    const RoomRecord& pub = record(1);
    EXPECT_EQ(pub.dft_count, 1u);
    EXPECT_EQ(pub.dft_para, 1u);
    EXPECT_EQ(pub.dft_avg_para_level, 100u * deal.result.players[0].paradinLevel);
    // No declaration was made, so neither of the two declaration counters may move.
    EXPECT_EQ(pub.dft_eupho + pub.dft_clausa, 0u);
}

TEST_F(BookkeepingTest, WonRoundsByTheirKind) {
    struct Case {
        const char* kind;
        bool (*wanted)(const Result&);
        // Pointers to members let one loop check three kinds of win: each case names the counter,
        // best and average of its kind, and the result field they come from.
        uint32_t RoomRecord::*count;
        uint32_t RoomRecord::*top;
        uint32_t RoomRecord::*average;
        int32_t CxMahoGameRound::PlayerResult::*value;
    };
    const Case cases[] = {
        {"paradine", [](const Result& r) { return r.winner == 0 && r.isParadineWin != 0; },
         &RoomRecord::win_para, &RoomRecord::win_top_para_level, &RoomRecord::win_avg_para_level,
         &CxMahoGameRound::PlayerResult::paradinLevel},
        {"koma", [](const Result& r) { return r.winner == 0 && r.isKomaWin != 0; }, &RoomRecord::win_koma,
         &RoomRecord::win_top_koma_score, &RoomRecord::win_avg_koma_score,
         &CxMahoGameRound::PlayerResult::komaScore},
        {"hand", [](const Result& r) { return r.winner == 0 && !r.isKomaWin && !r.isParadineWin; },
         &RoomRecord::win_hand, &RoomRecord::win_top_hand_score, &RoomRecord::win_avg_hand_score,
         &CxMahoGameRound::PlayerResult::handScore},
    };
    for (const Case& c : cases) {
        // Clears the previous case's bookings; without it the second case would find two wins. It
        // comes before startedGame, which opens the room and funds the fee in the cleared
        // progress.
        progress->resetAllData();
        const Deal deal = findDeal(c.wanted);
        eng::RefPtr<CxMahoGame> game = startedGame(1);
        playDeal(*game, deal, CxMahoPlayer::kDeclareEuphoria);
        const RoomRecord& pub = record(1);
        // Taken from the searched deal, not the played game, so the check also needs the same
        // boxes to score the same again.
        const CxMahoGameRound::PlayerResult& mine = deal.result.players[0];
        EXPECT_EQ(pub.win_count, 1u) << c.kind;
        // The sum is 1 and the wanted counter is 1, so the other two kinds stayed at 0.
        EXPECT_EQ(pub.win_hand + pub.win_koma + pub.win_para, 1u) << c.kind;
        EXPECT_EQ(pub.*c.count, 1u) << c.kind;
        // After one round the best value and the average describe the same round, the average
        // times 100.
        EXPECT_EQ(pub.*c.top, static_cast<uint32_t>(mine.*c.value)) << c.kind;
        EXPECT_EQ(pub.*c.average, 100u * static_cast<uint32_t>(mine.*c.value)) << c.kind;
        EXPECT_EQ(pub.win_top_score, static_cast<uint32_t>(mine.totalScore)) << c.kind;
        EXPECT_EQ(pub.win_avg_score, 100u * mine.totalScore) << c.kind;
        EXPECT_EQ(pub.win_eupho, 1u) << c.kind;
        EXPECT_EQ(pub.dft_count, 0u) << c.kind;
        CxMahoHandCounts hands;
        hands.add(game->getRound()->getHandList(0));
        EXPECT_EQ(pub.win_hand_counts, hands) << c.kind;
    }
}

TEST_F(BookkeepingTest, FinishingSecondWith5600) {
    eng::RefPtr<CxMahoGame> game = startedGame(2);  // expert: 30 coins for the first two places
    // Read after the start, when the fee is already paid, so the difference at the end is the
    // reward alone.
    const int32_t coinsBefore = own(kGameItemCoin);
    const int32_t scores[4] = {5600, 6100, 4300, 4000};
    // The scores are set directly, with no round played. 5600 stands behind 6100 only, which makes
    // seat 0 second, at index 1 of the places.
    for (int seat = 0; seat < 4; ++seat) game->editRecord().seats[seat].score = scores[seat];
    game->endGame();
    const RoomRecord& expert = record(2);
    EXPECT_EQ(expert.places[1].count, 1u);
    EXPECT_EQ(expert.places[1].max_opes, 5600);
    // 5600 opes in hundredths.
    EXPECT_EQ(expert.places[1].avg_opes, 560'000u);
    EXPECT_EQ(expert.places[0].count, 0u);
    EXPECT_EQ(expert.gain_coin, 30u);
    EXPECT_EQ(expert.gain_ticket, 0u);
    EXPECT_EQ(own(kGameItemCoin), coinsBefore + 30);
    EXPECT_EQ(own(kGameItemExperience), game->getRecord().seats[0].gameReward.experience);
    EXPECT_EQ(progress->max_coin, static_cast<uint32_t>(coinsBefore + 30));
}

TEST_F(BookkeepingTest, PlaceAveragesAndHoldingsAcrossGames) {
    for (int32_t score : {6000, 7000}) {
        eng::RefPtr<CxMahoGame> game = startedGame(2);
        const int32_t scores[4] = {score, 5000, 4500, 4000};
        for (int seat = 0; seat < 4; ++seat) game->editRecord().seats[seat].score = scores[seat];
        game->endGame();
    }
    const CxGameEntityBase::PlaceRecord& first = record(2).places[0];
    EXPECT_EQ(first.count, 2u);
    EXPECT_EQ(first.max_opes, 7000);
    // The mean of 6000 and 7000 is 6500, kept as 650000.
    EXPECT_EQ(first.avg_opes, 650'000u);
    EXPECT_EQ(record(2).gain_ticket, 2u);
    EXPECT_EQ(progress->max_ticket, 2u);

    // Holdings only rise: spending coins leaves the highest count.
    const uint32_t most = progress->max_coin;
    progress->pay({{kGameItemCoin, 50}});
    eng::RefPtr<CxMahoGame> game = startedGame(6);
    // Seat 0 comes last with 100. The game is played to its end so that the holdings are booked
    // again after the spending, now with fewer coins.
    const int32_t scores[4] = {100, 9900, 5200, 4800};
    for (int seat = 0; seat < 4; ++seat) game->editRecord().seats[seat].score = scores[seat];
    game->endGame();
    EXPECT_EQ(progress->max_coin, most);
}

TEST_F(BookkeepingTest, AGameEndedBelowZeroStillSetsThePlacesBest) {
    // The order matters: -300 must replace the empty record's value, -100 must raise it, and -700
    // must leave it alone.
    for (int32_t score : {-300, -100, -700}) {
        eng::RefPtr<CxMahoGame> game = startedGame(6);
        const int32_t scores[4] = {score, 9000, 7000, 5000};
        for (int seat = 0; seat < 4; ++seat) game->editRecord().seats[seat].score = scores[seat];
        game->endGame();
    }
    const CxGameEntityBase::PlaceRecord& fourth = record(6).places[3];
    EXPECT_EQ(fourth.count, 3u);
    // A plain maximum starting from 0 would stay at 0 here, so the first game in a place has to
    // set the value outright.
    EXPECT_EQ(fourth.max_opes, -100);
    EXPECT_EQ(fourth.avg_opes, 0u);  // the kept average never goes below zero
    // The sum over the places shows 0 as its best, although the only place played holds -100.
    EXPECT_EQ(record(6).getRankRecSum().max_opes, 0);
}

TEST_F(BookkeepingTest, CoinsWonStopBeforeWrapping) {
    eng::RefPtr<CxMahoGame> game = startedGame(5);  // family: 8 coins for the first
    // Three below the limit, so adding the 8 coins would wrap round to 4. The expected result is
    // the old count unchanged, not one raised to the limit.
    progress->getRoomRecord(5)->gain_coin = std::numeric_limits<uint32_t>::max() - 3;
    const int32_t scores[4] = {5200, 5000, 4900, 4800};
    for (int seat = 0; seat < 4; ++seat) game->editRecord().seats[seat].score = scores[seat];
    game->endGame();
    EXPECT_EQ(record(5).gain_coin, std::numeric_limits<uint32_t>::max() - 3);
    // The skipped coins do not stop the place from being counted.
    EXPECT_EQ(record(5).places[0].count, 1u);
}

TEST_F(BookkeepingTest, AnAbandonedGameKeepsItsFeeAndRounds) {
    eng::RefPtr<CxMahoGame> game = startedGame(1);
    playDeal(*game, findDeal([](const Result& r) { return r.winner == 1; }));
    // Dropped without endGame: the fee and the round were booked as they happened, but no place
    // is.
    game->clear();
    const RoomRecord& pub = record(1);
    EXPECT_EQ(pub.game_in_count, 1u);
    EXPECT_EQ(pub.pay_coin, 4u);
    EXPECT_EQ(pub.round_play, 1u);
    EXPECT_EQ(pub.getRankRecSum().count, 0u);
}

TEST_F(BookkeepingTest, AdvertisementOnTheAward) {
    // Neither a null game nor one that was never started may show the advertisement.
    EXPECT_FALSE(progress->isEnabledAdOnAward(nullptr));
    eng::RefPtr<CxMahoGame> unset = newGame();
    EXPECT_FALSE(progress->isEnabledAdOnAward(unset.get()));

    eng::RefPtr<CxMahoGame> farm = startedGame(6);
    eng::RefPtr<CxMahoGame> pub = startedGame(1);
    eng::RefPtr<CxMahoGame> family = startedGame(5);  // one round, level 2
    int familyShown = 0;
    // The farm never shows it and the pub does so on every call, while the family room draws by
    // chance. The bounds below are centred on 600 of 1000 and leave room for the spread of the
    // draws.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(progress->isEnabledAdOnAward(farm.get()));
        EXPECT_TRUE(progress->isEnabledAdOnAward(pub.get()));
        familyShown += progress->isEnabledAdOnAward(family.get()) ? 1 : 0;
    }
    EXPECT_GT(familyShown, 540);
    EXPECT_LT(familyShown, 660);
}

}  // namespace
