// JSON forms of round results and played rounds.
#include "tools/maho/round_json.h"

#include "game/match/maho_player.h"
#include "game/match/maho_room.h"

namespace maho_cli {

// Turns a played round into one ordered JSON object: the deals, the turns, then the final boxes,
// hands and result. Boxes become arrays of koma in cell order, and enum values become words
// through the two small switches. Keys that have no meaning for a deal or a turn are left out
// instead of being written with a filler value.
const char* actionWord(PlayedTurn::Action action) {
    switch (action) {
        case PlayedTurn::kPut: return "put";
        case PlayedTurn::kFeint: return "feint";
        default: return "drop";
    }
}

// Anything other than the two declarations gives an empty string; playedRoundToJson asks only for
// nonzero values.
const char* declareWord(int declared) {
    switch (declared) {
        case CxMahoPlayer::kDeclareEuphoria: return "euphoria";
        case CxMahoPlayer::kDeclareClausa: return "clausa";
        default: return "";
    }
}

nlohmann::ordered_json playedRoundToJson(const PlayedRound& played) {
    // The lookup is dereferenced directly, so the round must name an existing room. playRound
    // stores the id only after the same lookup has succeeded.
    const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(played.roomId);
    auto box = [](const CxMahoBox& b) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        for (const CxMahoKoma& koma : b.cells) cells.push_back(komaToJson(koma));
        return cells;
    };

    nlohmann::ordered_json deals = nlohmann::ordered_json::array();
    for (const PlayedDeal& deal : played.deals) {
        nlohmann::ordered_json entry;
        entry["seat"] = deal.seat;
        entry["proposed"] = deal.proposed;
        // A box dealt from the top of the stock had no plan behind it, so its entry holds just the
        // seat, the flag and the box.
        if (deal.proposed) {
            entry["target"] = deal.target;
            entry["ids"] = deal.ids;
            entry["proposal"] = box(deal.proposal);
        }
        entry["box"] = box(deal.box);
        deals.push_back(entry);
    }

    nlohmann::ordered_json turns = nlohmann::ordered_json::array();
    for (const PlayedTurn& turn : played.turns) {
        nlohmann::ordered_json entry;
        entry["seat"] = turn.seat;
        entry["taken"] = komaToJson(turn.taken);
        entry["action"] = actionWord(turn.action);
        // A plain drop keeps the cell at -1 and gets no key. A feint at column 2, row 1 is written
        // as cell 5 (2 + 3 * 1).
        if (turn.cell >= 0) entry["cell"] = turn.cell;
        entry["discarded"] = komaToJson(turn.discarded);
        // A refused declaration is recorded too, with "accepted" false.
        if (turn.declared != 0) {
            entry["declare"] = declareWord(turn.declared);
            entry["accepted"] = turn.accepted;
        }
        entry["stock"] = turn.stockLeft;
        turns.push_back(entry);
    }

    nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
    nlohmann::ordered_json hands = nlohmann::ordered_json::array();
    // The position in both arrays is the seat number.
    for (int seat = 0; seat < 4; ++seat) {
        boxes.push_back(box(played.boxes[seat]));
        hands.push_back(played.hands[seat]);
    }

    nlohmann::ordered_json json;
    json["room"] = played.roomId;
    json["key"] = room.key;
    json["seed"] = played.seed;
    json["master"] = played.master;
    json["deals"] = deals;
    json["turns"] = turns;
    json["boxes"] = boxes;
    json["hands"] = hands;
    json["result"] = resultToJson(played.result, 4);
    return json;
}

}  // namespace maho_cli
