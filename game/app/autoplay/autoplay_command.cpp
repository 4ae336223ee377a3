// The control channel's "autoplay" command: starts, switches or stops autoplay at once.
#include "game/app/autoplay/autoplay_command.h"

#include <nlohmann/json.hpp>

#include "game/app/autoplay/autoplay.h"
#include "game/app/control/control_channel.h"

namespace CxAutoplayCommand {
namespace {

using Answer = CxControlChannel::Answer;

// Turns one JSON command into a start of the process's single autoplay object and answers with its
// state. Each field is checked before anything is applied, so a refused command leaves the current
// run as it was. The edits go into a copy of the present options, so a field left out keeps its
// last value. add puts the handler into the control channel's table, from where it is called with
// the parsed command.
Answer autoplay(const nlohmann::json& command, CxControlChannel&) {
    CxAutoplay* player = CxAutoplay::ref();
    const auto mode = command.find("mode");
    if (mode == command.end() || !mode->is_string())
        return CxControlChannel::error("\"mode\" is off, fighter, random or first");
    const std::optional<CxAutoplay::Mode> chosen = CxAutoplay::modeFromName(mode->get<std::string>());
    if (!chosen) return CxControlChannel::error("unknown autoplay mode \"" + mode->get<std::string>() + "\"");
    CxAutoplay::Options options = player->getOptions();
    options.mode = *chosen;
    if (const auto room = command.find("room"); room != command.end()) {
        // Only a non-negative JSON integer counts as unsigned, so -1, 2.0 and "3" are refused; 0,
        // the options' sign for the current room, is refused too.
        if (!room->is_number_unsigned() || room->get<uint32_t>() < 1 || room->get<uint32_t>() > 10)
            return CxControlChannel::error("\"room\" is a room id 1..10");
        options.roomId = room->get<uint32_t>();
    }
    if (const auto games = command.find("games"); games != command.end()) {
        if (!games->is_number_unsigned()) return CxControlChannel::error("\"games\" is a count of games");
        options.games = games->get<int>();
    }
    if (const auto seed = command.find("seed"); seed != command.end()) {
        if (!seed->is_number_unsigned()) return CxControlChannel::error("\"seed\" is a whole number");
        options.seed = seed->get<uint32_t>();
    }
    // getProblem returns a reference into the player, so the text is copied before start can touch
    // that state.
    const std::string problem = player->getProblem();
    player->start(options);
    Answer answer = CxControlChannel::ok();
    answer["mode"] = CxAutoplay::nameOf(player->getMode());
    answer["games"] = player->getGamesPlayed();
    answer["touches"] = player->getTouches();
    // Why the run before stopped on its own, when it did.
    if (!problem.empty()) answer["problem"] = problem;
    return answer;
}

}  // namespace

void add() {
    CxControlChannel::addCommand("autoplay", autoplay);
}

}  // namespace CxAutoplayCommand
