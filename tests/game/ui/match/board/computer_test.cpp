// The computer players' turns on the board: the pause before and after a move, a declaration's
// longer pause with its mark, and drops shown as puts more often while the stock is full.
#include <algorithm>
#include <cmath>

#include "game/ui/match/table/ui_maho_koma.h"
#include "game/ui/match/table/ui_maho_koma_menu_item.h"
#include "tests/game/ui/match/board/board_fixture.h"

namespace board_test {
namespace {

// The computer players' decisions from this seed declare in the first round of room 1.
constexpr uint32_t kDeclaringSeed = 4;

// The share of drops shown as puts over many draws, for a stock with `left` koma.
double feintShare(size_t left) {
    constexpr int kDraws = 40000;
    int feints = 0;
    for (int i = 0; i < kDraws; ++i) feints += CxUiMahoLayer::drawFeint(left) ? 1 : 0;
    return static_cast<double>(feints) / kDraws;
}

TEST_F(BoardTest, ADropIsShownAsAPutAsOftenAsTheStockIsFull) {
    struct Case {
        size_t left;
        double share;
    };
    for (const Case& c : {Case{144, 0.8}, Case{90, 0.5}, Case{18, 0.1}, Case{180, 1.0}}) {
        EXPECT_NEAR(feintShare(c.left), c.share, 0.01) << c.left << " left";
    }
    EXPECT_LT(feintShare(0), 0.001) << "an empty stock never feigns";
}

// In a round of a two-round room the computer players declare late in the round. A declaring turn
// holds the game 3.0 s longer before the next take; every other computer turn waits one step
// (0.24 s) after its move, and t + r x 1.2 t (0.24 to 0.528 s) between its take and its move.
TEST_F(BoardTest, AComputerDeclarationHoldsTheGameThreeSecondsMore) {
    reseed(kRulesSeed, kDeclaringSeed);
    ASSERT_NE(startGame(1), nullptr);
    CxUiMahoLayer* layer = addBoard();
    ASSERT_TRUE(playRound([this](int) { tapHuman(-1); }));

    const std::vector<Notice> declared = noticesOf(Notice::kDeclare);
    ASSERT_FALSE(declared.empty()) << "the seeds give a round with declarations";
    const CxMahoGameRound* round = layer->getRound();
    for (const Notice& d : declared) {
        const uint32_t seat = static_cast<uint32_t>(d.value);
        EXPECT_EQ(seat, d.turn) << "a seat declares in its own turn";
        EXPECT_NE(seat, 0u);
        EXPECT_TRUE(round->getPlayer(seat).isEuphoria || round->getPlayer(seat).isClausa) << seat;
        EXPECT_NE(layer->getBoxNode(seat)->getDeclarationIcon(), nullptr) << seat;
    }

    // Pair every computer turn's end with the next take.
    int checkedPlain = 0, checkedDeclared = 0;
    for (size_t i = 0; i < notices_.size(); ++i) {
        const Notice& n = notices_[i];
        if (n.kind == Notice::kTaken && n.turn != 0) {
            // Take to move: the computer's thinking.
            for (size_t j = i + 1; j < notices_.size(); ++j) {
                if (notices_[j].kind != Notice::kEndTurn) continue;
                const double think = notices_[j].at - n.at;
                EXPECT_GE(think, 0.24 - 0.5 * kFrame) << i;
                EXPECT_LE(think, 0.24 * 2.2 + 2.5 * kFrame) << i;
                break;
            }
        }
        if (n.kind != Notice::kEndTurn || n.turn == 0) continue;
        const bool declaring = i + 1 < notices_.size() && notices_[i + 1].kind == Notice::kDeclare;
        for (size_t j = i + 1; j < notices_.size(); ++j) {
            if (notices_[j].kind != Notice::kTaken) continue;
            const double gap = notices_[j].at - n.at;
            EXPECT_TRUE(isPause(gap, declaring ? 3.24 : 0.24)) << "turn end " << i;
            (declaring ? checkedDeclared : checkedPlain) += 1;
            break;
        }
    }
    EXPECT_EQ(checkedDeclared, static_cast<int>(declared.size()));
    EXPECT_GT(checkedPlain, 90);
}

// A feint is a drop in the rules: the seat's box keeps its koma, its discards gain the koma taken,
// yet the cell's view is replaced as in a put (face down, so nothing shows what happened).
TEST_F(BoardTest, AFeintDropsInTheRulesAndLooksLikeAPut) {
    ASSERT_NE(startGame(1), nullptr);
    CxUiMahoLayer* layer = addBoard();
    CxMahoBox before;
    CxMahoKoma taken;
    size_t dropped = 0;
    uint32_t seat = 0;
    const CxUiMahoKomaMenuItem* cells[9] = {};
    bool dropEnded = false;
    layer->setTakenKomaCallback([&] {
        const CxMahoGameRound* round = layer->getRound();
        seat = round->getTurn();
        before = round->getPlayer(seat).box;
        taken = round->getTaken();
        dropped = round->getPlayer(seat).dropped.size();
        for (int cell = 0; cell < 9; ++cell)
            cells[cell] = layer->getBoxNode(seat)->getBox()->getCell(CxMahoPos::fromIndex(cell));
    });
    layer->setEndTurnCallback([&](int put) { dropEnded = put == 0 && layer->getRound()->getTurn() != 0; });
    int exchanged = -1;
    const CxUiMahoKomaMenuItem* discard = nullptr;
    ASSERT_TRUE(tickUntil(
        [&] {
            if (layer->isHumanTurnOpen()) tapHuman(-1);
            if (!dropEnded) return false;
            dropEnded = false;
            const CxMahoGameRound::Player& p = layer->getRound()->getPlayer(seat);
            EXPECT_EQ(p.box, before) << "a drop leaves the box";
            EXPECT_EQ(p.dropped.size(), dropped + 1);
            EXPECT_EQ(p.dropped.back(), taken);
            for (int cell = 0; cell < 9; ++cell)
                if (layer->getBoxNode(seat)->getBox()->getCell(CxMahoPos::fromIndex(cell)) != cells[cell])
                    exchanged = cell;
            if (exchanged < 0) return false;  // a plain drop
            for (eng::Node* child : layer->getChildren())
                if (auto* item = dynamic_cast<const CxUiMahoKomaMenuItem*>(child))
                    if (child->getLocalZOrder() == CxUiMahoLayer::kZDiscard) discard = item;
            return true;
        },
        60));
    // The cell's view was replaced by the face-down taken koma, and the discard flying off shows
    // the koma taken this turn face up.
    const CxUiMahoKomaMenuItem* now =
        layer->getBoxNode(seat)->getBox()->getCell(CxMahoPos::fromIndex(exchanged));
    EXPECT_EQ(now->getKoma()->getTribe(), 255);
    ASSERT_NE(discard, nullptr);
    EXPECT_EQ(discard->getKoma()->getTribe(), taken.tribe);
    EXPECT_EQ(discard->getKoma()->getGrade(), taken.grade);
}

}  // namespace
}  // namespace board_test
