// The built sound files: every sound the game plays exists, decodes to exactly what its recipe
// asks for, is neither silent nor clipped, effects start at once, loops join without a click or a
// gap, and building again gives the same bytes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "tools/assets/synth/build_sound.h"
#include "tools/assets/synth/mp3.h"
#include "tools/assets/synth/recipe.h"

namespace {

namespace fs = std::filesystem;
using namespace maho_synth;

enum class Kind { kEffect, kJingle, kMusic };

struct Required {
    const char* name;
    Kind kind;
    double minSeconds;  ///< what the game needs of the file's length
};

// Every sound the screens play, with the least length their use needs: the shuffle starts the
// rattle at a random point of its first ten seconds and loops it; the match and title music loop
// under long scenes.
const Required kRequired[] = {
    {"se_btn_fwd_00", Kind::kEffect, 0.05},     {"se_btn_back_00", Kind::kEffect, 0.05},
    {"se_btn_enable", Kind::kEffect, 0.1},      {"se_page_next", Kind::kEffect, 0.1},
    {"se_page_prev", Kind::kEffect, 0.1},       {"se_koma_26", Kind::kEffect, 0.05},
    {"se_koma_26a", Kind::kEffect, 0.05},       {"se_koma_27", Kind::kEffect, 0.05},
    {"se_koma_28", Kind::kEffect, 0.05},        {"se_koma_29", Kind::kEffect, 0.05},
    {"se_koma_30", Kind::kEffect, 0.05},        {"se_koma_jyara_01", Kind::kEffect, 10.5},
    {"se_koma_stack_00", Kind::kEffect, 1.5},   {"se_koma_stack_01", Kind::kEffect, 2.0},
    {"se_euphoria", Kind::kEffect, 0.5},        {"se_clausa", Kind::kEffect, 0.5},
    {"se_last_declare", Kind::kEffect, 0.5},    {"se_decide_master", Kind::kEffect, 0.03},
    {"se_opes_up", Kind::kEffect, 0.6},         {"se_paradine_enter", Kind::kEffect, 1.0},
    {"se_paradine_foot", Kind::kEffect, 1.0},   {"se_rank1", Kind::kEffect, 0.5},
    {"se_award_show_rank", Kind::kEffect, 0.2}, {"se_firework", Kind::kEffect, 0.5},
    {"se_room_unlock", Kind::kEffect, 1.0},     {"se_open_scene", Kind::kEffect, 2.0},
    {"jingle_levelup", Kind::kJingle, 1.0},     {"jingle_award", Kind::kJingle, 1.5},
    {"jingle_award_win0", Kind::kJingle, 2.0},  {"jingle_award_win1", Kind::kJingle, 2.0},
    {"jingle_award_win2", Kind::kJingle, 2.0},  {"jingle_award_loss", Kind::kJingle, 2.0},
    {"bgm_this_romance", Kind::kMusic, 90.0},   {"bgm_step_by_step", Kind::kMusic, 60.0},
};

std::vector<fs::path> recipeDirs() {
    std::vector<fs::path> dirs;
    std::stringstream list(MAHO_SOUND_RECIPE_DIRS);
    std::string dir;
    while (std::getline(list, dir, ':')) dirs.emplace_back(dir);
    return dirs;
}

fs::path recipeFile(const std::string& name) {
    for (const fs::path& dir : recipeDirs())
        if (fs::exists(dir / (name + ".txt"))) return dir / (name + ".txt");
    return {};
}

fs::path builtFile(const std::string& name) {
    return fs::path(MAHO_SOUND_OUTPUT_DIR) / (name + ".mp3");
}

std::vector<float> channel(const Audio& a, int c) {
    std::vector<float> out(a.frames());
    for (size_t i = 0; i < out.size(); ++i) out[i] = a.samples[i * a.channels + c];
    return out;
}

double rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(std::max<size_t>(1, to - from)));
}

// Energy of the second difference in a few milliseconds around a place of a looping signal:
// high frequencies only, which is what a click or a jump is made of.
double roughness(const std::vector<float>& s, size_t at) {
    const size_t n = s.size();
    double sum = 0;
    for (size_t k = at + n - 64; k < at + n + 64; ++k) {
        const double d = double(s[k % n]) - 2.0 * s[(k - 1) % n] + s[(k - 2) % n];
        sum += d * d;
    }
    return sum;
}

// Test names and failure messages show the sound's name.
void PrintTo(const Required& r, std::ostream* os) {
    *os << r.name;
}

std::string paramName(const ::testing::TestParamInfo<Required>& info) {
    return info.param.name;
}

class SoundFileTest : public ::testing::TestWithParam<Required> {};

TEST_P(SoundFileTest, DecodesToItsRecipeUnclippedAndAudible) {
    const Required& required = GetParam();
    Recipe recipe;
    std::string error;
    ASSERT_TRUE(loadRecipe(recipeFile(required.name), recipe, error)) << error;
    Audio audio;
    int rate = 0;
    ASSERT_TRUE(decodeMp3(builtFile(required.name), audio, rate, error)) << error;

    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(audio.channels, required.kind == Kind::kMusic ? 2 : 1);
    EXPECT_EQ(audio.frames(), recipe.frameCount());  // exact: the gapless information works
    EXPECT_GE(audio.frames(), required.minSeconds * rate);
    EXPECT_EQ(recipe.loop, required.kind == Kind::kMusic || std::string(required.name) == "se_koma_jyara_01");
    const double kbps = 8.0 * fs::file_size(builtFile(required.name)) / (audio.frames() / 44100.0) / 1000.0;
    EXPECT_GE(kbps, (required.kind == Kind::kMusic ? 128 : 96) * 0.97);

    const float peak = audio.peak();
    EXPECT_LT(peak, 0.99f);  // below full scale after decoding, so no decoder clips
    EXPECT_GT(peak, 0.5f);
    for (int c = 0; c < audio.channels; ++c)
        EXPECT_GT(rms(channel(audio, c), 0, audio.frames()), 0.01) << "channel " << c;
}

TEST_P(SoundFileTest, EffectsStartAtOnceAndLoopsJoinCleanly) {
    const Required& required = GetParam();
    Audio audio;
    int rate = 0;
    std::string error;
    ASSERT_TRUE(decodeMp3(builtFile(required.name), audio, rate, error)) << error;
    const size_t n = audio.frames();
    Recipe recipe;
    ASSERT_TRUE(loadRecipe(recipeFile(required.name), recipe, error)) << error;
    ASSERT_GT(n, recipe.loop ? 20000u : 220u);

    for (int c = 0; c < audio.channels; ++c) {
        const std::vector<float> s = channel(audio, c);
        if (!recipe.loop) {
            // Heard within the first 5 ms: no silence before the sound.
            const float start = *std::max_element(s.begin(), s.begin() + 220,
                                                  [](float a, float b) { return std::abs(a) < std::abs(b); });
            EXPECT_GT(std::abs(start), 0.03f) << "channel " << c;
            continue;
        }
        // The step from the last sample to the first is no larger than the steps between
        // neighbouring samples around the join, and the music does not fall silent there (a gap).
        double around = 0;
        for (size_t k = 1; k < 4096; ++k) {
            around = std::max(around, double(std::abs(s[k] - s[k - 1])));
            around = std::max(around, double(std::abs(s[n - k] - s[n - k - 1])));
        }
        EXPECT_LE(std::abs(s[0] - s[n - 1]), around) << "channel " << c;
        const double whole = rms(s, 0, n), tenth = 4410;
        EXPECT_GT(rms(s, 0, tenth), 0.2 * whole) << "channel " << c;
        EXPECT_GT(rms(s, n - tenth, n), 0.2 * whole) << "channel " << c;
        // A click is a burst of high frequencies: the join may not hold more of them than the
        // other bar starts, which begin with the same kind of notes (for a loop without bars,
        // than other places spread over it).
        const size_t stride =
            recipe.beatsPerBar > 0
                ? static_cast<size_t>(std::lround(recipe.beatsPerBar * 60.0 / recipe.tempo * rate))
                : n / 48;
        double others = 0;
        for (size_t at = stride; at + stride / 2 < n; at += stride)
            others = std::max(others, roughness(s, at));
        EXPECT_LE(roughness(s, 0), 1.5 * others) << "channel " << c;
    }
}

TEST_P(SoundFileTest, BuildingAgainGivesTheSameBytes) {
    const Required& required = GetParam();
    // A folder of this run's own: two test runs on one machine must not remove each other's files.
    std::string pattern = (fs::temp_directory_path() / ("maho_sound_rebuild_" + std::string(required.name) +
                                                         "_XXXXXX")).string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    BuildReport report;
    std::string error;
    ASSERT_TRUE(buildSound(recipeFile(required.name), dir / "again.mp3", {}, report, error)) << error;
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_TRUE(bytes(dir / "again.mp3") == bytes(builtFile(required.name)));
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundFileTest, ::testing::ValuesIn(kRequired), paramName);

TEST(SoundCatalogueTest, EveryRecipeIsASoundTheGamePlays) {
    std::set<std::string> required;
    for (const Required& r : kRequired) required.insert(r.name);
    std::set<std::string> recipes;
    for (const fs::path& dir : recipeDirs())
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt")
                recipes.insert(entry.path().stem().string());
    for (const std::string& name : required) {
        EXPECT_TRUE(recipes.count(name)) << "no recipe for " << name;
        EXPECT_TRUE(fs::exists(builtFile(name))) << "not built: " << name;
    }
    for (const std::string& name : recipes)
        EXPECT_TRUE(required.count(name)) << "a recipe the game does not play: " << name;
}

}  // namespace
