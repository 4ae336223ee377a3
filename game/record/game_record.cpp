// The round line of a game record and the reader of record lines.
#include "game/record/game_record.h"

#include <cmath>

#include "game/match/maho_player.h"
#include "game/match/maho_room.h"
#include "game/progress/game_item.h"
#include "game/record/game_record_json.h"
#include "game/record/json_fields.h"

namespace {

using CxJsonFields::checkObject;
using CxJsonFields::checkRequired;
using CxJsonFields::readNumber;
using CxJsonFields::readNumberIn;
using Json = nlohmann::json;

// Builds the path of an array element for error texts: at("turns", 17) gives "turns[17]", to which
// the readers append a field name such as ".cell".
std::string at(const std::string& where, size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

// Joins the path and the reason so that the sentence reads well. A value that isn't a triple gives
// a reason starting with "must", so a space is enough: "stock[5] must be a [tribe, vocation,
// grade] triple". A bad number inside a triple names its own field, so a colon goes between:
// "stock[5]: grade must be an integer ...".
bool readKoma(const Json& value, const std::string& where, CxMahoKoma& koma, std::string& error) {
    std::string reason;
    if (CxGameRecordJson::parseKoma(value, koma, reason)) return true;
    // This repeats parseKoma's own shape test, because the reason for a bad field also contains
    // "must" and only its start differs.
    const bool notTriple = !value.is_array() || value.size() != 3;
    error = where + (notTriple ? " " : ": ") + reason;
    return false;
}

// Follows the joining rule of readKoma, but tells the cases apart by how the reason begins.
// parseBox starts with "must" when the whole array is wrong, and with "cell 4" or "cells 2 and 7"
// when the fault lies inside it, which needs the colon.
bool readBox(const Json& value, const std::string& where, CxMahoBox& box, std::string& error) {
    std::string reason;
    if (CxGameRecordJson::parseBox(value, box, reason)) return true;
    error = where + (reason.rfind("must", 0) == 0 ? " " : ": ") + reason;
    return false;
}

bool readFlag(const Json& value, const std::string& where, uint8_t& flag, std::string& error) {
    return readNumberIn(value, where, 0, 1, flag, error);
}

// The order inside the && chain matters. The presence check has to pass before value["dealt"] and
// the others are evaluated, since operator[] on a const JSON object requires the key to exist. The
// first failure ends the chain and leaves its text in error.
bool readSeat(const Json& value, const std::string& where, CxGameRecord::Seat& seat, std::string& error) {
    return checkObject(value, where, {"dealt", "final", "euphoria", "clausa"}, error) &&
           checkRequired(value, where, {"dealt", "final", "euphoria", "clausa"}, error) &&
           readBox(value["dealt"], where + ".dealt", seat.dealt, error) &&
           readBox(value["final"], where + ".final", seat.final, error) &&
           readFlag(value["euphoria"], where + ".euphoria", seat.euphoria, error) &&
           readFlag(value["clausa"], where + ".clausa", seat.clausa, error);
}

// Reads the fields in dependency order: the action comes before cell and timeout, because it
// decides whether those two are allowed. On failure the turn may be partly filled, so the caller
// must not use it.
bool readTurn(const Json& value, const std::string& where, CxGameRecord::Turn& turn, std::string& error) {
    using Action = CxGameRecord::Action;
    // Cell, timeout and timeLeft are known but not required here. Whether a cell must be present
    // depends on the action, which is checked further down.
    if (!checkObject(value, where, {"seat", "taken", "action", "cell", "timeout", "timeLeft"}, error) ||
        !checkRequired(value, where, {"seat", "taken", "action"}, error) ||
        !readNumberIn(value["seat"], where + ".seat", 0, CxGameRecord::kSeats - 1, turn.seat, error) ||
        !readKoma(value["taken"], where + ".taken", turn.taken, error))
        return false;
    const Json& action = value["action"];
    // The type test has to come first, because get_ref throws when the value doesn't hold a
    // string.
    if (!action.is_string()) {
        error = where + ".action must be \"put\", \"drop\" or \"feint\"";
        return false;
    }
    const std::string& word = action.get_ref<const std::string&>();
    if (word == "put") {
        turn.action = Action::kPut;
    } else if (word == "drop") {
        turn.action = Action::kDrop;
    } else if (word == "feint") {
        turn.action = Action::kFeint;
    } else {
        // Only the first 40 bytes of the unknown word are quoted, which keeps the message short
        // even when the line holds a huge string.
        error = where + ".action: unknown action \"" + word.substr(0, 40) + "\" (put, drop or feint)";
        return false;
    }
    // A cell on a drop is refused rather than ignored, so an accepted drop is always stored with
    // cell -1. This matches roundToJson, which writes no cell for a drop. A put and a feint both
    // need a cell from 0 to kCellCount - 1.
    if (turn.action == Action::kDrop) {
        if (value.contains("cell")) {
            error = where + ".cell: a drop has no cell";
            return false;
        }
        turn.cell = -1;
    } else if (!checkRequired(value, where, {"cell"}, error) ||
               !readNumberIn(value["cell"], where + ".cell", 0, CxMahoBox::kCellCount - 1, turn.cell,
                             error)) {
        return false;
    }
    // An absent timeout means false. An explicit false is accepted with any action, while true is
    // accepted only with a drop.
    turn.timeout = false;
    if (value.contains("timeout")) {
        if (!value["timeout"].is_boolean()) {
            error = where + ".timeout must be true or false";
            return false;
        }
        turn.timeout = value["timeout"].get<bool>();
        if (turn.timeout && turn.action != Action::kDrop) {
            error = where + ".timeout: only a drop is forced by the clock";
            return false;
        }
    }
    // Presence is kept in its own flag, because 0 seconds left is a valid reading and can't stand
    // for "not given".
    turn.hasTimeLeft = value.contains("timeLeft");
    turn.timeLeft = 0;
    if (turn.hasTimeLeft) {
        const Json& left = value["timeLeft"];
        // The -1 is a placeholder that avoids calling get on something that isn't a number, which
        // would throw. The test below refuses such a value anyway.
        const double seconds = left.is_number() ? left.get<double>() : -1;
        if (!left.is_number() || !std::isfinite(seconds) || seconds < 0 || seconds > 1e6) {
            error = where + ".timeLeft must be a number of seconds, 0 or more";
            return false;
        }
        // The range is checked on the double before it is narrowed. The stored float can therefore
        // differ slightly from the decimal in the line.
        turn.timeLeft = static_cast<float>(seconds);
    }
    return true;
}

// The turn index is read without an upper limit here. The order of the declarations among
// themselves is checked by readRound, which sees the whole list.
bool readDeclaration(const Json& value, const std::string& where, CxGameRecord::Declaration& declaration,
                     std::string& error) {
    if (!checkObject(value, where, {"seat", "turn", "kind"}, error) ||
        !checkRequired(value, where, {"seat", "turn", "kind"}, error) ||
        !readNumberIn(value["seat"], where + ".seat", 0, CxGameRecord::kSeats - 1, declaration.seat, error) ||
        !readNumber(value["turn"], where + ".turn", declaration.turn, error))
        return false;
    const Json& kind = value["kind"];
    // The is_string test guards get_ref in both branches, so a number or null falls through to the
    // error instead of throwing.
    if (kind.is_string() && kind.get_ref<const std::string&>() == "euphoria") {
        declaration.kind = CxMahoPlayer::kDeclareEuphoria;
    } else if (kind.is_string() && kind.get_ref<const std::string&>() == "clausa") {
        declaration.kind = CxMahoPlayer::kDeclareClausa;
    } else {
        error = where + ".kind must be \"euphoria\" or \"clausa\"";
        return false;
    }
    return true;
}

// The stock: the 180 koma of the full set, each once.
bool readStock(const Json& value, CxMahoKomaList& stock, std::string& error) {
    // The exact length matters for more than the message: together with the duplicate check below,
    // it proves that no koma is missing. 180 entries that are all different fill all 180 places of
    // seenAt.
    if (!value.is_array() || value.size() != static_cast<size_t>(CxMahoKoma::kFullSetSize)) {
        error = "stock must list the " + std::to_string(CxMahoKoma::kFullSetSize) + " koma of the full set";
        return false;
    }
    stock.clear();
    // For each koma of the full set, the position where it was first met, or -1 if it hasn't come
    // up yet. Keeping the position instead of a flag lets the error name both places.
    std::vector<int> seenAt(CxMahoKoma::kFullSetSize, -1);
    for (size_t i = 0; i < value.size(); ++i) {
        CxMahoKoma koma;
        if (!readKoma(value[i], at("stock", i), koma, error)) return false;
        // Numbers the koma with the grade running fastest, then the vocation, then the tribe.
        // Adding one to the vocation moves the index by kGradeCount, so different triples within
        // the limits get different indexes. readKoma has already checked those limits, and seenAt
        // relies on that.
        const int index =
            (koma.tribe * CxMahoKoma::kVocationCount + koma.vocation) * CxMahoKoma::kGradeCount + koma.grade;
        if (seenAt[index] >= 0) {
            error = at("stock", i) + " holds the koma of stock[" + std::to_string(seenAt[index]) +
                    "] again; the stock holds each koma once";
            return false;
        }
        seenAt[index] = static_cast<int>(i);
        // The order of the line is kept, and it carries meaning: the last koma is the top of the
        // stock.
        stock.push_back(koma);
    }
    return true;
}

// Reads the player's part first, then the room record, and ties that record to the room of the
// round.
bool readProgress(const Json& value, uint32_t room, CxGameRecord::Progress& progress, std::string& error) {
    static const char* const kOwnKeys[4] = {"experience", "coin", "ticket", "btally"};
    // The keys are looked up by item kind and the values land in own[kind], so kOwnKeys must
    // follow the numbering of the item constants. Renumbering them stops the build here instead of
    // silently swapping, say, coins and tickets.
    static_assert(kGameItemExperience == 0 && kGameItemCoin == 1 && kGameItemTicket == 2 &&
                  kGameItemBtally == 3);
    if (!checkObject(value, "progress", {"player", "record"}, error) ||
        !checkRequired(value, "progress", {"player", "record"}, error))
        return false;
    const Json& player = value["player"];
    if (!checkObject(player, "progress.player", {"level", "experience", "coin", "ticket", "btally", "next"},
                     error) ||
        !checkRequired(player, "progress.player", {"level", "experience", "coin", "ticket", "btally", "next"},
                       error) ||
        !readNumber(player["level"], "progress.player.level", progress.level, error) ||
        !readNumber(player["next"], "progress.player.next", progress.next, error))
        return false;
    for (int kind = 0; kind < 4; ++kind)
        if (!readNumber(player[kOwnKeys[kind]], std::string("progress.player.") + kOwnKeys[kind],
                        progress.own[kind], error))
            return false;
    // roomRecordFromJson leaves the fields that the line omits as they were, so the record has to
    // start from its defaults.
    progress.record = CxGameEntityBase::RoomRecord();
    const Json& record = value["record"];
    if (!CxGameRecordJson::roomRecordFromJson(record, "progress.record", progress.record, error))
        return false;
    // The reader treats each counter as optional, so the presence of "id" is tested separately
    // from its value. A record of room 2 in a round of room 3 is refused.
    if (!record.contains("id") || progress.record.id != room) {
        error = "progress.record must be the record of room " + std::to_string(room) + ", with its \"id\"";
        return false;
    }
    // Set last, so present is true only when the whole part was read.
    progress.present = true;
    return true;
}

// Checks the plain numbers first, then the seats, turns, declarations, result and stock, and the
// optional progress at the end. Reading stops at the first fault, so error describes one problem
// even if the line has several.
bool readRound(const Json& value, CxGameRecord::Round& round, std::string& error) {
    // "type" is in the known fields but not among the required ones, because parseLine has already
    // read it to get here.
    if (!checkObject(value, "the round line",
                     {"type", "room", "roundNo", "master", "seats", "turns", "declarations", "result",
                      "stock", "progress"},
                     error) ||
        !checkRequired(value, "the round line",
                       {"room", "roundNo", "master", "seats", "turns", "declarations", "result", "stock"},
                       error) ||
        !readNumberIn(value["room"], "room", 1, CxMahoRoom::kCount, round.room, error) ||
        !readNumberIn(value["roundNo"], "roundNo", 1, 1000, round.roundNo, error) ||
        !readNumberIn(value["master"], "master", 0, CxGameRecord::kSeats - 1, round.master, error))
        return false;
    // An id within 1..kCount isn't enough; the room table must also return an entry for it.
    if (!CxMahoRoom::getWithId(round.room)) {
        error = "room: no room with id " + std::to_string(round.room);
        return false;
    }

    const Json& seats = value["seats"];
    if (!seats.is_array() || seats.size() != CxGameRecord::kSeats) {
        error = "seats must list the four seats";
        return false;
    }
    for (uint32_t seat = 0; seat < CxGameRecord::kSeats; ++seat)
        if (!readSeat(seats[seat], at("seats", seat), round.seats[seat], error)) return false;

    const Json& turns = value["turns"];
    if (!turns.is_array()) {
        error = "turns must be an array of turns";
        return false;
    }
    // Sizes the list up front with default turns, which also discards turns left from an earlier
    // line when the caller reuses the same Line.
    round.turns.assign(turns.size(), CxGameRecord::Turn());
    for (size_t i = 0; i < turns.size(); ++i)
        if (!readTurn(turns[i], at("turns", i), round.turns[i], error)) return false;

    const Json& declarations = value["declarations"];
    if (!declarations.is_array()) {
        error = "declarations must be an array of declarations";
        return false;
    }
    round.declarations.assign(declarations.size(), CxGameRecord::Declaration());
    for (size_t i = 0; i < declarations.size(); ++i) {
        CxGameRecord::Declaration& declaration = round.declarations[i];
        if (!readDeclaration(declarations[i], at("declarations", i), declaration, error)) return false;
        // Equal turns are allowed, since several declarations can follow the same koma. Turns 17,
        // 17, 20 pass; 20 followed by 17 is refused at the later entry.
        if (i > 0 && declaration.turn < round.declarations[i - 1].turn) {
            error = at("declarations", i) + ".turn: the declarations are listed in turn order";
            return false;
        }
    }

    if (!CxGameRecordJson::parseResult(value["result"], round.result, error) ||
        !readStock(value["stock"], round.stock, error))
        return false;
    // Cleared before the optional read, so a round without progress doesn't keep the one from a
    // Line used before.
    round.progress = CxGameRecord::Progress();
    return !value.contains("progress") || readProgress(value["progress"], round.room, round.progress, error);
}

bool readGame(const Json& value, CxGameRecord::Game& game, std::string& error) {
    // The fields are compared with what the rules give; only what replay needs to find the game
    // is read here.
    if (!checkObject(value, "the game line", {"type", "room", "ranking", "seats", "player", "record"},
                     error) ||
        !checkRequired(value, "the game line", {"room", "ranking", "seats", "player", "record"}, error) ||
        !readNumberIn(value["room"], "room", 1, CxMahoRoom::kCount, game.room, error))
        return false;
    // Keeps a copy, because the parsed value belongs to parseLine and ends with that call.
    game.line = value;
    return true;
}

}  // namespace

// Gives the words that readTurn accepts, so the two must change together. Any value other than a
// put or a feint is written as "drop".
const char* CxGameRecord::actionWord(Action action) {
    switch (action) {
        case Action::kPut:
            return "put";
        case Action::kFeint:
            return "feint";
        default:
            return "drop";
    }
}

// The inverse of the kind test in readDeclaration. The empty word for an unknown kind isn't one
// that readDeclaration accepts.
const char* CxGameRecord::declarationWord(int kind) {
    switch (kind) {
        case CxMahoPlayer::kDeclareEuphoria:
            return "euphoria";
        case CxMahoPlayer::kDeclareClausa:
            return "clausa";
        default:
            return "";
    }
}

nlohmann::ordered_json CxGameRecord::progressPlayerJson(const Progress& progress) {
    return {{"level", progress.level},
            {"experience", progress.own[kGameItemExperience]},
            {"coin", progress.own[kGameItemCoin]},
            {"ticket", progress.own[kGameItemTicket]},
            {"btally", progress.own[kGameItemBtally]},
            {"next", progress.next}};
}

// Writes what readRound reads back. Optional fields are left out rather than written with a
// default, which matters for cell: the reader refuses it on a drop. ordered_json keeps the order
// of insertion, so the order of the assignments below is the order of the fields in the line.
nlohmann::ordered_json CxGameRecord::roundToJson(const Round& round) {
    using CxGameRecordJson::boxToJson;
    using CxGameRecordJson::komaToJson;
    nlohmann::ordered_json seats = nlohmann::ordered_json::array();
    for (const Seat& seat : round.seats)
        seats.push_back({{"dealt", boxToJson(seat.dealt)},
                         {"final", boxToJson(seat.final)},
                         {"euphoria", seat.euphoria},
                         {"clausa", seat.clausa}});
    nlohmann::ordered_json turns = nlohmann::ordered_json::array();
    for (const Turn& turn : round.turns) {
        nlohmann::ordered_json entry;
        entry["seat"] = turn.seat;
        entry["taken"] = komaToJson(turn.taken);
        entry["action"] = actionWord(turn.action);
        if (turn.action != Action::kDrop) entry["cell"] = turn.cell;
        if (turn.timeout) entry["timeout"] = true;
        // Written whenever it was given, even at 0, so that a turn ending with no time left
        // differs from an untimed one.
        if (turn.hasTimeLeft) entry["timeLeft"] = turn.timeLeft;
        turns.push_back(entry);
    }
    nlohmann::ordered_json declarations = nlohmann::ordered_json::array();
    for (const Declaration& declaration : round.declarations)
        declarations.push_back({{"seat", declaration.seat},
                                {"turn", declaration.turn},
                                {"kind", declarationWord(declaration.kind)}});
    nlohmann::ordered_json stock = nlohmann::ordered_json::array();
    for (const CxMahoKoma& koma : round.stock) stock.push_back(komaToJson(koma));

    nlohmann::ordered_json json;
    json["type"] = "round";
    json["room"] = round.room;
    json["roundNo"] = round.roundNo;
    json["master"] = round.master;
    json["seats"] = seats;
    json["turns"] = turns;
    json["declarations"] = declarations;
    json["result"] = CxGameRecordJson::resultToJson(round.result, kSeats);
    json["stock"] = stock;
    // A Progress that isn't present holds only defaults, and writing them would look like a real
    // player with nothing.
    if (round.progress.present)
        json["progress"] = {{"player", progressPlayerJson(round.progress)},
                            {"record", CxGameRecordJson::roomRecordToJson(round.progress.record)}};
    return json;
}

// Works in stages: size, JSON syntax, the type word, then the reader for that type. Only the
// matching member of out is written, so the caller must look at kind before using round or game.
// After false, out may be partly filled.
bool CxGameRecord::parseLine(std::string_view text, Line& out, std::string& error) {
    // Tested before parsing, so an oversized text costs no parsing work. A line of exactly
    // kMaxLineBytes still passes; the shift by 20 turns bytes into MiB.
    if (text.size() > kMaxLineBytes) {
        error = "the line is longer than " + std::to_string(kMaxLineBytes >> 20) + " MiB";
        return false;
    }
    // The last argument turns exceptions off: a syntax error gives a discarded value, which the
    // next test turns into an ordinary error text.
    const Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        error = "the line is not valid JSON (a truncated line?)";
        return false;
    }
    if (!value.is_object() || !value.contains("type") || !value["type"].is_string()) {
        error = "expected an object with a \"type\" of \"round\" or \"game\"";
        return false;
    }
    const std::string& type = value["type"].get_ref<const std::string&>();
    if (type == "round") {
        out.kind = Line::kRound;
        return readRound(value, out.round, error);
    }
    if (type == "game") {
        out.kind = Line::kGame;
        return readGame(value, out.game, error);
    }
    error = "type must be \"round\" or \"game\", not \"" + type.substr(0, 40) + "\"";
    return false;
}
