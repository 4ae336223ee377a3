// A progress whose save files go to a fresh temporary folder, with helpers to fill, compare, edit
// and write the files of older builds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/file_utils.h"
#include "game/progress/game_save_document.h"
#include "progress_fixture.h"
#include "tests/framework/storage/temp_dir.h"

namespace testing_progress {

/// The passcode text of the tests' files (the game's own lives in the configuration).
inline const std::string kTestPassCode = "test-passcode-16";

/// A progress that can also write files as a build of an older data version did, or with
/// elements the game never writes.
class OlderBuild : public CxGameEntity {
  public:
    /// Writes the progress in the layout of `version`, with `extra` elements (full key, plain
    /// value) before the digest. True when the file was written.
    bool writeAs(const std::string& path, uint32_t version,
                 const std::vector<std::pair<std::string, int>>& extra = {}) {
        if (!store->initWithFilePath(path, false)) return false;
        const ccx::CCxValue64 seed{0x1234u, 0x5678u};
        store->setPassCode(kTestPassCode, seed);
        store->setKeyPrefix("hdr_");
        store->setDirectIntegerForKey("game_version", static_cast<int>(version));
        store->setDirectIntegerForKey("data_version", static_cast<int>(version));
        store->setDirectIntegerForKey("seed_L", static_cast<int>(seed.lo));
        store->setDirectIntegerForKey("seed_H", static_cast<int>(seed.hi));
        ccx::CCxValue64 digest;
        if (!procData(kModeSave, version, &digest)) return false;
        store->setKeyPrefix("");
        for (const auto& [key, value] : extra) store->setDirectIntegerForKey(key, value);
        store->setKeyPrefix("hdr_");
        store->setDirectIntegerForKey("digest_L", static_cast<int>(digest.lo));
        store->setDirectIntegerForKey("digest_H", static_cast<int>(digest.hi));
        const bool written = store->flush();
        store->purge();
        return written;
    }
};

/// Fills every saved field with values drawn from `seed`: every word of every room record (so a
/// field the walk forgot cannot round-trip by luck), the rank entries, the settings, the bonus
/// time with both words in use, and wallet amounts inside their limits.
inline void fillEveryField(CxGameEntity& progress, uint32_t seed) {
    std::mt19937 generator(seed);
    const auto random = [&generator] { return static_cast<uint32_t>(generator()); };
    using RoomRecord = CxGameEntityBase::RoomRecord;
    static_assert(std::is_trivially_copyable_v<RoomRecord> && sizeof(RoomRecord) % 4 == 0);
    for (auto& [id, record] : progress.roomRecords) {
        uint32_t words[sizeof(RoomRecord) / 4];
        for (uint32_t& word : words) word = random();
        std::memcpy(&record, words, sizeof words);
        record.id = id;
    }
    for (auto& entry : progress.leaderboards) entry = {static_cast<int32_t>(random() % 2), random()};
    for (auto& entry : progress.achievements) entry = {static_cast<int32_t>(random()), random()};
    progress.boot_count = random();
    progress.request_review = -static_cast<int32_t>(random() % 1000);
    progress.enabled_sound = static_cast<int32_t>(random() % 2);
    progress.enabled_music = static_cast<int32_t>(random() % 2);
    progress.enabled_fast_game = 1;
    progress.own_time_bonus_coin = static_cast<int64_t>((uint64_t{random()} << 32) | random());
    progress.max_coin = random();
    progress.max_ticket = random();
    progress.current_area_id = static_cast<int32_t>(random() % 3) + 1;
    progress.current_room_id = -static_cast<int32_t>(random() % 100);
    CxGameItemManager* wallet = progress.getWallet();
    for (uint32_t kind = 0; kind < wallet->getItemCount(); ++kind) {
        const GameItem* item = wallet->getItem(kind);
        const auto span = static_cast<uint32_t>(item->max - item->min);
        wallet->setItemOwn(kind, item->min + static_cast<int32_t>(random() % (span + 1)));
    }
    progress.setDirtyStore();
}

/// Every saved field of two progress objects is the same.
inline void expectSameProgress(const CxGameEntity& a, const CxGameEntity& b) {
    EXPECT_EQ(a.boot_count, b.boot_count);
    EXPECT_EQ(a.request_review, b.request_review);
    EXPECT_EQ(a.enabled_sound, b.enabled_sound);
    EXPECT_EQ(a.enabled_music, b.enabled_music);
    EXPECT_EQ(a.enabled_fast_game, b.enabled_fast_game);
    for (uint32_t kind = 0; kind < 4; ++kind)
        EXPECT_EQ(a.getItemOwn(kind), b.getItemOwn(kind)) << "item " << kind;
    EXPECT_EQ(a.own_time_bonus_coin, b.own_time_bonus_coin);
    EXPECT_EQ(a.max_coin, b.max_coin);
    EXPECT_EQ(a.max_ticket, b.max_ticket);
    EXPECT_EQ(a.current_area_id, b.current_area_id);
    EXPECT_EQ(a.current_room_id, b.current_room_id);
    EXPECT_TRUE(a.roomRecords == b.roomRecords);
    for (int i = 0; i < CxGameEntityRecord::kLeaderboardCount; ++i)
        EXPECT_EQ(a.leaderboards[i], b.leaderboards[i]) << "leaderboard " << i;
    for (int i = 0; i < CxGameEntityRecord::kAchievementCount; ++i)
        EXPECT_EQ(a.achievements[i], b.achievements[i]) << "achievement " << i;
}

/// A progress test whose writable folder is a fresh temporary one.
class SaveFileTest : public ProgressTest {
  protected:
    void SetUp() override {
        ProgressTest::SetUp();
        ASSERT_FALSE(dir.path().empty());
        eng::FileUtils::getInstance()->setWritablePath(dir.path() + "/");
        progress->setPassCodeText(kTestPassCode);
    }
    void TearDown() override {
        eng::FileUtils::getInstance()->setWritablePath("");
        ProgressTest::TearDown();
    }

    /// A new progress object with the tests' passcode, as a later run of the game would have.
    std::unique_ptr<CxGameEntity> another() const {
        auto other = std::make_unique<CxGameEntity>();
        other->setPassCodeText(kTestPassCode);
        return other;
    }
    std::string path(int slot = 0) const { return CxGameEntityStore::getSavePath(slot); }
    std::string fileText(int slot = 0) const { return storage_test::readText(path(slot)); }
    void writeFile(const std::string& text, int slot = 0) const { storage_test::writeText(path(slot), text); }

    /// The file with the text of one element replaced.
    static std::string withValue(const std::string& text, const std::string& key, const std::string& value) {
        const std::string open = "<" + key + ">";
        const size_t start = text.find(open);
        if (start == std::string::npos) return text;
        const size_t from = start + open.size();
        return text.substr(0, from) + value + text.substr(text.find('<', from));
    }
    /// The file without one element (and its line).
    static std::string without(const std::string& text, const std::string& key) {
        const size_t start = text.find("<" + key + ">");
        if (start == std::string::npos) return text;
        const size_t lineStart = text.rfind('\n', start) + 1;
        const size_t lineEnd = text.find('\n', start);
        return text.substr(0, lineStart) + text.substr(lineEnd + 1);
    }
    /// The text of one element.
    static std::string valueOf(const std::string& text, const std::string& key) {
        const std::string open = "<" + key + ">";
        const size_t start = text.find(open);
        if (start == std::string::npos) return std::string();
        const size_t from = start + open.size();
        return text.substr(from, text.find('<', from) - from);
    }
    /// The element names of a save file, in order.
    static std::vector<std::string> keysOf(const std::string& path) {
        CxGameSaveDocument document;
        if (!document.initWithFilePath(path, true)) return {};
        return document.getKeys();
    }

    storage_test::TempDir dir;
};

}  // namespace testing_progress
