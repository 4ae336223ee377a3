// The table's gallery pages in maho-game, end to end through the control channel: every page is
// listed and draws; on the turns page (played by the board) the koma taken, put and discarded
// come and go so that the boxes hold nine koma, a tenth only during a turn, and no discarded koma
// stays in the tree.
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
    // The board plays the turns itself from its first take on; the tree is read every 0.25 s for
    // 10 s (some 15 turns). A seat holds its nine koma, and a tenth from its take until its move
    // has flown off; a computer's discard flies outside the seats and goes within 0.4 s, so no
    // more than one is ever on its way. A koma left behind would pile up.
    double now = 0;
    std::vector<std::string> commands;
    constexpr int kSamples = 40;
    for (int i = 1; i <= kSamples; ++i) {
        commands.push_back(waitUntil(0.25 * i, now));
        commands.push_back(R"({"cmd":"tree"})");
    }
    commands.push_back(R"({"cmd":"quit"})");
    Outcome outcome = control(commands, {"--show", "table-turns"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<nlohmann::json> lines = answers(outcome);
    ASSERT_EQ(lines.size(), 2u * kSamples + 1);

    int holding = 0, discarding = 0;
    for (int i = 0; i < kSamples; ++i) {
        SCOPED_TRACE(testing::Message() << "at " << 0.25 * (i + 1) << " s");
        const KomaCount count = countKoma(lines[2 * i + 1]);
        int tens = 0;
        for (int seat = 0; seat < 4; ++seat) {
            EXPECT_GE(count.perSeat[seat], 9) << "seat " << seat;
            EXPECT_LE(count.perSeat[seat], 10) << "seat " << seat;
            tens += count.perSeat[seat] == 10 ? 1 : 0;
        }
        EXPECT_LE(tens, 2) << "the turn seat, and the seat before it while its discard dips off";
        EXPECT_LE(count.outside, 1) << "at most one discard on its way";
        holding += tens > 0 ? 1 : 0;
        discarding += count.outside > 0 ? 1 : 0;
    }
    // Turns were played: takes held and discards flew.
    EXPECT_GT(holding, 10);
    EXPECT_GT(discarding, 2);
}

}  // namespace
}  // namespace program_test
