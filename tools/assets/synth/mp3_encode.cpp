// Encoding with libmp3lame.
#include <lame/lame.h>

#include <memory>

#include "tools/assets/synth/lame_tag.h"
#include "tools/assets/synth/mp3.h"

namespace maho_synth {

namespace {

// One frame of pre-roll and of post-roll around a loop: enough for the overlap of the transform
// and the filter bank to see the signal that surrounds the join.
constexpr size_t kLoopRoll = 1152;

// Lets every early return in encodeMp3 release the encoder.
struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

// Encodes in chunks, flushes, overwrites the first frame with the finished tag and, for a loop,
// patches that tag. A failure after encoding has begun can leave partial data in file, so use it
// only when true is returned.
bool encodeMp3(const Audio& audio, int bitrateKbps, bool loop, std::vector<uint8_t>& file,
               std::string& error) {
    const int channels = audio.channels;
    const size_t frames = audio.frames();
    // An empty input must stop here, because the index below is taken modulo frames.
    if ((channels != 1 && channels != 2) || frames == 0) {
        error = "nothing to encode";
        return false;
    }
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) {
        error = "lame_init failed";
        return false;
    }
    lame_set_num_channels(lame.get(), channels);
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), bitrateKbps);
    lame_set_quality(lame.get(), 2);
    // The tag is wanted even at a constant bitrate, because it carries the delay and padding.
    lame_set_bWriteVbrTag(lame.get(), 1);
    // An automatic ID3v2 tag would stand before the first frame, and the tag frame is later copied
    // to the very start of the file.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    lame_set_findReplayGain(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) {
        error = "the encoder refused the settings";
        return false;
    }

    // Planar input, with the loop's surroundings when it loops.
    const size_t roll = loop ? std::min(kLoopRoll, frames) : 0;
    const size_t total = frames + 2 * roll;
    std::vector<float> left(total), right(total);
    for (size_t i = 0; i < total; ++i) {
        // Adding frames before subtracting roll keeps the unsigned value from going below zero.
        // With 10000 frames and a roll of 1152, i = 0 reads frame 8848, i = 1152 reads frame 0,
        // and i = 11152 reads frame 0 again.
        const size_t source = (i + frames - roll) % frames;
        left[i] = audio.samples[source * channels];
        // For mono, channels - 1 is 0, so right repeats left.
        right[i] = audio.samples[source * channels + (channels - 1)];
    }

    // LAME's worst case is 1.25 times the samples plus 7200 bytes. Sizing for the whole input
    // covers each chunk, and the same buffer serves the flush.
    std::vector<unsigned char> buffer(total * 5 / 4 + 7200 * 2);
    file.clear();
    const size_t chunk = 8192;
    for (size_t at = 0; at < total; at += chunk) {
        const int count = static_cast<int>(std::min(chunk, total - at));
        const int written = lame_encode_buffer_ieee_float(lame.get(), &left[at], &right[at], count,
                                                          buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) {
            error = "encoding failed (" + std::to_string(written) + ")";
            return false;
        }
        file.insert(file.end(), buffer.begin(), buffer.begin() + written);
    }
    const int flushed = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (flushed < 0) {
        error = "flushing the encoder failed";
        return false;
    }
    file.insert(file.end(), buffer.begin(), buffer.begin() + flushed);

    // The first frame was written as a blank placeholder for the tag; fill it in now.
    std::vector<unsigned char> tagFrame(8192);
    // Must come after the flush, when the encoder knows the final frame count and padding.
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tagFrame.data(), tagFrame.size());
    if (tagSize == 0 || tagSize > file.size()) {
        error = "the encoder gave no LAME tag";
        return false;
    }
    std::copy(tagFrame.begin(), tagFrame.begin() + tagSize, file.begin());

    LameTag tag;
    if (!readLameTag(file, tag)) {
        error = "the LAME tag cannot be read back";
        return false;
    }
    // The decoder has to drop the roll as well: a delay of 576 becomes 576 + 1152 = 1728. Each
    // field holds 12 bits, so a sum above 4095 fails.
    if (loop &&
        !writeLameGapless(file, tag.delay + static_cast<int>(roll), tag.padding + static_cast<int>(roll))) {
        error = "the loop's pre-roll does not fit the LAME tag";
        return false;
    }
    return true;
}

}  // namespace maho_synth
