// The single authority on hands: the table of 50 hands, and a box turned into its hands and scores.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/match/maho_box.h"
#include "game/match/maho_hand.h"

/// Owns the hand table and analyses boxes. All analysis is a pure function of its arguments; boxes
/// must hold nine correct koma. Nothing allocates except the returned id lists.
class CxMahoHandAnalyst : public eng::Ref {
public:
    /// One hand of the table.
    struct HandDesc {
        int id = 0;
        int score = 0;
        std::string name;  ///< display name, resolved once from the string table
        std::string key;   ///< hand word (+ level digit): names the hand in save files and records
        std::string tag;   ///< tag word (+ level digit): sent with analytics events
    };

    /// The single analyst, created on first use and kept until the process ends.
    static CxMahoHandAnalyst* ref();

    /// The state of cells i (first), j (second), k (third) of a full box.
    static CxMahoMatchState getMatchState(const CxMahoBox& box, int i, int j, int k);
    /// The merge of two states (ties of the main values go to b).
    static CxMahoMatchState getMatchState(const CxMahoMatchState& a, const CxMahoMatchState& b);
    /// The states of every row, column, diagonal and corner, and the two totals.
    static CxMahoBoxState getBoxState(const CxMahoBox& box);
    /// Detects the hands of an analysed box.
    static CxMahoHand getHand(const CxMahoBoxState& state);
    /// The ids of the detected hands, pattern hands first in a fixed order, then the line hands.
    static std::vector<int> getHandList(const CxMahoHand& hand);

    /// Sorts ids by descending hand score (order among equal scores unspecified).
    void sortHandList(std::vector<int>& list) const;
    /// A copy of a hand's description; an unknown id gives id 0, score 0 and empty texts.
    HandDesc getHandDescWithId(int id) const;
    /// The score of a hand id, 0 for an unknown id.
    int getHandScore(int id) const;
    /// The whole table, in id order.
    const std::vector<HandDesc>& getHandDescList() const { return table_; }

    /// The sum of the scores of every hand in the state's box.
    int getHandScoreWithState(const CxMahoBoxState& state) const;
    int getHandScoreInBox(const CxMahoBox& box) const;
    /// The sum over the cells of tribe points, vocation points and shown grade.
    static int getKomasScoreInBox(const CxMahoBox& box);
    /// The highest paradin level over the cells; `cellOut` gets the first cell that reaches it.
    static int getParadinLevelInBox(const CxMahoBox& box, int* cellOut = nullptr);
    /// The paradin level of one koma (vocation hundreds, grade tens, tribe units).
    static int getParadinLevel(const CxMahoKoma& koma);
    /// Points of a tribe in the koma score and paradin level (green 4, red 5, purple 2, yellow 3, cyan 1).
    static int getTribePoints(int tribe);

    /// Rebuilds the display names from the string table (after the tables have been loaded).
    void rebuildNames();

private:
    CxMahoHandAnalyst();
    std::vector<HandDesc> table_;
    int scores_[kHandCount] = {};
};
