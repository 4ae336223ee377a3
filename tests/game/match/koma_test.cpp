// The koma, the koma list and its shuffle.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "game/match/maho_koma.h"
#include "game/match/maho_random.h"

namespace {

constexpr uint8_t N = CxMahoKoma::kNone;

// Tribe and vocation must match in each mode unless the pattern has N there, while the mode
// decides how the grade counts: 0 is below, 1 equal, 2 at least, and 3 leaves it out.
TEST(KomaTest, NearEqualFollowsTheGradeModes) {
    struct Case {
        CxMahoKoma koma;
        CxMahoKoma pattern;
        int mode;
        bool expected;
    };
    const Case cases[] = {
        {{1, 2, 4}, {N, N, N}, 0, true},   // all wildcards match in every mode
        {{}, {N, N, N}, 1, true},          // ... even the empty koma
        {{1, 2, 4}, {1, 2, 4}, 0, false},  // below: equal grades do not match
        {{1, 2, 3}, {1, 2, 4}, 0, true},
        {{1, 2, 4}, {1, 2, 4}, 1, true},
        {{1, 2, 5}, {1, 2, 4}, 1, false},
        {{1, 2, 4}, {1, 2, 4}, 2, true},   // at least: equal grades match
        {{1, 2, 3}, {1, 2, 4}, 2, false},
        {{1, 2, 0}, {1, 2, 8}, 3, true},   // any other mode ignores the grade
        {{1, 2, 0}, {2, N, N}, 3, false},  // the tribe must match
        {{1, 2, 0}, {N, 3, N}, 3, false},  // the vocation must match
        {{1, 2, 0}, {1, N, 0}, 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.koma.isNearEqual(c.pattern, c.mode), c.expected)
            << int(c.koma.tribe) << int(c.koma.vocation) << int(c.koma.grade) << " mode " << c.mode;
    }
}

TEST(KomaTest, CorrectnessRejectsOutOfRangeFields) {
    // The highest allowed fields are 4, 3 and 8; each of the next three koma goes one past a
    // single limit.
    EXPECT_TRUE(CxMahoKoma(4, 3, 8).isCorrect());
    EXPECT_FALSE(CxMahoKoma(5, 0, 0).isCorrect());
    EXPECT_FALSE(CxMahoKoma(0, 4, 0).isCorrect());
    EXPECT_FALSE(CxMahoKoma(0, 0, 9).isCorrect());
    EXPECT_FALSE(CxMahoKoma().isCorrect());
    EXPECT_TRUE(CxMahoKoma().isEmpty());
}

TEST(KomaListTest, RearrangeGivesTheNestedFullSetAndDropsOldContent) {
    CxMahoKomaList list;
    // Old content put in on purpose: if rearrange only appended, the size would be 181.
    list.emplace_back(3, 3, 3);
    list.rearrange();
    ASSERT_EQ(list.size(), 180u);
    EXPECT_EQ(list[0], CxMahoKoma(0, 0, 0));
    EXPECT_EQ(list[9], CxMahoKoma(0, 1, 0));
    EXPECT_EQ(list[36], CxMahoKoma(1, 0, 0));
    EXPECT_EQ(list[179], CxMahoKoma(4, 3, 8));
    // A tribe spans 4 * 9 = 36 entries and a vocation 9, so index 179 is 4 * 36 + 3 * 9 + 8.
    for (int i = 0; i < 180; ++i) EXPECT_EQ(list[i].tribe * 36 + list[i].vocation * 9 + list[i].grade, i);
}

TEST(KomaListTest, FindReturnsTheLowestIndexAndExtractClosesTheGap) {
    CxMahoKomaList list;
    EXPECT_EQ(list.findKoma({N, N, N}, 1), -1);
    list.emplace_back(0, 0, 0);
    list.emplace_back(2, 1, 5);
    list.emplace_back(2, 1, 5);
    list.emplace_back(4, 3, 8);
    EXPECT_EQ(list.findKoma({2, 1, 5}, 1), 1);
    EXPECT_EQ(list.findKoma({4, N, N}, 1), 3);
    // The first of the twins goes and the rest move down one place in order: the other twin from 2
    // to 1, the last koma from 3 to 2.
    EXPECT_EQ(list.extract(1), CxMahoKoma(2, 1, 5));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1], CxMahoKoma(2, 1, 5));
    EXPECT_EQ(list[2], CxMahoKoma(4, 3, 8));
}

// The C library's 48-bit generator written out independently: x' = a x + c mod 2^48, result x >> 17.
struct Lcg48 {
    uint64_t x;
    explicit Lcg48(long seed) : x((static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 16) | 0x330E) {}
    long next() {
        // The product can pass 64 bits, but unsigned arithmetic wraps at 2^64, a multiple of 2^48,
        // so the low 48 bits kept by the mask are still right.
        x = (0x5DEECE66DULL * x + 0xB) & ((1ULL << 48) - 1);
        return static_cast<long>(x >> 17);
    }
};

TEST(KomaListTest, ShuffleIsOnePassOfExactlyNDrawsOverTheWholeList) {
    for (long seed : {1L, 20240601L, 987654321L}) {
        CxMahoRandom::seed(seed);
        CxMahoKomaList list;
        list.rearrange();
        list.shuffle();

        Lcg48 lcg(seed);
        CxMahoKomaList expected;
        expected.rearrange();
        for (size_t i = 0; i < expected.size(); ++i) {
            // j comes from the whole list at every step, not from a shrinking part, and the swaps
            // run from index 0 up; another range or order would give another stock from the same
            // seed.
            const size_t j = static_cast<unsigned long>(lcg.next()) % expected.size();
            std::swap(expected[i], expected[j]);
        }
        EXPECT_EQ(list, expected) << "seed " << seed;
        // Both generators must stand at the same place after the shuffle, so a draw too many or
        // too few shows up here.
        EXPECT_EQ(CxMahoRandom::next(), lcg.next()) << "the shuffle drew a different number of values";
    }
}

TEST(KomaListTest, ShuffleOfEmptyAndSingleLists) {
    CxMahoRandom::seed(7);
    Lcg48 lcg(7);
    CxMahoKomaList empty;
    empty.shuffle();
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(CxMahoRandom::next(), lcg.next());  // nothing drawn

    CxMahoKomaList single;
    single.emplace_back(1, 1, 1);
    single.shuffle();
    // The single koma still costs a draw, although any value % 1 is 0 and it is swapped with
    // itself.
    lcg.next();
    EXPECT_EQ(single[0], CxMahoKoma(1, 1, 1));
    EXPECT_EQ(CxMahoRandom::next(), lcg.next());  // exactly one drawn
}

TEST(RandomTest, AThreadStateReproducesTheProcessSequence) {
    CxMahoRandom::State state = CxMahoRandom::State::fromSeed(424242);
    long own[5];
    {
        // The block ends this scope before the process-wide generator is seeded and read below.
        CxMahoRandom::ScopedState scope(state);
        for (long& value : own) value = CxMahoRandom::next();
    }
    CxMahoRandom::seed(424242);
    for (long value : own) EXPECT_EQ(CxMahoRandom::next(), value);
}

}  // namespace
