// Decoding with libmpg123, as the game's audio does, with gapless decoding on.
#include <mpg123.h>

#include <cstring>
#include <memory>

#include "tools/assets/synth/mp3.h"

namespace maho_synth {

namespace {

// Decodes an MP3 file to interleaved float samples. The handle lives in a unique_ptr with this
// deleter, so each early return closes and frees it. Flags and accepted formats are set before the
// file is opened, then the format is queried and blocks are read until the end. On failure the
// audio may hold part of the samples, while channels and sampleRate are set only on success.
struct HandleCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

}  // namespace

bool decodeMp3(const std::filesystem::path& path, Audio& audio, int& sampleRate, std::string& error) {
    audio = Audio();
    int status = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &status));
    if (!handle) {
        error = "mpg123_new failed";
        return false;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Empties the list of accepted outputs so that only the float formats added next remain. The
    // copy below treats the decoded bytes as floats and depends on this.
    mpg123_format_none(handle.get());
    for (long rate : {32000L, 44100L, 48000L, 22050L, 24000L, 16000L})
        mpg123_format(handle.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(handle.get(), path.string().c_str()) != MPG123_OK) {
        error = path.filename().string() + ": cannot open (" + mpg123_strerror(handle.get()) + ")";
        return false;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK) {
        error = path.filename().string() + ": no audio format (" + mpg123_strerror(handle.get()) + ")";
        return false;
    }
    std::vector<unsigned char> buffer(mpg123_outblock(handle.get()));
    while (true) {
        size_t done = 0;
        status = mpg123_read(handle.get(), buffer.data(), buffer.size(), &done);
        const size_t count = done / sizeof(float);
        const size_t at = audio.samples.size();
        audio.samples.resize(at + count);
        // Samples are appended before the status is examined, since a read may deliver data
        // together with a status other than MPG123_OK. The count test avoids indexing past the end
        // when nothing came.
        if (count > 0) std::memcpy(&audio.samples[at], buffer.data(), count * sizeof(float));
        if (status == MPG123_DONE) break;
        if (status == MPG123_NEW_FORMAT) continue;
        if (status != MPG123_OK) {
            error = path.filename().string() + ": decoding failed (" + mpg123_strerror(handle.get()) + ")";
            return false;
        }
    }
    audio.channels = channels;
    sampleRate = static_cast<int>(rate);
    return true;
}

}  // namespace maho_synth
