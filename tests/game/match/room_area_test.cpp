// The room and area tables: order, lookups, fees, fighters, text keys and image names.
#include <gtest/gtest.h>

#include <set>

#include "game/match/maho_area.h"
#include "game/match/maho_room.h"

namespace {

// An index is a position in the table and an id is a fixed number, so the two must not be swapped:
// index 0 holds room 5, while id 1 is found at index 2. Comparing pointers shows that both lookups
// return the same table row and not a copy.
TEST(RoomTest, TableOrderIsNotIdOrder) {
    const uint32_t idsInTableOrder[] = {5, 6, 1, 7, 2, 3, 4, 8, 9, 10};
    ASSERT_EQ(CxMahoRoom::getCount(), 10);
    for (int index = 0; index < 10; ++index) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(index);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->id, idsInTableOrder[index]);
        EXPECT_EQ(CxMahoRoom::getIndexWithId(room->id), index);
        EXPECT_EQ(CxMahoRoom::getWithId(room->id), room);
    }
    EXPECT_EQ(CxMahoRoom::getIndexWithId(5), 0);
    EXPECT_EQ(CxMahoRoom::getIndexWithId(6), 1);
    // Index 10 is one past the end, and ids 0 and 11 lie just outside the range in use. Row
    // lookups answer nullptr and the index lookup answers -1, so callers must check before using
    // either.
    EXPECT_EQ(CxMahoRoom::getWithIndex(10), nullptr);
    EXPECT_EQ(CxMahoRoom::getWithId(0), nullptr);
    EXPECT_EQ(CxMahoRoom::getWithId(11), nullptr);
    EXPECT_EQ(CxMahoRoom::getIndexWithId(0), -1);
}

TEST(RoomTest, RowsHoldTheirValues) {
    const CxMahoRoom::Room& acro = *CxMahoRoom::getWithId(3);
    EXPECT_EQ(acro.key, "acro");
    EXPECT_EQ(acro.color, ccx::Color3B(120, 20, 40));
    EXPECT_EQ(acro.level, 6);
    EXPECT_EQ(acro.unlockCoins, 140);
    EXPECT_EQ(acro.rounds, 3);
    EXPECT_EQ(acro.difficulty, 4);
    EXPECT_EQ(acro.turnTime, 180);
    EXPECT_EQ(acro.feeTicket, 1);
    // The reward array is indexed by finishing place from zero, so in this room the first place
    // earns 300 coins and the fourth nothing.
    const int32_t acroCoins[4] = {300, 100, 50, 0};
    for (int place = 0; place < 4; ++place) EXPECT_EQ(acro.rewardCoins[place], acroCoins[place]);

    const CxMahoRoom::Room& expert = *CxMahoRoom::getWithId(2);
    EXPECT_EQ(expert.rewardTicket, 1);
    EXPECT_EQ(expert.feeCoin, 15);
    const CxMahoRoom::Room& theatrum = *CxMahoRoom::getWithId(10);
    EXPECT_EQ(theatrum.feeBtally, 3);
    EXPECT_EQ(theatrum.rounds, 5);
    EXPECT_EQ(CxMahoRoom::getWithId(6)->turnTime, -1);
}

// Zero amounts stay in the list, in the order coin, ticket, btally, so a room charging a single
// currency still returns all three bills. Unlike a reward, a fee has no experience bill.
TEST(RoomTest, FeeIsAlwaysThreeBills) {
    const GameItemBillList farm = {{kGameItemCoin, 1}, {kGameItemTicket, 0}, {kGameItemBtally, 0}};
    EXPECT_EQ(CxMahoRoom::getWithId(6)->getItemPay(), farm);
    const GameItemBillList theatrum = {{kGameItemCoin, 0}, {kGameItemTicket, 0}, {kGameItemBtally, 3}};
    EXPECT_EQ(CxMahoRoom::getWithId(10)->getItemPay(), theatrum);
}

// The expected name is rebuilt from the room's key and the seat plus one, so seat 0 of the room
// with key "pub" is "fighter_pub_01". Ten rooms with three seats give 30 names, and a smaller set
// would mean that two fighters share one.
TEST(RoomTest, FightersAreNamedBySeatAndTuned) {
    std::set<std::string> names;
    for (int index = 0; index < CxMahoRoom::getCount(); ++index) {
        const CxMahoRoom::Room& room = *CxMahoRoom::getWithIndex(index);
        for (int seat = 0; seat < 3; ++seat) {
            const CxMahoFighter& fighter = room.fighters[seat];
            EXPECT_EQ(fighter.name, "fighter_" + room.key + "_0" + std::to_string(seat + 1));
            EXPECT_GT(fighter.targetSpread, 0) << fighter.name;
            names.insert(fighter.name);
        }
    }
    EXPECT_EQ(names.size(), 30u);
    // These are the same numbers the player test expects a computer player to take over from this
    // fighter, so retuning the row means changing both tests.
    const CxMahoFighter& pub2 = CxMahoRoom::getWithId(1)->fighters[1];
    EXPECT_FLOAT_EQ(pub2.keepRate, 0.70f);
    EXPECT_EQ(pub2.targetScore, 200);
    EXPECT_EQ(pub2.targetSpread, 120);
    EXPECT_EQ(pub2.euphoriaScore, 1300);
    EXPECT_EQ(pub2.euphoriaSpread, 80);
    EXPECT_EQ(pub2.clausaScore, 220);
    EXPECT_EQ(pub2.clausaSpread, 50);
    const CxMahoFighter& theatrum3 = CxMahoRoom::getWithId(10)->fighters[2];
    EXPECT_EQ(theatrum3.targetScore, 1150);
    EXPECT_EQ(theatrum3.clausaScore, 600);
}

TEST(RoomTest, BuildsTextKeysAndImageNames) {
    const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(9);
    EXPECT_EQ(room.getName(), "room_name_villa");
    EXPECT_EQ(room.getDesc(), "room_desc_villa");
    EXPECT_EQ(room.getDescLocked(), "room_lock_villa");
    EXPECT_EQ(room.getPlace(), "room_place_villa");
    EXPECT_EQ(room.getIconName(), "gu_btn_icon_room_villa.png");
    // This name does not contain the room's key, unlike the icon name above, so it cannot be built
    // from the key alone.
    EXPECT_EQ(room.getKomaRearImageName(), "koma_rear_base_patrician.png");
}

TEST(AreaTest, LookupsAndRoomMembership) {
    ASSERT_EQ(CxMahoArea::getCount(), 3);
    EXPECT_EQ(CxMahoArea::getWithIndex(3), nullptr);
    EXPECT_EQ(CxMahoArea::getWithId(0), nullptr);
    EXPECT_EQ(CxMahoArea::getIndexWithId(3), 2);
    ASSERT_NE(CxMahoArea::getWithRoomId(2), nullptr);
    EXPECT_EQ(CxMahoArea::getWithRoomId(2)->key, "verona");
    EXPECT_EQ(CxMahoArea::getWithRoomId(6)->key, "negrar");
    EXPECT_EQ(CxMahoArea::getWithRoomId(10)->key, "mantova");
    EXPECT_EQ(CxMahoArea::getWithRoomId(11), nullptr);
    EXPECT_EQ(CxMahoArea::getWithRoomId(-1), nullptr);  // the end marker is not a room

    // Every room sits in exactly one area.
    for (int index = 0; index < CxMahoRoom::getCount(); ++index) {
        const uint32_t id = CxMahoRoom::getWithIndex(index)->id;
        // Counting the holders catches both mistakes in the area table: a room left out gives 0
        // and a room listed twice gives 2.
        int holders = 0;
        for (int a = 0; a < CxMahoArea::getCount(); ++a)
            holders += CxMahoArea::getWithIndex(a)->hasRoomId(id);
        EXPECT_EQ(holders, 1) << "room " << id;
    }
}

// Gates, bonuses and rooms are fixed arrays whose unused tail starts with a -1 entry, so a reader
// has to stop at that entry instead of treating it as data.
TEST(AreaTest, GatesBonusesAndNames) {
    const CxMahoArea::Area& negrar = *CxMahoArea::getWithId(1);
    EXPECT_EQ(negrar.gates[0].areaId, 2);
    EXPECT_EQ(negrar.gates[0].level, 4);
    EXPECT_EQ(negrar.gates[1].areaId, -1);
    EXPECT_EQ(negrar.bonuses[0].kind, CxMahoArea::kBonusCoin);
    EXPECT_EQ(negrar.bonuses[0].icon, "gu_btn_icon_bonus_coin.png");
    EXPECT_EQ(negrar.bonuses[0].x, 420);
    // This area has three rooms, so the marker sits at index 3, while verona below still has a
    // real room at that index. The marker is also why a lookup for room -1 must be turned away
    // explicitly: a plain comparison would match it.
    EXPECT_EQ(negrar.rooms[3].roomId, -1);
    EXPECT_EQ(negrar.mapTint, ccx::Color4B(17, 76, 13, 80));

    const CxMahoArea::Area& verona = *CxMahoArea::getWithId(2);
    EXPECT_EQ(verona.gates[0].areaId, 1);
    EXPECT_EQ(verona.gates[0].level, 0);  // going back needs no level
    EXPECT_EQ(verona.gates[1].areaId, 3);
    EXPECT_EQ(verona.gates[1].level, 7);
    // The marker in the first entry means that this area has no bonuses at all.
    EXPECT_EQ(verona.bonuses[0].kind, -1);
    EXPECT_EQ(verona.rooms[3].roomId, 4);
    EXPECT_EQ(verona.rooms[3].y, 440);
    EXPECT_EQ(CxMahoArea::getWithId(3)->gates[0].level, 0);

    EXPECT_EQ(verona.getName(), "area_name_verona");
    EXPECT_EQ(verona.getMapImageName(), "map/area_map_verona.png");
    EXPECT_FLOAT_EQ(CxMahoArea::getWithId(3)->worldY, -0.5f);
}

}  // namespace
