// Letting time pass: wait, and waitFor a node to be shown.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/scene/director.h"
#include "game/app/control/control_channel.h"
#include "game/app/control/control_commands.h"
#include "game/app/control/control_node_facts.h"
#include "game/app/control/control_node_query.h"

namespace CxControlCommands {
namespace {

using Answer = CxControlChannel::Answer;

// In seconds; used by waitFor when the command has no "timeout".
constexpr double kDefaultTimeout = 10;

// Reports the frames that the channel says it ran, which with a window depend on the clock and not
// only on `seconds`.
Answer wait(const nlohmann::json& command, CxControlChannel& channel) {
    double seconds = 0;
    std::string error;
    if (!readSeconds(command, "seconds", seconds, error)) return CxControlChannel::error(error);
    const int frames = channel.waitSeconds(seconds);
    Answer answer = CxControlChannel::ok();
    answer["frames"] = frames;
    answer["time"] = channel.getTime();
    return answer;
}

Answer waitFor(const nlohmann::json& command, CxControlChannel& channel) {
    const auto find = command.find("find");
    if (find == command.end()) return CxControlChannel::error("\"find\" names the node to wait for");
    CxControlNodeQuery query;
    std::string error;
    if (!CxControlNodeQuery::parse(*find, query, error)) return CxControlChannel::error(error);
    double timeout = kDefaultTimeout;
    // The field is optional, so it is read only when present; a present but unreadable one is an
    // error and does not fall back to the default.
    if (command.contains("timeout") && !readSeconds(command, "timeout", timeout, error))
        return CxControlChannel::error(error);

    // Frame by frame: the answer comes with the first frame that shows the node.
    const int limit = channel.framesFor(timeout);
    int frames = 0;
    // Looked for once before any frame, so a node already shown answers with 0 frames, and a limit
    // of 0 still gets one look.
    eng::Node* node = query.findFirst();
    // The limit counts frames, not clock time: at a frame interval of 1/60 s, a timeout of 0.5
    // allows 30 frames. The loop also stops once the director is ending.
    while (!node && frames < limit && !eng::Director::getInstance()->isEnding()) {
        channel.runFrames(1);
        ++frames;
        node = query.findFirst();
    }
    // The error answer also carries the frames and the time, so the caller knows how far the game
    // moved on while waiting.
    if (!node) {
        char within[48];
        std::snprintf(within, sizeof within, " within %g s", timeout);
        Answer answer = CxControlChannel::error("timeout: no shown node matched " + find->dump() + within);
        answer["frames"] = frames;
        answer["time"] = channel.getTime();
        return answer;
    }
    Answer answer = CxControlChannel::ok();
    // The node was found after the last frame and nothing has run since, so the pointer is still
    // current.
    answer["node"] = CxControlInspect::describe(node);
    answer["frames"] = frames;
    answer["time"] = channel.getTime();
    return answer;
}

}  // namespace

void addTimeCommands() {
    CxControlChannel::addCommand("wait", wait);
    CxControlChannel::addCommand("waitFor", waitFor);
}

}  // namespace CxControlCommands
