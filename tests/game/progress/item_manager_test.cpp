// The wallet: limits of each item, payments all or nothing, gains refused whole, repairs.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/ref.h"
#include "game/progress/game_item_manager.h"

namespace {

// Drives one wallet through its public calls and checks both what they return and what the
// balances then are. SetUp builds a new wallet for each test, so amounts start from the built-in
// ones and the numbers inside a test depend on the calls above them in that test. Amounts near or
// beyond a limit are put in with setItemOwn, because gain takes only small steps. The last test
// needs no wallet and works on a bare GameItem.
class ItemManagerTest : public testing::Test {
protected:
    void SetUp() override { wallet = CxGameItemManager::create(); }
    void TearDown() override {
        // The test's own reference goes first, then the pool gives up what it still holds, so
        // nothing carries over into the next test.
        wallet.reset();
        eng::AutoreleasePool::current().drain();
    }
    eng::RefPtr<CxGameItemManager> wallet;
};

TEST_F(ItemManagerTest, StartsWithTheFourItemsAndTheirLimits) {
    struct Row {
        uint32_t kind;
        const char* name;
        int32_t own, min, max, maxGain;
    };
    const Row rows[] = {
        {kGameItemExperience, "experience", 0, 0, 2'000'000'000, 100'000},
        {kGameItemCoin, "coin", 10, 0, 10'000'000, 5'000},
        {kGameItemTicket, "ticket", 0, 0, 10'000, 1},
        {kGameItemBtally, "btally", 0, 0, 50'000, 3},
    };
    ASSERT_EQ(wallet->getItemCount(), 4u);
    for (const Row& row : rows) {
        const GameItem* item = wallet->getItem(row.kind);
        // Must stop the test here, since the lines below read through the pointer.
        ASSERT_NE(item, nullptr) << row.name;
        EXPECT_EQ(item->kind, static_cast<int32_t>(row.kind));
        EXPECT_EQ(item->name, row.name);
        EXPECT_EQ(item->own, row.own) << row.name;
        EXPECT_EQ(item->min, row.min) << row.name;
        EXPECT_EQ(item->max, row.max) << row.name;
        EXPECT_EQ(item->maxGain, row.maxGain) << row.name;
    }
    EXPECT_EQ(wallet->getItem(4), nullptr);
    EXPECT_FALSE(wallet->addItem(6, "gem", 0, 0, 10, 1));  // items are found by kind: no gaps
    // With kinds 0 to 3 taken, 4 is the next free place. Kind 6 was refused because 4 and 5 would
    // have stayed empty.
    EXPECT_TRUE(wallet->addItem(4, "gem", 0, 0, 10, 1));
    EXPECT_EQ(wallet->getItem(4)->name, "gem");
    EXPECT_TRUE(wallet->init());  // back to the four items
    EXPECT_EQ(wallet->getItemCount(), 4u);
    // Asking for the amount of a missing kind gives 0, where getItem gives null.
    EXPECT_EQ(wallet->getItemOwn(4), 0);
    EXPECT_EQ(GameItem().kind, -1);
}

TEST_F(ItemManagerTest, PaymentsAreAllOrNothing) {
    // The result is the kind that cannot be paid, and -1 when the whole list can. Kinds start at
    // 0, so the result must be compared with -1 and not used as a truth value.
    EXPECT_EQ(wallet->isPayable({{kGameItemCoin, 11}}), static_cast<int>(kGameItemCoin));
    EXPECT_FALSE(wallet->pay({{kGameItemCoin, 11}}));
    EXPECT_EQ(wallet->getItemOwn(kGameItemCoin), 10);

    // The coins could be paid, the ticket cannot: nothing is paid and the ticket is named.
    const GameItemBillList fee = {{kGameItemCoin, 4}, {kGameItemTicket, 1}};
    EXPECT_EQ(wallet->isPayable(fee), static_cast<int>(kGameItemTicket));
    EXPECT_FALSE(wallet->pay(fee));
    EXPECT_EQ(wallet->getItemOwn(kGameItemCoin), 10);

    // Paying down to exactly the minimum is allowed, and a bill of 0 passes for an item of which
    // nothing is held.
    EXPECT_EQ(wallet->isPayable({{kGameItemCoin, 10}, {kGameItemTicket, 0}, {kGameItemBtally, 0}}), -1);
    EXPECT_TRUE(wallet->pay({{kGameItemCoin, 10}, {kGameItemTicket, 0}, {kGameItemBtally, 0}}));
    EXPECT_EQ(wallet->getItemOwn(kGameItemCoin), 0);
    EXPECT_TRUE(wallet->pay(GameItemBillList{}));
}

TEST_F(ItemManagerTest, RefusesBillsThatWouldBreakTheLimits) {
    // A negative amount would be a gain in disguise; an unknown kind has nothing to pay from.
    EXPECT_EQ(wallet->isPayable({{kGameItemCoin, 1}, {kGameItemTicket, -1}}),
              static_cast<int>(kGameItemTicket));
    // An unknown kind is refused even for an amount of 0.
    EXPECT_EQ(wallet->isPayable({{7, 0}}), 7);
    EXPECT_FALSE(wallet->pay(kGameItemCoin, -5));
    EXPECT_FALSE(wallet->pay(9, 1));
    // Two bills of one kind that each fit but not together: refused, nothing paid.
    EXPECT_EQ(wallet->isPayable({{kGameItemCoin, 6}, {kGameItemCoin, 6}}), static_cast<int>(kGameItemCoin));
    EXPECT_FALSE(wallet->pay({{kGameItemCoin, 6}, {kGameItemCoin, 6}}));
    EXPECT_EQ(wallet->getItemOwn(kGameItemCoin), 10);
    // Bills of one kind count together: 6 + 4 is just the 10 held, while 6 + 6 = 12 was refused
    // above although each 6 fits.
    EXPECT_TRUE(wallet->pay({{kGameItemCoin, 6}, {kGameItemCoin, 4}}));
    EXPECT_EQ(wallet->getItemOwn(kGameItemCoin), 0);
}

TEST_F(ItemManagerTest, GainsAboveTheLargestSingleGainAreRefusedWhole) {
    EXPECT_TRUE(wallet->gain(kGameItemCoin, 5000));
    EXPECT_EQ(wallet->getItemOwn(kGameItemCoin), 5010);
    // One coin above the largest gain adds nothing; it is not cut down to 5000.
    EXPECT_FALSE(wallet->gain(kGameItemCoin, 5001));
    EXPECT_EQ(wallet->getItemOwn(kGameItemCoin), 5010);

    EXPECT_FALSE(wallet->gain(kGameItemTicket, 2));
    EXPECT_EQ(wallet->getItemOwn(kGameItemTicket), 0);
    // Unlike pay, a list of gains is taken bill by bill, and the result is the number refused.
    // Both single tickets and the 3 btally arrive, only the 4 btally fail. The largest gain
    // applies to each bill, so two tickets pass as two bills though one bill of 2 does not.
    EXPECT_EQ(wallet->gain(
                  {{kGameItemTicket, 1}, {kGameItemTicket, 1}, {kGameItemBtally, 4}, {kGameItemBtally, 3}}),
              1);
    EXPECT_EQ(wallet->getItemOwn(kGameItemTicket), 2);
    EXPECT_EQ(wallet->getItemOwn(kGameItemBtally), 3);

    EXPECT_FALSE(wallet->gain(kGameItemCoin, -1));  // a gain never takes anything away
    EXPECT_FALSE(wallet->gain(9, 1));
}

TEST_F(ItemManagerTest, GainsStopAtTheMaximum) {
    ASSERT_TRUE(wallet->setItemOwn(kGameItemCoin, 9'999'000));
    // 9,999,000 + 5000 would be 10,004,000. The gain succeeds and the surplus is lost.
    EXPECT_TRUE(wallet->gain(kGameItemCoin, 5000));
    EXPECT_EQ(wallet->getItemOwn(kGameItemCoin), 10'000'000);
    // At the maximum a permitted gain still reports success, though the balance does not move.
    EXPECT_TRUE(wallet->gain(kGameItemCoin, 1));
    EXPECT_EQ(wallet->getItemOwn(kGameItemCoin), 10'000'000);

    ASSERT_TRUE(wallet->setItemOwn(kGameItemExperience, 1'999'950'000));
    EXPECT_TRUE(wallet->gain(kGameItemExperience, 100'000));
    EXPECT_EQ(wallet->getItemOwn(kGameItemExperience), 2'000'000'000);
}

TEST_F(ItemManagerTest, RepairBringsLoadedAmountsBackWithinTheLimits) {
    // A copy, so the repairs on it leave the wallet as it is.
    GameItem item = *wallet->getItem(kGameItemTicket);
    item.own = -3;
    EXPECT_TRUE(item.repair());
    EXPECT_EQ(item.own, 0);
    item.own = 20'000;
    EXPECT_TRUE(item.repair());
    EXPECT_EQ(item.own, 10'000);
    // True means that something was changed; an amount already within the limits gives false.
    EXPECT_FALSE(item.repair());

    wallet->setItemOwn(kGameItemCoin, -1);
    wallet->setItemOwn(kGameItemBtally, 60'000);
    // Repairs all items in one call, each to its nearer limit.
    wallet->repair();
    EXPECT_EQ(wallet->getItemOwn(kGameItemCoin), 0);
    EXPECT_EQ(wallet->getItemOwn(kGameItemBtally), 50'000);
}

TEST(GameItemTest, HugePaymentsDoNotWrapAround) {
    GameItem item;
    item.own = -10;
    item.min = INT32_MIN;  // own - amount would wrap around to a large positive value in 32 bits
    // -10 - 2,147,483,647 is 9 below the smallest 32-bit value and would wrap to 2,147,483,639,
    // which looks like plenty left above the minimum.
    EXPECT_FALSE(item.isPayable(INT32_MAX));
    EXPECT_FALSE(item.pay(INT32_MAX));
    EXPECT_EQ(item.own, -10);
    // A negative balance alone does not forbid paying: -22 is still above this item's minimum.
    EXPECT_TRUE(item.isPayable(12));
}

}  // namespace
