// `maho play-round`: a whole headless round, repeatable by seed, consistent turn by turn.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>

#include "tools/maho/cli.h"

namespace {

// Plays whole rounds with `play-round` inside the test process and checks the printed record
// against the rules. play() puts the command name before the arguments and collects the output;
// playJson() adds --json and parses the result. The replay test starts from the dealt boxes,
// applies each turn in order and must end with the boxes the record shows. Other tests compare
// rounds by seed, check when declarations are accepted and expect status 2 for bad arguments.
struct PlayRun {
    int status;
    std::string out;
    std::string err;
};

PlayRun play(const maho_cli::Args& args) {
    std::istringstream in;
    std::ostringstream out, err;
    maho_cli::Args full = {"play-round"};
    full.insert(full.end(), args.begin(), args.end());
    const int status = maho_cli::runTool(full, in, out, err);
    return {status, out.str(), err.str()};
}

nlohmann::json playJson(const std::string& room, const std::string& seed) {
    const PlayRun run = play({"--room", room, "--seed", seed, "--json"});
    // ASSERT_EQ cannot be used in a function that returns a value. After a failure here the parse
    // below may throw, which ends the test as well.
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

TEST(PlayRoundCommandTest, TheSameSeedGivesTheSameRound) {
    const PlayRun first = play({"--room", "3", "--seed", "42"});
    ASSERT_EQ(first.status, 0) << first.err;
    // The options come in the other order here, which must make no difference.
    EXPECT_EQ(play({"--seed", "42", "--room", "3"}).out, first.out);
    EXPECT_NE(play({"--room", "3", "--seed", "43"}).out, first.out);
    EXPECT_NE(first.out.find("result: winner seat"), std::string::npos);
    EXPECT_EQ(play({"--room", "3", "--seed", "42", "--json"}).out,
              play({"--room", "3", "--seed", "42", "--json"}).out);
}

TEST(PlayRoundCommandTest, TheRecordReplaysTurnByTurn) {
    for (const char* seed : {"1", "2", "3"}) {
        const nlohmann::json round = playJson("10", seed);
        ASSERT_EQ(round["deals"].size(), 4u);
        // Boxes are recorded in the order of seats 1, 2, 3 and then 0, and seat 0 is the one whose
        // box is not proposed.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(round["deals"][i]["seat"], i + 1);
            EXPECT_TRUE(round["deals"][i]["proposed"].get<bool>());
        }
        EXPECT_EQ(round["deals"][3]["seat"], 0);
        EXPECT_FALSE(round["deals"][3]["proposed"].get<bool>());

        // Replay every turn on the dealt boxes: puts exchange, drops and feints leave the box.
        nlohmann::json boxes[4];
        // Stored by seat and not by place in `deals`, because the turns refer to seats.
        for (const auto& deal : round["deals"]) boxes[deal["seat"].get<int>()] = deal["box"];
        std::set<std::tuple<int, int, int>> seen;
        // insert() reports false for a koma already in the set, so one that is dealt or drawn
        // twice fails at the place where it shows up again.
        const auto note = [&](const nlohmann::json& koma) {
            EXPECT_TRUE(seen.insert({koma[0].get<int>(), koma[1].get<int>(), koma[2].get<int>()}).second)
                << koma;
        };
        for (const auto& box : boxes)
            for (const auto& koma : box) note(koma);
        const auto& turns = round["turns"];
        // 180 koma less four boxes of nine leave 144, and each turn takes one.
        ASSERT_EQ(turns.size(), 144u);
        // The master takes the first turn, and play then goes round by seat number, from 3 back to
        // 0.
        int seat = round["master"].get<int>();
        for (size_t i = 0; i < turns.size(); ++i) {
            const auto& turn = turns[i];
            EXPECT_EQ(turn["seat"], seat) << "turn " << i;
            // The stock is counted after the draw: 143 on the first turn and 0 on the last.
            EXPECT_EQ(turn["stock"], 143 - i);
            note(turn["taken"]);
            if (turn["action"] == "put") {
                const int cell = turn["cell"].get<int>();
                // Compare before the exchange: the next line overwrites the cell, and the koma
                // that left the box would be lost.
                EXPECT_EQ(turn["discarded"], boxes[seat][cell]);
                boxes[seat][cell] = turn["taken"];
            } else {
                EXPECT_EQ(turn["discarded"], turn["taken"]);
            }
            seat = (seat + 1) % 4;
        }
        // 36 dealt and 144 drawn, with no repeats, make up the full set.
        EXPECT_EQ(seen.size(), 180u);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(round["boxes"][s], boxes[s]) << "seat " << s;

        int sum = 0;
        for (const auto& player : round["result"]["players"]) sum += player["opes"].get<int>();
        // What one player gains the others lose, so the opes of a round cancel out.
        EXPECT_EQ(sum, 0);
    }
}

TEST(PlayRoundCommandTest, DeclarationsFollowTheGamesRules) {
    // Counts accepted declarations over the twelve seeds. Without the check at the end, the test
    // would pass even if nobody ever declared.
    int accepted = 0;
    for (int seed = 1; seed <= 12; ++seed) {
        const nlohmann::json round =
            playJson("10", std::to_string(seed));  // five rounds: declarations allowed
        std::set<int> declaredSeats;
        for (const auto& turn : round["turns"]) {
            // Refused declarations are also in the record, so they are skipped here and do not use
            // up a seat's one declaration.
            if (!turn.contains("declare") || !turn["accepted"].get<bool>()) continue;
            ++accepted;
            EXPECT_GE(turn["stock"].get<int>(), 40);  // never with fewer than 40 koma left
            EXPECT_TRUE(declaredSeats.insert(turn["seat"].get<int>()).second)
                << "a seat declares once a round";
        }
        const nlohmann::json farm = playJson("6", std::to_string(seed));  // a single-round room
        for (const auto& turn : farm["turns"]) EXPECT_FALSE(turn.contains("declare"));
    }
    EXPECT_GT(accepted, 0);
}

TEST(PlayRoundCommandTest, RefusesBadArguments) {
    const maho_cli::Args bad[] = {
        {}, {"--room"}, {"--room", "11"}, {"--room", "0"}, {"--room", "x"}, {"--room", "3", "--seed", "4x"},
        {"--room", "3", "--fast"},
    };
    for (const maho_cli::Args& args : bad) {
        const PlayRun run = play(args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(run.err.empty());
        EXPECT_TRUE(run.out.empty());
    }
    // A room that was given is out of range, not missing; the demo's seed is read as strictly.
    const PlayRun negative = play({"--room", "-1"});
    EXPECT_EQ(negative.status, 2);
    EXPECT_NE(negative.err.find("no room with id -1"), std::string::npos) << negative.err;
    // Letters, a number with a tail, twenty digits that overflow 64 bits, and an empty text: none
    // may fall back to a default seed.
    for (const char* seed : {"abc", "12x", "99999999999999999999", ""}) {
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(maho_cli::runTool({"demo", "--seed", seed}, in, out, err), 2) << seed;
        EXPECT_NE(err.str().find("--seed needs a whole number"), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty()) << seed;
    }
}

}  // namespace
