// MP3 encoding and decoding: exact length through the gapless information, alignment of the
// decoded samples, clean loop joins, the LAME tag's fields and CRC, and repeatable bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tests/assets/sound/synth/signal_helpers.h"
#include "tools/assets/synth/lame_tag.h"
#include "tools/assets/synth/mp3.h"

namespace {

using namespace maho_synth;

// Sends synthetic chords through encodeMp3 and decodeMp3 and compares samples and bytes with what
// went in. Each test works in its own temporary directory, made before it and removed after it;
// roundTrip writes the encoded bytes there, decodes them from disk and returns the samples, with
// the bytes on request. loopingChord makes the input, relativeError measures the loss and
// expectAligned uses it to detect shifts of a few frames.
class Mp3Test : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("maho_synth_mp3_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The checks are EXPECT because gtest's ASSERT needs a void function. After a failure a result
    // still comes back, so callers check its shape themselves.
    Audio roundTrip(const Audio& in, int bitrate, bool loop, std::vector<uint8_t>* bytes = nullptr) {
        std::vector<uint8_t> file;
        std::string error;
        EXPECT_TRUE(encodeMp3(in, bitrate, loop, file, error)) << error;
        const std::filesystem::path path = dir_ / "sound.mp3";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before decodeMp3 opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
        Audio out;
        int rate = 0;
        EXPECT_TRUE(decodeMp3(path, out, rate, error)) << error;
        EXPECT_EQ(rate, kSampleRate);
        if (bytes) *bytes = file;
        return out;
    }

    std::filesystem::path dir_;
};

// A chord of sines with whole numbers of cycles in the buffer, so that it loops by itself.
Audio loopingChord(int channels, size_t frames) {
    Audio a;
    a.channels = channels;
    a.samples.resize(frames * channels);
    // Cycles per buffer, not hertz: one buffer length on, each phase has advanced by whole turns,
    // so the frame after the last equals the first. In 44100 frames they are 120, 151 and 301 Hz.
    // Three sines of 0.25 stay within 0.75, and the 37-frame offset makes the two channels differ.
    const double cycles[] = {120, 151, 301};
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            double v = 0;
            for (double k : cycles) v += 0.25 * std::sin(2 * M_PI * k * (i + 37 * c) / frames);
            a.samples[i * channels + c] = static_cast<float>(v);
        }
    return a;
}

// Root-mean-square difference between two stretches, relative to the first one's level; the
// second is read lag frames later.
double relativeError(const Audio& want, const Audio& got, size_t from, size_t count, long lag = 0) {
    double diff = 0, level = 0;
    const long channels = want.channels;
    // Signed indices let a negative lag reach below zero instead of wrapping: in stereo, i = 1
    // with lag -1 gives j = -1, which counts as silence. The lag is multiplied by the channel
    // count so that a sample is compared within its own channel.
    for (long i = long(from) * channels; i < long(from + count) * channels; ++i) {
        const long j = i + lag * channels;
        const double g = j >= 0 && j < long(got.samples.size()) ? got.samples[j] : 0.0;
        diff += std::pow(double(want.samples[i]) - g, 2);
        level += std::pow(double(want.samples[i]), 2);
    }
    return std::sqrt(diff / level);
}

// The decoded samples line up with the input: no lag matches better than none.
void expectAligned(const Audio& in, const Audio& out, size_t from, size_t count) {
    const double atZero = relativeError(in, out, from, count);
    EXPECT_LT(atZero, 0.1) << from;
    for (long lag : {-3L, -2L, -1L, 1L, 2L, 3L})
        EXPECT_LT(atZero, relativeError(in, out, from, count, lag)) << lag;
}

TEST_F(Mp3Test, DecodesToExactlyTheEncodedSamples) {
    struct Case {
        int channels, bitrate;
        bool loop;
        size_t frames;
    };
    // No length here is a multiple of the 1152 samples in an MP3 frame (30001 is 26 frames and 49
    // samples), so an exact length depends on the gapless trimming.
    const Case cases[] = {
        {1, 96, false, 9000}, {2, 128, true, 44100}, {2, 160, false, 30001}, {1, 96, true, 70000}};
    for (const Case& c : cases) {
        const Audio in = loopingChord(c.channels, c.frames);
        const Audio out = roundTrip(in, c.bitrate, c.loop);
        ASSERT_EQ(out.channels, c.channels);
        ASSERT_EQ(out.frames(), c.frames) << c.channels << " " << c.loop;
        expectAligned(in, out, 0, 2048);
        expectAligned(in, out, c.frames - 2048, 2048);
    }
}

TEST_F(Mp3Test, LoopJoinIsAsCleanAsTheMiddle) {
    const size_t frames = 3 * 44100 / 2;
    const Audio in = loopingChord(2, frames);
    const Audio looped = roundTrip(in, 128, true), plain = roundTrip(in, 128, false);
    // Without the pre-roll the encoder sees silence around the ends and the join suffers.
    const double middle = relativeError(in, looped, frames / 2, 1024);
    const double start = relativeError(in, looped, 0, 1024),
                 end = relativeError(in, looped, frames - 1024, 1024);
    // The bound follows the middle's own coding error, and 0.002 keeps it usable when that is
    // tiny: a middle of 0.01 allows 0.022.
    EXPECT_LT(start, 2.0 * middle + 0.002);
    EXPECT_LT(end, 2.0 * middle + 0.002);
    EXPECT_LT(start, relativeError(in, plain, 0, 1024));
    for (int c = 0; c < 2; ++c) {
        const float joinStep = std::abs(looped.samples[c] - looped.samples[(frames - 1) * 2 + c]);
        const float wantStep = std::abs(in.samples[c] - in.samples[(frames - 1) * 2 + c]);
        EXPECT_NEAR(joinStep, wantStep, 0.01f) << c;
    }
}

TEST_F(Mp3Test, BytesAreRepeatableAndCarryNoOtherTag) {
    const Audio in = loopingChord(1, 20000);
    std::vector<uint8_t> first, second;
    roundTrip(in, 96, true, &first);
    roundTrip(in, 96, true, &second);
    EXPECT_EQ(first, second);
    ASSERT_GT(first.size(), 200u);
    EXPECT_NE(std::string(first.begin(), first.begin() + 3), "ID3");
    // An ID3v1 tag fills the last 128 bytes and opens with these letters. The size assertion above
    // keeps the subtraction inside the buffer.
    EXPECT_NE(std::string(first.end() - 128, first.end() - 125), "TAG");
    EXPECT_EQ(first[0], 0xFF);  // the file starts with the tag frame's header
}

TEST_F(Mp3Test, LameTagGaplessFieldsAndCrc) {
    std::vector<uint8_t> file;
    roundTrip(loopingChord(2, 10000), 128, false, &file);
    LameTag tag;
    ASSERT_TRUE(readLameTag(file, tag));
    EXPECT_EQ(tag.delay, 576);  // the encoder's own delay
    // The CRC is stored high byte first and covers everything from the start of the file up to its
    // own position.
    EXPECT_EQ(uint16_t((file[tag.crcOffset] << 8) | file[tag.crcOffset + 1]),
              lameCrc16(file.data(), tag.crcOffset));

    // 4095 is the largest twelve-bit value. The gapless fields lie under the CRC, so the check
    // below fails unless writing them also renews it.
    ASSERT_TRUE(writeLameGapless(file, 4095, 1234));
    LameTag patched;
    ASSERT_TRUE(readLameTag(file, patched));
    EXPECT_EQ(patched.delay, 4095);
    EXPECT_EQ(patched.padding, 1234);
    EXPECT_EQ(uint16_t((file[tag.crcOffset] << 8) | file[tag.crcOffset + 1]),
              lameCrc16(file.data(), tag.crcOffset));

    EXPECT_FALSE(writeLameGapless(file, 4096, 0));  // twelve bits each
    EXPECT_FALSE(writeLameGapless(file, 0, -1));
    file[tag.delayOffset - 5] ^= 0x40;  // a damaged tag is not rewritten
    EXPECT_FALSE(writeLameGapless(file, 600, 600));
    std::vector<uint8_t> noTag = file;
    std::fill(noTag.begin() + tag.delayOffset - 141, noTag.begin() + tag.delayOffset - 137, 'x');  // "Info"
    EXPECT_FALSE(readLameTag(noTag, tag));
}

TEST_F(Mp3Test, RefusesWhatItCannotEncodeOrDecode) {
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_FALSE(encodeMp3(Audio{}, 96, false, file, error));
    Audio three;
    three.channels = 3;
    // A hundred frames of three channels: unlike the empty input above, this has samples, and the
    // channel count is what stands out.
    three.samples.assign(300, 0.0f);
    EXPECT_FALSE(encodeMp3(three, 96, false, file, error));
    std::ofstream(dir_ / "junk.mp3") << "not an mp3 file at all";
    Audio out;
    int rate = 0;
    EXPECT_FALSE(decodeMp3(dir_ / "junk.mp3", out, rate, error));
    EXPECT_FALSE(decodeMp3(dir_ / "missing.mp3", out, rate, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
