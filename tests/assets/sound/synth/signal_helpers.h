// Measurements the synthesiser tests make on rendered signals.
#pragma once

#include <cmath>
#include <vector>

namespace sound_test {

inline double rms(const std::vector<float>& s, size_t from = 0, size_t to = static_cast<size_t>(-1)) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

/// Sign changes from negative to non-negative: the number of cycles of a simple tone.
inline int risingCrossings(const std::vector<float>& s) {
    int count = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++count;
    return count;
}

/// The lag in [minLag, maxLag] at which the signal best matches itself: its period in samples.
inline int periodByAutocorrelation(const std::vector<float>& s, size_t from, size_t count, int minLag,
                                   int maxLag) {
    int best = minLag;
    double bestScore = -1e300;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double score = 0;
        for (size_t i = from; i < from + count; ++i) score += double(s[i]) * s[i + lag];
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

}  // namespace sound_test
