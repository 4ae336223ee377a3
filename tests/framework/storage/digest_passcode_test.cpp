// The passcode fold and the digest: empty and null inputs, and sensitivity to every byte.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/storage/logic_cipher_constants.h"
#include "framework/storage/logic_cipher_def.h"

namespace {

using ccx::CCxALogicCipherDef;
using ccx::CCxValue64;

// Checks the edge cases of the passcode fold and the digest, and that small input changes reach
// the result. Both take bytes and a length and give a 64-bit value held as two 32-bit halves.
// Empty input and null input are different cases: empty still produces a defined value, while null
// is turned away without being read.
TEST(PasscodeTest, EmptyTextGivesZeroAndNullArgumentsChangeNothing) {
    CCxValue64 out{0xDEADBEEFu, 0xFEEDFACEu};
    CCxALogicCipherDef::makePasscode(&out, "", 0);
    EXPECT_EQ(out, CCxValue64{});

    // The values 7 and 8 are markers: a null text must leave them in place, not write the zero
    // that an empty text gives.
    out = {7, 8};
    CCxALogicCipherDef::makePasscode(&out, nullptr, 4);
    EXPECT_EQ(out, (CCxValue64{7, 8}));
    CCxALogicCipherDef::makePasscode(nullptr, "abcd", 4);  // must not crash
}

TEST(PasscodeTest, DifferentTextsAndSeedsGiveDifferentPasscodes) {
    auto fold = [](const std::string& text) {
        CCxValue64 out;
        CCxALogicCipherDef::makePasscode(&out, text.data(), static_cast<unsigned>(text.size()));
        return out;
    };
    EXPECT_NE(fold("abcdefghijklmnop"), fold("abcdefghijklmnoq"));
    // The same letters with the first two swapped, so the fold has to depend on order and not only
    // on content.
    EXPECT_NE(fold("abcdefghijklmnop"), fold("bacdefghijklmnop"));
    EXPECT_NE(fold("a"), CCxValue64{});
    // Seeds one bit apart: every single-bit change of an 8-byte seed reaches the passcode.
    for (int bit = 0; bit < 64; ++bit) {
        uint8_t seed[8] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
        CCxValue64 before, after;
        CCxALogicCipherDef::makePasscode(&before, seed, 8);
        // Bit 10, for example, is bit 2 of byte 1 and turns 0x32 into 0x36.
        seed[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        CCxALogicCipherDef::makePasscode(&after, seed, 8);
        EXPECT_NE(before, after) << "bit " << bit;
    }
}

TEST(DigestTest, NullGivesZeroAndEmptyGivesTheInitialValue) {
    EXPECT_EQ(CCxALogicCipherDef::getDigestV2(nullptr, 16), CCxValue64{});
    // A real address with length 0, which makes this the empty case and not the null one.
    const uint8_t byte = 0;
    EXPECT_EQ(CCxALogicCipherDef::getDigestV2(&byte, 0),
              CCxValue64::fromU64(ccx::cipher_constants::kDigestInitial));
    CCxValue64 out;
    // The form with an out pointer has to agree with the one that returns its result.
    CCxALogicCipherDef::getDigestV2(&out, &byte, 0);
    EXPECT_EQ(out, CCxValue64::fromU64(ccx::cipher_constants::kDigestInitial));
    CCxALogicCipherDef::getDigestV2(nullptr, &byte, 1);  // no out: nothing happens
}

TEST(DigestTest, BlocksDifferingInAnyOneByteHaveDifferentDigests) {
    // The fixed seed gives the same block on each run, so a failure can be repeated.
    std::mt19937 random(17);
    std::vector<uint8_t> block(96);
    for (auto& b : block) b = static_cast<uint8_t>(random());
    const CCxValue64 original = CCxALogicCipherDef::getDigestV2(block.data(), 96);
    EXPECT_EQ(CCxALogicCipherDef::getDigestV2(block.data(), 96), original);
    for (size_t at = 0; at < block.size(); ++at) {
        // Starts at 1 because xor with 0 changes nothing. The 255 other values turn a byte into
        // every different byte, giving 96 * 255 = 24480 changed blocks.
        for (int delta = 1; delta < 256; ++delta) {
            std::vector<uint8_t> changed = block;
            changed[at] ^= static_cast<uint8_t>(delta);
            ASSERT_NE(CCxALogicCipherDef::getDigestV2(changed.data(), 96), original)
                << "byte " << at << " xor " << delta;
        }
    }
}

}  // namespace
