// Touches and keys, as the window would deliver them: tap, press, move, release, key, tapNode.
#include <nlohmann/json.hpp>

#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/node.h"
#include "game/app/control/control_channel.h"
#include "game/app/control/control_commands.h"
#include "game/app/control/control_node_facts.h"
#include "game/app/control/control_node_query.h"

namespace CxControlCommands {
namespace {

using Answer = CxControlChannel::Answer;

// The mouse's touch: a drag through the channel is the left button held down.
constexpr int kTouchId = 0;

enum class Phase { kPress, kMove, kRelease };

// Null when the director has no view, so each command here checks this before it reads its fields
// or sends anything.
eng::GLView* view() {
    return eng::Director::getInstance()->getOpenGLView();
}

// Turns a point in design units into the view's frame pixels and hands it on as a touch event. The
// view is used unchecked, so callers must have found view() non-null first. No frame runs here;
// the caller runs one so that the game can react.
void deliver(Phase phase, const eng::Vec2& designPoint) {
    eng::GLView* target = view();
    const eng::Vec2 pixel = target->convertToFrame(designPoint);
    switch (phase) {
        case Phase::kPress:
            target->handleTouchBegin(kTouchId, pixel);
            break;
        case Phase::kMove:
            target->handleTouchMove(kTouchId, pixel);
            break;
        case Phase::kRelease:
            target->handleTouchEnd(kTouchId, pixel);
            break;
    }
}

// The success answer of the touch commands, echoing the point in design units as it was read, not
// the pixel it became.
Answer point(const eng::Vec2& at) {
    Answer answer = CxControlChannel::ok();
    answer["at"] = {at.x, at.y};
    return answer;
}

// A press and a release at one point, each followed by a frame, so the screen takes the press,
// then the release, then shows what the tap did.
void tapAt(const eng::Vec2& at, CxControlChannel& channel) {
    deliver(Phase::kPress, at);
    channel.runFrames(1);
    deliver(Phase::kRelease, at);
    channel.runFrames(1);
}

// One step of a drag, shared by press, move and release. Each is a command of its own, so the
// touch stays down between them and other commands can run while it is held. A point that cannot
// be read is answered before anything is delivered, so a failed command sends no touch and runs no
// frame.
Answer touchCommand(Phase phase, const nlohmann::json& command, CxControlChannel& channel) {
    if (!view()) return CxControlChannel::error("no view to touch");
    eng::Vec2 at;
    std::string error;
    if (!readPoint(command, at, error)) return CxControlChannel::error(error);
    deliver(phase, at);
    channel.runFrames(1);
    return point(at);
}

Answer tap(const nlohmann::json& command, CxControlChannel& channel) {
    if (!view()) return CxControlChannel::error("no view to touch");
    eng::Vec2 at;
    std::string error;
    if (!readPoint(command, at, error)) return CxControlChannel::error(error);
    tapAt(at, channel);
    return point(at);
}

// Finds the first shown node that matches and taps the middle of its box. The tap goes to a point,
// not to the node, so whatever takes touches at that point gets it.
Answer tapNode(const nlohmann::json& command, CxControlChannel& channel) {
    if (!view()) return CxControlChannel::error("no view to touch");
    const auto find = command.find("find");
    if (find == command.end()) return CxControlChannel::error("\"find\" names the node to tap");
    CxControlNodeQuery query;
    std::string error;
    if (!CxControlNodeQuery::parse(*find, query, error)) return CxControlChannel::error(error);
    eng::Node* node = query.findFirst();
    if (!node) return CxControlChannel::error("no shown node matches " + find->dump());
    // Described before the tap, which may take the node away.
    Answer answer = CxControlChannel::ok();
    answer["node"] = CxControlInspect::describe(node);
    const eng::Rect box = CxControlInspect::worldBox(node);
    // A box at (100, 50) of 40 by 20 is tapped at (120, 60). This centre comes from the unrounded
    // box, so it can differ slightly from one worked out from the rounded "box" in the answer.
    const eng::Vec2 centre(box.getMidX(), box.getMidY());
    answer["at"] = {centre.x, centre.y};
    tapAt(centre, channel);
    return answer;
}

// Sends the key down and up with a frame after each, like a tap. The name is resolved first, so an
// unknown key sends neither event.
Answer key(const nlohmann::json& command, CxControlChannel& channel) {
    if (!view()) return CxControlChannel::error("no view for keys");
    const auto name = command.find("name");
    if (name == command.end() || !name->is_string()) return CxControlChannel::error("\"name\" names the key");
    const auto code = keyFromName(name->get<std::string>());
    if (!code) return CxControlChannel::error("unknown key \"" + name->get<std::string>() + "\"");
    view()->handleKey(*code, true);
    channel.runFrames(1);
    view()->handleKey(*code, false);
    channel.runFrames(1);
    Answer answer = CxControlChannel::ok();
    answer["key"] = name->get<std::string>();
    return answer;
}

}  // namespace

// The table's handlers take only a command and the channel, so the three lambdas fix the phase
// that touchCommand needs.
void addInputCommands() {
    CxControlChannel::addCommand("tap", tap);
    CxControlChannel::addCommand("press", [](const nlohmann::json& c, CxControlChannel& ch) {
        return touchCommand(Phase::kPress, c, ch);
    });
    CxControlChannel::addCommand("move", [](const nlohmann::json& c, CxControlChannel& ch) {
        return touchCommand(Phase::kMove, c, ch);
    });
    CxControlChannel::addCommand("release", [](const nlohmann::json& c, CxControlChannel& ch) {
        return touchCommand(Phase::kRelease, c, ch);
    });
    CxControlChannel::addCommand("tapNode", tapNode);
    CxControlChannel::addCommand("key", key);
}

}  // namespace CxControlCommands
