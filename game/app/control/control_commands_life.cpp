// The application's life, as the window's events would change it: background, foreground, quit.
#include <nlohmann/json.hpp>

#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "game/app/control/control_channel.h"
#include "game/app/control/control_commands.h"
#include "game/app/start/application.h"

namespace CxControlCommands {
namespace {

using Answer = CxControlChannel::Answer;

// Whether the application saved during `change`: true or false when it tried, null when not.
Answer lifeChange(bool background) {
    // Serves both directions: the flag is handed to the view, and a save made on the way is
    // noticed by comparing the application's save count before and after.
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view) return CxControlChannel::error("no view");
    CxApplication* app = CxApplication::getInstance();
    const uint64_t savesBefore = app ? app->getSaveCount() : 0;
    // Done only on the way out and before the state changes, so a press still held through the
    // channel is dropped first.
    if (background) view->cancelAllTouches();
    view->setInBackground(background);
    Answer answer = CxControlChannel::ok();
    answer["active"] = app ? app->isActive() : !background;
    // With a count of 3 before and 4 after, the last result is reported; 3 and 3 gives null. A
    // save that was counted but left no result reads as false.
    if (app && app->getSaveCount() != savesBefore)
        answer["saved"] = app->getLastSaveResult().value_or(false);
    else
        answer["saved"] = nullptr;
    return answer;
}

// Saves before asking for the end, so the answer can carry the result: null means no application
// or no save attempted.
Answer quit(const nlohmann::json&, CxControlChannel& channel) {
    Answer answer = CxControlChannel::ok();
    CxApplication* app = CxApplication::getInstance();
    const std::optional<bool> saved = app ? app->saveProgress() : std::nullopt;
    if (saved)
        answer["saved"] = *saved;
    else
        answer["saved"] = nullptr;
    channel.requestQuit();
    eng::Director::getInstance()->end();
    return answer;
}

}  // namespace

void addLifeCommands() {
    CxControlChannel::addCommand("background",
                                 [](const nlohmann::json&, CxControlChannel&) { return lifeChange(true); });
    CxControlChannel::addCommand("foreground",
                                 [](const nlohmann::json&, CxControlChannel&) { return lifeChange(false); });
    CxControlChannel::addCommand("quit", quit);
}

}  // namespace CxControlCommands
