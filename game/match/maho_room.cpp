// The room table and its fighters.
#include "game/match/maho_room.h"

#include <array>

namespace {

// Holds the numbers of one opponent in the order of the CxMahoFighter fields that follow the name.
// The table fills it by position and every member is a float, so a changed order here would still
// compile and quietly give fighters the wrong values. In {0.88f, 240, 65, ...} the keepRate is
// 0.88, the targetScore 240 and the targetSpread 65.
struct FighterValues {
    float keepRate, targetScore, targetSpread, euphoriaScore, euphoriaSpread, clausaScore, clausaSpread;
};

// Turns one table row into a full Room. Many neighbouring parameters are int32_t, so two swapped
// numbers in a row compile without complaint; count positions when editing. The "farm" row reads
// as level 1, unlockCoins 0, rounds 1, difficulty 1, turnTime -1, then the fees 1, 0, 0,
// rewardTicket 0 and the coins {4, 0, 0, 0}.
CxMahoRoom::Room makeRoom(uint32_t id, const char* key, ccx::Color3B color, const char* rearKey,
                          int32_t level, int32_t unlockCoins, int32_t rounds, int32_t difficulty,
                          float turnTime, int32_t feeCoin, int32_t feeTicket, int32_t feeBtally,
                          int32_t rewardTicket, std::array<int32_t, 4> rewardCoins,
                          std::array<FighterValues, 3> fighters) {
    CxMahoRoom::Room room;
    room.id = id;
    room.key = key;
    room.color = color;
    room.rearKey = rearKey;
    room.level = level;
    room.unlockCoins = unlockCoins;
    room.rounds = rounds;
    room.difficulty = difficulty;
    room.turnTime = turnTime;
    room.feeCoin = feeCoin;
    room.feeTicket = feeTicket;
    room.feeBtally = feeBtally;
    room.rewardTicket = rewardTicket;
    // The target is a plain array, which cannot be assigned from a std::array, so the coins are
    // copied one by one. Index 0 holds the coins of first place.
    for (int place = 0; place < 4; ++place) room.rewardCoins[place] = rewardCoins[place];
    for (int seat = 0; seat < CxMahoRoom::kFighterCount; ++seat) {
        const FighterValues& v = fighters[seat];
        CxMahoFighter& fighter = room.fighters[seat];
        // The number in the name counts from 1 while the index counts from 0: "pub" gives
        // fighter_pub_01 to fighter_pub_03. The fixed "0" gives two digits only up to nine
        // fighters.
        fighter.name = std::string("fighter_") + key + "_0" + std::to_string(seat + 1);
        fighter.keepRate = v.keepRate;
        fighter.targetScore = v.targetScore;
        fighter.targetSpread = v.targetSpread;
        fighter.euphoriaScore = v.euphoriaScore;
        fighter.euphoriaSpread = v.euphoriaSpread;
        fighter.clausaScore = v.clausaScore;
        fighter.clausaSpread = v.clausaSpread;
    }
    return room;
}

// In table order, which is not id order: the index is the position here.
const std::array<CxMahoRoom::Room, CxMahoRoom::kCount>& table() {
    // Built once, on the first call, and never changed or moved afterwards, which is why the
    // lookups below may hand out pointers into it. Moving a row changes the index of its room but
    // not its id. A row too few would still compile and leave a default Room with id 0 at the end.
    static const std::array<CxMahoRoom::Room, CxMahoRoom::kCount> rooms = {
        makeRoom(5, "family", {20, 100, 100}, "field", 2, 12, 1, 1, -1, 2, 0, 0, 0, {8, 0, 0, 0},
                 {{{0.88f, 240, 65, 1500, 90, 100, 60},
                   {0.84f, 200, 80, 1400, 70, 140, 50},
                   {0.80f, 140, 110, 1300, 50, 180, 40}}}),
        makeRoom(6, "farm", {0, 100, 20}, "check", 1, 0, 1, 1, -1, 1, 0, 0, 0, {4, 0, 0, 0},
                 {{{0.95f, 190, 50, 9999, 1, 1, 1},
                   {0.92f, 170, 65, 9999, 1, 1, 1},
                   {0.88f, 130, 80, 9999, 1, 1, 1}}}),
        makeRoom(1, "pub", {70, 20, 140}, "ship", 3, 18, 2, 2, -1, 4, 0, 0, 0, {16, 0, 0, 0},
                 {{{0.78f, 240, 80, 1400, 100, 260, 40},
                   {0.70f, 200, 120, 1300, 80, 220, 50},
                   {0.74f, 160, 140, 1200, 60, 180, 60}}}),
        makeRoom(7, "market", {140, 120, 30}, "cloth", 4, 48, 2, 2, -1, 8, 0, 0, 0, {32, 0, 0, 0},
                 {{{0.60f, 280, 120, 1300, 100, 280, 60},
                   {0.68f, 240, 140, 1200, 80, 260, 40},
                   {0.65f, 200, 160, 1100, 60, 240, 80}}}),
        makeRoom(2, "expert", {30, 60, 160}, "expert", 5, 80, 2, 3, -1, 15, 0, 0, 1, {30, 30, 0, 0},
                 {{{0.38f, 400, 100, 1000, 40, 360, 20},
                   {0.34f, 500, 80, 1050, 20, 320, 40},
                   {0.25f, 300, 140, 1050, 60, 240, 60}}}),
        makeRoom(3, "acro", {120, 20, 40}, "pegasus", 6, 140, 3, 4, 180, 0, 1, 0, 0, {300, 100, 50, 0},
                 {{{0, 670, 220, 1100, 100, 530, 25},
                   {0, 800, 160, 1050, 50, 490, 30},
                   {0, 740, 280, 1000, 20, 450, 45}}}),
        makeRoom(4, "shaman", {60, 40, 50}, "spider", 10, 5000, 3, 5, -1, 1000, 0, 0, 0, {4000, 0, 0, 0},
                 {{{0, 950, 290, 1150, 80, 620, 20},
                   {0, 1000, 240, 1200, 40, 580, 40},
                   {0, 900, 180, 1250, 20, 550, 50}}}),
        makeRoom(8, "fanum", {175, 180, 190}, "vine", 7, 400, 2, 3, -1, 40, 0, 0, 0, {160, 0, 0, 0},
                 {{{0.25f, 490, 120, 1050, 40, 460, 20},
                   {0.18f, 440, 160, 1050, 60, 380, 60},
                   {0.10f, 550, 100, 1050, 20, 420, 40}}}),
        makeRoom(9, "villa", {110, 0, 20}, "patrician", 8, 600, 2, 4, -1, 100, 0, 0, 0, {400, 0, 0, 0},
                 {{{0, 560, 170, 1050, 40, 480, 20},
                   {0, 520, 220, 1050, 60, 400, 60},
                   {0, 660, 140, 1050, 20, 440, 40}}}),
        makeRoom(10, "theatrum", {10, 80, 60}, "mirelta", 9, 1500, 5, 5, 180, 0, 0, 3, 0, {1200, 500, 200, 0},
                 {{{0, 1100, 220, 1150, 100, 680, 20},
                   {0, 1000, 300, 1200, 60, 640, 40},
                   {0, 1150, 120, 1250, 40, 600, 50}}}),
    };
    return rooms;
}

// Built during static initialisation, so the table exists before the application runs.
[[maybe_unused]] const auto& kBuiltEarly = table();

}  // namespace

// Bills with amount 0 stay in the list: "acro" answers coin 0, ticket 1, btally 0.
GameItemBillList CxMahoRoom::Room::getItemPay() const {
    return {{kGameItemCoin, feeCoin}, {kGameItemTicket, feeTicket}, {kGameItemBtally, feeBtally}};
}

// Uses rearKey, not key, and the two words often differ: "farm" gives koma_rear_base_check.png but
// gu_btn_icon_room_farm.png.
std::string CxMahoRoom::Room::getKomaRearImageName() const { return "koma_rear_base_" + rearKey + ".png"; }
std::string CxMahoRoom::Room::getIconName() const { return "gu_btn_icon_room_" + key + ".png"; }
std::string CxMahoRoom::Room::getName() const { return "room_name_" + key; }
std::string CxMahoRoom::Room::getDesc() const { return "room_desc_" + key; }
std::string CxMahoRoom::Room::getDescLocked() const { return "room_lock_" + key; }
std::string CxMahoRoom::Room::getPlace() const { return "room_place_" + key; }

// Compares ids row by row, since the position says nothing about the id: id 5 is at index 0, id 1
// at index 2 and id 4 at index 6. Id 0 belongs to no row and gives -1.
int CxMahoRoom::getIndexWithId(uint32_t id) {
    const auto& rooms = table();
    for (int i = 0; i < kCount; ++i)
        if (rooms[i].id == id) return i;
    return -1;
}

// The -1 of an unknown id has to be caught before it is used as an array index; the caller gets a
// null pointer instead and must check for it.
const CxMahoRoom::Room* CxMahoRoom::getWithId(uint32_t id) {
    const int index = getIndexWithId(id);
    return index < 0 ? nullptr : &table()[index];
}

// The index is unsigned, so one upper bound is enough: a -1 passed in arrives as 4294967295 and
// gives a null pointer.
const CxMahoRoom::Room* CxMahoRoom::getWithIndex(uint32_t index) {
    return index < kCount ? &table()[index] : nullptr;
}
