// The scrambler: round trips of many lengths, refused arguments, runs split across calls, overlaps.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "framework/storage/logic_cipher.h"
#include "framework/storage/logic_cipher_def.h"

namespace {

using ccx::CCxALogicCipher;
using ccx::CCxALogicCipherDef;
using ccx::CCxValue64;

// Checks the scrambler through its two entrances: the static calls that process a buffer at once,
// and the cipher object, where begin names the source and passcodes and later calls work through
// them piece by piece. No scrambled bytes are written down as expected values; the result of the
// single call serves as the reference for split, repeated and in-place runs. Lengths are in bytes
// and have to be multiples of four. The random inputs come from generators with fixed seeds, so a
// failure repeats with the same data.
std::vector<uint8_t> randomBytes(std::mt19937& random, size_t length) {
    std::vector<uint8_t> bytes(length);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// Braces evaluate the two draws from left to right, so a seed gives the same value with every
// compiler; function arguments would not promise that order.
CCxValue64 randomValue(std::mt19937& random) {
    return {static_cast<uint32_t>(random()), static_cast<uint32_t>(random())};
}

TEST(LogicCipherTest, RoundTripsBetweenBuffersAndInPlaceForManyLengths) {
    std::mt19937 random(3);
    std::vector<unsigned> lengths;
    // Every multiple of four up to 256 gives 64 lengths, and three larger ones follow.
    for (unsigned n = 4; n <= 256; n += 4) lengths.push_back(n);
    lengths.insert(lengths.end(), {1020, 4096, 65536});
    for (unsigned length : lengths) {
        const CCxValue64 passA = randomValue(random), passB = randomValue(random);
        const std::vector<uint8_t> plain = randomBytes(random, length);

        std::vector<uint8_t> scrambled(length), restored(length);
        ASSERT_TRUE(CCxALogicCipherDef::encode(scrambled.data(), plain.data(), length, &passA, &passB))
            << length;
        // Four bytes hold a single word, where equal output could be a coincidence, so a
        // difference is asked for only from 8 bytes on.
        if (length >= 8) {
            EXPECT_NE(scrambled, plain) << length;
        }
        ASSERT_TRUE(CCxALogicCipherDef::decode(restored.data(), scrambled.data(), length, &passA, &passB));
        EXPECT_EQ(restored, plain) << "between buffers, length " << length;

        // Source and destination are the same memory here, so each word has to be read before its
        // result is stored over it.
        std::vector<uint8_t> inPlace = plain;
        ASSERT_TRUE(CCxALogicCipherDef::encode(inPlace.data(), inPlace.data(), length, &passA, &passB));
        EXPECT_EQ(inPlace, scrambled) << "in place scrambles the same, length " << length;
        ASSERT_TRUE(CCxALogicCipherDef::decode(inPlace.data(), inPlace.data(), length, &passA, &passB));
        EXPECT_EQ(inPlace, plain) << "in place, length " << length;
    }
}

TEST(LogicCipherTest, RefusesBadLengthsAndMissingArguments) {
    const CCxValue64 pass{1, 2};
    uint8_t source[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    struct Case {
        const char* what;
        const void* source;
        unsigned length;
        const CCxValue64* passA;
        const CCxValue64* passB;
    };
    // Each row spoils one argument and keeps the others valid. 2^31 is a multiple of four, so it
    // is refused for its size; the source has only 16 bytes, so that has to happen before anything
    // is read.
    const Case cases[] = {
        {"length 0", source, 0, &pass, &pass},     {"length 6", source, 6, &pass, &pass},
        {"length 3", source, 3, &pass, &pass},     {"length 2^31", source, 0x80000000u, &pass, &pass},
        {"null source", nullptr, 8, &pass, &pass}, {"null passA", source, 8, nullptr, &pass},
        {"null passB", source, 8, &pass, nullptr},
    };
    for (const Case& c : cases) {
        CCxALogicCipher cipher;
        EXPECT_FALSE(cipher.begin(c.source, c.length, c.passA, c.passB)) << c.what;
        // The source holds no zero byte, so even one byte copied to this cleared buffer would show
        // in the comparison below.
        uint8_t destination[16] = {};
        EXPECT_FALSE(CCxALogicCipherDef::encode(destination, c.source, c.length, c.passA, c.passB)) << c.what;
        EXPECT_FALSE(CCxALogicCipherDef::decode(destination, c.source, c.length, c.passA, c.passB)) << c.what;
        const uint8_t zeros[16] = {};
        EXPECT_EQ(std::memcmp(destination, zeros, 16), 0) << c.what << " wrote to the destination";
    }
    uint8_t destination[16];
    EXPECT_FALSE(CCxALogicCipherDef::encode(nullptr, source, 16, &pass, &pass));
    CCxALogicCipher empty;  // never begun
    // The result is the number of bytes processed, so 0 is how a cipher without a run reports that
    // it did nothing.
    EXPECT_EQ(empty.encode(destination, 16), 0u);
    EXPECT_EQ(empty.decode(destination, 16), 0u);
}

TEST(LogicCipherTest, ARunSplitAcrossCallsScramblesLikeOneCall) {
    std::mt19937 random(5);
    const CCxValue64 passA = randomValue(random), passB = randomValue(random);
    const std::vector<uint8_t> plain = randomBytes(random, 64);
    std::vector<uint8_t> whole(64);
    ASSERT_TRUE(CCxALogicCipherDef::encode(whole.data(), plain.data(), 64, &passA, &passB));

    CCxALogicCipher cipher;
    ASSERT_TRUE(cipher.begin(plain.data(), 64, &passA, &passB));
    std::vector<uint8_t> pieces(64);
    unsigned offset = 0;
    // The steps are uneven and add up to 48 of the 64 bytes.
    for (unsigned step : {4u, 12u, 8u, 24u}) {
        // Only the destination is passed on: the cipher keeps its own place in the source, and the
        // caller has to advance the output by the count returned.
        ASSERT_EQ(cipher.encode(pieces.data() + offset, step), step);
        offset += step;
    }
    EXPECT_EQ(cipher.getRemaining(), 16u);
    // The buffer has room for just 16 bytes from offset 48, so a call that took the requested 32
    // literally would write past its end.
    EXPECT_EQ(cipher.encode(pieces.data() + offset, 32), 16u) << "a longer request processes what is left";
    // This aims at the start of the finished output, so a stray write would spoil the comparison
    // that follows.
    EXPECT_EQ(cipher.encode(pieces.data(), 4), 0u) << "nothing left";
    EXPECT_EQ(pieces, whole);

    CCxALogicCipher decoder;
    ASSERT_TRUE(decoder.begin(whole.data(), 64, &passA, &passB));
    std::vector<uint8_t> restored(64);
    // Sixteen steps of four bytes: decoding need not be split the way the encoding was.
    for (unsigned at = 0; at < 64; at += 4) ASSERT_EQ(decoder.decode(restored.data() + at, 4), 4u);
    EXPECT_EQ(restored, plain);
}

TEST(LogicCipherTest, FailedBeginKeepsTheRunAndANewBeginStartsOver) {
    const CCxValue64 passA{0x11111111u, 0x22222222u}, passB{0x33333333u, 0x44444444u};
    const uint32_t plain[4] = {10, 20, 30, 40};
    uint32_t expected[4];
    ASSERT_TRUE(CCxALogicCipherDef::encode(expected, plain, 16, &passA, &passB));

    CCxALogicCipher cipher;
    uint32_t out[4];
    ASSERT_TRUE(cipher.begin(plain, 16, &passA, &passB));
    ASSERT_EQ(cipher.encode(out, 8), 8u);
    // Length 6 is refused in the middle of a run, which has to leave the source position and the
    // passcode state untouched.
    EXPECT_FALSE(cipher.begin(plain, 6, &passA, &passB));
    // The pointer counts 32-bit words, so adding 2 continues after the 8 bytes already written.
    ASSERT_EQ(cipher.encode(out + 2, 8), 8u);
    EXPECT_EQ(std::memcmp(out, expected, 16), 0);

    // The earlier run is used up by now, so this only works if begin resets both the position and
    // the state that came from the passcodes.
    ASSERT_TRUE(cipher.begin(plain, 16, &passA, &passB));
    uint32_t again[4];
    ASSERT_EQ(cipher.encode(again, 16), 16u);
    EXPECT_EQ(std::memcmp(again, expected, 16), 0);
}

TEST(LogicCipherTest, OverlappingDestinationIsRefusedUnlessInPlace) {
    const CCxValue64 pass{5, 6};
    uint8_t block[48] = {};
    for (int i = 0; i < 48; ++i) block[i] = static_cast<uint8_t>(i * 7);
    struct Case {
        const char* what;
        ptrdiff_t destinationOffset;  // relative to the 16-byte source at block + 16
        bool accepted;
    };
    // The source covers bytes 16 to 31 of the block. An offset of 4 covers 20 to 35 and shares 12
    // bytes with it, while 16 and -16 only touch its edges and stay inside the 48 bytes.
    const Case cases[] = {
        {"in place", 0, true},        {"four bytes ahead", 4, false}, {"four bytes behind", -4, false},
        {"adjacent after", 16, true}, {"adjacent before", -16, true},
    };
    for (const Case& c : cases) {
        CCxALogicCipher cipher;
        ASSERT_TRUE(cipher.begin(block + 16, 16, &pass, &pass));
        EXPECT_EQ(cipher.encode(block + 16 + c.destinationOffset, 16), c.accepted ? 16u : 0u) << c.what;
    }
}

TEST(LogicCipherTest, SameValueAndPasscodesScrambleAlikeAndEitherPasscodeMatters) {
    const int32_t value = 123456;
    const CCxValue64 passA{0xA1A2A3A4u, 0xB1B2B3B4u}, passB{0xC1C2C3C4u, 0xD1D2D3D4u};
    auto scramble = [&](const CCxValue64& a, const CCxValue64& b) {
        int32_t out = 0;
        EXPECT_TRUE(CCxALogicCipherDef::encode(&out, &value, 4, &a, &b));
        return out;
    };
    const int32_t first = scramble(passA, passB);
    EXPECT_EQ(scramble(passA, passB), first);
    // One bit is flipped at a time, the lowest of one half here and the highest of the other half
    // below, so a passcode that is only partly used would be noticed.
    EXPECT_NE(scramble(CCxValue64{passA.lo ^ 1u, passA.hi}, passB), first);
    EXPECT_NE(scramble(passA, CCxValue64{passB.lo, passB.hi ^ 0x80000000u}), first);
    // The two passcodes have separate roles: swapping them gives another result.
    EXPECT_NE(scramble(passB, passA), first);
}

}  // namespace
