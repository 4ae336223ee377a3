// Leaderboard values offered to the platform until taken, and the record of all rooms together.
#include <gtest/gtest.h>

#include <array>

#include "game_fixture.h"

namespace {

using testing_progress::GameTest;
using RoomRecord = CxGameEntityBase::RoomRecord;
using RankRecord = CxGameEntityRecord::CxRankRecord;

// Results come in two ways: finished games booked by endGame(), or room records written directly
// where a test needs exact numbers.
class RecordTest : public GameTest {
  protected:
    // Ends a game in room `roomId` with these final scores (distinct, so places are 1..4).
    void finishGame(uint32_t roomId, std::array<int32_t, 4> scores) {
        eng::RefPtr<CxMahoGame> game = startedGame(roomId);
        // Seat 0 is the player whose result the progress keeps: {4800, 5300, 5100, 4000} makes
        // 4800 third, which shows up in places[2].
        for (int seat = 0; seat < 4; ++seat) game->editRecord().seats[seat].score = scores[seat];
        game->endGame();
    }
};

TEST_F(RecordTest, TheFirstGameOffersTheCoinsHeld) {
    finishGame(6, {4800, 5300, 5100, 4000});  // third, no round won
    EXPECT_EQ(progress->getRoomRecord(6)->places[2].count, 1u);
    const auto coins = static_cast<uint32_t>(own(kGameItemCoin));
    // An entry is {synced, value}. Coins reach entry 0 after a third place too, while entries 1
    // and 2 need a first place and a won round, so they stay at their default and are offered as
    // 0.
    EXPECT_EQ(progress->leaderboards[0], (RankRecord{0, coins}));
    EXPECT_EQ(progress->leaderboards[1], RankRecord());
    EXPECT_EQ(progress->leaderboards[2], RankRecord());
    EXPECT_EQ(progress->getRecordForLeaderboard(0), coins);
    EXPECT_EQ(progress->getRecordForLeaderboard(1), 0u);
    EXPECT_EQ(progress->getRecordForLeaderboard(2), 0u);
}

TEST_F(RecordTest, ATakenValueIsOfferedAgainOnlyWhenItRises) {
    finishGame(6, {5600, 5000, 4900, 4500});  // first: 4 coins
    const uint32_t coins = progress->getRecordForLeaderboard(0);
    ASSERT_GT(coins, 0u);
    EXPECT_EQ(progress->getRecordForLeaderboard(1), 5600u);

    // Clearing the flag first ties the next isDirtyStore() to the sync call alone. Taking a value
    // twice still returns true but leaves the progress clean.
    progress->clearDirtyStore();
    EXPECT_TRUE(progress->setSyncedRecordForLeaderboard(0));
    EXPECT_TRUE(progress->isDirtyStore());
    progress->clearDirtyStore();
    EXPECT_TRUE(progress->setSyncedRecordForLeaderboard(0));  // already taken: nothing to save
    EXPECT_FALSE(progress->isDirtyStore());
    EXPECT_EQ(progress->getRecordForLeaderboard(0), 0u);

    finishGame(6, {4000, 6000, 5500, 4500});  // no coins won: the value stays taken
    EXPECT_EQ(progress->getRecordForLeaderboard(0), 0u);
    finishGame(6, {5900, 5000, 4600, 4500});  // four more coins
    // A rise opens the taken entry again, and the whole new amount is offered, not the four coins
    // of difference.
    EXPECT_EQ(progress->getRecordForLeaderboard(0), static_cast<uint32_t>(own(kGameItemCoin)));
    EXPECT_GT(progress->getRecordForLeaderboard(0), coins);
    // The best first-place score rose from 5600 to 5900.
    EXPECT_EQ(progress->getRecordForLeaderboard(1), 5900u);
}

TEST_F(RecordTest, UnusedIndexesGiveNothing) {
    // Slot 3 exists in the array but is not in use, and 10 is past its end. The 77 makes sure that
    // slot 3 is turned down for its index and not for being empty.
    progress->leaderboards[3] = {0, 77};
    progress->clearDirtyStore();
    EXPECT_EQ(progress->getRecordForLeaderboard(3), 0u);
    EXPECT_FALSE(progress->setSyncedRecordForLeaderboard(3));
    EXPECT_FALSE(progress->setSyncedRecordForLeaderboard(10));
    EXPECT_EQ(progress->leaderboards[3], (RankRecord{0, 77}));
    EXPECT_FALSE(progress->isDirtyStore());
}

TEST_F(RecordTest, ShowingTheRankingOffersRecomputedValuesAgain) {
    progress->getRoomRecord(3)->win_top_score = 1450;
    progress->getRoomRecord(8)->win_top_score = 2100;
    progress->getRoomRecord(1)->places[0].max_opes = 7300;
    progress->getRoomRecord(9)->places[0].max_opes = 6800;
    progress->getRoomRecord(9)->places[1].max_opes = 9000;  // second place does not count
    progress->max_coin = 420;
    progress->updateRecordLeaderboard();
    // Taking the three values matters: without it the {0, ...} entries expected below would prove
    // nothing about the reset, having been untaken all along.
    for (uint32_t i = 0; i < 3; ++i) progress->setSyncedRecordForLeaderboard(i);
    progress->achievements[4] = {1, 3};

    progress->resetRecordData();
    progress->updateRecordLeaderboard();
    EXPECT_EQ(progress->leaderboards[0], (RankRecord{0, 420}));
    EXPECT_EQ(progress->leaderboards[1], (RankRecord{0, 7300}));
    EXPECT_EQ(progress->leaderboards[2], (RankRecord{0, 2100}));
    EXPECT_EQ(progress->achievements[4], RankRecord());
    // Values never go down: a lower best leaves the entry.
    progress->getRoomRecord(8)->win_top_score = 10;
    // Room 3 is now the best with 1450, still below the stored 2100, so the update leaves the
    // entry alone.
    progress->updateRecordLeaderboard();
    EXPECT_EQ(progress->leaderboards[2].value, 2100u);
}

// The counts that weigh the averages are 0 here, so the merge must leave the averages at 0 instead
// of dividing by a zero count.
TEST_F(RecordTest, TheTotalOfAPlayerWhoNeverPlayedIsEmpty) {
    EXPECT_EQ(progress->getRoomRecordTotal(), RoomRecord());
}

TEST_F(RecordTest, TheTotalWeighsEachAverageByItsOwnCount) {
    // Averages merge as sum(count * average) / sum(count), and the weight differs by field:
    // win_hand for the hand score, win_count for the win score, dft_count for both defeat scores,
    // dft_para for the para level, a place's own count for its average. The counts are unequal so
    // that a wrong weight shows: hand scores give (2 * 30000 + 60000) / 3 = 40000, but weighed by
    // win_count they would give (7 * 30000 + 60000) / 8 = 33750.
    RoomRecord& pub = *progress->getRoomRecord(1);
    RoomRecord& farm = *progress->getRoomRecord(6);
    pub.win_hand = 2;
    pub.win_avg_hand_score = 30'000;
    pub.win_count = 7;
    farm.win_hand = 1;
    farm.win_avg_hand_score = 60'000;
    farm.win_count = 1;

    pub.win_avg_score = 10'000;
    farm.win_avg_score = 90'000;
    pub.dft_count = 3;
    pub.dft_avg_score = 20'000;
    pub.dft_avg_koma_score = 5'000;
    farm.dft_count = 1;
    farm.dft_avg_score = 40'000;
    farm.dft_avg_koma_score = 9'000;
    pub.dft_para = 1;
    pub.dft_avg_para_level = 31'200;
    pub.places[0] = {3, 7000, 600'000};
    farm.places[0] = {1, 5200, 520'000};
    farm.places[3] = {2, 4100, 400'000};
    pub.win_top_score = 900;
    farm.win_top_score = 1300;
    pub.game_in_count = 5;
    farm.game_in_count = 4;
    pub.win_hand_counts.add({7, 7, 12});
    farm.win_hand_counts.add({7});
    pub.lock_state = 1;

    const RoomRecord total = progress->getRoomRecordTotal();
    EXPECT_EQ(total.id, 0u);
    EXPECT_EQ(total.lock_state, 0u);
    EXPECT_EQ(total.win_hand, 3u);
    EXPECT_EQ(total.win_avg_hand_score, 40'000u);
    EXPECT_EQ(total.win_count, 8u);
    EXPECT_EQ(total.win_avg_score, (7u * 10'000 + 90'000) / 8);
    EXPECT_EQ(total.dft_count, 4u);
    EXPECT_EQ(total.dft_avg_score, 25'000u);
    EXPECT_EQ(total.dft_avg_koma_score, 6'000u);
    EXPECT_EQ(total.dft_para, 1u);
    EXPECT_EQ(total.dft_avg_para_level, 31'200u);
    EXPECT_EQ(total.places[0].count, 4u);
    EXPECT_EQ(total.places[0].max_opes, 7000);
    EXPECT_EQ(total.places[0].avg_opes, 580'000u);
    EXPECT_EQ(total.places[3].avg_opes, 400'000u);
    EXPECT_EQ(total.places[3].max_opes, 4100);
    EXPECT_EQ(total.win_top_score, 1300u);
    EXPECT_EQ(total.game_in_count, 9u);
    EXPECT_EQ(total.win_hand_counts.get(7), 3u);
    EXPECT_EQ(total.win_hand_counts.get(12), 1u);
    EXPECT_EQ(total.win_avg_koma_score, 0u);  // no koma wins anywhere
}

// The best must come from rooms with games and not start at 0, or -250 and -90 would lose to a
// score nobody made. The 300 of room 6 is skipped because its count is 0.
TEST_F(RecordTest, TheTotalKeepsABestScoreBelowZero) {
    progress->getRoomRecord(1)->places[3] = {1, -250, 0};
    progress->getRoomRecord(4)->places[3] = {2, -90, 0};
    progress->getRoomRecord(6)->places[3].max_opes = 300;  // no games: not a best score
    EXPECT_EQ(progress->getRoomRecordTotal().places[3].max_opes, -90);
    EXPECT_EQ(progress->getRoomRecordTotal().places[3].count, 3u);
}

TEST_F(RecordTest, PlaceSumOfARoom) {
    RoomRecord record;
    EXPECT_EQ(record.getRankRecSum(), CxGameEntityBase::PlaceRecord());
    record.places[0] = {2, 6100, 1};
    record.places[2] = {5, 4900, 1};
    record.places[3] = {1, 6400, 1};
    const CxGameEntityBase::PlaceRecord sum = record.getRankRecSum();
    EXPECT_EQ(sum.count, 8u);
    EXPECT_EQ(sum.max_opes, 6400);
    // Only negative best scores: the sum's best stays 0.
    RoomRecord low;
    // Unlike getRoomRecordTotal(), which keeps a best of -90, this sum does not go below 0, so the
    // two cannot simply share their code.
    low.places[3] = {1, -200, 0};
    EXPECT_EQ(low.getRankRecSum().max_opes, 0);
}

TEST_F(RecordTest, HandCountsAddListsAndCounts) {
    CxMahoHandCounts counts;
    // 49 is still counted, while 50 and -1 are dropped without an error. A repeated id counts once
    // per appearance: two 1s give 2, and merging one more gives 3.
    counts.add({1, 1, 49, 50, -1});
    EXPECT_EQ(counts.get(1), 2u);
    EXPECT_EQ(counts.get(49), 1u);
    EXPECT_EQ(counts.get(50), 0u);
    CxMahoHandCounts more;
    more.add({1, 2});
    counts.add(more);
    EXPECT_EQ(counts.get(1), 3u);
    EXPECT_EQ(counts.get(2), 1u);
    counts.clear();
    EXPECT_EQ(counts, CxMahoHandCounts());
}

}  // namespace
