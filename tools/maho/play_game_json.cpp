// The JSON lines of a played game.
#include "tools/maho/play_game_json.h"

#include "tools/maho/progress_json.h"
#include "tools/maho/round_json.h"

namespace maho_cli {

// Builds the two JSON lines of a played game: one object for a finished round and one for the
// finished game. Both are ordered objects, so the keys appear in the order they are added here.
// Rewards and results go through converters shared with the game record, and the whole-game line
// starts from the record's own line.
nlohmann::ordered_json roundLineJson(const PlayedGameRound& round) {
    nlohmann::ordered_json seats = nlohmann::ordered_json::array();
    for (int seat = 0; seat < 4; ++seat) {
        const CxMahoGame::Record::Seat& entry = round.record.seats[seat];
        seats.push_back({{"score", entry.score},
                         {"prevScore", entry.prevScore},
                         {"roundsWon", entry.roundsWon},
                         {"roundReward", rewardToJson(entry.roundReward)},
                         {"euphoria", round.euphoria[seat]},
                         {"clausa", round.clausa[seat]},
                         {"hands", round.hands[seat]}});
    }
    nlohmann::ordered_json json;
    json["type"] = "round";
    json["roundNo"] = round.roundNo;
    json["master"] = round.master;
    json["result"] = resultToJson(round.result, 4);
    json["seats"] = seats;
    return json;
}

nlohmann::ordered_json gameLineJson(const PlayedGame& game, const CxGameEntityRecord& progress) {
    // The game record's line, with the seed that repeats the game after the room.
    const nlohmann::ordered_json line =
        CxGameRecordJson::gameLineJson(game.roomId, game.record, game.ranking, progress);
    nlohmann::ordered_json json;
    // An ordered object appends new keys at its end, so the seed can follow the room only if the
    // items are copied one by one. The seed is written only when the line has a "room" key.
    for (const auto& item : line.items()) {
        json[item.key()] = item.value();
        if (item.key() == "room") json["seed"] = game.seed;
    }
    return json;
}

}  // namespace maho_cli
