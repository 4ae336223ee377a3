// The match-state icons beside a box: what each row and column agrees in.
#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "game/match/maho_box.h"

namespace eng {
class Sprite;
}  // namespace eng

/// Six icon nodes: the three rows to the right of the box (top, middle, bottom), the three
/// columns below it (left, middle, right), in the box's space.
class CxUiMahoBoxSide : public eng::Node {
  public:
    /// One row's or column's icons: the vocation (scale 0.4, black, z 2), a tribe thumb in the
    /// tribe's colour (z 1) and the grade (scale 0.6, black, z 3), each shown only while the
    /// three koma agree in it. Shown icons slide to their places with an elastic ease-out (period
    /// 0.3) over 2 to 2.5 s: one to the node's centre, two side by side.
    class CxIconNode : public eng::Node {
      public:
        enum Z : int { kZTribe = 1, kZVocation = 2, kZGrade = 3 };
        /// The tag of the slides.
        static constexpr int kSlideActionTag = 0x49434F4E;
        /// The space between two icons side by side.
        static constexpr float kGap = 4;
        static constexpr float kVocationScale = 0.4f;
        static constexpr float kGradeScale = 0.6f;

        static CxIconNode* create();
        bool init() override;

        /// Shows the icons of a row's or column's state. An icon that appears slides in from the
        /// node's "from" offset.
        void set(const CxMahoMatchState& state);

        /// Where appearing icons start, relative to the node (set by the box side).
        void setFromOffset(const eng::Vec2& offset) { fromOffset_ = offset; }
        const eng::Vec2& getFromOffset() const { return fromOffset_; }

        eng::Sprite* getVocation() const { return vocation_; }
        eng::Sprite* getTribe() const { return tribe_; }
        eng::Sprite* getGrade() const { return grade_; }

      private:
        /// The sprite of a slot with its frame (made on first use, hidden); none when the sheet
        /// lacks the frame.
        eng::Sprite* prepare(eng::Sprite*& slot, const std::string& frame, int z);

        eng::Vec2 fromOffset_;
        eng::Sprite* vocation_ = nullptr;  // children
        eng::Sprite* tribe_ = nullptr;
        eng::Sprite* grade_ = nullptr;
    };

    static constexpr int kIconCount = 6;

    static CxUiMahoBoxSide* create();
    bool init() override;

    /// Icon k shows entry k of the state (the three rows, then the three columns).
    void setBoxState(const CxMahoBoxState& state);

    CxIconNode* getIcon(int k) const { return (k >= 0 && k < kIconCount) ? icons_[k] : nullptr; }

  private:
    CxIconNode* icons_[kIconCount] = {};  // children
};
