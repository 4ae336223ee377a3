// The hand list of a box: one framed label per hand it scores, stacked below the box by score, and
// the total on a score label.
#pragma once

#include <vector>

#include "engine/scene/node.h"

class CxUiMahoScore;

namespace ccx {
class CCxLabelFrame;
}  // namespace ccx

/// Labels come in at (0, 200) and spring to their rows; labels of hands the box no longer holds
/// fall off the bottom of the window and go. The hands' names and scores are the analysis's
/// (`CxMahoHandAnalyst`); this view only places them.
class CxUiMahoHand : public eng::Node {
  public:
    /// One hand: its label frame (the name and the score) in the house colour, brightened for "no
    /// hand" (id 0).
    class CxHandNode : public eng::Node {
      public:
        static constexpr const char* kFrame = "gu_label_frame9_edge.png";

        static CxHandNode* create();
        bool init() override;

        /// Shows the hand `handId` (its name followed by its score) in place of the old label.
        void set(int handId);

        int getHandId() const { return handId_; }
        int getScore() const { return score_; }
        bool isPlaced() const { return placed_; }
        void setPlaced(bool placed) { placed_ = placed; }
        ccx::CCxLabelFrame* getLabel() const { return label_; }

      private:
        int handId_ = -1;
        int score_ = 0;
        bool placed_ = false;
        ccx::CCxLabelFrame* label_ = nullptr;  // a child
    };

    /// Where new labels appear.
    static constexpr float kEnterX = 0, kEnterY = 200;
    /// The score label's z, above every hand label (9 - j).
    static constexpr int kZScore = 10;
    /// The tag of a label's moves (springing to its row or falling).
    static constexpr int kMoveActionTag = 0x48414E44;
    /// Falling labels end 40 below the window's bottom edge.
    static constexpr float kFallWorldY = -40;
    static constexpr float kFallTime = 1.0f;

    static CxUiMahoHand* create();
    bool init() override;

    /// Adds the score label (bitmap font "fonts/font_alkana_01.fnt") at z 10.
    void addScoreLabel();
    /// Shows the hands (analysis order; empty: the single hand id 0). Labels of hands kept stay,
    /// others fall away, new ones come in; when anything changed every label springs to its row
    /// in order of score (highest on top) and the score label counts to the total. The same list
    /// again changes nothing.
    void setHandList(const std::vector<int>& handIds);
    /// Removes every hand label at once.
    void clearHandList();

    /// The labels of the list shown, in the list's order (falling ones excluded).
    const std::vector<CxHandNode*>& getHandNodes() const { return labels_; }
    CxUiMahoScore* getScoreLabel() const { return score_; }
    /// The sum of the shown hands' scores.
    int getTotalScore() const { return total_; }

    /// The horizontal spread of a list of n labels (0, 0, 10, 25, 50, 80, 100, 110, 110, 110 for
    /// n = 0..9, and 110 beyond).
    static float getSpread(size_t n);

  private:
    std::vector<CxHandNode*> labels_;  // children
    CxUiMahoScore* score_ = nullptr;   // a child
    int total_ = 0;
};
