// Reverb (parallel damped combs into series all-passes, per channel with spread delay lengths)
// and echo. Circular processing runs the input twice and keeps the second pass, whose state at
// the start is what the end of the loop left behind.
#include "tools/assets/synth/space.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assets/synth/dsp.h"

namespace maho_synth {

namespace {

class Comb {
  public:
    explicit Comb(int size) : line_(size, 0.0f) {}
    float process(float x, float feedback, float damp) {
        const float out = line_[pos_];
        store_ = out * (1.0f - damp) + store_ * damp;
        line_[pos_] = x + store_ * feedback;
        pos_ = (pos_ + 1) % line_.size();
        return out;
    }

  private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float store_ = 0;
};

class AllPass {
  public:
    explicit AllPass(int size) : line_(size, 0.0f) {}
    float process(float x) {
        const float delayed = line_[pos_];
        const float out = delayed - x;
        line_[pos_] = x + delayed * 0.5f;
        pos_ = (pos_ + 1) % line_.size();
        return out;
    }

  private:
    std::vector<float> line_;
    size_t pos_ = 0;
};

// Delay lengths in samples at 44.1 kHz: mutually prime-ish so the echoes do not pile up.
constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPasses = {556, 441, 341, 225};
constexpr int kSpread = 23;

class Channel {
  public:
    explicit Channel(int spread) {
        for (int c : kCombs) combs_.emplace_back(c + spread);
        for (int a : kAllPasses) allPasses_.emplace_back(a + spread);
    }
    float process(float x, float feedback, float damp) {
        float sum = 0;
        for (Comb& c : combs_) sum += c.process(x, feedback, damp);
        for (AllPass& a : allPasses_) sum = a.process(sum);
        return sum;
    }

  private:
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
};

// Calls step(index) over the signal once, or twice for a circular signal, the outputs of the
// second pass being the ones kept.
template <typename Step>
void run(size_t length, bool circular, Step step) {
    if (circular)
        for (size_t i = 0; i < length; ++i) step(i, false);
    for (size_t i = 0; i < length; ++i) step(i, true);
}

}  // namespace

void applyReverb(const Reverb& settings, const std::vector<float>& inLeft, const std::vector<float>& inRight,
                 bool circular, std::vector<float>& outLeft, std::vector<float>& outRight) {
    const size_t n = inLeft.size();
    outLeft.assign(n, 0.0f);
    outRight.assign(n, 0.0f);
    if (n == 0) return;
    Channel left(0), right(kSpread);
    const float feedback = static_cast<float>(0.7 + 0.28 * std::clamp(settings.size, 0.0, 1.0));
    const float damp = static_cast<float>(0.4 * std::clamp(settings.damp, 0.0, 1.0));
    const float width = static_cast<float>(std::clamp(settings.width, 0.0, 1.0));
    const float wet1 = 0.5f * (1.0f + width), wet2 = 0.5f * (1.0f - width);
    const float inputGain = 0.03f;
    const size_t pre = static_cast<size_t>(std::max(0.0, settings.predelay) * kSampleRate);
    // Pre-delay by reading the input earlier; a circular signal wraps, a plain one starts silent.
    auto input = [&](const std::vector<float>& in, size_t i) -> float {
        if (i >= pre) return in[i - pre];
        if (!circular) return 0.0f;
        return in[(i + n - pre % n) % n];
    };
    run(n, circular, [&](size_t i, bool keep) {
        const float l = left.process(input(inLeft, i) * inputGain, feedback, damp);
        const float r = right.process(input(inRight, i) * inputGain, feedback, damp);
        if (keep) {
            outLeft[i] = l * wet1 + r * wet2;
            outRight[i] = r * wet1 + l * wet2;
        }
    });
}

void applyEcho(const Echo& settings, const std::vector<float>& inLeft, const std::vector<float>& inRight,
               bool circular, std::vector<float>& outLeft, std::vector<float>& outRight) {
    const size_t n = inLeft.size();
    outLeft.assign(n, 0.0f);
    outRight.assign(n, 0.0f);
    if (n == 0) return;
    const size_t delay = std::max<size_t>(1, static_cast<size_t>(settings.time * kSampleRate));
    std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
    size_t pos = 0;
    float toneL = 0, toneR = 0;
    const float feedback = static_cast<float>(std::clamp(settings.feedback, 0.0, 0.95));
    const float damp = static_cast<float>(std::clamp(settings.damp, 0.0, 0.95));
    // Ping-pong: what comes out on one side is fed back into the other.
    run(n, circular, [&](size_t i, bool keep) {
        const float outL = lineL[pos], outR = lineR[pos];
        toneL = outL * (1.0f - damp) + toneL * damp;
        toneR = outR * (1.0f - damp) + toneR * damp;
        lineL[pos] = inLeft[i] + toneR * feedback;
        lineR[pos] = inRight[i] + toneL * feedback;
        pos = (pos + 1) % delay;
        if (keep) {
            outLeft[i] = outL;
            outRight[i] = outR;
        }
    });
}

}  // namespace maho_synth
