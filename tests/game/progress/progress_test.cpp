// Player progress: the new player, the level curve, unlocking, the bonus coin, the review request,
// the tutorial chapter, running averages and the note that a save is due.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/match/maho_reward.h"
#include "game/match/maho_room.h"
#include "progress_fixture.h"

namespace {

using testing_progress::ProgressTest;
using RoomRecord = CxGameEntityBase::RoomRecord;

// The experience at which each level begins: level n ends at 3000 n^2 + 1000 n.
uint32_t levelStart(uint32_t level) {
    // A level begins where the one before it ends: for level 3 that is 3000 * 4 + 1000 * 2 =
    // 14,000, and for level 1 it is 0. Pass 1 or more, since the subtraction is unsigned and wraps
    // for 0.
    return 3000 * (level - 1) * (level - 1) + 1000 * (level - 1);
}

TEST_F(ProgressTest, ANewPlayerStartsInTheFarmWithTenCoins) {
    EXPECT_EQ(progress->getLevel(), 1u);
    EXPECT_EQ(own(kGameItemCoin), 10);
    EXPECT_EQ(own(kGameItemExperience), 0);
    EXPECT_EQ(own(kGameItemTicket), 0);
    EXPECT_EQ(own(kGameItemBtally), 0);
    EXPECT_EQ(progress->current_area_id, 1);
    EXPECT_EQ(progress->current_room_id, 6);
    EXPECT_EQ(progress->enabled_sound, 1);
    EXPECT_EQ(progress->enabled_music, 1);
    EXPECT_EQ(progress->enabled_fast_game, 0);
    EXPECT_EQ(progress->boot_count, 0u);
    EXPECT_EQ(progress->request_review, 0);

    // One cleared record for every room of the table, held in ascending id.
    ASSERT_EQ(progress->roomRecords.size(), static_cast<size_t>(CxMahoRoom::getCount()));
    uint32_t expectedId = 1;
    for (const auto& [id, record] : progress->roomRecords) {
        // Counting along with the loop proves both the order and that no id is left out.
        EXPECT_EQ(id, expectedId++);
        EXPECT_EQ(record.id, id);
        EXPECT_EQ(record.lock_state, id == 6 ? 1u : 0u) << "room " << id;
        EXPECT_EQ(record.game_in_count, 0u);
    }
    // The ids just above and just below the table have no record.
    EXPECT_EQ(progress->getRoomRecord(11), nullptr);
    EXPECT_EQ(progress->getRoomRecord(0u), nullptr);

    // The first bonus coin waits 900 seconds.
    EXPECT_FALSE(progress->isEnabledBonusCoin());
    setClock(kStart + 899);
    EXPECT_FALSE(progress->isEnabledBonusCoin());
    // Trying too early gives 0 coins.
    EXPECT_EQ(progress->obtainBonusCoin(), 0);
    setClock(kStart + 900);
    EXPECT_TRUE(progress->isEnabledBonusCoin());
}

TEST_F(ProgressTest, ResetForgetsEverythingOfTheOldPlayer) {
    setOwn(kGameItemExperience, 40'000);
    setOwn(kGameItemCoin, 700);
    progress->unlockRoom(1);
    progress->getRoomRecord(1)->win_hand_counts.add({3, 3});
    progress->max_coin = 900;
    progress->setEnabledSound(false);
    progress->incBootCount();
    progress->leaderboards[0] = {1, 900};
    // Moves the clock so that the bonus time set by the reset can be told from the one set when
    // the progress was built, kStart + 900.
    setClock(kStart + 5000);
    progress->resetAllData();

    EXPECT_EQ(progress->getLevel(), 1u);
    EXPECT_EQ(own(kGameItemCoin), 10);
    EXPECT_EQ(progress->getRoomRecord(1)->lock_state, 0u);
    // Compares the whole record with an empty one that has only its id, so a leftover in any
    // compared field shows up, such as the winning hand added above.
    EXPECT_EQ(*progress->getRoomRecord(1), [] {
        RoomRecord cleared;
        cleared.id = 1;
        return cleared;
    }());
    EXPECT_EQ(progress->max_coin, 0u);
    EXPECT_EQ(progress->enabled_sound, 1);
    EXPECT_EQ(progress->boot_count, 0u);
    EXPECT_EQ(progress->leaderboards[0], CxGameEntityRecord::CxRankRecord());
    EXPECT_EQ(progress->own_time_bonus_coin, kStart + 5000 + 900);
}

TEST_F(ProgressTest, LevelCurvePoints) {
    struct Case {
        uint32_t experience;
        uint32_t level;
        uint32_t next;
        float progress;
    };
    // Level 2 runs from 4,000 to 14,000, so at 9,000 the player needs 5,000 more and is half way.
    // Rows in pairs, such as 3,999 and 4,000, show that a level begins exactly on its first point,
    // with the progress back at 0.
    const Case cases[] = {
        {0, 1, 4000, 0.0f},          {3'999, 1, 1, 3999.0f / 4000}, {4'000, 2, 10'000, 0.0f},
        {9'000, 2, 5'000, 0.5f},     {14'000, 3, 16'000, 0.0f},     {309'999, 10, 1, 57'999.0f / 58'000},
        {310'000, 11, 64'000, 0.0f},
    };
    for (const Case& c : cases) {
        uint32_t next = 0;
        // A value getLevel does not produce, so a result that was never written would be noticed.
        float done = -1;
        EXPECT_EQ(CxGameEntityBase::getLevel(c.experience, &next, &done), c.level) << c.experience;
        EXPECT_EQ(next, c.next) << c.experience;
        // The tolerance is smaller than one point of the longest level here, 1 / 58,000, so 57,999
        // points are still told from a full level.
        EXPECT_NEAR(done, c.progress, 1e-5) << c.experience;
    }
    // The table of level starts, and both out-parameters may be left out.
    const uint32_t starts[] = {0,       4'000,   14'000,  30'000,  52'000, 80'000,
                               114'000, 154'000, 200'000, 252'000, 310'000};
    for (uint32_t level = 1; level <= 11; ++level) {
        // Checks the helper against plain numbers as well, because the next test relies on it.
        EXPECT_EQ(starts[level - 1], levelStart(level));
        EXPECT_EQ(CxGameEntityBase::getLevel(starts[level - 1]), level);
    }

    setOwn(kGameItemExperience, 30'000);
    uint32_t next = 0;
    EXPECT_EQ(progress->getLevel(&next), 4u);
    // Level 5 begins at 52,000, which is 22,000 away.
    EXPECT_EQ(next, 22'000u);
}

TEST_F(ProgressTest, SinglePrecisionLevelsAreExactUpToFourHundredThousand) {
    uint32_t level = 1;
    // Tries every single amount, because rounding errors would show next to a level start. The
    // range ends within level 12, which begins at 374,000.
    for (uint32_t x = 0; x <= 400'000; ++x) {
        if (x == levelStart(level + 1)) ++level;
        uint32_t next = 0;
        // Stops at the first wrong amount instead of reporting up to 400,000 of them.
        ASSERT_EQ(CxGameEntityBase::getLevel(x, &next, nullptr), level) << "experience " << x;
        ASSERT_EQ(next, levelStart(level + 1) - x) << "experience " << x;
    }
}

TEST_F(ProgressTest, RewardsFollowTheLevelOfTheProgressObject) {
    // The reward takes the player level from the shared progress, so the fixture's own progress
    // would have no effect here.
    CxGameEntity* single = CxGameEntity::ref();
    EXPECT_EQ(CxGameEntity::ref(), single);
    single->resetAllData();
    CxMahoReward reward;
    reward.experience = 500;
    reward.repairExp();
    EXPECT_EQ(reward.experience, 500);
    // The first point of level 11, from which on repairExp removes the experience.
    single->getWallet()->setItemOwn(kGameItemExperience, 310'000);
    EXPECT_EQ(CxMahoReward::getPlayerLevel(), 11);
    reward.repairExp();
    EXPECT_EQ(reward.experience, 0);
    // Later tests in the same process use this object too and must not find a level-11 player in
    // it.
    single->resetAllData();
    EXPECT_EQ(CxMahoReward::getPlayerLevel(), 1);
}

TEST_F(ProgressTest, UnlockingNeedsTheLevelAndHoldingTheCoins) {
    // "family" (room 5) needs level 2 and 12 coins held.
    struct Case {
        int32_t experience;
        int32_t coins;
        bool unlockable;
    };
    // Each of the first two cases lacks one thing: the level with plenty of coins, then a single
    // coin at the right level.
    for (const Case c : {Case{0, 100, false}, Case{4'000, 11, false}, Case{4'000, 12, true}}) {
        setOwn(kGameItemExperience, c.experience);
        setOwn(kGameItemCoin, c.coins);
        EXPECT_EQ(progress->isRoomUnlockable(5), c.unlockable)
            << c.experience << " exp, " << c.coins << " coins";
        // Both questions agree while the room is locked. Once it is open, the first stays true and
        // the second turns false.
        EXPECT_EQ(progress->isRoomLockedUnlockable(5), c.unlockable);
    }
    EXPECT_TRUE(progress->unlockRoom(5));
    EXPECT_EQ(own(kGameItemCoin), 12);  // holding the coins is enough: nothing is paid
    EXPECT_EQ(progress->getRoomRecord(5)->lock_state, 1u);
    // Unlocking also makes the room the current one.
    EXPECT_EQ(progress->current_room_id, 5);
    EXPECT_TRUE(progress->isRoomUnlockable(5));
    EXPECT_FALSE(progress->isRoomLockedUnlockable(5));

    // The farm is open already, unknown rooms are never unlockable, and a room above the
    // player's level stays locked.
    EXPECT_TRUE(progress->isRoomUnlockable(6));
    EXPECT_FALSE(progress->isRoomLockedUnlockable(6));
    EXPECT_FALSE(progress->isRoomUnlockable(11));
    EXPECT_FALSE(progress->unlockRoom(11));
    EXPECT_FALSE(progress->unlockRoom(4));
    EXPECT_EQ(progress->getRoomRecord(4)->lock_state, 0u);
    // The refused attempts did not move the player to another room.
    EXPECT_EQ(progress->current_room_id, 5);
}

TEST_F(ProgressTest, BonusCoinIsLevelPlusThreeOncePerHour) {
    setOwn(kGameItemExperience, 14'000);  // level 3
    setClock(kStart + 1000);
    // Level 3 plus 3 makes 6 coins, on top of the 10 at the start.
    EXPECT_EQ(progress->obtainBonusCoin(), 6);
    EXPECT_EQ(own(kGameItemCoin), 16);
    // The next hour counts from the moment the coins are taken, not from when they became
    // available 100 seconds earlier.
    EXPECT_EQ(progress->own_time_bonus_coin, kStart + 1000 + 3600);
    EXPECT_EQ(progress->obtainBonusCoin(), 0);
    EXPECT_EQ(own(kGameItemCoin), 16);
    setClock(kStart + 1000 + 3599);
    EXPECT_FALSE(progress->isEnabledBonusCoin());
    setClock(kStart + 1000 + 3600);
    EXPECT_EQ(progress->obtainBonusCoin(), 6);
}

TEST_F(ProgressTest, ReviewIsAskedOncePerRunUntilAnswered) {
    setOwn(kGameItemExperience, 30'000);  // level 4
    // 12 and 8 make 20 games in all: the games of all rooms are added up, and no single room has
    // to reach the number.
    progress->getRoomRecord(6)->game_in_count = 12;
    progress->getRoomRecord(1)->game_in_count = 8;
    EXPECT_TRUE(progress->isNeedRequestReview());
    // A yes is given once per run, so the question itself changes the state; incBootCount begins a
    // new run.
    EXPECT_FALSE(progress->isNeedRequestReview());
    progress->incBootCount();
    EXPECT_TRUE(progress->isNeedRequestReview());

    progress->incBootCount();
    progress->getRoomRecord(1)->game_in_count = 9;  // 21 games
    // A no does not use up the run's one question: at 25 games the same run still gets its yes.
    EXPECT_FALSE(progress->isNeedRequestReview());
    progress->getRoomRecord(1)->game_in_count = 13;  // 25 games
    EXPECT_TRUE(progress->isNeedRequestReview());

    // Level 3 is not enough, nor are 15 games.
    progress->incBootCount();
    // One point short of level 4. The new run above makes sure that the level is the reason for
    // the no, not an earlier yes.
    setOwn(kGameItemExperience, 29'999);
    EXPECT_FALSE(progress->isNeedRequestReview());
    setOwn(kGameItemExperience, 30'000);
    progress->getRoomRecord(1)->game_in_count = 3;
    EXPECT_FALSE(progress->isNeedRequestReview());
    // Back to 20 games, so that only the shown review can cause the refusal below.
    progress->getRoomRecord(1)->game_in_count = 8;

    progress->incBootCount();
    progress->setShownReview();
    EXPECT_EQ(progress->request_review, 10000);
    EXPECT_FALSE(progress->isNeedRequestReview());
    progress->setDeniedReview();
    // Declining after the review was shown leaves the stored value alone; without that, the next
    // test expects 10010.
    EXPECT_EQ(progress->request_review, 10000);
}

TEST_F(ProgressTest, DecliningTheReviewIsKept) {
    setOwn(kGameItemExperience, 30'000);
    // Level and games would both be enough, so the no below comes from declining alone.
    progress->getRoomRecord(6)->game_in_count = 20;
    progress->setDeniedReview();
    EXPECT_EQ(progress->request_review, 10010);
    progress->incBootCount();
    EXPECT_FALSE(progress->isNeedRequestReview());
}

TEST_F(ProgressTest, BootCountStopsAtItsLargestValue) {
    progress->boot_count = std::numeric_limits<uint32_t>::max() - 1;
    // The first call reaches the largest value, the second must stay there and not wrap to 0.
    progress->incBootCount();
    progress->incBootCount();
    EXPECT_EQ(progress->boot_count, std::numeric_limits<uint32_t>::max());
}

TEST_F(ProgressTest, TutorialChapterFollowsTheRoundsPlayedAnywhere) {
    EXPECT_EQ(progress->getGuideChapterOnGame(6), 0);
    EXPECT_EQ(progress->getGuideChapterOnGame(3), 0);
    EXPECT_TRUE(progress->isGuideOnTitle());
    EXPECT_EQ(progress->getGuideBookIndexOnGame(), 0);

    // A round in room 9 moves the chapter for room 6 on as well, and ends the guide on the title.
    progress->getRoomRecord(9)->round_play = 1;
    EXPECT_EQ(progress->getGuideChapterOnGame(6), 1);
    EXPECT_FALSE(progress->isGuideOnTitle());
    EXPECT_EQ(progress->getGuideBookIndexOnGame(), -1);

    progress->getRoomRecord(6)->round_play = 1;
    // Two rounds in all end the chapters with -1, even for room 9, which has seen just one of
    // them.
    EXPECT_EQ(progress->getGuideChapterOnGame(9), -1);
    EXPECT_EQ(progress->getGuideBookIndexOnGame(), -1);
}

TEST_F(ProgressTest, RunningAverages) {
    // Averages are kept in hundredths: the old average times its count, plus the new value times
    // 100, divided by the count plus one. For 300 and then 400 that is (30,000 + 40,000) / 2 =
    // 35,000. In the large case the product is 1.6e19, which fits only an unsigned 64-bit number.
    // With -1000 it is (500,000 - 100,000) / 2 = 200,000.
    EXPECT_EQ(CxGameEntityBase::addAverage(0, 0, 345), 34'500u);
    uint32_t average = CxGameEntityBase::addAverage(0, 0, 300);
    average = CxGameEntityBase::addAverage(average, 1, 400);
    EXPECT_EQ(average, 35'000u);
    // Truncating: 100, 100, 101 averages 100.33.
    EXPECT_EQ(CxGameEntityBase::addAverage(10'000, 2, 101), 10'033u);
    // 64-bit products: a large average over a large count does not wrap.
    EXPECT_EQ(CxGameEntityBase::addAverage(4'000'000'000u, 4'000'000'000u, 40'000'000), 4'000'000'000u);
    // At the largest count the average starts again from 0.
    EXPECT_EQ(CxGameEntityBase::addAverage(50'000, std::numeric_limits<uint32_t>::max(), 500), 0u);
    // A score below zero pulls the average down but never below 0.
    EXPECT_EQ(CxGameEntityBase::addAverage(500'000, 1, -1000), 200'000u);
    // -100,000 would not fit the unsigned result and becomes 0.
    EXPECT_EQ(CxGameEntityBase::addAverage(0, 0, -1000), 0u);
}

TEST_F(ProgressTest, PaymentsAndGainsGoThroughTheWallet) {
    EXPECT_EQ(progress->isPayable({{kGameItemCoin, 4}, {kGameItemTicket, 1}}),
              static_cast<int>(kGameItemTicket));
    EXPECT_FALSE(progress->pay({{kGameItemCoin, 4}, {kGameItemTicket, 1}}));
    EXPECT_EQ(own(kGameItemCoin), 10);
    EXPECT_TRUE(progress->pay({{kGameItemCoin, 4}}));
    EXPECT_EQ(own(kGameItemCoin), 6);
    // The result counts the refused bills: 2 tickets at once are too many, the single one arrives.
    EXPECT_EQ(progress->gain({{kGameItemTicket, 2}, {kGameItemTicket, 1}}), 1);
    EXPECT_EQ(own(kGameItemTicket), 1);
    EXPECT_EQ(progress->getItemOwn(7), 0);
}

TEST_F(ProgressTest, ChangesMakeASaveDue) {
    struct Case {
        const char* change;
        // Plain function pointers are enough, as no change below captures anything.
        void (*apply)(CxGameEntity&);
        bool dirty;
    };
    // Refused changes and pure reading must not make a save due. Unlocking room 6 does, although
    // it is open already.
    const Case cases[] = {
        {"sound", [](CxGameEntity& p) { p.setEnabledSound(false); }, true},
        {"music", [](CxGameEntity& p) { p.setEnabledMusic(false); }, true},
        {"fast game", [](CxGameEntity& p) { p.setEnabledFastGame(true); }, true},
        {"area", [](CxGameEntity& p) { p.setCurrentAreaId(2); }, true},
        {"room", [](CxGameEntity& p) { p.setCurrentRoomId(1); }, true},
        {"boot", [](CxGameEntity& p) { p.incBootCount(); }, true},
        {"payment",
         [](CxGameEntity& p) {
             p.pay({{kGameItemCoin, 1}});
         },
         true},
        {"refused payment",
         [](CxGameEntity& p) {
             p.pay({{kGameItemCoin, 11}});
         },
         false},
        {"gain",
         [](CxGameEntity& p) {
             p.gain({{kGameItemCoin, 1}});
         },
         true},
        {"unlock", [](CxGameEntity& p) { p.unlockRoom(6); }, true},
        {"refused unlock", [](CxGameEntity& p) { p.unlockRoom(4); }, false},
        {"review shown", [](CxGameEntity& p) { p.setShownReview(); }, true},
        {"reset", [](CxGameEntity& p) { p.resetAllData(); }, true},
        {"reading", [](CxGameEntity& p) { (void)p.getLevel(), (void)p.getRoomRecordTotal(); }, false},
    };
    for (const Case& c : cases) {
        // A new progress for each row, so that no change carries over to the next.
        CxGameEntity fresh;
        EXPECT_TRUE(fresh.isDirtyStore());  // a new progress was never saved
        // Without this every row would report a save due, whatever its change did.
        fresh.clearDirtyStore();
        c.apply(fresh);
        EXPECT_EQ(fresh.isDirtyStore(), c.dirty) << c.change;
    }
}

}  // namespace
