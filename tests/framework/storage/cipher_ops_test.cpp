// The eight scrambler operations: known results, and every inverse undoing its forward form.
#include <gtest/gtest.h>

#include <random>

#include "framework/storage/logic_cipher_ops.h"

namespace {

using ccx::invokeDecode;
using ccx::invokeEncode;
using ccx::toggleBits;

TEST(CipherOpsTest, ToggleBitsFlipsOneBitPerNibbleAndCancelsRepeats) {
    struct Case {
        uint32_t x, k, expected;
    };
    const Case cases[] = {
        {0x12345678u, 0x00000000u, 0x12345678u},  // bit 0 and bit 16 each named four times
        {0x00000000u, 0x00000001u, 0x00000003u},  // bit 1 once, bit 0 three times
        {0x00000000u, 0x3210FEDCu, 0x000FF000u},  // bits 12..15 low, 16..19 high
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},  // bits 15 and 31 named four times each
        {0x00000000u, 0x00F0000Fu, 0x80018001u},  // bits 15, 0 (thrice), 16 (thrice), 31
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toggleBits(c.x, c.k), c.expected) << std::hex << c.x << " " << c.k;
    }
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i) {
        const uint32_t x = random(), k = random();
        ASSERT_EQ(toggleBits(toggleBits(x, k), k), x);
    }
}

TEST(CipherOpsTest, ForwardFormsGiveTheirDocumentedResults) {
    struct Case {
        uint32_t op, x, k, expected;
    };
    const Case cases[] = {
        {0, 0xF0F0F0F0u, 0x0FF00FF0u, 0xFF00FF00u},
        {1, 0xFFFFFFFFu, 0x00000002u, 0x00000001u},  // wraps modulo 2^32
        {2, 0x1234FFFFu, 0x00010002u, 0x00001236u},  // halves swap, each sum modulo 2^16
        {3, 0x00000001u, 33u, 0x80000000u},          // rotation by k mod 32
        {4, 0x00020001u, 0x00030001u, 0x20000001u},  // hi = low half rotated by k.hi, lo = high half by k.lo
        {5, 0x12345678u, 0xDEADBEEFu, 0x78563412u},
        {6, 0x0000FFFFu, 0x12345678u, 0xFFFF0000u},
        {7, 0x00000000u, 0x3210FEDCu, 0x000FF000u},
        {11, 0x00000001u, 33u, 0x80000000u},  // only the low three bits select
    };
    for (const Case& c : cases) {
        EXPECT_EQ(invokeEncode(c.op, c.x, c.k), c.expected) << "op " << c.op;
        EXPECT_EQ(invokeDecode(c.op, c.expected, c.k), c.x) << "op " << c.op;
    }
}

TEST(CipherOpsTest, EveryInverseUndoesItsForwardForm) {
    std::mt19937 random(11);
    for (uint32_t op = 0; op < 16; ++op) {
        for (int i = 0; i < 2000; ++i) {
            const uint32_t x = random(), k = random();
            ASSERT_EQ(invokeDecode(op, invokeEncode(op, x, k), k), x)
                << "op " << op << " x " << x << " k " << k;
        }
    }
}

}  // namespace
