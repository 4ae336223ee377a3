// Reading the game: scene, tree, screenshot, progress, the view, and the list of commands.
#include <SDL.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/render/gl_view_impl.h"
#include "engine/render/image.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "game/app/control/control_channel.h"
#include "game/app/control/control_commands.h"
#include "game/app/control/control_node_facts.h"
#include "game/app/start/application.h"
#include "game/progress/dump/save_dump.h"
#include "game/progress/game_entity.h"

namespace CxControlCommands {
namespace {

using Answer = CxControlChannel::Answer;

// Without a running scene the class name is an empty string, and without an application "started"
// is false; neither is an error.
Answer scene(const nlohmann::json&, CxControlChannel&) {
    Answer answer = CxControlChannel::ok();
    answer["scene"] = CxControlInspect::className(eng::Director::getInstance()->getRunningScene());
    const CxApplication* app = CxApplication::getInstance();
    answer["started"] = app && app->isStarted();
    return answer;
}

// The notification node hangs outside the running scene, so it is a second root with its own key,
// null when there is none.
Answer tree(const nlohmann::json&, CxControlChannel&) {
    eng::Director* director = eng::Director::getInstance();
    Answer answer = CxControlChannel::ok();
    answer["scene"] = CxControlInspect::tree(director->getRunningScene());
    if (eng::Node* notification = director->getNotificationNode())
        answer["notification"] = CxControlInspect::tree(notification);
    else
        answer["notification"] = nullptr;
    return answer;
}

// Writes the current picture to the file named by the command. No frame of the main loop runs, so
// taking a picture does not move the game on.
Answer screenshot(const nlohmann::json& command, CxControlChannel&) {
    const auto file = command.find("file");
    if (file == command.end() || !file->is_string() || file->get<std::string>().empty())
        return CxControlChannel::error("\"file\" names the PNG file to write");
    eng::Director* director = eng::Director::getInstance();
    // The cast gives null both when there is no view and when the view is of another kind, so one
    // check covers both.
    auto* view = dynamic_cast<eng::GLViewImpl*>(director->getOpenGLView());
    if (!view) return CxControlChannel::error("no window view to take a picture of");
    // The scene as it stands, drawn once more without letting time pass.
    director->visitScene();
    // The order matters: visiting the scene comes first, rendering draws the queue, and only then
    // is the frame captured.
    view->render(director->getRenderQueue(), director->getClearColor());
    eng::Image* image = view->captureFrame();
    const std::string path = file->get<std::string>();
    // A missing image stops here without a call on it, which is why the size can be read below
    // once `saved` is true.
    const bool saved = image && image->saveToFile(path, false);
    if (!saved) return CxControlChannel::error("the screenshot was not written to " + path);
    Answer answer = CxControlChannel::ok();
    answer["file"] = path;
    answer["width"] = image->getWidth();
    answer["height"] = image->getHeight();
    return answer;
}

// Gives the player's progress as JSON by saving it to a scratch file and reading that file back
// through the dump. It works from the state in memory, so it includes changes not yet saved.
Answer progress(const nlohmann::json&, CxControlChannel& channel) {
    CxGameEntity* player = CxGameEntity::ref();
    if (player->isProtected()) {
        // A refused save file: what is played now is never written, so there is no file to show.
        Answer answer = CxControlChannel::ok();
        answer["protected"] = true;
        answer["progress"] = nullptr;
        return answer;
    }
    std::string passCode;
    if (!CxGameEntityStore::readConfiguredPassCode(&passCode))
        return CxControlChannel::error("no save passcode in config_app.plist");
    const std::string& folder = channel.getScratchFolder();
    if (folder.empty()) return CxControlChannel::error("no scratch folder for the progress");

    // The progress in memory, written as the game would save it, into a file of the channel's:
    // the player's own save file and its due save stay as they are.
    const std::string path = (std::filesystem::path(folder) / "progress.xml").string();
    // Remembered before the flag is forced on for the write, both to restore it and to report it
    // as "unsaved".
    const bool unsaved = player->isDirtyStore();
    player->setDirtyStore();
    const bool written = player->saveFile(path);
    // The flag is put back both ways, whatever the write did to it, and before the result is
    // checked, so a failed write restores it too. Left set, it would mark a save as due that was
    // not; left clear, it would lose one that was.
    if (unsaved)
        player->setDirtyStore();
    else
        player->clearDirtyStore();
    if (!written) return CxControlChannel::error("the progress could not be written for reading");

    // Two separate entities do the reading, so the dump never loads into the player's own. Both
    // need the same passcode as the configured one.
    CxGameEntity inspector, checker;
    inspector.setPassCodeText(passCode);
    checker.setPassCodeText(passCode);
    auto json = CxGameSaveDump::dumpFile(path, inspector, checker);
    std::error_code ignored;
    // Removed before the result is checked, so a failed read leaves no file behind either. The
    // error_code form keeps a failed removal from throwing.
    std::filesystem::remove(path, ignored);
    if (!json) return CxControlChannel::error("the progress could not be read back");
    Answer answer = CxControlChannel::ok();
    answer["protected"] = false;
    answer["unsaved"] = unsaved;
    answer["progress"] = std::move(*json);
    return answer;
}

// Where the design area lies in the window, so that a test driving the window from outside (an X
// server's input) can turn a node's box into the window's own points.
Answer viewFacts(const nlohmann::json& command, CxControlChannel&) {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (!view) return CxControlChannel::error("no view");
    const eng::Size frame = view->getFrameSize();
    eng::Size window = frame;
    auto* impl = dynamic_cast<eng::GLViewImpl*>(view);
    // The frame is in pixels and the window in its own points, and the two can differ on a
    // high-density display. Headless, or when SDL gives no usable size, the frame size stands in
    // for the window's.
    if (impl && impl->getWindow() && !view->isHeadless()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(impl->getWindow(), &w, &h);
        if (w > 0 && h > 0) window = eng::Size(static_cast<float>(w), static_cast<float>(h));
    }
    const eng::Size design = view->getDesignResolutionSize();
    const eng::Rect viewport = view->getViewportRect();
    Answer answer = CxControlChannel::ok();
    answer["headless"] = view->isHeadless();
    answer["background"] = view->isInBackground();
    answer["fullscreen"] = view->isFullscreen();
    answer["frames"] = director->getTotalFrames();
    answer["window"] = {window.width, window.height};
    answer["frame"] = {frame.width, frame.height};
    answer["design"] = {design.width, design.height};
    answer["viewport"] = {viewport.origin.x, viewport.origin.y, viewport.size.width, viewport.size.height};
    // Either field alone is enough to enter, so a command with only "x" still goes through
    // readPoint and is not silently answered without a point.
    if (command.contains("x") || command.contains("y")) {
        eng::Vec2 at;
        std::string error;
        if (!readPoint(command, at, error)) return CxControlChannel::error(error);
        const eng::Vec2 pixel = view->convertToFrame(at);
        // Scales from frame pixels to window points: pixel 960 in a frame 1600 wide, with a window
        // 800 wide, gives 480.
        answer["point"] = {pixel.x * window.width / frame.width, pixel.y * window.height / frame.height};
    }
    return answer;
}

// Read from the table at the time of the call, so commands added by other code are listed as well.
Answer commands(const nlohmann::json&, CxControlChannel&) {
    Answer answer = CxControlChannel::ok();
    answer["commands"] = CxControlChannel::commandNames();
    return answer;
}

}  // namespace

void addReadCommands() {
    CxControlChannel::addCommand("scene", scene);
    CxControlChannel::addCommand("tree", tree);
    CxControlChannel::addCommand("screenshot", screenshot);
    CxControlChannel::addCommand("progress", progress);
    CxControlChannel::addCommand("view", viewFacts);
    CxControlChannel::addCommand("commands", commands);
}

}  // namespace CxControlCommands
