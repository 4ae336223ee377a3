// Rendering a whole recipe: every event mixed in place, the room effects, the end fade and the
// normalisation to the recipe's peak.
#pragma once

#include <vector>

#include "tools/assets/synth/recipe.h"

namespace maho_synth {

/// Interleaved samples at kSampleRate.
struct Audio {
    int channels = 1;
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    float peak() const;
};

/// Renders the recipe to exactly recipe.frameCount() frames, normalised to recipe.peak. A
/// looping recipe is rendered as one period of an endless loop: whatever sounds past its end
/// (note tails, reverb, echo) is added at its start, so its last sample leads into its first.
Audio render(const Recipe& recipe);

}  // namespace maho_synth
