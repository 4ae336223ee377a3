// Mixing of the events, room effects and the final level (limited when the recipe asks).
#include "tools/assets/synth/render.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/synth/limiter.h"

namespace maho_synth {

float Audio::peak() const {
    float p = 0;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
}

namespace {

// Equal-power pan: the centre sends 0.707 to each side, so moving a voice keeps its loudness.
void panGains(double pan, float& left, float& right) {
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

struct Bus {
    std::vector<float> left, right;
    explicit Bus(size_t n) : left(n, 0.0f), right(n, 0.0f) {}
};

void addNote(const std::vector<float>& note, long start, size_t n, bool loop, float gainL, float gainR,
             Bus& bus) {
    if (gainL == 0 && gainR == 0) return;
    for (size_t k = 0; k < note.size(); ++k) {
        long index = start + static_cast<long>(k);
        if (loop) {
            index %= static_cast<long>(n);
            if (index < 0) index += static_cast<long>(n);
        } else if (index < 0) {
            continue;  // before the start of a sound that does not loop
        } else if (index >= static_cast<long>(n)) {
            break;
        }
        bus.left[index] += note[k] * gainL;
        bus.right[index] += note[k] * gainR;
    }
}

void normalise(Audio& audio, double target) {
    const float peak = audio.peak();
    if (peak <= 0) return;
    const float scale = static_cast<float>(target / peak);
    for (float& s : audio.samples) s *= scale;
}

// Removes any offset (and inaudible rumble) with a gentle high-pass at 20 Hz; circular for loops.
void removeDc(std::vector<float>& signal, bool circular) {
    Biquad hp;
    hp.setup(FilterType::kHighPass, 20.0, 0.707);
    if (circular)
        for (float s : signal) hp.process(s);
    for (float& s : signal) s = hp.process(s);
}

}  // namespace

Audio render(const Recipe& recipe) {
    const size_t n = recipe.frameCount();
    Bus dry(n), reverbSend(n), echoSend(n);
    for (const Event& event : recipe.events) {
        const Instrument& instrument = recipe.instruments[event.instrument];
        const long start = static_cast<long>(std::floor(event.time * kSampleRate + 0.5));
        // A loop holds one period of any note; a sound that ends holds what is left after the start.
        const size_t room = recipe.loop ? n : (start < long(n) ? n - size_t(std::max(start, 0L)) : 0);
        const std::vector<float> note = renderNote(instrument, event.note, room);
        float l = 1, r = 1;
        if (recipe.channels == 2) panGains(event.pan, l, r);
        addNote(note, start, n, recipe.loop, l, r, dry);
        if (recipe.reverb.enabled) {
            const float send =
                static_cast<float>(event.reverbSend >= 0 ? event.reverbSend : recipe.reverb.mix);
            addNote(note, start, n, recipe.loop, l * send, r * send, reverbSend);
        }
        if (recipe.echo.enabled) {
            const float send = static_cast<float>(event.echoSend >= 0 ? event.echoSend : recipe.echo.mix);
            addNote(note, start, n, recipe.loop, l * send, r * send, echoSend);
        }
    }
    std::vector<float> wetL, wetR;
    if (recipe.echo.enabled) {
        applyEcho(recipe.echo, echoSend.left, echoSend.right, recipe.loop, wetL, wetR);
        for (size_t i = 0; i < n; ++i) {
            dry.left[i] += wetL[i];
            dry.right[i] += wetR[i];
            // Echoes reach the room as well.
            const float send = static_cast<float>(recipe.reverb.mix);
            reverbSend.left[i] += wetL[i] * send;
            reverbSend.right[i] += wetR[i] * send;
        }
    }
    if (recipe.reverb.enabled) {
        applyReverb(recipe.reverb, reverbSend.left, reverbSend.right, recipe.loop, wetL, wetR);
        for (size_t i = 0; i < n; ++i) {
            dry.left[i] += wetL[i];
            dry.right[i] += wetR[i];
        }
    }

    Audio audio;
    audio.channels = recipe.channels;
    std::vector<std::vector<float>*> channels = {&dry.left};
    if (recipe.channels == 2) channels.push_back(&dry.right);
    for (std::vector<float>* channel : channels) {
        removeDc(*channel, recipe.loop);
        if (!recipe.loop && recipe.fadeOut > 0) {
            const size_t fade = std::min(n, static_cast<size_t>(recipe.fadeOut * kSampleRate));
            // k counts back from the last sample, which becomes silent.
            for (size_t k = 0; k < fade; ++k)
                (*channel)[n - 1 - k] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * double(k) / fade));
        }
    }
    audio.samples.resize(n * recipe.channels);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < recipe.channels; ++c) audio.samples[i * recipe.channels + c] = (*channels[c])[i];

    normalise(audio, 1.0);
    if (recipe.limitDrive > 1.0) limitPeaks(audio.samples, audio.channels, recipe.limitDrive, recipe.loop);
    normalise(audio, recipe.peak);
    return audio;
}

}  // namespace maho_synth
