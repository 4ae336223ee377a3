// The progress save file: the round trip, its layout, refused edits, older data versions, saving
// only when needed and never over a refused file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "save_fixture.h"

namespace {

using testing_progress::OlderBuild;
using testing_progress::SaveFileTest;
using LoadError = CxGameEntityStore::LoadError;

TEST_F(SaveFileTest, ALoadRestoresEverySavedField) {
    testing_progress::fillEveryField(*progress, 7);
    // Entry 0 is marked as taken, so the file holds both kinds of entry. It must still read as 0
    // after the load, or the platform would be offered the same value twice.
    progress->setSyncedRecordForLeaderboard(0);
    ASSERT_TRUE(progress->save(0));
    EXPECT_FALSE(progress->isDirtyStore());

    auto loaded = another();
    ASSERT_TRUE(loaded->load(0)) << CxGameEntityStore::describe(loaded->getLastLoadError());
    EXPECT_FALSE(loaded->isDirtyStore());
    EXPECT_FALSE(loaded->isProtected());
    EXPECT_EQ(loaded->getDataVersion(), CxGameEntityStore::kDataVersion);
    testing_progress::expectSameProgress(*progress, *loaded);

    // What is derived from the records reads the same: the merged record and the values still
    // to be taken by the platform (the synced one stays taken).
    EXPECT_TRUE(loaded->getRoomRecordTotal() == progress->getRoomRecordTotal());
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(loaded->getRecordForLeaderboard(i), progress->getRecordForLeaderboard(i)) << i;
    EXPECT_EQ(loaded->getRecordForLeaderboard(0), 0u);
}

TEST_F(SaveFileTest, TheFileHoldsTheHeaderTheWalkInKeyOrderAndTheDigest) {
    ASSERT_TRUE(progress->save(0));
    const std::vector<std::string> keys = keysOf(path());
    // Six keys frame the file (two versions, two seed halves, two digest halves), 13 hold the rest
    // of the header and 2 the main record. Then come 10 rooms of 142 values, and 10 leaderboards
    // and 20 achievements of 2 each: 1501 in total. A new saved field breaks this count, and files
    // written before it lack the key, which loading has to allow for by data version.
    ASSERT_EQ(keys.size(), 6u + 13u + 2u + 10u * 142u + 20u + 40u);
    const std::vector<std::string> head(keys.begin(), keys.begin() + 21);
    EXPECT_EQ(head, (std::vector<std::string>{"hdr_game_version",
                                              "hdr_data_version",
                                              "hdr_seed_L",
                                              "hdr_seed_H",
                                              "hdr_boot_count",
                                              "hdr_request_review",
                                              "hdr_enabled_sound",
                                              "hdr_enabled_music",
                                              "hdr_own_coin",
                                              "hdr_own_ticket",
                                              "hdr_own_btally",
                                              "hdr_own_experience",
                                              "hdr_own_time_bonus_coin_l",
                                              "hdr_own_time_bonus_coin_h",
                                              "hdr_current_area_id",
                                              "hdr_current_room_id",
                                              "hdr_enabled_fast_game",
                                              "main_max_coin",
                                              "main_max_ticket",
                                              "room_01_id",
                                              "room_01_lock_state"}));
    EXPECT_EQ(keys[keys.size() - 3], "achievement_019_value");
    EXPECT_EQ(keys[keys.size() - 2], "hdr_digest_L");
    EXPECT_EQ(keys.back(), "hdr_digest_H");

    // Each room in ascending id, 142 values; the defeat counters come under the winning hands'
    // prefix, right after the last hand.
    const auto at = [&](const std::string& key) {
        // Gives the position of a key, or keys.size() when it is absent. The check on room_11_id
        // below relies on that to show that no eleventh room is written.
        return std::find(keys.begin(), keys.end(), key) - keys.begin();
    };
    for (int room = 1; room <= 9; ++room) {
        char first[32], next[32];
        std::snprintf(first, sizeof first, "room_%02d_id", room);
        std::snprintf(next, sizeof next, "room_%02d_id", room + 1);
        EXPECT_EQ(at(next) - at(first), 142) << room;
    }
    EXPECT_EQ(at("room_06_00_count") - at("room_06_id"), 3);
    // Four places of three values, count, max_opes and avg_opes, make 12 keys, so the last lies 11
    // after the first.
    EXPECT_EQ(at("room_06_03_avg_opes") - at("room_06_00_count"), 11);
    EXPECT_EQ(at("room_06_win_hand_invalid") - at("room_06_win_avg_para_level"), 1);
    EXPECT_EQ(at("room_06_win_hand_dft_count") - at("room_06_win_hand_qiv_age"), 1);
    EXPECT_EQ(at("room_06_dft_hand_invalid") - at("room_06_win_hand_dft_avg_para_level"), 1);
    EXPECT_EQ(at("room_06_dft_hand_guild1") - at("room_06_dft_hand_invalid"), 1);
    EXPECT_EQ(at("leaderboard_000_synced") - at("room_10_dft_hand_qiv_age"), 1);
    EXPECT_EQ(at("achievement_000_synced") - at("leaderboard_009_value"), 1);
    EXPECT_EQ(at("room_11_id"), static_cast<long>(keys.size()));

    // The header is plain; the progress values are not.
    const std::string text = fileText();
    EXPECT_EQ(valueOf(text, "hdr_game_version"), std::to_string(0x10303));
    EXPECT_EQ(valueOf(text, "hdr_data_version"), std::to_string(0x10300));
    EXPECT_NE(valueOf(text, "hdr_own_coin"), "10");
}

TEST_F(SaveFileTest, AChangedValueIsRefusedButAChangedGameVersionIsNot) {
    testing_progress::fillEveryField(*progress, 11);
    ASSERT_TRUE(progress->save(0));
    const std::string saved = fileText();

    // These keys reach from the header and the wallet through the main record and the rooms to an
    // achievement, the digest and the seed, so one of them left unchecked would show up as an edit
    // that loads.
    for (const char* key :
         {"hdr_boot_count", "hdr_own_coin", "hdr_own_time_bonus_coin_h", "main_max_ticket",
          "room_06_game_in_count", "room_01_02_max_opes", "room_03_win_hand_dft_count",
          "room_10_dft_hand_qiv_age", "achievement_019_value", "hdr_digest_L", "hdr_seed_H"}) {
        SCOPED_TRACE(key);
        // Another valid number in the same element.
        const std::string value = valueOf(saved, key);
        // One less, or 1 in place of 0, differs from the saved number and is still well formed, so
        // the refusal is for the content and not for unreadable text.
        const long long changed = std::stoll(value) == 0 ? 1 : std::stoll(value) - 1;
        writeFile(withValue(saved, key, std::to_string(changed)));
        const std::string edited = fileText();
        auto loaded = another();
        EXPECT_FALSE(loaded->load(0));
        EXPECT_TRUE(loaded->isProtected());
        EXPECT_EQ(loaded->getItemOwn(kGameItemCoin), 10);  // a new player's progress
        EXPECT_EQ(loaded->boot_count, 0u);
        // Nothing is written over the refused file.
        loaded->setEnabledSound(false);
        // The changed sound setting makes a save due. Without it save(0) could return true for
        // having nothing to write, and this line would not test the protection.
        EXPECT_FALSE(loaded->save(0));
        EXPECT_EQ(fileText(), edited);
    }

    // hdr_game_version stays outside the digest: a file naming another game version loads as it
    // is. It is hdr_data_version that decides which keys are expected.
    writeFile(withValue(saved, "hdr_game_version", std::to_string(0x20000)));
    auto loaded = another();
    EXPECT_TRUE(loaded->load(0));
    testing_progress::expectSameProgress(*progress, *loaded);

    // A value left out is refused as well: the digest counts it.
    writeFile(without(saved, "room_04_win_koma"));
    EXPECT_FALSE(another()->load(0));
}

TEST_F(SaveFileTest, FilesOfEarlierDataVersionsHoldOnlyTheirKeys) {
    // Tells which groups of keys a file of this version holds. The wallet flag also stands for
    // other fields found from 0x10200 on: the time bonus, the current room and the lock states.
    struct Case {
        uint32_t version;
        bool mainRecord, wallet, fastGame, allRooms;
    };
    const Case cases[] = {
        {0x10000, false, false, false, false},
        {0x10100, true, false, false, false},
        {0x10200, true, true, false, true},
        {0x10300, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        OlderBuild writer;
        testing_progress::fillEveryField(writer, c.version);
        ASSERT_TRUE(writer.writeAs(path(), c.version));
        auto loaded = another();
        const CxGameEntity fresh;
        ASSERT_TRUE(loaded->load(0)) << CxGameEntityStore::describe(loaded->getLastLoadError());
        EXPECT_EQ(loaded->getDataVersion(), c.version);

        // A field the file holds must equal the writer's value; one it lacks must equal that of a
        // CxGameEntity that never loaded. The field is passed as a function so that one check
        // serves members of different types.
        const auto expectFrom = [&](bool held, auto field) {
            EXPECT_EQ(field(*loaded), held ? field(writer) : field(fresh));
        };
        expectFrom(true, [](const CxGameEntity& p) { return p.boot_count; });
        expectFrom(true, [](const CxGameEntity& p) { return p.request_review; });
        expectFrom(true, [](const CxGameEntity& p) { return p.getItemOwn(kGameItemCoin); });
        expectFrom(true, [](const CxGameEntity& p) { return p.getItemOwn(kGameItemTicket); });
        expectFrom(c.mainRecord, [](const CxGameEntity& p) { return p.max_coin; });
        expectFrom(c.wallet, [](const CxGameEntity& p) { return p.getItemOwn(kGameItemBtally); });
        expectFrom(c.wallet, [](const CxGameEntity& p) { return p.getItemOwn(kGameItemExperience); });
        expectFrom(c.wallet, [](const CxGameEntity& p) { return p.own_time_bonus_coin; });
        expectFrom(c.wallet, [](const CxGameEntity& p) { return p.current_room_id; });
        expectFrom(c.fastGame, [](const CxGameEntity& p) { return p.enabled_fast_game; });
        expectFrom(c.wallet, [](const CxGameEntity& p) { return p.getRoomRecord(2)->lock_state; });
        expectFrom(true, [](const CxGameEntity& p) { return p.getRoomRecord(4)->win_count; });
        expectFrom(true, [](const CxGameEntity& p) { return p.getRoomRecord(1)->dft_hand_counts; });
        expectFrom(c.allRooms, [](const CxGameEntity& p) { return p.getRoomRecord(5)->win_count; });
        expectFrom(c.allRooms, [](const CxGameEntity& p) { return p.getRoomRecord(10)->dft_avg_score; });
        expectFrom(true, [](const CxGameEntity& p) { return p.achievements[19]; });

        // The first four rooms of an early file come last first.
        const std::vector<std::string> keys = keysOf(path());
        const auto at = [&](const char* key) {
            return std::find(keys.begin(), keys.end(), key) - keys.begin();
        };
        EXPECT_EQ(at("room_04_id") < at("room_01_id"), !c.allRooms);
    }
}

TEST_F(SaveFileTest, TheFastGameKeyIsOptionalOnlyBeforeItsDataVersion) {
    // A file of 0x10200 has no fast-game setting: the setting keeps its reset value.
    OlderBuild writer;
    writer.setEnabledFastGame(true);
    ASSERT_TRUE(writer.writeAs(path(), 0x10200));
    // The writer had the setting on, but a file of 0x10200 leaves it out, so the 0 expected below
    // is the reset value and not something read.
    EXPECT_EQ(valueOf(fileText(), "hdr_enabled_fast_game"), "");
    auto loaded = another();
    loaded->enabled_fast_game = 1;
    loaded->resetAllData();
    ASSERT_TRUE(loaded->load(0));
    EXPECT_EQ(loaded->enabled_fast_game, 0);

    // A file of 0x10300 without it was edited.
    progress->setEnabledFastGame(true);
    ASSERT_TRUE(progress->save(0));
    // The key is as absent as in the first file. What differs is the data version in the header,
    // which promises the key from 0x10300 on.
    writeFile(without(fileText(), "hdr_enabled_fast_game"));
    EXPECT_FALSE(another()->load(0));
}

TEST_F(SaveFileTest, NewerDataVersionsAreRefusedAndOlderOnesRead) {
    struct Case {
        int version;
        bool loads;
        LoadError error;
    };
    const Case cases[] = {
        {0x10300, true, LoadError::kNone},
        {0x10301, false, LoadError::kNewerDataVersion},
        {0x20000, false, LoadError::kNewerDataVersion},
        {-1, false, LoadError::kNewerDataVersion},  // read as the largest version
        {0, false, LoadError::kNothingRead},        // no header: nothing of the walk is read
    };
    ASSERT_TRUE(progress->save(0));
    const std::string saved = fileText();
    // Each case is the same good save with nothing but the version replaced, so the expected error
    // comes from the version. 0x10301 is just one step above what this build writes and is refused
    // all the same: a newer file may hold values that this build would lose at its next save.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        writeFile(withValue(saved, "hdr_data_version", std::to_string(c.version)));
        auto loaded = another();
        EXPECT_EQ(loaded->load(0), c.loads);
        EXPECT_EQ(loaded->getLastLoadError(), c.error);
        EXPECT_EQ(loaded->isProtected(), !c.loads);
    }
}

TEST_F(SaveFileTest, KeysTheWalkDoesNotReadAreRefused) {
    struct Case {
        const char* what;
        uint32_t version;
        std::vector<std::pair<std::string, int>> extra;
    };
    // Which keys are known depends on the data version in the header. room_05_win_count and
    // hdr_enabled_fast_game are ordinary keys in a 0x10300 file, yet they are refused here because
    // files of 0x10100 and 0x10200 do not have them.
    const Case cases[] = {
        {"a room the table does not have", 0x10300, {{"room_11_id", 11}}},
        {"a room an early file does not hold", 0x10100, {{"room_05_win_count", 3}}},
        {"a key of a later data version", 0x10200, {{"hdr_enabled_fast_game", 1}}},
        {"a name the game never writes", 0x10300, {{"hdr_cheat", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OlderBuild writer;
        ASSERT_TRUE(writer.writeAs(path(), c.version, c.extra));
        auto loaded = another();
        EXPECT_FALSE(loaded->load(0));
        EXPECT_EQ(loaded->getLastLoadError(), LoadError::kUnknownKey);
        EXPECT_EQ(loaded->getLastLoadErrorKey(), c.extra.front().first);
    }
    // The same files without the extra key load.
    OlderBuild writer;
    ASSERT_TRUE(writer.writeAs(path(), 0x10100));
    EXPECT_TRUE(another()->load(0));
}

TEST_F(SaveFileTest, ARecordNamingAnotherRoomOrRefusedByTheProgressIsRefused) {
    OlderBuild writer;
    // This writes room_03_id with the value 7. The id inside a record must match the room whose
    // prefix it stands under, or results would be booked to the wrong room.
    writer.getRoomRecord(3)->id = 7;
    ASSERT_TRUE(writer.writeAs(path(), 0x10300));
    auto loaded = another();
    EXPECT_FALSE(loaded->load(0));
    EXPECT_EQ(loaded->getLastLoadError(), LoadError::kBadRoomRecord);

    // onLoadCompleted() has the last word on a load. The file is good, so the false returned here
    // is what ends the load with kRefused, and the progress is then protected just as after a
    // damaged file.
    struct Refusing : CxGameEntity {
        bool onLoadCompleted() override { return false; }
    } refusing;
    refusing.setPassCodeText(testing_progress::kTestPassCode);
    ASSERT_TRUE(progress->save(0));
    EXPECT_FALSE(refusing.load(0));
    EXPECT_EQ(refusing.getLastLoadError(), LoadError::kRefused);
    EXPECT_TRUE(refusing.isProtected());
}

TEST_F(SaveFileTest, LoadedAmountsAreBroughtIntoTheirLimits) {
    progress->getWallet()->setItemOwn(kGameItemCoin, 2'000'000'000);
    progress->getWallet()->setItemOwn(kGameItemTicket, -5);
    progress->setDirtyStore();
    ASSERT_TRUE(progress->save(0));
    auto loaded = another();
    ASSERT_TRUE(loaded->load(0));
    // The limits are applied on loading: 2,000,000,000 coins come back as the coin item's max and
    // -5 tickets as 0. An amount out of range is corrected and does not cause the file to be
    // refused.
    EXPECT_EQ(loaded->getItemOwn(kGameItemCoin), loaded->getWallet()->getItem(kGameItemCoin)->max);
    EXPECT_EQ(loaded->getItemOwn(kGameItemTicket), 0);
}

TEST_F(SaveFileTest, AMissingOrEmptyFileIsANewPlayer) {
    // The missing file has to come first, because the empty one written in the second round stays
    // in the folder.
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        if (empty) writeFile("");
        auto loaded = another();
        loaded->getWallet()->setItemOwn(kGameItemCoin, 500);
        // Both cases count as a successful load that starts over: the 500 coins give way to the 10
        // of a new player. A file that has text but data version 0 is different: it fails with
        // kNothingRead and is protected.
        EXPECT_TRUE(loaded->load(0));
        EXPECT_FALSE(loaded->isProtected());
        EXPECT_EQ(loaded->getItemOwn(kGameItemCoin), 10);
        EXPECT_TRUE(loaded->isDirtyStore());  // a new player is not on disk yet
    }
}

TEST_F(SaveFileTest, ASaveWithoutChangesLeavesTheFileAlone) {
    ASSERT_TRUE(progress->save(0));
    // Text that no save would produce marks the file, so a write would be noticed. With nothing
    // due, save(0) reports success and leaves the mark in place.
    writeFile("untouched");
    EXPECT_TRUE(progress->save(0));
    EXPECT_EQ(fileText(), "untouched");

    progress->setEnabledMusic(false);
    EXPECT_TRUE(progress->save(0));
    EXPECT_NE(fileText(), "untouched");
    EXPECT_FALSE(progress->isDirtyStore());
}

TEST_F(SaveFileTest, SavesInDifferentSecondsReadDifferentlyAndBothLoad) {
    testing_progress::fillEveryField(*progress, 3);
    ASSERT_TRUE(progress->save(0));
    const std::string first = fileText();
    // One second on the clock is enough for another seed, and the stored numbers depend on the
    // seed, so the same progress gives different text. As the progress itself did not change, the
    // save has to be marked as due. Each text carries its own seed, which is why the older one
    // still loads afterwards.
    setClock(kStart + 1);
    progress->setDirtyStore();
    ASSERT_TRUE(progress->save(0));
    const std::string second = fileText();
    EXPECT_NE(valueOf(first, "hdr_seed_L") + valueOf(first, "hdr_seed_H"),
              valueOf(second, "hdr_seed_L") + valueOf(second, "hdr_seed_H"));
    EXPECT_NE(valueOf(first, "room_05_win_count"), valueOf(second, "room_05_win_count"));
    EXPECT_NE(valueOf(first, "hdr_own_coin"), valueOf(second, "hdr_own_coin"));
    for (const std::string& text : {first, second}) {
        writeFile(text);
        auto loaded = another();
        ASSERT_TRUE(loaded->load(0));
        testing_progress::expectSameProgress(*progress, *loaded);
    }
}

TEST_F(SaveFileTest, AFailedWriteIsNoSave) {
    ASSERT_TRUE(progress->save(0));
    const std::string saved = fileText();
    // The file's place is taken by a folder, so the new file cannot be renamed over it.
    std::filesystem::remove(path());
    std::filesystem::create_directory(path());
    progress->setEnabledSound(false);
    // The save must report the failure, stay due and clean up after itself: the listing may show
    // nothing but the folder that blocks the path.
    EXPECT_FALSE(progress->save(0));
    EXPECT_TRUE(progress->isDirtyStore());
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"basestore.xml"});  // no temporary file left

    std::filesystem::remove(path());
    EXPECT_TRUE(progress->save(0));
    EXPECT_FALSE(progress->isDirtyStore());
    progress->setEnabledSound(true);
    EXPECT_FALSE(progress->saveFile(dir.file("missing/folder.xml")));
    EXPECT_TRUE(progress->isDirtyStore());
}

TEST_F(SaveFileTest, ASaveFollowsASymbolicLinkAndNeverReplacesWhatIsNotAFile) {
    const auto sortedEntries = [this] {
        std::vector<std::string> names = dir.entries();
        std::sort(names.begin(), names.end());
        return names;
    };
    // The save file is a link to a file kept elsewhere: the file is updated, the link stays.
    std::filesystem::create_directory(dir.file("kept"));
    // The link is relative, so it resolves from the folder it lies in, and its target does not
    // exist yet: the save has to create kept/real.xml through the link. Renaming a new file over
    // the link itself would replace the link and leave the kept folder empty.
    std::filesystem::create_symlink("kept/real.xml", path());
    progress->getWallet()->setItemOwn(kGameItemCoin, 1234);
    ASSERT_TRUE(progress->save(0));
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(path())));
    const auto loaded = another();
    ASSERT_TRUE(loaded->loadFile(dir.file("kept/real.xml")));
    EXPECT_EQ(loaded->getItemOwn(kGameItemCoin), 1234);
    EXPECT_EQ(sortedEntries(), (std::vector<std::string>{"basestore.xml", "kept"}));

    // A pipe where the file should be stays a pipe, and the save is still due.
    std::filesystem::remove(path());
    // Removing the path took away the link, not real.xml. A plain open of a fifo for writing waits
    // for a reader, so a save that did not look at what lies there would hang, or replace the pipe
    // by renaming over it.
    ASSERT_EQ(::mkfifo(path().c_str(), 0600), 0);
    progress->setEnabledSound(false);
    EXPECT_FALSE(progress->save(0));
    EXPECT_TRUE(progress->isDirtyStore());
    EXPECT_TRUE(std::filesystem::is_fifo(path()));
    EXPECT_EQ(sortedEntries(), (std::vector<std::string>{"basestore.xml", "kept"}));
}

TEST_F(SaveFileTest, ProtectionHoldsUntilTheProgressIsResetOnPurpose) {
    ASSERT_TRUE(progress->save(0));
    ASSERT_TRUE(progress->saveBackup(1));
    const std::string backup = fileText(1);
    // 66304 is 0x10300, the current data version, so the version is no reason to refuse this file;
    // the missing values and digest are.
    writeFile("<userDefaultRoot><hdr_data_version>66304</hdr_data_version></userDefaultRoot>");
    const std::string damaged = fileText();

    auto loaded = another();
    EXPECT_FALSE(loaded->load(0));
    EXPECT_TRUE(loaded->isProtected());
    // Neither the save nor a backup copy may replace what the player might still restore.
    loaded->setEnabledSound(false);
    EXPECT_FALSE(loaded->save(0));
    // Slot 1 still holds a good file, but the progress in memory is now that of a new player.
    // Copying it there would lose the last good state.
    EXPECT_FALSE(loaded->saveBackup(1));
    EXPECT_EQ(fileText(), damaged);
    EXPECT_EQ(fileText(1), backup);
    // A reset keeps the protection; only the deliberate reset lifts it.
    loaded->resetAllData();
    EXPECT_FALSE(loaded->save(0));
    loaded->resetAllDataAndUnProtect();
    EXPECT_FALSE(loaded->isProtected());
    EXPECT_TRUE(loaded->save(0));
    EXPECT_TRUE(another()->load(0));
}

TEST_F(SaveFileTest, AnUnknownSlotChangesNothing) {
    progress->getWallet()->setItemOwn(kGameItemCoin, 77);
    for (int slot : {-1, 4, 100}) {
        EXPECT_FALSE(progress->load(slot));
        EXPECT_EQ(progress->getLastLoadError(), LoadError::kUnknownSlot);
        EXPECT_FALSE(progress->save(slot));
        EXPECT_FALSE(progress->loadBackup(slot));
        EXPECT_FALSE(progress->isExistStore(slot));
        EXPECT_EQ(progress->getModifiedTimeString(slot), "");
    }
    // A load that fails because of its file starts a new player and protects the progress. A bad
    // slot number must do neither: the 77 coins stay, and saving to a real slot remains possible.
    EXPECT_EQ(progress->getItemOwn(kGameItemCoin), 77);
    EXPECT_FALSE(progress->isProtected());
}

}  // namespace
