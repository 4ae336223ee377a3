// The hand list: matching the shown labels to a new list, letting the old ones fall and springing
// the new ones to their rows.
#include "game/ui/match/table/ui_maho_hand.h"

#include <string>

#include "engine/base/random.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/node_color.h"
#include "game/match/maho_hand_analyst.h"
#include "game/ui/match/player/ui_maho_score.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_template.h"

namespace {

// Keeps a set of hand labels in step with a list of ids, reusing the labels whose hands remain. An
// update claims or creates a label per id, drops the unclaimed ones, then lays out the rest by
// score and sums their scores. The placed flag on a label carries both steps: it first means
// "claimed by the new list", then "still waiting for a row", and it must be false on all listed
// labels when an update ends.
const eng::Rect kFrameInsets(24, 24, 32, 32);
constexpr ccx::CCxMargin kFrameMargin(9, 9, 20, 20);
constexpr float kSpringTime = 2.0f;
constexpr float kSpringJitter = 0.5f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kFallRate = 2.0f;
// The list's rows share 140 units below the box.
constexpr float kListHeight = 140;
constexpr float kListTop = 10;
constexpr float kSpreads[] = {0, 0, 10, 25, 50, 80, 100, 110, 110, 110};

}  // namespace

// --- CxHandNode ------------------------------------------------------------------------------------

CxUiMahoHand::CxHandNode* CxUiMahoHand::CxHandNode::create() {
    return eng::createAutoreleased<CxHandNode>();
}

bool CxUiMahoHand::CxHandNode::init() {
    return eng::Node::init();
}

void CxUiMahoHand::CxHandNode::set(int handId) {
    if (label_) label_->removeFromParent();
    label_ = nullptr;
    const CxMahoHandAnalyst::HandDesc desc = CxMahoHandAnalyst::ref()->getHandDescWithId(handId);
    // The id and score are stored before the label is made, so matching and sorting still work if
    // no label could be created.
    handId_ = handId;
    score_ = desc.score;
    const std::string text = desc.name + " " + std::to_string(desc.score);
    label_ = ccx::CCxLabelFrame::create(kFrame, kFrameInsets, kFrameMargin, text, CxUiFont::kCaption, 0);
    if (!label_) return;
    label_->setBackColor(handId != 0 ? kCxThemeColor : ccx::getBrightColor3B(kCxThemeColor, 0.5f));
    label_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addChild(label_);
}

// --- CxUiMahoHand ---------------------------------------------------------------------------------

CxUiMahoHand* CxUiMahoHand::create() {
    return eng::createAutoreleased<CxUiMahoHand>();
}

bool CxUiMahoHand::init() {
    return eng::Node::init();
}

float CxUiMahoHand::getSpread(size_t n) {
    constexpr size_t count = sizeof kSpreads / sizeof kSpreads[0];
    // Lengths past the table use its last entry, so a list of 12 reads index 9.
    return kSpreads[n < count ? n : count - 1];
}

void CxUiMahoHand::addScoreLabel() {
    if (score_) score_->removeFromParent();
    score_ = CxUiMahoScore::create(CxUiFont::kCaption);
    if (!score_) return;
    score_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addChild(score_, kZScore);
}

void CxUiMahoHand::clearHandList() {
    // Labels already falling are no longer in the list, so they finish their fall and remove
    // themselves.
    for (CxHandNode* label : labels_) label->removeFromParent();
    labels_.clear();
    total_ = 0;
}

void CxUiMahoHand::setHandList(const std::vector<int>& handIds) {
    // A named list rather than a temporary, so the reference below stays valid for the whole call.
    const std::vector<int> noHand{0};
    const std::vector<int>& ids = handIds.empty() ? noHand : handIds;

    // Keep a shown label for every id it still has; make the others.
    int changes = 0;
    std::vector<CxHandNode*> next;
    next.reserve(ids.size());
    for (int id : ids) {
        CxHandNode* found = nullptr;
        for (CxHandNode* label : labels_) {
            // Skipping claimed labels handles repeated ids: for the list 5, 5 with one label 5 on
            // show, the first takes it and the second gets a new label.
            if (label->getHandId() == id && !label->isPlaced()) {
                found = label;
                break;
            }
        }
        if (!found) {
            found = CxHandNode::create();
            found->set(id);
            found->setPosition(kEnterX, kEnterY);
            addChild(found, 0);
            ++changes;
        }
        found->setPlaced(true);
        next.push_back(found);
    }

    // Labels of hands gone fall below the window and go.
    const float fallY = convertToNodeSpace(eng::Vec2(0, kFallWorldY)).y;
    for (CxHandNode* label : labels_) {
        if (label->isPlaced()) continue;
        label->stopActionByTag(kMoveActionTag);
        eng::Action* fall = eng::Sequence::create(
            eng::EaseIn::create(eng::MoveTo::create(kFallTime, eng::Vec2(label->getPositionX(), fallY)),
                                kFallRate),
            eng::RemoveSelf::create());
        fall->setTag(kMoveActionTag);
        label->runAction(fall);
        ++changes;
    }
    // From here a falling label is held by the node tree alone until its RemoveSelf runs. If its
    // hand returns meanwhile, a new label is made.
    labels_ = std::move(next);

    // The same ids in another order also end here, as rows depend on score. The flags must still
    // be cleared, or the next update would find no label free to claim.
    if (changes == 0) {
        for (CxHandNode* label : labels_) label->setPlaced(false);
        return;
    }

    // Rows from the top in order of score; sides alternate, starting on a random one.
    const size_t n = labels_.size();
    // Two extra rows leave room above the labels. With 3 hands a row is 28 high, and the labels
    // sit at y -66, -94 and -122.
    const float rowHeight = kListHeight / static_cast<float>(n + 2);
    const float spread = getSpread(n);
    const float side = eng::random(0, 1) == 0 ? 1.0f : -1.0f;
    total_ = 0;
    for (size_t j = 0; j < n; ++j) {
        CxHandNode* best = nullptr;
        for (CxHandNode* label : labels_) {
            // Picks the highest score still waiting for a row. The strict comparison lets equal
            // scores keep their list order, and one label is used up per pass, so best is found
            // each time.
            if (label->isPlaced() && (!best || label->getScore() > best->getScore())) best = label;
        }
        best->setPlaced(false);
        // Upper rows draw over lower ones where they overlap, and all stay below the score label's
        // z.
        best->setLocalZOrder(9 - static_cast<int>(j));
        const float sign = (j % 2 == 0) ? side : -side;
        // The random part is a fifth of the spread either way: 4 hands have a spread of 50, so x
        // lies 40 to 60 from the centre.
        const float x = sign * (spread + 0.2f * spread * eng::random(-1.0f, 1.0f));
        const float y = -static_cast<float>(j + 2) * rowHeight - kListTop;
        const float duration = kSpringTime + kSpringJitter * eng::random(0.0f, 1.0f);
        eng::Action* spring =
            eng::EaseElasticOut::create(eng::MoveTo::create(duration, eng::Vec2(x, y)), kElasticPeriod);
        best->stopActionByTag(kMoveActionTag);
        spring->setTag(kMoveActionTag);
        best->runAction(spring);
        total_ += best->getScore();
    }

    // The total is passed on only when the list changed, so addScoreLabel() should come before the
    // update whose total is to be shown.
    if (score_) {
        const float duration = kSpringTime + kSpringJitter * eng::random(0.0f, 1.0f);
        score_->setScoreWithAction(static_cast<unsigned>(total_), 0, duration, eng::Vec2(0, -rowHeight),
                                   false);
    }
}
