// The record writer: whole lines only, told steps in their order, failures reported.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "game/record/record_file.h"
#include "record_fixture.h"

namespace testing_record {
namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RecordFileTest, LinesStayWholeAfterALineThatWasCutOff) {
    TempFolder folder;
    const std::string path = folder.file("record.jsonl");
    std::string error;
    ASSERT_TRUE(CxRecordFile::appendLine(path, "{\"first\":1}", error)) << error;
    // A process killed in the middle of a line leaves it without its line break.
    std::ofstream(path, std::ios::app) << "{\"cut";
    ASSERT_TRUE(CxRecordFile::appendLine(path, "{\"second\":2}", error)) << error;
    EXPECT_EQ(contents(path), "{\"first\":1}\n{\"cut\n{\"second\":2}\n");
}

TEST(RecordFileTest, WhatIsNoRegularFileIsNeverWritten) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(CxRecordFile::appendLine(folder.file(""), "{}", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // A pipe without a reader neither blocks nor takes the line.
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(CxRecordFile::appendLine(pipe, "{}", error));
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(CxRecordFile::appendLine(folder.file("missing/record.jsonl"), "{}", error));
}

TEST(RecordFileTest, ALineWrittenHalfWayIsTakenBack) {
    TempFolder folder;
    const std::string path = folder.file("record.jsonl");
    std::string error;
    ASSERT_TRUE(CxRecordFile::appendLine(path, "{\"first\":1}", error));
    // In a child, a file size limit lets only part of a long line reach the disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string reason;
        const bool written = CxRecordFile::appendLine(path, std::string(5000, 'x'), reason);
        ::_exit(!written && reason.find("cannot write") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(contents(path), "{\"first\":1}\n");
}

TEST(RecordWriterTest, StepsToldOutOfOrderWriteNothing) {
    TempFolder folder;
    const std::string path = folder.file("record.jsonl");
    CxGameEntity progress;
    CxGameRecordWriter writer(path);

    // A round end with no round, and turns with no round, are refused or ignored.
    writer.onTurn(0, CxMahoKoma(0, 0, 0), CxGameRecord::Action::kDrop);
    EXPECT_FALSE(writer.onRoundEnded());
    EXPECT_EQ(writer.getFailures(), 1u);

    // The first round of a game without the player before it.
    eng::RefPtr<CxMahoGame> game = CxMahoGame::create(&progress);
    ASSERT_TRUE(game->startGame(4, 6));
    CxMahoGameRound* round = game->startRound();
    writer.onRoundStarted(*game);
    for (uint32_t seat = 0; seat < 4; ++seat) round->dealKoma(seat);
    writer.onRoundDealt();
    game->endRound();
    EXPECT_FALSE(writer.onRoundEnded());
    EXPECT_NE(writer.getLastError().find("onGameStarting"), std::string::npos) << writer.getLastError();

    // A round told ended before the game ended it.
    eng::RefPtr<CxMahoGame> second = CxMahoGame::create(&progress);
    writer.onGameStarting(progress, 6);
    ASSERT_TRUE(second->startGame(4, 6));
    second->startRound();
    writer.onRoundStarted(*second);
    writer.onRoundDealt();
    EXPECT_FALSE(writer.onRoundEnded());
    EXPECT_NE(writer.getLastError().find("before the game ended it"), std::string::npos);
    EXPECT_EQ(writer.getFailures(), 3u);
    EXPECT_FALSE(std::filesystem::exists(path));

    // A folder in the file's place: the line is not written, and the writer says why.
    std::filesystem::create_directory(path);
    CxGameRecordWriter blocked(path);
    Script script;
    script.room = 6;
    EXPECT_TRUE(playRecordedGame(progress, script, blocked));
    EXPECT_EQ(blocked.getFailures(), 2u);  // the round and the game
    EXPECT_NE(blocked.getLastError().find("record.jsonl"), std::string::npos) << blocked.getLastError();
    eng::AutoreleasePool::current().drain();
}

TEST(RecordWriterTest, RecordsOfSeveralGamesFollowOneAnother) {
    TempFolder folder;
    const std::string path = folder.file("record.jsonl");
    CxGameEntity progress;
    CxGameRecordWriter writer(path);
    Script script;
    script.room = 6;
    for (long seed : {1, 2, 3}) {
        script.seed = seed;
        ASSERT_TRUE(playRecordedGame(progress, script, writer));
    }
    EXPECT_EQ(writer.getFailures(), 0u) << writer.getLastError();
    std::vector<std::string> lines = readLines(path);
    ASSERT_EQ(lines.size(), 6u);
    // The second game starts from the player the first one left: its coins, level and record.
    const ReplayOutcome outcome = replayLines(lines);
    ASSERT_TRUE(outcome.agrees) << "line " << outcome.line << ": " << outcome.message;
    EXPECT_EQ(outcome.games, 3u);
    EXPECT_EQ(outcome.rounds, 3u);
    EXPECT_EQ(outcome.turns, 3u * 144u);
    const auto before = nlohmann::json::parse(lines[2])["progress"];
    EXPECT_EQ(before["record"]["game_in_count"], 1);
    EXPECT_EQ(before["player"], nlohmann::json::parse(lines[1])["player"]);

    // A process killed while writing the second game's round leaves a line cut off; the lines
    // before it replay, and the cut line is refused by its number.
    lines[2] = lines[2].substr(0, lines[2].size() / 3);
    const ReplayOutcome cut = replayLines(lines);
    EXPECT_FALSE(cut.agrees);
    EXPECT_EQ(cut.line, 2u);
    EXPECT_NE(cut.message.find("not valid JSON"), std::string::npos);
}

}  // namespace
}  // namespace testing_record
