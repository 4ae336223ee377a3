// The JSON lines of a played game.
#include "tools/maho/play_game_json.h"

#include "tools/maho/progress_json.h"
#include "tools/maho/round_json.h"

namespace maho_cli {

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

nlohmann::ordered_json playerJson(const CxGameEntityBase& progress) {
    uint32_t next = 0;
    const uint32_t level = progress.getLevel(&next);
    return {{"level", level},
            {"experience", progress.getItemOwn(kGameItemExperience)},
            {"coin", progress.getItemOwn(kGameItemCoin)},
            {"ticket", progress.getItemOwn(kGameItemTicket)},
            {"btally", progress.getItemOwn(kGameItemBtally)},
            {"next", next}};
}

nlohmann::ordered_json gameLineJson(const PlayedGame& game, const CxGameEntityRecord& progress) {
    nlohmann::ordered_json seats = nlohmann::ordered_json::array();
    for (int seat = 0; seat < 4; ++seat) {
        const CxMahoGame::Record::Seat& entry = game.record.seats[seat];
        seats.push_back({{"score", entry.score},
                         {"place", entry.place},
                         {"roundsWon", entry.roundsWon},
                         {"gameReward", rewardToJson(entry.gameReward)}});
    }
    nlohmann::ordered_json json;
    json["type"] = "game";
    json["room"] = game.roomId;
    json["seed"] = game.seed;
    json["ranking"] = game.ranking;
    json["seats"] = seats;
    json["player"] = playerJson(progress);
    if (const CxGameEntityBase::RoomRecord* record = progress.getRoomRecord(game.roomId))
        json["record"] = roomRecordToJson(*record);
    return json;
}

}  // namespace maho_cli
