// `maho play-game`: a whole game in a room, played headless, and the player's progress after it.
#include <ctime>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "engine/core/atomic_file.h"
#include "engine/core/ref.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/record/game_record_writer.h"
#include "tools/maho/arg_parse.h"
#include "tools/maho/cli.h"
#include "tools/maho/game_play.h"
#include "tools/maho/play_game_json.h"
#include "tools/maho/progress_json.h"
#include "tools/maho/save_file_io.h"

namespace maho_cli {

// Runs one game from the command line: runPlayGame checks the arguments, loads a progress from
// JSON or a save file, lets playGame play with that progress, then prints and writes the outcome.
// One CxGameEntity is shared by these steps: loading fills it, --free tops it up, the game is
// booked into it, and printing and saving read it last. PlayedGame carries the rounds and the
// game's record from play to output, either as text through printRound and printGame or as JSON
// lines. Progress files are written only after the game has started and its record, if asked for,
// was written without failures.
const char* const kPlayGameHelp =
    "usage: maho play-game --room ID [--seed S] [--json] [--progress FILE] [--free]\n"
    "                      [--seat0 fighter|human-random] [--progress-out FILE] [--record FILE]\n\n"
    "Plays a whole game of the room's rounds in room ID (1..10), headless. Seats 1..3 are the\n"
    "room's fighters; seat 0 sits in the human's place (dealt nine koma from the top of the\n"
    "stock) and is played by the room's first fighter (--seat0 fighter, the default) or by a\n"
    "player that exchanges a random cell or drops at even odds and never declares\n"
    "(--seat0 human-random). The game pays the fee, books every round and the end of the game\n"
    "into the player's progress and gives the rewards, as in the application.\n\n"
    "The player starts as a new player (level 1, 10 coins, only room 6 open) unless --progress\n"
    "names a progress file written by --progress-out, or a save file of the game (see maho save):\n"
    "the game is then booked into that save file, which is written back after the game (its\n"
    "passcode comes from config_app.plist, as for maho save). --free opens the room and tops the\n"
    "holdings up to its fee first. A room that cannot be started ends the command with status 1\n"
    "and the reason (the message key the title shows).\n\n"
    "Prints each round's result, the ranking, the rewards and the player's progress after the\n"
    "game (wallet, level, the room's record). With --json it prints instead one JSON line per\n"
    "round and one for the game:\n"
    "  {\"type\": \"round\", \"roundNo\": n, \"master\": m, \"result\": <as maho round prints it>,\n"
    "   \"seats\": [{\"score\", \"prevScore\", \"roundsWon\",\n"
    "               \"roundReward\": {\"coin\", \"ticket\", \"btally\", \"experience\"},\n"
    "               \"euphoria\", \"clausa\", \"hands\"} x4]}\n"
    "  {\"type\": \"game\", \"room\": id, \"seed\": s, \"ranking\": [seats in order of place],\n"
    "   \"seats\": [{\"score\", \"place\", \"roundsWon\",\n"
    "               \"gameReward\": {\"coin\", \"ticket\", \"btally\", \"experience\"}} x4],\n"
    "   \"player\": {\"level\", \"experience\", \"coin\", \"ticket\", \"btally\", \"next\"},\n"
    "   \"record\": <the room's record, fields named as in the save file>}\n"
    "--progress-out FILE writes the whole progress after the game as one JSON object (the\n"
    "fields named as in the save file, hand counts by hand word), which --progress reads; the\n"
    "file is replaced as a whole, and it may not be the file --progress names.\n"
    "--record FILE appends the game's record to FILE, as the match screen records its games:\n"
    "one line per round (the stock, the deals, every turn and declaration, the result) and one\n"
    "for the game (the game line above, without the seed); `maho replay FILE` checks it.\n"
    "The same seed and progress give the same game; without --seed the clock seeds, and the\n"
    "seed used is printed.\n";

namespace {

// A locked room has no key of its own here: kLocked falls to the default and shares msg_dont_start
// with the remaining states. The error line prints reasonText beside the key, which is where a
// locked room can be told apart.
const char* reasonKey(int state) {
    switch (state) {
        case CxMahoGame::kLackCoin:
            return "msg_lack_coin";
        case CxMahoGame::kLackTicket:
            return "msg_lack_ticket";
        case CxMahoGame::kLackBtally:
            return "msg_lack_btally";
        default:
            return "msg_dont_start";
    }
}

// Takes the same state as reasonKey but gives kLocked its own wording. A state without a case
// still gets a general sentence, so the result is never null and can be streamed directly.
const char* reasonText(int state) {
    switch (state) {
        case CxMahoGame::kLocked:
            return "the room is locked";
        case CxMahoGame::kLackCoin:
            return "not enough coins for the fee";
        case CxMahoGame::kLackTicket:
            return "not enough tickets for the fee";
        case CxMahoGame::kLackBtally:
            return "not enough btally for the fee";
        default:
            return "the room cannot be started";
    }
}

std::string rewardText(const CxMahoReward& reward) {
    std::ostringstream text;
    text << "coin " << reward.coin << ", ticket " << reward.ticket << ", btally " << reward.btally
         << ", experience " << reward.experience;
    return text.str();
}

// Expects a place 1..4. The default stands for fourth place, so a value outside that range would
// also print as "4th".
const char* placeWord(int32_t place) {
    switch (place) {
        case 1:
            return "1st";
        case 2:
            return "2nd";
        case 3:
            return "3rd";
        default:
            return "4th";
    }
}

// Joins two sources for each seat: the scored result gives the totals and the change in opes,
// while the round's record gives the score after the round and the reward. Both are indexed by the
// same seat number, 0..3.
void printRound(const PlayedGameRound& round, uint32_t rounds, std::ostream& out) {
    const CxMahoGameRound::Result& result = round.result;
    out << "round " << round.roundNo << "/" << rounds << ": master seat " << round.master << ", winner seat "
        << result.winner << (result.isKomaWin ? " (koma win)" : "")
        << (result.isParadineWin ? " (paradine win)" : "") << "\n";
    for (int seat = 0; seat < 4; ++seat) {
        const CxMahoGameRound::PlayerResult& r = result.players[seat];
        const CxMahoGame::Record::Seat& entry = round.record.seats[seat];
        // std::showpos is switched on for opes alone, so that a gain reads as a signed change such
        // as "+12 -> 112". It stays on a stream until reset, so without std::noshowpos the score
        // and the rewards after it would carry a plus sign too.
        out << "  seat " << seat << ": total " << r.totalScore << " (hand " << r.handScore << ", koma "
            << r.komaScore << ")" << (round.euphoria[seat] ? ", euphoria" : "")
            << (round.clausa[seat] ? ", clausa" : "") << ", opes " << std::showpos << r.opes << std::noshowpos
            << " -> " << entry.score << "; reward " << rewardText(entry.roundReward) << "\n";
    }
}

// Takes places and rewards from the game's record, but levels, holdings and room counts from the
// progress. The progress must therefore be the one the game was booked into, or the two halves of
// the text would not belong together.
void printGame(const PlayedGame& game, const CxGameEntityBase& progress, std::ostream& out) {
    out << "ranking:";
    // The ranking holds seat numbers in order of place, so each entry is used as an index into the
    // record's seats; the loop further down goes by seat number instead.
    for (uint32_t seat : game.ranking)
        out << " seat " << seat << " (" << placeWord(game.record.seats[seat].place) << ", "
            << game.record.seats[seat].score << ")";
    out << "\n";
    for (int seat = 0; seat < 4; ++seat) {
        const CxMahoGame::Record::Seat& entry = game.record.seats[seat];
        out << "  seat " << seat << ": place " << entry.place << ", " << entry.score << " opes, "
            << entry.roundsWon << (entry.roundsWon == 1 ? " round" : " rounds") << " won; reward "
            << rewardText(entry.gameReward) << "\n";
    }
    // getLevel returns the level and fills both variables through pointers: what is missing to the
    // next level, and the part of this level already done as a fraction. A fraction of 0.375 is
    // multiplied by 100 and printed with one decimal as "37.5% done".
    uint32_t next = 0;
    float done = 0;
    const uint32_t level = progress.getLevel(&next, &done);
    // std::fixed makes the precision count decimals, and std::defaultfloat ends that notation
    // straight after the percentage.
    out << "player: level " << level << " (experience " << progress.getItemOwn(kGameItemExperience) << ", "
        << next << " to the next level, " << std::fixed << std::setprecision(1) << done * 100
        << std::defaultfloat << "% done), coins " << progress.getItemOwn(kGameItemCoin) << ", tickets "
        << progress.getItemOwn(kGameItemTicket) << ", btally " << progress.getItemOwn(kGameItemBtally)
        << "\n";
    // The pointer is dereferenced without a check, so the progress must have a record for this
    // room. runPlayGame gets here only when playGame has reported the room as startable.
    const CxGameEntityBase::RoomRecord& record = *progress.getRoomRecord(game.roomId);
    out << "room " << game.roomId << " record: games " << record.game_in_count << ", rounds "
        << record.round_play << " (won " << record.win_count << ": " << record.win_hand << " on hands, "
        << record.win_koma << " on koma, " << record.win_para << " on paradin; lost " << record.dft_count
        << "), places";
    for (const CxGameEntityBase::PlaceRecord& place : record.places) out << " " << place.count;
    out << ", paid " << record.pay_coin << " coins and " << record.pay_ticket << " tickets, won "
        << record.gain_coin << " coins and " << record.gain_ticket << " tickets\n";
}

}  // namespace

// Returns 2 for wrong arguments, 1 when loading, starting, recording or writing fails, and 0
// otherwise. The checks of the arguments come before any progress is loaded, so a mistyped option
// costs no game and changes no file.
int runPlayGame(const Args& args, std::istream&, std::ostream& out, std::ostream& err) {
    // -1 means that no --room was given. The accepted range is 1..10, so the value cannot collide
    // with a room the user named.
    int64_t roomId = -1;
    // The clock is only the default and --seed overwrites it. The value is kept in this variable
    // because the output has to show it for the game to be repeated.
    int64_t seed = static_cast<int64_t>(std::time(nullptr));
    bool json = false;
    bool free = false;
    Seat0Player seat0 = Seat0Player::kFighter;
    std::string progressIn, progressOut, recordPath;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that needs a value but stands last matches none of its branches and ends in
        // the final else. For example, "--room" as the last argument is reported as incomplete,
        // and args[++i] cannot run past the end.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--room" && hasValue) {
            // The index moves on inside the call, so args[i] in the message below is already the
            // refused value and no longer the option.
            if (!parseWhole(args[++i], 1, 10, roomId)) {
                err << "maho play-game: --room needs a room id 1..10, not '" << args[i] << "'\n";
                return 2;
            }
        } else if (arg == "--seed" && hasValue) {
            if (!parseWhole(args[++i], INT64_MIN, INT64_MAX, seed)) {
                err << "maho play-game: --seed needs a whole number, not '" << args[i] << "'\n";
                return 2;
            }
        } else if (arg == "--seat0" && hasValue) {
            if (!parseSeat0Player(args[++i], seat0)) {
                err << "maho play-game: --seat0 is 'fighter' or 'human-random', not '" << args[i] << "'\n";
                return 2;
            }
        } else if ((arg == "--progress" || arg == "--progress-out") && hasValue) {
            // One branch serves both options. arg still refers to the option's own text after ++i,
            // which is why it can choose the target here and name the option in the message below.
            std::string& path = arg == "--progress" ? progressIn : progressOut;
            path = args[++i];
            // An empty path means "not given" in the rest of the function. Accepting one from the
            // user would silently drop the option instead of reporting it.
            if (path.empty()) {
                err << "maho play-game: " << arg << " needs a file name, not an empty one\n";
                return 2;
            }
        } else if (arg == "--record" && hasValue) {
            recordPath = args[++i];
            if (recordPath.empty()) {
                err << "maho play-game: --record needs a file name, not an empty one\n";
                return 2;
            }
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--free") {
            free = true;
        } else {
            err << "maho play-game: unknown or incomplete argument '" << arg << "'\n";
            return 2;
        }
    }
    if (roomId < 0) {
        err << "maho play-game: --room ID is required (rooms are 1..10)\n";
        return 2;
    }
    // Written last, the JSON would replace the file just read (a save file would become JSON).
    if (!progressIn.empty() && !progressOut.empty() && isSameFile(progressIn, progressOut)) {
        err << "maho play-game: --progress and --progress-out name the same file '" << progressOut
            << "'; a save file named by --progress is written back by itself\n";
        return 2;
    }

    // Lines appended to a progress file would spoil it.
    for (const std::string* other : {&progressIn, &progressOut}) {
        // Paths that were not given are skipped before isSameFile is asked, so --record works
        // alone or with either progress option.
        if (!recordPath.empty() && !other->empty() && isSameFile(recordPath, *other)) {
            err << "maho play-game: --record names the progress file '" << *other << "'\n";
            return 2;
        }
    }

    // A progress of its own, so that the command leaves the application's single one alone.
    CxGameEntity progress;
    bool intoSave = false;  // --progress names a save file: the game is booked into it
    if (!progressIn.empty()) {
        std::string text, error;
        // The file is read as text first because its content, not its name, decides whether it is
        // loaded as a save file or as JSON.
        if (!readInputFile(progressIn, "the progress file", text, error)) {
            err << "maho play-game: " << error << "\n";
            return 1;
        }
        intoSave = isSaveFileText(text);
        if (intoSave) {
            // The path is resolved once and stored back, so that loading here and writeSaveFile
            // after the game use the same file. The JSON branch leaves it as typed for its
            // messages.
            progressIn = commandLinePath(progressIn);
            // The passcode goes into the progress before the file is loaded with it. If that step
            // fails, the || skips the loading, and error holds the reason from the step that
            // failed.
            if (!applySavePassCode(progress, "", error) || !loadSaveFile(progressIn, progress, error)) {
                err << "maho play-game: " << error << "\n";
                return 1;
            }
        } else {
            // With false as the last argument the parser throws no exception on bad input but
            // returns a discarded value, which the next test turns into a message and status 1.
            const nlohmann::json state = nlohmann::json::parse(text, nullptr, false);
            if (state.is_discarded()) {
                err << "maho play-game: the progress file '" << progressIn << "' is not JSON\n";
                return 1;
            }
            if (!progressFromJson(state, progress, error)) {
                err << "maho play-game: the progress file '" << progressIn << "': " << error << "\n";
                return 1;
            }
        }
    }
    // The cast loses nothing, as roomId is known to lie in 1..10 by now.
    const auto room = static_cast<uint32_t>(roomId);
    // This must come before playGame, which refuses a locked room or one whose fee is not covered.
    // It changes the same progress that is written after the game, so the opened room and the
    // added holdings are part of what the game starts from.
    if (free) openAndFundRoom(progress, room);

    PlayedGame game;
    // The recorder is built even without --record, then with an empty path. In that case playGame
    // gets a null pointer instead of it, so no game data reaches it.
    CxGameRecordWriter recorder(recordPath.empty() ? std::string() : commandLinePath(recordPath));
    const int state = playGame(progress, room, static_cast<long>(seed), seat0, game,
                               recordPath.empty() ? nullptr : &recorder);
    // Releases the autoreleased objects of the game here, ahead of both the error returns and the
    // output. What is printed below comes from game, progress and the room table.
    eng::AutoreleasePool::current().drain();
    // Leaving here means that no result is printed and neither the save file nor the
    // --progress-out file is written. The progress in memory is dropped, including whatever --free
    // added to it.
    if (state != CxMahoGame::kStartable) {
        err << "maho play-game: room " << room << " cannot be started: " << reasonText(state) << " ("
            << reasonKey(state) << ", state " << state << ")" << (free ? "" : "; --free opens and funds it")
            << "\n";
        return 1;
    }

    // Tested before any output and before the progress is written: a game with an incomplete
    // record ends with status 1 and leaves the progress files as they were.
    if (recorder.getFailures() > 0) {
        err << "maho play-game: the record is not complete: " << recorder.getLastError() << "\n";
        return 1;
    }

    // dump() without an indent puts each object on one line, which the one-object-per-line output
    // relies on. The rounds come first and the game line last.
    if (json) {
        for (const PlayedGameRound& round : game.rounds) out << roundLineJson(round).dump() << "\n";
        out << gameLineJson(game, progress).dump() << "\n";
    } else {
        const CxMahoRoom::Room& info = *CxMahoRoom::getWithId(room);
        out << "game in room " << room << " " << info.key << " (" << info.rounds
            << (info.rounds == 1 ? " round" : " rounds") << "), seed " << seed << ", seat 0 played by "
            << (seat0 == Seat0Player::kFighter ? "the first fighter" : "a random human") << "\n";
        for (const PlayedGameRound& round : game.rounds)
            printRound(round, static_cast<uint32_t>(info.rounds), out);
        printGame(game, progress, out);
    }

    // The results are already on the output at this point, so a failed write shows up as status 1
    // and a message after them. Scripts have to look at the status, not just at the printed game.
    if (intoSave) {
        std::string error;
        if (!writeSaveFile(progressIn, progress, error)) {
            err << "maho play-game: " << error << "\n";
            return 1;
        }
    }
    // Independent of the save file: a game booked into a save can also be exported as JSON in the
    // same run. If writing the save failed, this step is not reached.
    if (!progressOut.empty()) {
        // Replaced as a whole, as the save file is: a full disk leaves the previous file.
        const std::string text = progressToJson(progress).dump(2) + "\n";
        std::string reason;
        if (!eng::writeFileAtomically(commandLinePath(progressOut), text.data(), text.size(), &reason)) {
            err << "maho play-game: the progress file is not written: " << reason << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace maho_cli
