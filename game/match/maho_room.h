// The ten rooms of the world, with their fees, rewards and the three computer opponents of each.
#pragma once

#include <cstdint>
#include <string>

#include "framework/app/color/color.h"
#include "game/match/maho_item_bill.h"

/// One computer opponent: its name key and the seven values that tune its decisions.
struct CxMahoFighter {
    std::string name;         ///< text key of the display name
    float keepRate = 0;       ///< chance of keeping a box that already scores above targetScore
    float targetScore = 0;    ///< mean of the planned hand score; also the satisfaction threshold
    float targetSpread = 0;   ///< standard deviation of the planned hand score
    float euphoriaScore = 0;  ///< mean hand score at or above which euphoria is declared
    float euphoriaSpread = 0;
    float clausaScore = 0;    ///< mean hand score at or below which clausa is declared
    float clausaSpread = 0;
};

/// The room table. Records live for the whole process; callers never free them.
class CxMahoRoom {
public:
    static constexpr int kCount = 10;
    static constexpr int kFighterCount = 3;

    /// One room.
    struct Room {
        uint32_t id = 0;          ///< stable id 1..10, kept in the save file
        std::string key;          ///< room word for text keys and image names
        ccx::Color3B color;       ///< background of the match screen
        std::string rearKey;      ///< word of the koma rear image
        int32_t level = 0;        ///< player level needed to unlock; also scales experience
        int32_t unlockCoins = 0;  ///< coins the player must own (not pay) to unlock
        int32_t rounds = 0;       ///< rounds in one game
        int32_t difficulty = 0;   ///< 1..5 stars
        float turnTime = -1;      ///< seconds per player and round; -1 untimed
        int32_t feeCoin = 0;
        int32_t feeTicket = 0;
        int32_t feeBtally = 0;
        int32_t rewardTicket = 0;    ///< tickets to the player who finishes first
        int32_t rewardCoins[4] = {};  ///< coins for places 1..4
        CxMahoFighter fighters[kFighterCount];  ///< the opponents of seats 1, 2, 3

        /// The entry fee: exactly (coin, feeCoin), (ticket, feeTicket), (btally, feeBtally).
        GameItemBillList getItemPay() const;
        /// "koma_rear_base_" + rearKey + ".png".
        std::string getKomaRearImageName() const;
        /// "gu_btn_icon_room_" + key + ".png".
        std::string getIconName() const;
        /// Text keys: "room_name_", "room_desc_", "room_lock_", "room_place_" + key.
        std::string getName() const;
        std::string getDesc() const;
        std::string getDescLocked() const;
        std::string getPlace() const;
    };

    static int getCount() { return kCount; }
    /// The table index of a room id (the table is not in id order), or -1.
    static int getIndexWithId(uint32_t id);
    /// The room of an id, or none.
    static const Room* getWithId(uint32_t id);
    /// The room at a table index, or none past the end.
    static const Room* getWithIndex(uint32_t index);
};
