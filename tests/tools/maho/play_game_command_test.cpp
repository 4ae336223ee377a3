// `maho play-game`, `maho level` and `maho tournament`: formats, refusals, progress files.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/maho/cli.h"

namespace {

// Runs `play-game`, `level` and `tournament` inside the test process and checks their exit status,
// output and messages. run() gives each command an empty input and keeps what it wrote;
// jsonLines() turns JSON output into values. Progress files live in a TempFolder, which a test
// fills with one game and hands to the next through --progress-out and --progress. Status 2 stands
// for wrong arguments and status 1 for a refusal or a file that cannot be used. Results are
// compared by seed, since the same seed must give the same game.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun run(const maho_cli::Args& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = maho_cli::runTool(args, in, out, err);
    return {status, out.str(), err.str()};
}

// Parsing throws on a line that is not JSON, so stray text mixed into the output fails the test.
std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A folder of its own for the files of one test.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer that
        // outlives the call. path_ is set only once the folder exists.
        std::string pattern = (std::filesystem::temp_directory_path() / "maho-play-game-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // An empty name gives the folder itself with a trailing separator; some tests use that to pass
    // a folder where a file is expected.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

TEST(PlayGameCommandTest, JsonLinesOfAWholeGame) {
    const ToolRun game = run({"play-game", "--room", "10", "--seed", "11", "--free", "--json"});
    ASSERT_EQ(game.status, 0) << game.err;
    const std::vector<nlohmann::json> lines = jsonLines(game.out);
    ASSERT_EQ(lines.size(), 6u);  // five rounds and the game
    // Running totals kept by the test: each round must start from the score the last one ended
    // with. A seat that loses 300 opes in round 1 goes from prevScore 5000 to score 4700, and
    // round 2 must then show prevScore 4700.
    int32_t scores[4] = {5000, 5000, 5000, 5000};
    for (int r = 0; r < 5; ++r) {
        const nlohmann::json& round = lines[r];
        EXPECT_EQ(round["type"], "round");
        EXPECT_EQ(round["roundNo"], r + 1);
        // The parser stores a whole number without a minus sign as unsigned, so a negative seat or
        // a fraction fails here.
        EXPECT_TRUE(round["master"].is_number_unsigned());
        ASSERT_EQ(round["result"]["players"].size(), 4u);
        ASSERT_EQ(round["seats"].size(), 4u);
        for (int seat = 0; seat < 4; ++seat) {
            const nlohmann::json& entry = round["seats"][seat];
            EXPECT_EQ(entry["prevScore"], scores[seat]);
            scores[seat] += round["result"]["players"][seat]["opes"].get<int32_t>();
            EXPECT_EQ(entry["score"], scores[seat]);
            for (const char* key : {"coin", "ticket", "btally", "experience"})
                EXPECT_TRUE(entry["roundReward"].contains(key)) << key;
            EXPECT_TRUE(entry.contains("roundsWon"));
        }
    }
    const nlohmann::json& end = lines[5];
    EXPECT_EQ(end["type"], "game");
    EXPECT_EQ(end["room"], 10);
    EXPECT_EQ(end["ranking"].size(), 4u);
    for (int seat = 0; seat < 4; ++seat) {
        // The game line must repeat the totals added up from the rounds.
        EXPECT_EQ(end["seats"][seat]["score"], scores[seat]);
        EXPECT_GE(end["seats"][seat]["place"].get<int>(), 1);
        for (const char* key : {"coin", "ticket", "btally", "experience"})
            EXPECT_TRUE(end["seats"][seat]["gameReward"].contains(key)) << key;
    }
    const nlohmann::json& player = end["player"];
    for (const char* key : {"level", "experience", "coin", "ticket", "btally"})
        EXPECT_TRUE(player.contains(key)) << key;
    EXPECT_EQ(player["btally"], 0);  // the fee of 3, funded by --free, was paid
    EXPECT_EQ(end["record"]["round_play"], 5);
    EXPECT_EQ(end["record"]["game_in_count"], 1);

    // The same seed gives the same game, in both forms.
    EXPECT_EQ(run({"play-game", "--room", "10", "--seed", "11", "--free", "--json"}).out, game.out);
    // Without --json the same game is printed as text, so only a few fixed phrases are looked for.
    const ToolRun text = run({"play-game", "--room", "10", "--seed", "11", "--free"});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("round 5/5"), std::string::npos);
    EXPECT_NE(text.out.find("ranking:"), std::string::npos);
    EXPECT_NE(text.out.find("player: level"), std::string::npos);
}

TEST(PlayGameCommandTest, ANewPlayerCanOnlyEnterTheFarm) {
    const ToolRun farm = run({"play-game", "--room", "6", "--seed", "3", "--json"});
    ASSERT_EQ(farm.status, 0) << farm.err;
    const nlohmann::json end = jsonLines(farm.out).back();
    const int place = end["seats"][0]["place"];
    // The expected purse is 10 coins less the fee of 1, plus 4 for first place: 13 after a win and
    // 9 otherwise.
    EXPECT_EQ(end["player"]["coin"], 10 - 1 + (place == 1 ? 4 : 0));
    EXPECT_EQ(end["player"]["level"], 1);

    struct Refusal {
        const char* room;
        const char* key;
    };
    // A locked room is a refusal by the game and not a wrong argument, hence status 1, with the
    // message key on the error stream and nothing on the output.
    for (const Refusal r : {Refusal{"1", "msg_dont_start"}, Refusal{"10", "msg_dont_start"}}) {
        const ToolRun locked = run({"play-game", "--room", r.room, "--seed", "3"});
        EXPECT_EQ(locked.status, 1) << r.room;
        EXPECT_TRUE(locked.out.empty());
        EXPECT_NE(locked.err.find(r.key), std::string::npos) << locked.err;
    }
}

TEST(PlayGameCommandTest, ProgressCarriesFromOneGameToTheNext) {
    TempFolder folder;
    const std::string first = folder.file("first.json");
    const std::string second = folder.file("second.json");
    ASSERT_EQ(run({"play-game", "--room", "6", "--seed", "1", "--progress-out", first}).status, 0);
    const ToolRun next = run(
        {"play-game", "--room", "6", "--seed", "2", "--json", "--progress", first, "--progress-out", second});
    ASSERT_EQ(next.status, 0) << next.err;
    // One game comes from the first file and one from this run. If --progress were ignored, the
    // count would be 1.
    EXPECT_EQ(jsonLines(next.out).back()["record"]["game_in_count"], 2);

    std::ifstream file(second);
    const nlohmann::json saved = nlohmann::json::parse(file);
    EXPECT_EQ(saved["rooms"].size(), 10u);
    // Rooms are stored in id order from 1, so room 6 sits at index 5.
    EXPECT_EQ(saved["rooms"][5]["id"], 6);
    // Each game in this room has a single round, so two games make two rounds.
    EXPECT_EQ(saved["rooms"][5]["round_play"], 2);
    // The file and the printed game line must agree on the coins after the game.
    EXPECT_EQ(saved["own_coin"], jsonLines(next.out).back()["player"]["coin"]);
    EXPECT_EQ(saved["leaderboards"].size(), 10u);
    EXPECT_EQ(saved["leaderboards"][0]["value"], saved["max_coin"]);

    // A progress read back and written again is the same.
    const std::string again = folder.file("again.json");
    // This run plays a third game on top of the second file, so the count read back below goes
    // from 2 to 3.
    ASSERT_EQ(run({"play-game", "--room", "6", "--seed", "2", "--progress", second, "--progress-out", again})
                  .status,
              0);
    std::ifstream againFile(again);
    EXPECT_EQ(nlohmann::json::parse(againFile)["rooms"][5]["game_in_count"], 3);
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PlayGameCommandTest, AFailedProgressWriteLeavesThePreviousFileWhole) {
    TempFolder folder;
    const std::string out = folder.file("progress.json");
    ASSERT_EQ(run({"play-game", "--room", "6", "--seed", "1", "--progress-out", out}).status, 0);
    const std::string previous = readText(out);
    // The previous file must be larger than the 4096-byte limit set in the child. Otherwise the
    // new one could fit and the write would not fail.
    ASSERT_GT(previous.size(), 4096u);

    // A child whose files may not grow past 4 KiB stands for a full disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // With SIGXFSZ ignored, a write past the limit returns an error; by default the signal would
    // kill the child before the tool could report it. The child reports through its exit code, 0
    // for the expected failure and 3 for anything else, because its test assertions would not
    // reach the parent. _exit also skips destructors, so the child does not delete the folder that
    // the parent still needs.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 4096 bytes. They bind only the child, and the tool's output
        // goes to string streams, so just the progress file runs into them.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const ToolRun written = run({"play-game", "--room", "6", "--seed", "2", "--progress-out", out});
        ::_exit(written.status == 1 && written.err.find("not written") != std::string::npos ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // A tool that wrote straight into the old file would leave it cut short; the content must be
    // the same byte for byte.
    EXPECT_EQ(readText(out), previous);
    // The folder may hold progress.json and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("")),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left
}

TEST(PlayGameCommandTest, TheSameFileInAndOutOrAnEmptyNameIsRefused) {
    TempFolder folder;
    const std::string path = folder.file("progress.json");
    ASSERT_EQ(run({"play-game", "--room", "6", "--seed", "1", "--progress-out", path}).status, 0);
    const std::string before = readText(path);
    // Two more names for the same file. The symbolic link resolves to the first path, but a hard
    // link has a path of its own, so comparing names would miss it and the identity of the file
    // has to be compared.
    std::filesystem::create_symlink(path, folder.file("link.json"));
    std::filesystem::create_hard_link(path, folder.file("hard.json"));
    for (const std::string& other :
         {path, folder.file("./progress.json"), folder.file("link.json"), folder.file("hard.json")}) {
        const ToolRun refused =
            run({"play-game", "--room", "6", "--seed", "2", "--progress", path, "--progress-out", other});
        // The clash counts as a wrong argument, so the status is 2 and no game is played.
        EXPECT_EQ(refused.status, 2) << other;
        EXPECT_NE(refused.err.find("the same file"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(readText(path), before);
    // An empty name is refused for reading and for writing alike, as a wrong argument.
    for (const char* option : {"--progress", "--progress-out"}) {
        const ToolRun refused = run({"play-game", "--room", "6", option, ""});
        EXPECT_EQ(refused.status, 2) << option;
        EXPECT_NE(refused.err.find("needs a file name"), std::string::npos) << refused.err;
    }
}

TEST(PlayGameCommandTest, BadProgressFilesAreRefusedWithTheReason) {
    TempFolder folder;
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each text breaks one rule: syntax, type, field name, room id, hand name, range, number of
    // places, current room, current area, or a room given twice. The reason must name the
    // offending field or value, so that a hand-edited file can be corrected.
    const Case cases[] = {
        {"not json", "not JSON"},
        {R"({"own_coin": "ten"})", "own_coin must be a whole number"},
        {R"({"own_coins": 10})", "unknown field 'own_coins'"},
        {R"({"rooms": [{"id": 12}]})", "no room with id 12"},
        {R"({"rooms": [{"id": 1, "win_hand_counts": {"guild9": 1}}]})", "unknown hand 'guild9'"},
        {R"({"max_coin": -1})", "max_coin is out of range"},
        {R"({"rooms": [{"id": 1, "places": [{}]}]})", "four places"},
        {R"({"current_room_id": 999})", "current_room_id: no room with id 999"},
        {R"({"current_area_id": 999})", "current_area_id: no area with id 999"},
        {R"({"rooms": [{"id": 6, "game_in_count": 1}, {"id": 6}]})", "rooms[1]: room 6 is listed twice"},
    };
    for (const Case& c : cases) {
        // The same file is rewritten for each case, and truncation keeps the tail of a longer text
        // out of the next one.
        const std::string path = folder.file("bad.json");
        std::ofstream(path, std::ios::trunc) << c.text;
        const ToolRun refused = run({"play-game", "--room", "6", "--seed", "1", "--progress", path});
        // The arguments are well formed and only the file's content is bad, so the status is 1 and
        // not 2.
        EXPECT_EQ(refused.status, 1) << c.text;
        EXPECT_NE(refused.err.find(c.reason), std::string::npos) << c.text << ": " << refused.err;
    }
    // Files that are no progress at all are named for what they are, and never read whole.
    const std::string large = folder.file("large.json");
    std::ofstream(large) << "{}";
    // Growing the file to 16,777,217 bytes, one over 16 MiB, needs no such amount of data to be
    // written by the test.
    std::filesystem::resize_file(large, (16u << 20) + 1);
    // /dev/zero never ends, so a reader that did not check the kind of file first would not come
    // back.
    const std::pair<std::string, const char*> odd[] = {
        {folder.file("missing.json"), "No such file"},
        {folder.file(""), "is a folder"},
        {"/dev/zero", "not a regular file"},
        {large, "larger than 16 MiB"},
    };
    for (const auto& [path, reason] : odd) {
        const ToolRun refused = run({"play-game", "--room", "6", "--seed", "1", "--progress", path});
        EXPECT_EQ(refused.status, 1) << path;
        EXPECT_NE(refused.err.find(reason), std::string::npos) << path << ": " << refused.err;
    }

    // A hand-written progress: a richer player opens the pub by itself; amounts are repaired.
    const std::string rich = folder.file("rich.json");
    // The file gives 99,999,999 coins, far above the 10,000,000 checked below, and marks room 1
    // with lock_state 1. A new player is refused in that room by an earlier test.
    std::ofstream(rich) << R"({"own_coin": 99999999, "own_experience": 14000,
                               "rooms": [{"id": 1, "lock_state": 1, "win_hand_counts": {"guild1": 2}}]})";
    const ToolRun pub = run({"play-game", "--room", "1", "--seed", "4", "--json", "--progress", rich});
    ASSERT_EQ(pub.status, 0) << pub.err;
    const nlohmann::json end = jsonLines(pub.out).back();
    EXPECT_LE(end["player"]["coin"].get<int>(), 10'000'000);
    // The count starts at the 2 from the file and can only grow if seat 0 wins with that hand, so
    // the check is a lower bound.
    EXPECT_GE(end["record"]["win_hand_counts"]["guild1"].get<int>(), 2);
}

TEST(PlayGameCommandTest, ArgumentErrors) {
    // Covers missing options, values out of range, options without a value and unknown ones.
    // 4294967296 is 2^32, one more than an unsigned 32-bit number holds. A tournament without
    // --seed is refused too, while play-game can be called without one.
    for (const maho_cli::Args& args : std::vector<maho_cli::Args>{
             {"play-game"},
             {"play-game", "--room", "0"},
             {"play-game", "--room", "11"},
             {"play-game", "--room", "six"},
             {"play-game", "--room", "6", "--seed"},
             {"play-game", "--room", "6", "--seat0", "human"},
             {"play-game", "--room", "6", "--fast"},
             {"level"},
             {"level", "-1"},
             {"level", "4294967296"},
             {"level", "12", "x"},
             {"tournament", "--room", "6", "--games", "10"},
             {"tournament", "--room", "6", "--games", "0", "--seed", "1"},
             {"tournament", "--room", "6", "--games", "3", "--seed", "1", "--jobs", "0"},
         }) {
        const ToolRun refused = run(args);
        // back() needs a list that is not empty; each one here holds at least the command name.
        EXPECT_EQ(refused.status, 2) << args.back();
        EXPECT_TRUE(refused.out.empty()) << args.back();
        EXPECT_FALSE(refused.err.empty()) << args.back();
    }
    for (const char* command : {"play-game", "level", "tournament"}) {
        const ToolRun help = run({command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find(std::string("usage: maho ") + command), std::string::npos);
    }
}

TEST(LevelCommandTest, OneLinePerAmount) {
    const ToolRun level = run({"level", "0", "3999", "4000", "310000", "9000"});
    ASSERT_EQ(level.status, 0) << level.err;
    const std::vector<nlohmann::json> lines = jsonLines(level.out);
    ASSERT_EQ(lines.size(), 5u);
    struct Expected {
        int64_t experience, level, next;
        double progress;
    };
    // Answers follow the order of the arguments, so 9000 comes last although it is smaller than
    // 310000. Level 2 starts at 4000 and is 10000 wide: 9000 is 5000 into it, which gives progress
    // 0.5 and 5000 to go. For 3999 the progress is 3999 / 4000 = 0.99975, with 1 to go.
    const Expected expected[] = {{0, 1, 4000, 0},
                                 {3999, 1, 1, 0.99975},
                                 {4000, 2, 10000, 0},
                                 {310000, 11, 64000, 0},
                                 {9000, 2, 5000, 0.5}};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["experience"], expected[i].experience);
        EXPECT_EQ(lines[i]["level"], expected[i].level);
        EXPECT_EQ(lines[i]["next"], expected[i].next);
        EXPECT_DOUBLE_EQ(lines[i]["progress"].get<double>(), expected[i].progress);
    }
}

TEST(TournamentCommandTest, PerSeatReportIndependentOfThreads) {
    const ToolRun single =
        run({"tournament", "--room", "5", "--games", "24", "--seed", "9", "--jobs", "1", "--json"});
    ASSERT_EQ(single.status, 0) << single.err;
    // Splitting the games over five threads must not change a byte of the report. The speed
    // differs from run to run, so it goes to the error stream, where it cannot disturb this
    // comparison.
    EXPECT_EQ(run({"tournament", "--room", "5", "--games", "24", "--seed", "9", "--jobs", "5", "--json"}).out,
              single.out);
    EXPECT_NE(single.err.find("games per second"), std::string::npos);
    const nlohmann::json report = nlohmann::json::parse(single.out);
    EXPECT_EQ(report["games"], 24);
    // Games in this room have one round, so rounds equal games.
    EXPECT_EQ(report["rounds"], 24);
    ASSERT_EQ(report["seats"].size(), 4u);
    double winRates = 0;
    for (const nlohmann::json& seat : report["seats"]) {
        int games = 0;
        // `places` counts how often the seat finished in each place, so its entries add up to the
        // 24 games.
        for (int count : seat["places"]) games += count;
        EXPECT_EQ(games, 24);
        EXPECT_GE(seat["meanPlace"].get<double>(), 1.0);
        EXPECT_LE(seat["meanPlace"].get<double>(), 4.0);
        winRates += seat["roundWinRate"].get<double>();
        EXPECT_TRUE(seat["winningHands"].is_object());
    }
    // The four rates must share out the rounds with one winner each; the tolerance leaves room for
    // rounded figures.
    EXPECT_NEAR(winRates, 1.0, 1e-3);
    EXPECT_EQ(report["seats"][2]["fighter"], "fighter_family_02");

    const ToolRun text = run({"tournament", "--room", "5", "--games", "24", "--seed", "9"});
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("hands in the winning boxes"), std::string::npos);
    // The option replaces only who plays seat 0, and the report must show it under that name.
    const ToolRun human = run(
        {"tournament", "--room", "5", "--games", "24", "--seed", "9", "--seat0", "human-random", "--json"});
    EXPECT_EQ(nlohmann::json::parse(human.out)["seats"][0]["fighter"], "human-random");
}

}  // namespace
