// Whole games played headless through the control channel, from the title's map to the award and
// back: autoplayed seeded games in a one-round and a five-round room, replayed from their record
// and booked exactly as recorded, with nothing left behind between rounds; a round in which the
// player never acts and every turn times out; quitting in the middle of a round; a game played
// with the keyboard alone; and the soak's short form, games in a row in one process.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/game/app/wholegame/whole_fixture.h"

namespace {

using nlohmann::json;
using namespace whole_test;

std::string roomKey(int room, const std::string& field) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "room_%02d_", room);
    return prefix + field;
}

int64_t placesOf(const json& progress, int room) {
    int64_t sum = 0;
    for (int place = 0; place < 4; ++place) {
        char field[16];
        std::snprintf(field, sizeof field, "%02d_count", place);
        sum += progress.value(roomKey(room, field), 0);
    }
    return sum;
}

TEST_F(WholeGame, AutoplayedGamesReplayAndAreBookedAsRecordedWithNothingLeftBetweenRounds) {
    struct Case {
        int room;
        int rounds;
        int seed;
    };
    for (const Case& c : {Case{6, 1, 11}, Case{10, 5, 12}}) {
        SCOPED_TRACE(testing::Message() << "room " << c.room);
        std::filesystem::remove(record);
        std::vector<std::string> session = {command("progress"), autoplay("fighter", c.room, c.seed),
                                            waitForClass("CxUiMahoScene", 60)};
        for (int round = 0; round < c.rounds; ++round) {
            session.push_back(waitForTag(kResultPopupTag, 900));
            session.push_back(command("tree"));
            session.push_back(wait(4));  // autoplay's "next" and the next round's opening
        }
        for (const std::string& line :
             {waitForClass("CxUiAwardScene", 120), waitForClass("CxUiTitleScene", 120), autoplay("off"),
              command("progress"), command("quit")})
            session.push_back(line);
        const program_test::Outcome outcome = play(session, c.seed);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const auto lines = answers(outcome);
        ASSERT_EQ(lines.size(), session.size()) << outcome.out.substr(0, 2000);
        for (size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(lines[i].value("ok", false), true)
                << i << ": " << session[i] << " -> " << lines[i].dump();

        // Every round's result stands on the same pieces as the first's: nothing piles up from
        // round to round. (Texts, frames, hand marks, ribbons and particles follow the round's
        // hands and messages, so only the pieces of the board, the popups and the menus count.)
        const std::set<std::string> followTheRound = {"CxHandNode",   "Label",        "CCxLabelFrame",
                                                      "Scale9Sprite", "CxUiPopLabel", "ParticleSystem",
                                                      "Sprite"};
        const auto pieces = [&followTheRound](const json& tree) {
            std::map<std::string, int> counts;
            countClasses(tree, &counts);
            for (const std::string& name : followTheRound) counts.erase(name);
            return counts;
        };
        for (int round = 0; round < c.rounds; ++round) {
            const json& tree = lines[3 + 3 * round + 1];
            const std::map<std::string, int> scene = pieces(tree["scene"]);
            EXPECT_EQ(scene.at("CxUiMahoResultPopup"), 1) << "round " << round + 1;
            EXPECT_EQ(scene.at("CxUiMahoLayer"), 1) << "round " << round + 1;
            EXPECT_EQ(scene, pieces(lines[4]["scene"])) << "round " << round + 1;
            EXPECT_EQ(pieces(tree["notification"]), pieces(lines[4]["notification"]))
                << "round " << round + 1;
        }

        // The record holds each round and the game, and the rules agree with every move of it.
        const std::vector<json> recorded = recordLines();
        ASSERT_EQ(recorded.size(), static_cast<size_t>(c.rounds + 1));
        for (int round = 0; round < c.rounds; ++round) EXPECT_EQ(recorded[round]["type"], "round");
        const json& gameLine = recorded.back();
        EXPECT_EQ(gameLine["type"], "game");
        EXPECT_EQ(gameLine["room"], c.room);
        const program_test::Outcome replayed = replay();
        EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
        EXPECT_NE(replayed.out.find("replay agrees: 1 game, " + std::to_string(c.rounds) + " round"),
                  std::string::npos)
            << replayed.out;

        // Booked: exactly this game and its rounds, and the wallet as the record says.
        const json& before = lines[0]["progress"];
        const json& after = lines[lines.size() - 2]["progress"];
        EXPECT_EQ(lines[lines.size() - 1]["saved"], true);
        EXPECT_EQ(after[roomKey(c.room, "game_in_count")],
                  before[roomKey(c.room, "game_in_count")].get<int>() + 1);
        EXPECT_EQ(after[roomKey(c.room, "round_play")],
                  before[roomKey(c.room, "round_play")].get<int>() + c.rounds);
        EXPECT_EQ(placesOf(after, c.room), placesOf(before, c.room) + 1);
        const json& player = gameLine["player"];
        EXPECT_EQ(after["hdr_own_coin"], player["coin"]);
        EXPECT_EQ(after["hdr_own_experience"], player["experience"]);
        EXPECT_EQ(after["hdr_own_ticket"], player["ticket"]);
        EXPECT_EQ(after["hdr_own_btally"], player["btally"]);
        const json& start = recorded.front()["progress"]["player"];
        EXPECT_EQ(start["coin"], before["hdr_own_coin"])
            << "the record starts from the player before the game";
        const json& roomRecord = gameLine["record"];
        const json& roomBefore = recorded.front()["progress"]["record"];
        EXPECT_EQ(player["coin"].get<int64_t>() - start["coin"].get<int64_t>(),
                  (roomRecord["gain_coin"].get<int64_t>() - roomBefore["gain_coin"].get<int64_t>()) -
                      (roomRecord["pay_coin"].get<int64_t>() - roomBefore["pay_coin"].get<int64_t>()))
            << "coins moved by the room's gains and fees only";
        const json saved = dump(saveFile());
        ASSERT_TRUE(saved.is_object());
        for (const char* field : {"hdr_own_coin", "hdr_own_experience", "hdr_own_ticket", "hdr_own_btally"})
            EXPECT_EQ(saved[field], after[field]) << field;
        EXPECT_EQ(saved[roomKey(c.room, "round_play")], after[roomKey(c.room, "round_play")]);
    }
}

TEST_F(WholeGame, WhenThePlayerNeverActsEveryTurnOfTheRoundTimesOut) {
    // The acrobats' room gives each player 180 s a round; the player's clock runs out and every
    // later turn of theirs is over at once.
    const int room = 3;
    const std::vector<std::string> session = {
        command("progress"), autoplay("fighter", room, 3),     waitForClass("CxUiMahoScene", 60),
        autoplay("off"),     waitForTag(kResultPopupTag, 900), command("progress"),
        command("quit")};
    const program_test::Outcome outcome = play(session, 3);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto lines = answers(outcome);
    ASSERT_EQ(lines.size(), session.size()) << outcome.out.substr(0, 2000);
    for (size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].value("ok", false), true) << i << ": " << session[i] << " -> " << lines[i].dump();

    const std::vector<json> recorded = recordLines();
    ASSERT_EQ(recorded.size(), 1u) << "the round, and no game: it was left";
    int humanTurns = 0, timedOut = 0;
    for (const json& turn : recorded[0]["turns"]) {
        if (turn["seat"] != 0) continue;
        ++humanTurns;
        timedOut += turn.value("timeout", false) && turn["action"] == "drop" ? 1 : 0;
    }
    EXPECT_EQ(humanTurns, 36);
    EXPECT_EQ(timedOut, humanTurns) << "each of the player's turns ran out and dropped the taken koma";
    EXPECT_EQ(recorded[0]["seats"][0]["final"], recorded[0]["seats"][0]["dealt"]) << "the box never changed";
    const program_test::Outcome replayed = replay();
    EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;

    const json& before = lines[0]["progress"];
    const json& after = lines[5]["progress"];
    EXPECT_EQ(after[roomKey(room, "game_in_count")], before[roomKey(room, "game_in_count")].get<int>() + 1);
    EXPECT_EQ(after[roomKey(room, "round_play")], before[roomKey(room, "round_play")].get<int>() + 1);
    EXPECT_EQ(placesOf(after, room), placesOf(before, room)) << "the game was not finished";
    EXPECT_EQ(lines[6]["saved"], true);
}

TEST_F(WholeGame, QuittingInTheMiddleOfARoundBooksNothingButTheFee) {
    const int room = 6;  // a fee of one coin
    struct Case {
        const char* what;
        std::vector<std::string> leave;
    };
    const Case cases[] = {
        {"closing the game", {command("quit")}},
        {"leaving for the title",
         {key("escape"), waitForClass("CxUiQueryPopup", 5), wait(0.6), key("return"),
          waitForClass("CxUiTitleScene", 10), wait(1), command("quit")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(record);
        std::vector<std::string> session = {command("progress"),
                                            autoplay("fighter", room, 4),
                                            waitForClass("CxUiMahoScene", 60),
                                            wait(20),
                                            autoplay("off"),
                                            wait(3)};  // on to the player's turn, where it stays
        session.insert(session.end(), c.leave.begin(), c.leave.end());
        const program_test::Outcome outcome = play(session, 4);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const auto lines = answers(outcome);
        ASSERT_EQ(lines.size(), session.size()) << outcome.out.substr(0, 2000);
        for (size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(lines[i].value("ok", false), true)
                << i << ": " << session[i] << " -> " << lines[i].dump();
        EXPECT_EQ(lines.back()["saved"], true);
        EXPECT_TRUE(recordLines().empty()) << "no round was finished";

        const json& before = lines[0]["progress"];
        const json saved = dump(saveFile());
        ASSERT_TRUE(saved.is_object());
        EXPECT_EQ(saved[roomKey(room, "game_in_count")],
                  before[roomKey(room, "game_in_count")].get<int>() + 1);
        EXPECT_EQ(saved["hdr_own_coin"], before["hdr_own_coin"].get<int64_t>() - 1) << "the fee";
        EXPECT_EQ(saved[roomKey(room, "round_play")], before[roomKey(room, "round_play")]);
        EXPECT_EQ(placesOf(saved, room), placesOf(before, room));
        EXPECT_EQ(saved["hdr_own_experience"], before["hdr_own_experience"]);

        // The next start plays on from there.
        const program_test::Outcome next = play({command("scene"), command("progress"), command("quit")});
        ASSERT_EQ(next.status, 0) << next.err;
        const auto again = answers(next);
        ASSERT_EQ(again.size(), 3u);
        EXPECT_EQ(again[0]["scene"], "CxUiTitleScene");
        EXPECT_EQ(again[1]["progress"]["hdr_own_coin"], saved["hdr_own_coin"]);
    }
}

TEST_F(WholeGame, AGameCanBePlayedWithTheKeyboardAlone) {
    const int room = 6;
    // The title: Tab lights the current room, Return opens it and Return starts it.
    std::vector<std::string> session = {command("progress"),
                                        key("tab"),
                                        wait(0.5),
                                        key("return"),
                                        wait(1),
                                        key("return"),
                                        waitForClass("CxUiMahoScene", 10)};
    // The round: a digit touches a cell of the box (7 8 9 the top row) or, 0, the taken koma;
    // digits outside the player's turn do nothing.
    const std::string digits = "5719382460";
    for (int i = 0; i < 150; ++i) {
        session.push_back(key(std::string(1, digits[static_cast<size_t>(i) % digits.size()])));
        session.push_back(wait(0.5));
    }
    // Return presses "next" on the result and OK on the award.
    for (const std::string& line : {waitForTag(kResultPopupTag, 120), wait(1), key("return"),
                                    // The award takes OK once its rewards have played.
                                    waitForClass("CxUiAwardScene", 20), wait(20), key("return"),
                                    waitForClass("CxUiTitleScene", 20), command("progress"), command("quit")})
        session.push_back(line);
    const program_test::Outcome outcome = play(session, 6);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto lines = answers(outcome);
    ASSERT_EQ(lines.size(), session.size()) << outcome.out.substr(0, 2000);
    for (size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].value("ok", false), true) << i << ": " << session[i] << " -> " << lines[i].dump();

    const std::vector<json> recorded = recordLines();
    ASSERT_EQ(recorded.size(), 2u);
    int puts = 0, humanTurns = 0;
    for (const json& turn : recorded[0]["turns"]) {
        if (turn["seat"] != 0) continue;
        ++humanTurns;
        puts += turn["action"] == "put" ? 1 : 0;
        EXPECT_FALSE(turn.value("timeout", false));
    }
    EXPECT_EQ(humanTurns, 36);
    EXPECT_GT(puts, 0) << "the digits exchanged koma of the box";
    EXPECT_EQ(replay().status, 0);
    const json& before = lines[0]["progress"];
    const json& after = lines[lines.size() - 2]["progress"];
    EXPECT_EQ(after[roomKey(room, "round_play")], before[roomKey(room, "round_play")].get<int>() + 1);
    EXPECT_EQ(placesOf(after, room), placesOf(before, room) + 1);
    EXPECT_EQ(after["hdr_own_coin"], recorded[1]["player"]["coin"]);
    EXPECT_EQ(lines.back()["saved"], true);
}

TEST_F(WholeGame, GamesInARowInOneProcessAddUpGameByGame) {
    // The short form of bench_soak: every screen again and again in one process, the counters
    // of each game booked before the next starts, and (under the sanitizers) nothing leaked.
    const std::vector<int> rooms = {6, 5, 6};
    std::vector<std::string> session = {command("progress")};
    for (size_t i = 0; i < rooms.size(); ++i) {
        for (const std::string& line :
             {autoplay("fighter", rooms[i], static_cast<int>(20 + i)), waitForClass("CxUiMahoScene", 60),
              waitForClass("CxUiAwardScene", 900), waitForClass("CxUiTitleScene", 120), autoplay("off"),
              command("progress")})
            session.push_back(line);
    }
    session.push_back(command("quit"));
    const program_test::Outcome outcome = play(session, 20);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto lines = answers(outcome);
    ASSERT_EQ(lines.size(), session.size()) << outcome.out.substr(0, 2000);
    for (size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].value("ok", false), true) << i << ": " << session[i] << " -> " << lines[i].dump();

    const auto total = [](const json& progress, const std::string& field) {
        int64_t sum = 0;
        for (int room = 1; room <= 10; ++room) sum += progress.value(roomKey(room, field), 0);
        return sum;
    };
    const json& start = lines[0]["progress"];
    for (size_t i = 0; i < rooms.size(); ++i) {
        const json& after = lines[6 * (i + 1)]["progress"];
        const int64_t games = static_cast<int64_t>(i + 1);
        EXPECT_EQ(total(after, "game_in_count") - total(start, "game_in_count"), games) << "game " << games;
        EXPECT_EQ(total(after, "round_play") - total(start, "round_play"), games) << "one round each";
        int64_t places = 0;
        for (int room = 1; room <= 10; ++room) places += placesOf(after, room) - placesOf(start, room);
        EXPECT_EQ(places, games);
    }
    EXPECT_EQ(lines.back()["saved"], true);
    EXPECT_EQ(verify(saveFile()), 0);
    const program_test::Outcome replayed = replay();
    EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
    EXPECT_NE(replayed.out.find("replay agrees: 3 games, 3 rounds"), std::string::npos) << replayed.out;
}

}  // namespace
