// The limiter: the gain each sample needs, its minimum over a short look-ahead window, a slow
// recovery, and a moving average over the same window. The average of values that are each at
// most the need of a peak in the window ahead is still at most that need, so no sample exceeds
// full scale while the gain only ever changes in ramps.
#include "tools/assets/synth/limiter.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "tools/assets/synth/dsp.h"

namespace maho_synth {

namespace {

constexpr size_t kWindow = 96;  // about 2 ms
constexpr double kRecoverySeconds = 0.08;

}  // namespace

void limitPeaks(std::vector<float>& samples, int channels, double drive, bool circular) {
    const size_t n = channels > 0 ? samples.size() / channels : 0;
    if (n == 0 || drive <= 0) return;
    std::vector<double> need(n);
    for (size_t i = 0; i < n; ++i) {
        double peak = 0;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, std::abs(double(samples[i * channels + c])) * drive);
        need[i] = peak > 1.0 ? 1.0 / peak : 1.0;
    }
    auto wrapped = [&](long i) { return size_t(((i % long(n)) + long(n)) % long(n)); };
    // Past the ends of a sound that does not loop nothing needs lowering...
    auto needAt = [&](long i) -> double {
        if (circular) return need[wrapped(i)];
        return i < 0 || i >= long(n) ? 1.0 : need[size_t(i)];
    };
    // Minimum of the need over [i, i + window], by a monotonic queue.
    std::vector<double> ahead(n);
    std::deque<long> queue;
    const long w = long(kWindow);
    for (long j = 0; j < w; ++j) {
        while (!queue.empty() && needAt(queue.back()) >= needAt(j)) queue.pop_back();
        queue.push_back(j);
    }
    for (long i = 0; i < long(n); ++i) {
        const long j = i + w;
        while (!queue.empty() && needAt(queue.back()) >= needAt(j)) queue.pop_back();
        queue.push_back(j);
        while (queue.front() < i) queue.pop_front();
        ahead[i] = needAt(queue.front());
    }
    // Slow recovery; around a loop the second pass starts from where the first one ended.
    const double recover = std::exp(-1.0 / (kRecoverySeconds * kSampleRate));
    std::vector<double> held(n);
    double gain = 1.0;
    for (int pass = circular ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            gain = std::min(ahead[i], 1.0 - (1.0 - gain) * recover);
            held[i] = gain;
        }
    // ...and before its start the gain is the one it starts with, so peaks right at the start are
    // held down as well.
    auto heldAt = [&](long i) -> double {
        return circular ? held[wrapped(i)] : held[size_t(std::max(i, 0L))];
    };
    // Moving average over the window behind each sample.
    double sum = 0;
    for (long j = -w + 1; j <= 0; ++j) sum += heldAt(j);
    for (long i = 0; i < long(n); ++i) {
        if (i > 0) sum += held[size_t(i)] - heldAt(i - w);
        const double g = drive * sum / double(w);
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = static_cast<float>(samples[i * channels + c] * g);
    }
}

}  // namespace maho_synth
