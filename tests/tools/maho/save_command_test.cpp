// `maho save` and save files in `maho play-game`: dumps under the file's keys, verification,
// new files, refusals with their reasons, and games booked into a real save.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/file_utils.h"
#include "engine/core/ref.h"
#include "tools/maho/cli.h"

namespace {

// Both streams are kept apart, since results are expected in out and refusal reasons in err.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Calls the tool in-process with an empty standard input, so singletons and pooled objects it
// leaves behind outlive the call; TearDown deals with them.
ToolRun run(const maho_cli::Args& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = maho_cli::runTool(args, in, out, err);
    return {status, out.str(), err.str()};
}

// Binary mode keeps the bytes as they are, so comparing two results compares the files exactly. A
// file that can't be opened reads as an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the text
// is on file before the next command reads it.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A folder of its own with an engine configuration holding the tests' passcode.
class SaveCommandTest : public testing::Test {
  protected:
    // mkdtemp writes the chosen name over the X's in place, which is why it gets the string's own
    // buffer and folder is set afterwards. If the assertion fails, gtest doesn't run the test
    // body.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "maho-save-cmd-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        config = file("config_app.plist");
        writeText(config,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>save_passcode</key><string>tool-test-pass16</string></dict></plist>\n");
    }
    void TearDown() override {
        // A command that stops early leaves its progress's wallet to the pool.
        eng::AutoreleasePool::current().drain();
        // Drops the shared instance, so that a search path added by useConfigurationFolder doesn't
        // reach the next test.
        eng::FileUtils::destroyInstance();
        // With an error_code, remove_all reports a failed clean-up there instead of throwing out
        // of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string file(const std::string& name) const { return folder + "/" + name; }
    // Covers the commands without further arguments; tests that need --force or KEY=VALUE call run
    // themselves and pass --config too.
    ToolRun save(const std::string& action, const std::string& path) {
        return run({"save", action, path, "--config", config});
    }
    // Expects status 0 even for a file that doesn't load, because dumping and loading are judged
    // apart. The last argument turns off parse exceptions: bad output comes back as a discarded
    // value, which an is_object check catches.
    nlohmann::json dump(const std::string& path) {
        const ToolRun dumped = save("dump", path);
        EXPECT_EQ(dumped.status, 0) << dumped.err;
        return nlohmann::json::parse(dumped.out, nullptr, false);
    }
    // The engine configuration itself (as the game and play-game find it) is the tests' one.
    void useConfigurationFolder() { eng::FileUtils::getInstance()->addSearchPath(folder, true); }

    // Has no slash at its end; file() adds it.
    std::string folder;
    std::string config;
};

TEST_F(SaveCommandTest, ANewFileVerifiesAndDumpsUnderItsKeys) {
    const std::string path = file("basestore.xml");
    const ToolRun created = save("new", path);
    ASSERT_EQ(created.status, 0) << created.err;
    const ToolRun verified = save("verify", path);
    EXPECT_EQ(verified.status, 0) << verified.err;
    EXPECT_NE(verified.out.find("loads"), std::string::npos);

    const nlohmann::json json = dump(path);
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(json.size(), 1501u + 2u);  // every key of the file, "digest_matches" and "loads"
    // In the order of the file: the header, the walk, the digest.
    const auto ordered = nlohmann::ordered_json::parse(save("dump", path).out);
    // The plain json type sorts its keys, so the order can be checked only on ordered_json, which
    // keeps them as printed.
    EXPECT_EQ(ordered.begin().key(), "hdr_game_version");
    EXPECT_EQ(std::next(ordered.begin(), 4).key(), "hdr_boot_count");
    // Third from the end, because the two entries that are no file keys, the digest and load
    // verdicts, come after it.
    EXPECT_EQ(std::prev(ordered.end(), 3).key(), "hdr_digest_H");
    EXPECT_EQ(json["hdr_game_version"], 0x10303);
    // 0x10300 is 66304, the number in the hand-written files of the other tests. 66305 there is
    // one above it and so counts as newer.
    EXPECT_EQ(json["hdr_data_version"], 0x10300);
    EXPECT_EQ(json["hdr_own_coin"], 10);
    EXPECT_EQ(json["hdr_current_area_id"], 1);
    EXPECT_EQ(json["room_06_lock_state"], 1);
    EXPECT_EQ(json["room_05_lock_state"], 0);
    EXPECT_EQ(json["room_03_win_hand_dft_count"], 0);
    EXPECT_EQ(json["room_10_dft_hand_qiv_age"], 0);
    // The parser marks a number without a minus sign as unsigned, so this fails if the dump prints
    // the value as negative. The digest check below takes either sign.
    EXPECT_TRUE(json["hdr_own_time_bonus_coin_l"].is_number_unsigned());
    EXPECT_TRUE(json["hdr_digest_L"].is_number_integer());
    EXPECT_EQ(json["digest_matches"], true);
    EXPECT_EQ(json["loads"], true);
    EXPECT_FALSE(json.contains("unread_keys"));

    // An existing file is kept unless --force.
    writeText(path, "keep me");
    // The text in the file is no save at all, which shows that mere existence is enough to refuse.
    const ToolRun kept = save("new", path);
    EXPECT_EQ(kept.status, 1);
    EXPECT_NE(kept.err.find("--force"), std::string::npos);
    EXPECT_EQ(readText(path), "keep me");
    // --force needs no valid save to replace: the new file takes the place of the plain text and
    // then verifies.
    EXPECT_EQ(run({"save", "new", path, "--force", "--config", config}).status, 0);
    EXPECT_EQ(save("verify", path).status, 0);
}

TEST_F(SaveCommandTest, NewWritesThroughALinkAndNeverOverWhatIsNotAFile) {
    // A pipe (standing in for a device node) stays what it is, with or without --force.
    const std::string pipe = file("pipe");
    // Opening a pipe for writing blocks until something reads from it. The refusal therefore has
    // to come before the open, or this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const maho_cli::Args& args : {maho_cli::Args{"save", "new", pipe, "--config", config},
                                       maho_cli::Args{"save", "new", pipe, "--force", "--config", config}}) {
        const ToolRun refused = run(args);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("not a regular file"), std::string::npos) << refused.err;
        EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    }

    // Through a link the file it names is written; the link stays a link.
    const std::string link = file("basestore.xml");
    // The target is relative, so it is resolved in the link's own folder. It doesn't exist yet:
    // the link dangles, and new has to succeed without --force.
    std::filesystem::create_symlink("real.xml", link);
    ASSERT_EQ(save("new", link).status, 0);
    // symlink_status looks at the link itself, whereas status would follow it to real.xml and the
    // check would fail.
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
    EXPECT_EQ(save("verify", file("real.xml")).status, 0);
    // Now the target exists, so the same command needs --force, and replacing the file must not
    // replace the link.
    ASSERT_EQ(run({"save", "new", link, "--force", "--config", config}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
}

TEST_F(SaveCommandTest, SetChangesValuesUnderTheFileKeysAndKeepsTheFileLoadable) {
    const std::string path = file("basestore.xml");
    ASSERT_EQ(save("new", path).status, 0);
    // The values cover header and room keys, and 4294967295 is the largest unsigned 32-bit number,
    // which must survive the round trip without turning negative.
    const ToolRun set =
        run({"save", "set", path, "hdr_own_coin=5000", "room_03_lock_state=1", "room_03_game_in_count=4",
             "room_03_win_hand_dft_count=7", "hdr_own_time_bonus_coin_h=4294967295", "--config", config});
    ASSERT_EQ(set.status, 0) << set.err;
    // Counts the assignments, not the arguments: five pairs were given beside --config.
    EXPECT_NE(set.out.find("set 5 values"), std::string::npos) << set.out;
    EXPECT_EQ(save("verify", path).status, 0);
    const nlohmann::json json = dump(path);
    EXPECT_EQ(json["hdr_own_coin"], 5000);
    EXPECT_EQ(json["room_03_lock_state"], 1);
    EXPECT_EQ(json["room_03_game_in_count"], 4);
    EXPECT_EQ(json["room_03_win_hand_dft_count"], 7);
    // The u suffix keeps the comparison unsigned, since the value doesn't fit a signed 32-bit int.
    EXPECT_EQ(json["hdr_own_time_bonus_coin_h"], 4294967295u);
    EXPECT_EQ(json["room_04_lock_state"], 0);  // the rest as it was
    EXPECT_EQ(json["digest_matches"], true);
    EXPECT_EQ(json["loads"], true);
}

TEST_F(SaveCommandTest, SetRefusesWhatTheGameWouldNotStoreAndLeavesTheFileAsItWas) {
    const std::string path = file("basestore.xml");
    ASSERT_EQ(save("new", path).status, 0);
    // All cases run on this one file. Comparing with these bytes after each shows the refusal
    // wrote nothing, and lets the next case start from the same state.
    const std::string before = readText(path);
    // Status 1 stands for a well-formed command whose key or value is refused, 2 for a command
    // line that can't be read as assignments.
    struct Case {
        std::vector<std::string> assignments;
        int status;
        const char* reason;
    };
    // The checks come in layers: known key, whole number, width of the type, then the meaning of
    // the key. 4294967296 is one past unsigned 32-bit and 2147483648 one past signed 32-bit, while
    // -5 is a fine number but no valid amount.
    const Case cases[] = {
        {{"hdr_cheat=1"}, 1, "unknown key 'hdr_cheat'"},
        {{"room_11_id=11"}, 1, "unknown key"},
        {{"hdr_own_coin=ten"}, 1, "takes a whole number, not 'ten'"},
        {{"hdr_own_coin=1.5"}, 1, "whole number"},
        {{"hdr_own_coin="}, 1, "whole number"},
        {{"room_03_game_in_count=-1"}, 1, "unsigned 32-bit"},
        {{"room_03_game_in_count=4294967296"}, 1, "out of range"},
        {{"hdr_request_review=2147483648"}, 1, "signed 32-bit"},
        {{"hdr_own_coin=-5"}, 1, "hdr_own_coin is an amount 0.."},
        {{"hdr_enabled_sound=2"}, 1, "a flag"},
        {{"hdr_current_room_id=999"}, 1, "a room id"},
        {{"hdr_current_area_id=999"}, 1, "an area id"},
        {{"room_03_lock_state=2"}, 1, "a lock state"},
        {{"room_03_id=4"}, 1, "own room id"},
        {{"hdr_digest_L=1"}, 1, "written by the save itself"},
        {{"coins"}, 2, "not KEY=VALUE"},
        {{"hdr_own_coin=50", "hdr_own_coins=50"}, 1, "unknown key 'hdr_own_coins'"},  // all or nothing
        {{}, 2, "at least one KEY=VALUE"},
    };
    for (const Case& c : cases) {
        maho_cli::Args args = {"save", "set", path};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());
        // The option goes after the assignments, so with an empty list the command still has its
        // configuration and fails for the lack of a KEY=VALUE.
        args.insert(args.end(), {"--config", config});
        const ToolRun refused = run(args);
        EXPECT_EQ(refused.status, c.status) << c.reason;
        EXPECT_NE(refused.err.find(c.reason), std::string::npos) << refused.err;
        EXPECT_EQ(readText(path), before) << c.reason;
    }
    // A file that is missing or that the game refuses is not changed either.
    const ToolRun missing = run({"save", "set", file("missing.xml"), "hdr_own_coin=5", "--config", config});
    // set changes an existing save and must not create one, which the exists check below confirms.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("missing or empty"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(file("missing.xml")));
    // The data version is the one a new file carries, so this file isn't refused for being newer.
    const std::string refusedText =
        "<userDefaultRoot><hdr_data_version>66304</hdr_data_version></userDefaultRoot>";
    writeText(path, refusedText);
    EXPECT_EQ(run({"save", "set", path, "hdr_own_coin=5", "--config", config}).status, 1);
    EXPECT_EQ(readText(path), refusedText);
}

TEST_F(SaveCommandTest, RefusedFilesAreNamedWithTheirReason) {
    const std::string path = file("basestore.xml");
    ASSERT_EQ(save("new", path).status, 0);
    const std::string saved = readText(path);

    // One value changed: the dump still decodes it, but neither the digest nor the load agree.
    const size_t at = saved.find("<room_06_game_in_count>");
    ASSERT_NE(at, std::string::npos);
    std::string edited = saved;
    // Points just behind the opening tag. The replacement ends at the next '<', so the value's
    // text changes while the document stays well formed.
    const size_t from = at + std::string("<room_06_game_in_count>").size();
    edited.replace(from, edited.find('<', from) - from, "12345");
    writeText(path, edited);
    const ToolRun refused = save("verify", path);
    EXPECT_EQ(refused.status, 1);
    // The reason has to name the digest, as the file is still a readable document with every key
    // present.
    EXPECT_NE(refused.err.find("digest"), std::string::npos) << refused.err;
    const nlohmann::json json = dump(path);
    EXPECT_EQ(json["digest_matches"], false);
    EXPECT_EQ(json["loads"], false);
    // 12345 is the stored text and not the value itself, so the test asks only for something other
    // than the 0 of an unplayed room.
    EXPECT_NE(json["room_06_game_in_count"], 0);

    // dumpStatus stands apart from the verdict, since verify refuses every one of these texts but
    // dump can still show some of them.
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
        int dumpStatus;
    };
    // A dump works as soon as the text is a key-value document under the expected root, so "no
    // header" and "newer" give 0. Text that isn't XML, another root and an empty file leave
    // nothing to show and give 1.
    const Case cases[] = {
        {"not XML", "not a save file", "not a readable key-value document", 1},
        {"another root", "<other><hdr_data_version>66304</hdr_data_version></other>", "key-value", 1},
        {"no header", "<userDefaultRoot><hdr_own_coin>5</hdr_own_coin></userDefaultRoot>",
         "no progress value", 0},
        {"newer", "<userDefaultRoot><hdr_data_version>66305</hdr_data_version></userDefaultRoot>", "newer",
         0},
        {"empty", "", "missing or empty", 1},
    };
    for (const Case& c : cases) {
        // Adds the case's name to each failure message within this pass of the loop.
        SCOPED_TRACE(c.what);
        writeText(path, c.text);
        const ToolRun verdict = save("verify", path);
        EXPECT_EQ(verdict.status, 1);
        EXPECT_NE(verdict.err.find(c.reason), std::string::npos) << verdict.err;
        EXPECT_EQ(save("dump", path).status, c.dumpStatus);
        EXPECT_EQ(readText(path), c.text);  // looking at a file never changes it
    }
    // A missing file is a failed verification with status 1, not a usage error with status 2.
    EXPECT_EQ(save("verify", file("missing.xml")).status, 1);
}

TEST_F(SaveCommandTest, UsageAndPasscodeErrors) {
    struct Case {
        maho_cli::Args args;
        int status;
        const char* message;
    };
    // These fail on the arguments alone, so the files named needn't exist and no --config is
    // given. Each message has to point at the argument at fault.
    const Case cases[] = {
        {{"save"}, 2, "dump, verify, new or set"},
        {{"save", "show", "a.xml"}, 2, "not 'show'"},
        {{"save", "dump"}, 2, "FILE is required"},
        {{"save", "dump", "a.xml", "b.xml"}, 2, "one FILE only"},
        {{"save", "verify", "a.xml", "--force"}, 2, "--force belongs to new"},
        {{"save", "dump", "a.xml", "--colour"}, 2, "unknown"},
        {{"save", "new", "a.xml", "--config"}, 2, "unknown or incomplete"},
    };
    for (const Case& c : cases) {
        const ToolRun refused = run(c.args);
        EXPECT_EQ(refused.status, c.status) << c.message;
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
    }

    // Without a passcode nothing is written.
    const std::string noKey = file("no_key.plist");
    writeText(noKey,
              "<plist version=\"1.0\"><dict><key>window_title</key><string>maho</string></dict></plist>");
    // The configuration is readable but lacks the save_passcode key. The refusal has to come
    // before the file is opened for writing, or an empty a.xml would be left behind.
    const ToolRun refused = run({"save", "new", file("a.xml"), "--config", noKey});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("save_passcode"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(file("a.xml")));

    // A file of one passcode does not load with another.
    ASSERT_EQ(save("new", file("a.xml")).status, 0);
    const std::string other = file("other.plist");
    writeText(other,
              "<plist version=\"1.0\"><dict><key>save_passcode</key><string>another-pass-16c</string>"
              "</dict></plist>");
    // The file was made with the fixture's passcode a few lines above, so the passcode is the one
    // thing that differs from a verify that succeeds.
    EXPECT_EQ(run({"save", "verify", file("a.xml"), "--config", other}).status, 1);
}

TEST_F(SaveCommandTest, AGamePlayedByTheToolIsBookedIntoTheSaveFile) {
    // play-game gets no --config below, so it finds the passcode through the engine's search path.
    // This has to run before the first game.
    useConfigurationFolder();
    const std::string path = file("basestore.xml");
    ASSERT_EQ(save("new", path).status, 0);
    const std::string json = file("after.json");
    // The game writes its result twice, into the save and as JSON, so the test can compare the two
    // instead of fixing amounts that depend on the seed.
    const ToolRun game =
        run({"play-game", "--room", "6", "--seed", "5", "--progress", path, "--progress-out", json});
    ASSERT_EQ(game.status, 0) << game.err;
    EXPECT_EQ(save("verify", path).status, 0);
    const nlohmann::json booked = dump(path);
    const nlohmann::json after = nlohmann::json::parse(readText(json));
    EXPECT_EQ(booked["room_06_game_in_count"], 1);
    // The rooms array counts from 0, so index 5 is room 6.
    EXPECT_EQ(booked["room_06_round_play"], after["rooms"][5]["round_play"]);
    EXPECT_EQ(booked["hdr_own_coin"], after["own_coin"]);
    EXPECT_EQ(booked["hdr_own_experience"], after["own_experience"]);
    EXPECT_EQ(booked["main_max_coin"], after["max_coin"]);

    // The next game starts from there.
    ASSERT_EQ(run({"play-game", "--room", "6", "--seed", "6", "--progress", path}).status, 0);
    // A count of 2 shows that the second game loaded the booked save; starting afresh would have
    // left 1.
    EXPECT_EQ(dump(path)["room_06_game_in_count"], 2);

    // A save file the game refuses is neither played on nor written.
    writeText(path, "<userDefaultRoot><hdr_data_version>66304</hdr_data_version></userDefaultRoot>");
    const ToolRun refused = run({"play-game", "--room", "6", "--seed", "7", "--progress", path});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("refused"), std::string::npos) << refused.err;
    // An exact comparison, since booking a game into a refused file would destroy whatever it
    // held.
    EXPECT_EQ(readText(path),
              "<userDefaultRoot><hdr_data_version>66304</hdr_data_version></userDefaultRoot>");
}

}  // namespace
