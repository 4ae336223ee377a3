// The computer's table of hands and two-hand combinations by value, used to plan a box.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"

/// Every single hand and 48 chosen combinations, sorted by ascending score, with scores smoothed
/// over their neighbours for the lookup. Built on first use and never changed.
class CxMahoPlayerAiHand : public eng::Ref {
public:
    /// One entry: one hand id, or a base hand and its partner.
    struct Hand {
        std::vector<int> ids;
        int32_t score = 0;
        int32_t smoothedScore = 0;  ///< what the lookup compares

        bool operator==(const Hand&) const = default;
    };

    /// The single table.
    static CxMahoPlayerAiHand* ref();

    /// Builds the entries from the hand analyst's table, sorts and smooths them.
    void setup();
    /// The highest entry whose smoothed score is at most the target; an empty entry when none is.
    Hand getHandWithScore(int32_t target) const;
    const std::vector<Hand>& getHandList() const { return hands_; }

private:
    CxMahoPlayerAiHand() = default;
    std::vector<Hand> hands_;
};
