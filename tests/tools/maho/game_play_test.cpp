// Whole headless games: invariants over many seeded games of every room, repeatability, the
// bookkeeping they leave, and tournaments that give one report whatever the thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/ref.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "tools/maho/game_play.h"
#include "tools/maho/tournament.h"

namespace {

using maho_cli::PlayedGame;
using maho_cli::PlayedGameRound;
using maho_cli::Seat0Player;

PlayedGame play(CxGameEntity& progress, uint32_t roomId, long seed,
                Seat0Player seat0 = Seat0Player::kFighter) {
    maho_cli::openAndFundRoom(progress, roomId);
    PlayedGame game;
    EXPECT_EQ(maho_cli::playGame(progress, roomId, seed, seat0, game), 0) << "room " << roomId;
    eng::AutoreleasePool::current().drain();
    return game;
}

TEST(GamePlayTest, InvariantsOverManySeededGames) {
    for (int index = 0; index < CxMahoRoom::getCount(); ++index) {
        const CxMahoRoom::Room& room = *CxMahoRoom::getWithIndex(static_cast<uint32_t>(index));
        for (long seed = 1; seed <= 12; ++seed) {
            const Seat0Player seat0 = seed % 3 == 0 ? Seat0Player::kHumanRandom : Seat0Player::kFighter;
            CxGameEntity progress;
            const PlayedGame game = play(progress, room.id, seed * 7919 + room.id, seat0);
            const std::string where = "room " + std::to_string(room.id) + " seed " + std::to_string(seed);
            ASSERT_EQ(game.rounds.size(), static_cast<size_t>(room.rounds)) << where;

            int32_t previous[4] = {5000, 5000, 5000, 5000};  // every seat starts with 5000
            int32_t wins[4] = {};
            for (const PlayedGameRound& round : game.rounds) {
                int32_t moved = 0;
                int winners = 0;
                for (int seat = 0; seat < 4; ++seat) {
                    const CxMahoGame::Record::Seat& entry = round.record.seats[seat];
                    moved += round.result.players[seat].opes;
                    winners += round.result.players[seat].isWinner;
                    EXPECT_EQ(entry.prevScore, previous[seat]) << where;
                    EXPECT_EQ(entry.score, previous[seat] + round.result.players[seat].opes) << where;
                    EXPECT_FALSE(round.euphoria[seat] && round.clausa[seat]) << where;
                    if (room.rounds == 1) {
                        EXPECT_FALSE(round.euphoria[seat] || round.clausa[seat]) << where;
                    }
                    previous[seat] = entry.score;
                }
                EXPECT_EQ(moved, 0) << where << " round " << round.roundNo;
                EXPECT_EQ(winners, 1) << where;
                ++wins[round.result.winner];
            }
            // From the second round on the previous winner is master.
            for (size_t r = 1; r < game.rounds.size(); ++r)
                EXPECT_EQ(game.rounds[r].master, static_cast<uint32_t>(game.rounds[r - 1].result.winner))
                    << where;

            // Places follow the scores: higher opes never a worse place, equal opes the same place,
            // and the ranking lists the seats from the highest score down.
            std::set<uint32_t> ranked(game.ranking, game.ranking + 4);
            EXPECT_EQ(ranked.size(), 4u) << where;
            for (int i = 0; i + 1 < 4; ++i)
                EXPECT_GE(game.record.seats[game.ranking[i]].score,
                          game.record.seats[game.ranking[i + 1]].score);
            for (int a = 0; a < 4; ++a) {
                const CxMahoGame::Record::Seat& sa = game.record.seats[a];
                EXPECT_EQ(sa.score, previous[a]) << where;
                EXPECT_EQ(sa.roundsWon, wins[a]) << where;
                EXPECT_GE(sa.place, 1);
                EXPECT_LE(sa.place, 4);
                for (int b = 0; b < 4; ++b) {
                    const CxMahoGame::Record::Seat& sb = game.record.seats[b];
                    if (sa.score > sb.score) {
                        EXPECT_LT(sa.place, sb.place) << where;
                    }
                    if (sa.score == sb.score) {
                        EXPECT_EQ(sa.place, sb.place) << where;
                    }
                }
            }

            // What the game left in the player's record of the room.
            const CxGameEntityBase::RoomRecord& record = *progress.getRoomRecord(room.id);
            EXPECT_EQ(record.game_in_count, 1u);
            EXPECT_EQ(record.round_play, static_cast<uint32_t>(room.rounds));
            EXPECT_EQ(record.win_count + record.dft_count, record.round_play);
            EXPECT_EQ(record.win_count, static_cast<uint32_t>(wins[0]));
            EXPECT_EQ(record.win_hand + record.win_koma + record.win_para, record.win_count);
            EXPECT_EQ(record.getRankRecSum().count, 1u);
            EXPECT_EQ(record.places[game.record.seats[0].place - 1].count, 1u);
            EXPECT_EQ(record.places[game.record.seats[0].place - 1].max_opes, game.record.seats[0].score);
            int32_t experience = game.record.seats[0].gameReward.experience;
            for (const PlayedGameRound& round : game.rounds)
                experience += round.record.seats[0].roundReward.experience;
            EXPECT_EQ(progress.getItemOwn(kGameItemExperience), experience) << where;
        }
    }
}

TEST(GamePlayTest, TheSameSeedGivesTheSameGame) {
    auto scores = [](const PlayedGame& game) {
        std::vector<int32_t> all;
        for (const PlayedGameRound& round : game.rounds)
            for (const auto& seat : round.record.seats) all.push_back(seat.score);
        return all;
    };
    CxGameEntity a, b, c;
    const PlayedGame first = play(a, 10, 99);
    EXPECT_EQ(scores(play(b, 10, 99)), scores(first));
    EXPECT_NE(scores(play(c, 10, 100)), scores(first));
    CxGameEntity d;
    EXPECT_NE(scores(play(d, 10, 99, Seat0Player::kHumanRandom)), scores(first));
}

TEST(GamePlayTest, ARoomThatCannotStartPaysAndBooksNothing) {
    CxGameEntity progress;
    PlayedGame game;
    EXPECT_EQ(maho_cli::playGame(progress, 1, 5, Seat0Player::kFighter, game), CxMahoGame::kLocked);
    EXPECT_TRUE(game.rounds.empty());
    EXPECT_EQ(progress.getItemOwn(kGameItemCoin), 10);
    EXPECT_EQ(progress.getTotalRoomInCount(), 0u);
    EXPECT_EQ(maho_cli::playGame(progress, 11, 5, Seat0Player::kFighter, game), CxMahoGame::kCannotStart);

    // Opening a room tops the holdings up to its fee and leaves larger holdings alone.
    maho_cli::openAndFundRoom(progress, 10);
    EXPECT_EQ(progress.getItemOwn(kGameItemBtally), 3);
    EXPECT_EQ(progress.getItemOwn(kGameItemCoin), 10);
    EXPECT_EQ(progress.getRoomRecord(10)->lock_state, 1u);
    eng::AutoreleasePool::current().drain();
}

TEST(GamePlayTest, TournamentGamesAreThoseOfTheirSeeds) {
    maho_cli::TournamentOptions options;
    options.roomId = 7;
    options.games = 1;
    options.seed = 314;
    options.jobs = 1;
    maho_cli::TournamentReport report;
    ASSERT_TRUE(maho_cli::playTournament(options, report));
    CxGameEntity progress;
    const PlayedGame game = play(progress, 7, maho_cli::tournamentGameSeed(314, 0));
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(report.seats[seat].opesSum, game.record.seats[seat].score);
        EXPECT_EQ(report.seats[seat].places[game.record.seats[seat].place - 1], 1u);
    }
    EXPECT_EQ(report.rounds, 2u);
    EXPECT_NE(maho_cli::tournamentGameSeed(314, 0), maho_cli::tournamentGameSeed(314, 1));
    EXPECT_NE(maho_cli::tournamentGameSeed(314, 0), maho_cli::tournamentGameSeed(315, 0));
    EXPECT_FALSE(maho_cli::playTournament({11, 1, 1, Seat0Player::kFighter, 1}, report));
}

TEST(GamePlayTest, TournamentTotalsDoNotDependOnTheThreads) {
    maho_cli::TournamentOptions options;
    options.roomId = 2;
    options.games = 40;
    options.seed = 8;
    maho_cli::TournamentReport one, many;
    options.jobs = 1;
    ASSERT_TRUE(maho_cli::playTournament(options, one));
    options.jobs = 6;
    ASSERT_TRUE(maho_cli::playTournament(options, many));
    EXPECT_EQ(many.jobs, 6u);
    EXPECT_EQ(one.rounds, 80u);
    uint64_t games = 0, wins = 0;
    int64_t opes = 0;
    for (int seat = 0; seat < 4; ++seat) {
        const maho_cli::TournamentSeat& a = one.seats[seat];
        const maho_cli::TournamentSeat& b = many.seats[seat];
        EXPECT_EQ(a.opesSum, b.opesSum);
        EXPECT_EQ(a.roundsWon, b.roundsWon);
        EXPECT_TRUE(std::equal(std::begin(a.places), std::end(a.places), std::begin(b.places)));
        EXPECT_TRUE(
            std::equal(std::begin(a.winningHands), std::end(a.winningHands), std::begin(b.winningHands)));
        EXPECT_EQ(a.euphoria, b.euphoria);
        EXPECT_EQ(a.clausa, b.clausa);
        for (uint64_t count : a.places) games += count;
        wins += a.roundsWon;
        opes += a.opesSum;
    }
    EXPECT_EQ(games, 4u * 40);
    EXPECT_EQ(wins, one.rounds);
    EXPECT_EQ(opes, 4 * 5000 * 40);  // opes only move between seats
}

}  // namespace
