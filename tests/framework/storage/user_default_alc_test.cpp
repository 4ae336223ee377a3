// The prefixed store with scrambled integers: keys, both scrambling forms, and a saved round trip.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "framework/storage/user_default_alc.h"
#include "framework/storage/user_default_lle.h"
#include "tests/framework/storage/temp_dir.h"

namespace {

using ccx::CCxUserDefault;
using ccx::CCxUserDefaultALC;
using ccx::CCxUserDefaultLLE;
using ccx::CCxValue64;
using storage_test::readText;
using storage_test::TempDir;

// Exercises two scrambling stores through key prefixes, the integer transform in memory, and a
// write and read of a real file. The tests that need a document use LLE, while both stores are
// driven through ALC pointers where only the transform matters. A value comes back only under the
// passcodes it was scrambled with, so setPassCode runs before the values are written and again,
// with the same text and seed, in the store that reads them. The key prefix is likewise state of
// the store object and has to be set again by a reader.
TEST(UserDefaultAlcTest, PrefixGoesInFrontOfTheKeysOfThisLayerOnly) {
    TempDir dir;
    CCxUserDefaultLLE store;
    ASSERT_TRUE(store.initWithFilePath(dir.file("s.xml"), false));
    store.setKeyPrefix("hdr_");
    EXPECT_TRUE(store.setDirectIntegerForKey("data_version", 5));
    // Qualifying the call with the base class skips the prefixing override, so this looks for the
    // raw element name.
    EXPECT_TRUE(store.CCxUserDefault::isKeyExist("hdr_data_version"));
    EXPECT_FALSE(store.CCxUserDefault::isKeyExist("data_version"));
    EXPECT_TRUE(store.isKeyExist("data_version"));
    // The plain getter adds no prefix here, so the full name has to be spelled out.
    EXPECT_EQ(store.getIntegerForKey("hdr_data_version"), 5);
    int value = 0;
    store.getDirectIntegerForKey(&value, "data_version");
    EXPECT_EQ(value, 5);

    // A new prefix renames nothing already stored: the same short key now means
    // room_01_data_version, which was never set.
    store.setKeyPrefix("room_01_");
    EXPECT_FALSE(store.isKeyExist("data_version"));
    store.getDirectIntegerForKey(&value, "data_version");
    EXPECT_EQ(value, 0) << "missing gives 0";
    ASSERT_TRUE(store.flush());
    EXPECT_NE(readText(dir.file("s.xml")).find("<hdr_data_version>5</hdr_data_version>"), std::string::npos);
}

TEST(UserDefaultAlcTest, BothFormsRestoreWhatTheyScrambledForRandomValuesAndPasscodes) {
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937_64 random(29);
    CCxUserDefaultALC alc;
    CCxUserDefaultLLE lle;
    CCxUserDefaultALC* stores[] = {&alc, &lle};
    for (int round = 0; round < 200; ++round) {
        const std::string text = std::to_string(random());
        const CCxValue64 seed = CCxValue64::fromU64(random());
        for (CCxUserDefaultALC* store : stores) store->setPassCode(text, seed);
        for (int i = 0; i < 50; ++i) {
            // The cast keeps the low 32 bits, so negative values are drawn as well as positive
            // ones.
            const int value = static_cast<int>(random());
            for (CCxUserDefaultALC* store : stores) {
                int scrambled = 0, restored = 0;
                ASSERT_TRUE(store->getCipheredInteger(&scrambled, value));
                ASSERT_TRUE(store->getRestoredInteger(&restored, scrambled));
                ASSERT_EQ(restored, value) << (store == &alc ? "ALC" : "LLE") << " text " << text;
            }
        }
    }
    // Both stores still hold the text and seed of the last random round, so the edge values go
    // through real scrambling.
    const int edges[] = {0, 1, -1, INT32_MAX, INT32_MIN};
    for (int value : edges) {
        for (CCxUserDefaultALC* store : stores) {
            int scrambled = 0, restored = 0;
            ASSERT_TRUE(store->getCipheredInteger(&scrambled, value));
            ASSERT_TRUE(store->getRestoredInteger(&restored, scrambled));
            EXPECT_EQ(restored, value);
        }
    }
}

TEST(UserDefaultAlcTest, LleWithoutPasscodesStoresValuesUnchanged) {
    CCxUserDefaultLLE store;
    for (int value : {0, 42, -42, INT32_MAX, INT32_MIN}) {
        // Starts at 1 so that the expected 0 shows the output was written and not just left alone.
        int scrambled = 1;
        ASSERT_TRUE(store.getCipheredInteger(&scrambled, value));
        EXPECT_EQ(scrambled, value);
    }
    EXPECT_FALSE(store.getCipheredInteger(nullptr, 1));
    EXPECT_FALSE(store.getRestoredInteger(nullptr, 1));
}

TEST(UserDefaultAlcTest, PasscodesComeFromTheTextAndTheSeedBytes) {
    CCxUserDefaultLLE store;
    EXPECT_EQ(store.getPassA(), CCxValue64{});
    EXPECT_EQ(store.getPassB(), CCxValue64{});
    store.setPassCode("", CCxValue64{});
    EXPECT_EQ(store.getPassA(), CCxValue64{});
    EXPECT_EQ(store.getPassB(), CCxValue64{});
    store.setPassCode("abcdefghijklmnop", CCxValue64{1, 0});
    const CCxValue64 a = store.getPassA(), b = store.getPassB();
    // Same text, with the two seed words exchanged: the first passcode must not move, the second
    // must.
    store.setPassCode("abcdefghijklmnop", CCxValue64{0, 1});
    EXPECT_EQ(store.getPassA(), a);
    EXPECT_NE(store.getPassB(), b) << "the high word of the seed counts as well";
}

// Writes values scrambled with one seed and reads them back with the same and with another.
TEST(UserDefaultAlcTest, ScrambledValuesSurviveTheFileOnlyWithTheirPasscodes) {
    TempDir dir;
    const std::string path = dir.file("basestore.xml");
    const std::string text = "test-only-text-1";
    const CCxValue64 seed{0x12345678u, 0x9ABCDEF0u};
    const std::pair<const char*, int> values[] = {
        {"own_coin", 123456}, {"boot_count", 1}, {"own_ticket", -5}};
    {
        CCxUserDefaultLLE store;
        ASSERT_TRUE(store.initWithFilePath(path, false));
        store.setPassCode(text, seed);
        store.setKeyPrefix("hdr_");
        for (const auto& [key, value] : values) ASSERT_TRUE(store.setCipheredIntegerForKey(key, value));
        ASSERT_TRUE(store.flush());
        store.purge();
    }
    const std::string file = readText(path);
    // Only the long value is searched for; a short one such as 1 could turn up among scrambled
    // digits by chance.
    EXPECT_EQ(file.find("123456"), std::string::npos) << "stored values are not plain";

    CCxUserDefaultLLE same, other;
    ASSERT_TRUE(same.initWithFilePath(path, true));
    ASSERT_TRUE(other.initWithFilePath(path, true));
    same.setPassCode(text, seed);
    // A difference of one in the low word of the seed must be enough to spoil all three values.
    other.setPassCode(text, CCxValue64{seed.lo + 1, seed.hi});
    same.setKeyPrefix("hdr_");
    other.setKeyPrefix("hdr_");
    for (const auto& [key, value] : values) {
        int restored = 0;
        ASSERT_TRUE(same.getRestoredIntegerForKey(&restored, key));
        EXPECT_EQ(restored, value) << key;
        ASSERT_TRUE(other.getRestoredIntegerForKey(&restored, key));
        EXPECT_NE(restored, value) << key;
    }
    // A missing key restores the stored value 0, which is not 0: callers test isKeyExist first.
    int restored = 0;
    // The call reports success even for a missing key, so its return value cannot be used to
    // detect one.
    ASSERT_TRUE(same.getRestoredIntegerForKey(&restored, "missing"));
    EXPECT_NE(restored, 0);
    EXPECT_FALSE(same.isKeyExist("missing"));
}

}  // namespace
