// Frozen outputs of the passcode fold, the scrambler, the digest and the store's integer forms.
//
// Save files already on players' phones were written with these exact results. If one of these
// checks fails, the change that caused it would make those files unreadable: undo it rather than
// updating the expected values.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/storage/logic_cipher_def.h"
#include "framework/storage/user_default_alc.h"
#include "framework/storage/user_default_lle.h"

namespace {

using ccx::CCxALogicCipherDef;
using ccx::CCxValue64;

// A 16-character text made up for these vectors (not the game's own passcode) and a fixed seed.
constexpr char kText[] = "frozen-vector-16";
constexpr CCxValue64 kSeed{0x9C41F27Au, 0x3B06D5E8u};
constexpr CCxValue64 kPassA{0x1A5F1511u, 0x480A5350u};
constexpr CCxValue64 kPassB{0x4F14CF66u, 0xAF747A53u};

TEST(CipherVectorTest, PasscodesOfTextAndSeed) {
    CCxValue64 passA;
    CCxALogicCipherDef::makePasscode(&passA, kText, 16);
    EXPECT_EQ(passA, kPassA);
    const uint8_t seedBytes[8] = {0x7A, 0xF2, 0x41, 0x9C, 0xE8, 0xD5, 0x06, 0x3B};
    CCxValue64 passB;
    CCxALogicCipherDef::makePasscode(&passB, seedBytes, 8);
    EXPECT_EQ(passB, kPassB);

    // The store folds the seed's bytes low word first, least significant byte first.
    ccx::CCxUserDefaultLLE store;
    store.setPassCode(kText, kSeed);
    EXPECT_EQ(store.getPassA(), kPassA);
    EXPECT_EQ(store.getPassB(), kPassB);
}

TEST(CipherVectorTest, ScrambledBlock) {
    uint32_t plain[8];
    for (uint32_t i = 0; i < 8; ++i) plain[i] = i * 0x01010101u;
    const uint32_t expected[8] = {0xDDCFDAB9u, 0xB5C5F7E4u, 0x8A9648D3u, 0xF53337CAu,
                                  0xBB158DDCu, 0xC5E6DAD5u, 0x05C9BD9Fu, 0xA7CE98D3u};
    uint32_t scrambled[8];
    ASSERT_TRUE(CCxALogicCipherDef::encode(scrambled, plain, 32, &kPassA, &kPassB));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(scrambled[i], expected[i]) << "word " << i;

    const CCxValue64 zero{};
    const uint32_t nothing = 0;
    uint32_t out = 0;
    ASSERT_TRUE(CCxALogicCipherDef::encode(&out, &nothing, 4, &zero, &zero));
    EXPECT_EQ(out, 0xDF2ECDCBu);
}

TEST(CipherVectorTest, Digests) {
    uint32_t words[8];
    for (uint32_t i = 0; i < 8; ++i) words[i] = i * 0x01010101u;
    EXPECT_EQ(CCxALogicCipherDef::getDigestV2(words, 32), (CCxValue64{0x9E337CB8u, 0x7F4A7F16u}));
    EXPECT_EQ(CCxALogicCipherDef::getDigestV2(kText, 16), (CCxValue64{0x800C5CA7u, 0x5475493Eu}));
    EXPECT_EQ(CCxALogicCipherDef::getDigestV2(kText, 0), (CCxValue64{0x9E3779B9u, 0x7F4A7C15u}));
}

TEST(CipherVectorTest, StoredIntegerForms) {
    struct Case {
        int value, lle, alc;
    };
    const Case cases[] = {
        {0, -1288308632, -573580615},    {1, -1288308633, -540026183},       {-1, -1288308635, 573580614},
        {5000, -1288338000, -842016098}, {0x10300, -1288372376, -573711681},
    };
    ccx::CCxUserDefaultLLE lle;
    lle.setPassCode(kText, kSeed);
    ccx::CCxUserDefaultALC alc;
    alc.setPassCode(kText, kSeed);
    for (const Case& c : cases) {
        int out = 0;
        ASSERT_TRUE(lle.getCipheredInteger(&out, c.value));
        EXPECT_EQ(out, c.lle) << c.value;
        ASSERT_TRUE(alc.getCipheredInteger(&out, c.value));
        EXPECT_EQ(out, c.alc) << c.value;
    }
}

}  // namespace
