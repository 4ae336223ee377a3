// The koma knocks: which of the three each call plays comes from one draw of the game's 48-bit
// source, so a seeded game repeats its sounds and its other draws alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/match/maho_random.h"
#include "tests/game/ui/match/fx/fx_fixture.h"

namespace {

using fx_test::FxTest;

TEST_F(FxTest, EachKnockIsOneDrawOfTheGamesRandomSourceModuloThree) {
    const char* const turn[3] = {"sounds/se_koma_26a.mp3", "sounds/se_koma_28.mp3", "sounds/se_koma_29.mp3"};
    const char* const all[3] = {"sounds/se_koma_26.mp3", "sounds/se_koma_27.mp3", "sounds/se_koma_30.mp3"};
    constexpr long kSeed = 20240611;
    constexpr int kCalls = 24;
    // The draws a seeded sequence gives, taken first with the C library itself.
    srand48(kSeed);
    long draws[kCalls + 1];
    for (long& d : draws) d = lrand48();

    CxMahoRandom::seed(kSeed);
    bool seen[2][3] = {};
    for (int i = 0; i < kCalls; ++i) {
        const bool isTurn = i % 2 == 0;
        const std::string played =
            isTurn ? CxHelperFx::playSoundOfOneKomaTurn() : CxHelperFx::playSoundOfOneKomaAll();
        const int r = static_cast<int>(draws[i] % 3);
        EXPECT_EQ(played, isTurn ? turn[r] : all[r]) << "call " << i;
        seen[isTurn][r] = true;
    }
    EXPECT_EQ(CxMahoRandom::next(), draws[kCalls]) << "exactly one draw a knock";
    for (const auto& kind : seen) {
        for (bool s : kind) EXPECT_TRUE(s) << "every knock comes up in 24 calls of this seed";
    }
}

}  // namespace
