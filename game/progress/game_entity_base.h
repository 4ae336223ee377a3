// The player's progress: wallet and level, room records, unlocking, settings, the review request,
// the bonus coin, and what every game and round books into them.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/ref.h"
#include "game/match/maho_item_bill.h"
#include "game/progress/game_item_manager.h"
#include "game/progress/maho_hand_counts.h"

class CxMahoGame;

/// The first class of the progress chain (base of the records, the store and the one progress
/// object). Every operation that changes a saved value ends with `setDirtyStore`. Saved fields
/// carry the names of their keys in the save file and are read directly.
class CxGameEntityBase {
  public:
    /// The games of one room that the player finished in one place.
    struct PlaceRecord {
        uint32_t count = 0;
        int32_t max_opes = 0;
        uint32_t avg_opes = 0;  ///< average final score x 100, over count

        void clear() { *this = PlaceRecord(); }
        bool operator==(const PlaceRecord&) const = default;
    };

    /// The statistics of one room. Averages are kept x 100.
    struct RoomRecord {
        uint32_t id = 0;
        uint32_t lock_state = 0;  ///< 1 unlocked, 0 locked
        uint32_t game_in_count = 0;
        uint32_t gain_coin = 0;
        uint32_t gain_ticket = 0;
        uint32_t pay_coin = 0;
        uint32_t pay_ticket = 0;
        PlaceRecord places[4];  ///< for final places 1..4
        uint32_t round_play = 0;
        uint32_t win_count = 0;
        uint32_t win_hand = 0;  ///< won on the total alone
        uint32_t win_koma = 0;
        uint32_t win_para = 0;
        uint32_t win_eupho = 0;
        uint32_t win_clausa = 0;
        uint32_t win_top_score = 0;
        uint32_t win_top_hand_score = 0;
        uint32_t win_top_koma_score = 0;
        uint32_t win_top_para_level = 0;
        uint32_t win_avg_score = 0;
        uint32_t win_avg_hand_score = 0;
        uint32_t win_avg_koma_score = 0;
        uint32_t win_avg_para_level = 0;
        CxMahoHandCounts win_hand_counts;
        uint32_t dft_count = 0;
        uint32_t dft_para = 0;  ///< lost after sharing the top total
        uint32_t dft_eupho = 0;
        uint32_t dft_clausa = 0;
        uint32_t dft_avg_score = 0;
        uint32_t dft_avg_hand_score = 0;
        uint32_t dft_avg_koma_score = 0;
        uint32_t dft_avg_para_level = 0;
        CxMahoHandCounts dft_hand_counts;

        RoomRecord() = default;
        /// Every field 0, id and lock state included; both hand counts cleared.
        void clear();
        /// The four places summed: counts added, the largest max_opes (at least 0); avg_opes 0.
        PlaceRecord getRankRecSum() const;
        bool operator==(const RoomRecord&) const = default;
    };

    using RoomRecordMap = std::map<uint32_t, RoomRecord>;

    /// The room a new player starts with, the only one unlocked.
    static constexpr uint32_t kFirstRoomId = 6;
    /// Seconds after a reset before the first bonus coin, and between two bonus coins.
    static constexpr int64_t kFirstBonusDelay = 900;
    static constexpr int64_t kBonusInterval = 3600;

    /// A new player. The wallet is created and the state reset (without marking a save due).
    CxGameEntityBase();
    virtual ~CxGameEntityBase();
    CxGameEntityBase(const CxGameEntityBase&) = delete;
    CxGameEntityBase& operator=(const CxGameEntityBase&) = delete;

    /// The state of a new player.
    virtual void resetAllData();
    /// Notes that a saved value changed; nothing at this level.
    virtual void setDirtyStore();
    /// After a load: brings every amount of the wallet back into its limits; true.
    virtual bool onLoadCompleted();
    /// Books a started game: games started, fees, the current room.
    virtual void startGame(const CxMahoGame& game);
    /// Books a finished game: the game reward, coins and tickets won, highest holdings, the place.
    virtual void endGame(const CxMahoGame& game);
    /// Nothing to book when a round starts.
    virtual void startRound(const CxMahoGame& game);
    /// Books a finished round: the round reward and the win or defeat statistics of the room.
    virtual void endRound(const CxMahoGame& game);

    // Settings and places.
    void setEnabledSound(bool enabled);
    void setEnabledMusic(bool enabled);
    void setEnabledFastGame(bool enabled);
    void setCurrentAreaId(int32_t areaId);
    void setCurrentRoomId(int32_t roomId);
    /// One more start of the application (stops at the largest count); a new run may ask for a
    /// review again.
    void incBootCount();

    // Store review.
    /// True at most once per run: not yet answered, level 4 or more, and the games started over
    /// all rooms at least 20 and a multiple of 5.
    bool isNeedRequestReview();
    /// The player went to the store page.
    void setShownReview();
    /// The player declined; an earlier acceptance stays.
    void setDeniedReview();

    // Tutorial.
    /// 0 before any round was played, 1 after exactly one, -1 (no tutorial) after that. The room
    /// is not looked at.
    int getGuideChapterOnGame(uint32_t roomId) const;
    bool isGuideOnTitle() const;
    /// 0 (the first help book) with chapter 0, else -1.
    int getGuideBookIndexOnGame() const;

    // Wallet.
    /// -1 when the whole list can be paid, else the kind of the first bill that cannot.
    int isPayable(const GameItemBillList& bills) const;
    /// Pays the whole list or nothing; true when paid.
    bool pay(const GameItemBillList& bills);
    /// Gains every bill; the number of refused bills (those are lost).
    int gain(const GameItemBillList& bills);
    int32_t getItemOwn(uint32_t kind) const;
    CxGameItemManager* getWallet() const { return wallet.get(); }

    // Level.
    /// The level of an amount of experience, computed in single precision as the game always has.
    /// `nextOut` gets the experience still needed for the next level, `progressOut` the part of
    /// the current level already done (0..1).
    static uint32_t getLevel(uint32_t experience, uint32_t* nextOut = nullptr, float* progressOut = nullptr);
    /// The same for the experience the player owns.
    uint32_t getLevel(uint32_t* nextOut, float* progressOut = nullptr) const;
    uint32_t getLevel() const;

    // Bonus coin.
    /// True once the clock has reached the time of the next bonus coin.
    bool isEnabledBonusCoin() const;
    /// Collects the bonus coin: level + 3 coins, the next one an hour later. The coins given (the
    /// level before the gain, plus 3), or 0 when none can be collected yet.
    int32_t obtainBonusCoin();

    // Rooms.
    const RoomRecord* getRoomRecord(uint32_t roomId) const;
    RoomRecord* getRoomRecord(uint32_t roomId);
    /// The record of a game's room (none only for a game without a known room).
    RoomRecord* getRoomRecord(const CxMahoGame& game);
    uint32_t getTotalRoomInCount() const;
    uint32_t getTotalRoundPlayCount() const;
    /// The player's level and coins meet the room's requirements (the lock state is not looked at).
    bool isRoomUnlockable(uint32_t roomId) const;
    /// Unlockable and still locked: the map marks such rooms.
    bool isRoomLockedUnlockable(uint32_t roomId) const;
    /// Unlocks the room (free of charge) and makes it the current room; false when not unlockable.
    bool unlockRoom(uint32_t roomId);
    /// All room records merged: sums, maxima and averages weighted by their counts; id and lock
    /// state 0.
    RoomRecord getRoomRecordTotal() const;

    /// Whether leaving the award scene shows a full-screen advertisement: never without a known
    /// room or in rooms of level 1; in one-round rooms 6 times in 10 (a 48-bit draw); else always.
    bool isEnabledAdOnAward(const CxMahoGame* game) const;

    /// Adds `value` to `average` (kept x 100) over `count` earlier values, in 64-bit arithmetic,
    /// truncating; at the largest count the average drops to 0. The caller raises the count.
    /// A negative value lowers the average, which never goes below 0.
    static uint32_t addAverage(uint32_t average, uint32_t count, int64_t value);

    // Not saved: only for the current run of the application.
    bool loadErrorQueryShown = false;
    bool reviewAskedThisRun = false;

    // Saved, under these names.
    uint32_t boot_count = 0;
    int32_t request_review = 0;  ///< 0..12 not yet answered, 10000 accepted, 10010 declined
    int32_t enabled_sound = 1;
    int32_t enabled_music = 1;
    int32_t enabled_fast_game = 0;
    eng::RefPtr<CxGameItemManager> wallet;
    int64_t own_time_bonus_coin = 0;  ///< seconds since the epoch
    uint32_t max_coin = 0;
    uint32_t max_ticket = 0;
    RoomRecordMap roomRecords;
    int32_t current_area_id = -1;
    int32_t current_room_id = -1;

    static constexpr int32_t kReviewAccepted = 10000;
    static constexpr int32_t kReviewDeclined = 10010;

  private:
    void resetBaseData();
};
