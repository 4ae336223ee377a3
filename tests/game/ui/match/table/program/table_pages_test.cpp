// The table's gallery pages in maho-game, end to end through the control channel: every page is
// listed and draws; on the turns page the koma taken, put and discarded come and go so that the
// boxes always hold nine koma and no discarded koma stays in the tree.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/app/program/program_fixture.h"

namespace program_test {
namespace {

const char* const kPages[] = {"table-koma", "table-seats",  "table-deal",  "table-turns",   "table-hands",
                              "table-side", "table-result", "table-stack", "table-restack", "table-dish"};

/// Visits every node of a tree answer (depth first), with the names of its ancestors' seats.
void visit(const nlohmann::json& node, const std::string& seat,
           const std::function<void(const nlohmann::json&, const std::string&)>& f) {
    const std::string name = node.value("name", "");
    const std::string here = name.rfind("seat", 0) == 0 ? name : seat;
    f(node, here);
    if (node.contains("children"))
        for (const nlohmann::json& child : node["children"]) visit(child, here, f);
}

struct KomaCount {
    int perSeat[4] = {};
    int outside = 0;  ///< koma items in no seat: computer discards on their way
};

KomaCount countKoma(const nlohmann::json& tree) {
    KomaCount count;
    visit(tree["scene"], "", [&count](const nlohmann::json& node, const std::string& seat) {
        if (node.value("class", "") != "CxUiMahoKomaMenuItem") return;
        if (seat.empty()) {
            ++count.outside;
        } else {
            ++count.perSeat[seat.back() - '0'];
        }
    });
    return count;
}

std::string waitUntil(double seconds, double& now) {
    const double wait = seconds - now;
    now = seconds;
    return R"({"cmd":"wait","seconds":)" + std::to_string(wait) + "}";
}

TEST_F(GameProgram, TablePagesAreListedAndDraw) {
    Outcome list = runProgram(game({"--show", "list"}));
    ASSERT_EQ(list.status, 0);
    for (const char* page : kPages) {
        SCOPED_TRACE(page);
        EXPECT_NE(list.out.find(std::string("\n") + page + "\t"), std::string::npos) << list.out;
        const std::string shot = data.file(std::string(page) + ".png");
        Outcome shown =
            runProgram(game({"--show", page, "--headless", "--frames", "90", "--screenshot", shot}));
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_TRUE(std::filesystem::exists(shot));
    }
}

TEST_F(GameProgram, TurnsPageLeavesNoKomaBehind) {
    // Turn n takes at 1.0 + 1.2 n s and moves 0.6 s later; a move lasts 0.4 s. The channel opens a
    // frame after the page starts.
    double now = 0;
    std::vector<std::string> commands;
    const double moments[] = {0.5, 1.3, 2.1, 2.5, 3.3, 3.7, 4.5, 4.9, 5.7, 6.1, 6.9, 7.3, 8.1, 8.5, 9.3, 9.7};
    for (double at : moments) {
        commands.push_back(waitUntil(at, now));
        commands.push_back(R"({"cmd":"tree"})");
    }
    commands.push_back(R"({"cmd":"quit"})");
    Outcome outcome = control(commands, {"--show", "table-turns"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<nlohmann::json> lines = answers(outcome);
    ASSERT_EQ(lines.size(), 2 * std::size(moments) + 1);

    for (size_t i = 0; i < std::size(moments); ++i) {
        const double at = moments[i];
        SCOPED_TRACE(testing::Message() << "at " << at << " s");
        const KomaCount count = countKoma(lines[2 * i + 1]);
        // Between a take and its move the turn seat holds ten koma; after a move nine again.
        const double sinceFirst = at - 1.0;
        const int turn = sinceFirst < 0 ? -1 : static_cast<int>(sinceFirst / 1.2);
        const bool holding = turn >= 0 && sinceFirst - 1.2 * turn < 0.6;
        for (int seat = 0; seat < 4; ++seat) {
            const int want = (holding && turn % 4 == seat) ? 10 : 9;
            EXPECT_EQ(count.perSeat[seat], want) << "seat " << seat;
        }
        EXPECT_EQ(count.outside, 0) << "every discard has flown off and gone";
    }
}

}  // namespace
}  // namespace program_test
