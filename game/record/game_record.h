// The record of a game as the match screen plays it: one JSON line per round (the stock, the
// deals, every turn and declaration, the result) and one for the end of the game; the round
// line's form and the reader of both lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/match/maho_box.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_koma.h"
#include "game/progress/game_entity_base.h"

/// What a record holds. A round line reads
///   {"type": "round", "room": R, "roundNo": n, "master": m,
///    "seats": [{"dealt": BOX, "final": BOX, "euphoria": 0|1, "clausa": 0|1} x4],
///    "turns": [{"seat": s, "taken": KOMA, "action": "put"|"drop"|"feint", "cell": c,
///               "timeout": true, "timeLeft": t} x144],
///    "declarations": [{"seat": s, "turn": i, "kind": "euphoria"|"clausa"}],
///    "result": RESULT, "stock": [KOMA x180], "progress": {"player": ..., "record": ...}}
/// with KOMA = [tribe, vocation, grade], BOX = nine KOMA in cell order (x + 3y) and RESULT as
/// `maho round` answers. `cell` is given for a put and a feint (a drop in the rules that the
/// screen shows as a put at that cell); `timeout` only on a drop forced by the human's clock;
/// `timeLeft` on seat 0's turns of a timed round: seat 0's seconds left after the turn. `stock`
/// is the shuffled stock before the deals in the rules' order: the last koma is the top, dealt
/// and taken first. A declaration's `turn` is the index of the turn whose koma was the last one
/// taken when it was made. `progress`, only on the first round of a game, is the player before
/// the game (before its fee): `playerJson` and the room's record. The game line is
/// `CxGameRecordJson::gameLineJson`.
class CxGameRecord {
  public:
    /// The longest line a record may hold (a round line takes about 10 KiB).
    static constexpr size_t kMaxLineBytes = size_t{1} << 20;
    static constexpr uint32_t kSeats = CxMahoGameRound::kMaxPlayers;

    /// What a turn did with the taken koma.
    enum class Action { kPut, kDrop, kFeint };

    struct Turn {
        uint32_t seat = 0;
        CxMahoKoma taken;
        Action action = Action::kDrop;
        int32_t cell = -1;     ///< the cell exchanged (put) or shown (feint); -1 for a drop
        bool timeout = false;  ///< a drop forced by seat 0's clock
        bool hasTimeLeft = false;
        float timeLeft = 0;  ///< seat 0's seconds left after the turn, in a timed round

        bool operator==(const Turn&) const = default;
    };

    struct Declaration {
        uint32_t seat = 0;
        uint32_t turn = 0;
        int kind = 0;  ///< `CxMahoPlayer::kDeclareEuphoria` or `kDeclareClausa`

        bool operator==(const Declaration&) const = default;
    };

    struct Seat {
        CxMahoBox dealt;
        CxMahoBox final;
        uint8_t euphoria = 0;
        uint8_t clausa = 0;
    };

    /// The player before a game: the four holdings by item kind, the level and the experience
    /// still needed for the next, and the record of the game's room.
    struct Progress {
        bool present = false;
        int32_t own[4] = {};
        uint32_t level = 0;
        uint32_t next = 0;
        CxGameEntityBase::RoomRecord record;
    };

    struct Round {
        uint32_t room = 0;
        uint32_t roundNo = 0;
        uint32_t master = 0;
        Seat seats[kSeats];
        std::vector<Turn> turns;
        std::vector<Declaration> declarations;
        CxMahoGameRound::Result result;
        CxMahoKomaList stock;
        Progress progress;
    };

    /// The end of a game, kept as read: replay compares it field by field.
    struct Game {
        uint32_t room = 0;
        nlohmann::json line;
    };

    struct Line {
        enum Kind { kRound, kGame };
        Kind kind = kRound;
        Round round;
        Game game;
    };

    /// The words of an action ("put", "drop", "feint") and of a declaration ("euphoria",
    /// "clausa"; "" for any other kind).
    static const char* actionWord(Action action);
    static const char* declarationWord(int kind);

    /// The player's part of `Progress` as `CxGameRecordJson::playerJson` writes it.
    static nlohmann::ordered_json progressPlayerJson(const Progress& progress);
    /// The line of a round, in the field order above.
    static nlohmann::ordered_json roundToJson(const Round& round);

    /// Reads one line of a record. Every field is checked: its presence, its type and range, and
    /// what a line can tell by itself (a stock of the 180 koma, declarations in turn order, a
    /// cell on puts and feints only); unknown fields are refused. False with the reason, naming
    /// the field ("turns[17].cell must be a whole number 0..8"), in `error`.
    static bool parseLine(std::string_view text, Line& out, std::string& error);
};
