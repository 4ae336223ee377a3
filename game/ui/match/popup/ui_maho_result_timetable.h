// The moments of the result's count-up, in seconds after the result popup is built.
#pragma once

#include "game/match/maho_game_round.h"

/// Nine moments computed from the round's result. A round decided by the paradin level plays the
/// fight and the paradin koma first, which moves every later moment by 6.3 s; a round whose opes
/// were raised or cut (declarations, the master's bonus) adds 0.8 s for the second count-up.
struct CxUiMahoResultTimetable {
    /// Koma scores and totals count up; the koma of each box pop out.
    float koma = 0;
    /// The paradin-fight message and sound (a paradin win only).
    float fight = 0;
    /// The paradin koma of the seats that shared the top walk in.
    float para = 0;
    /// The winner's crown and name frame.
    float rank = 0;
    /// The winner messages.
    float winner = 0;
    /// Opes gained or lost count up.
    float gain = 0;
    /// Master, euphoria and clausa messages; the second count-up of the gain.
    float rate = 0;
    /// Each seat's game score counts to its new value.
    float total = 0;
    /// The reward and level-up display, then the buttons.
    float reward = 0;
    /// Two seconds after the reward (kept for completeness).
    float end = 0;

    static constexpr float kKoma = 2.2f;
    static constexpr float kFightParadine = 4.6f;
    static constexpr float kParaParadine = 8.5f;
    static constexpr float kRankAfterPara = 4.2f;
    static constexpr float kWinnerAfterRank = 1.5f;
    static constexpr float kGainAfterWinner = 3.2f;
    static constexpr float kRateAfterScaledGain = 0.8f;
    static constexpr float kTotalAfterRate = 2.4f;
    static constexpr float kRewardAfterTotal = 1.1f;
    static constexpr float kEndAfterReward = 2.0f;

    /// The moments of a result.
    static CxUiMahoResultTimetable of(const CxMahoGameRound::Result& result) {
        CxUiMahoResultTimetable t;
        const bool paradine = result.isParadineWin != 0;
        t.koma = kKoma;
        t.fight = paradine ? kFightParadine : kKoma;
        t.para = paradine ? kParaParadine : kKoma;
        t.rank = t.para + kRankAfterPara;
        t.winner = t.rank + kWinnerAfterRank;
        t.gain = t.winner + kGainAfterWinner;
        t.rate = result.isScalingOpes() ? t.gain + kRateAfterScaledGain : t.gain;
        t.total = t.rate + kTotalAfterRate;
        t.reward = t.total + kRewardAfterTotal;
        t.end = t.reward + kEndAfterReward;
        return t;
    }
};
