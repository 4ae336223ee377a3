// The control channel's table and its loop of one command.
#include "game/app/control/control_channel.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/core/ref.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "game/app/control/control_commands.h"
#include "game/app/control/request/control_request.h"

namespace {

// Keeps a table from command names to handlers and turns each line of input into at most one line
// of answer. executeLine parses the line, execute finds the handler and puts the request's id in
// front of its answer, and the result is written out at once. The table is shared by all channels
// of the process and gets its built-in commands once, when a channel is made or the names are
// asked for. A handler receives the channel too, whose waiting methods drive the director's
// frames.
std::map<std::string, CxControlChannel::Handler>& table() {
    static std::map<std::string, CxControlChannel::Handler> commands;
    return commands;
}

void ensureBuiltins() {
    static std::once_flag once;
    std::call_once(once, [] { CxControlCommands::addBuiltins(); });
}

}  // namespace

bool CxControlChannel::addCommand(const std::string& name, Handler handler) {
    if (name.empty() || !handler) return false;
    // emplace leaves an existing entry alone, so the first handler of a name stays and a duplicate
    // gives false.
    return table().emplace(name, std::move(handler)).second;
}

std::vector<std::string> CxControlChannel::commandNames() {
    ensureBuiltins();
    std::vector<std::string> names;
    // The map is ordered by key, so the names come out sorted.
    for (const auto& [name, handler] : table()) names.push_back(name);
    return names;
}

CxControlChannel::CxControlChannel(std::ostream& out) : out_(out) {
    ensureBuiltins();
}

CxControlChannel::~CxControlChannel() {
    if (!scratch_.empty()) {
        // The overload with an error code does not throw over a file that cannot be removed, which
        // matters in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }
}

CxControlChannel::Answer CxControlChannel::ok() {
    Answer answer = Answer::object();
    answer["ok"] = true;
    return answer;
}

CxControlChannel::Answer CxControlChannel::error(const std::string& message) {
    Answer answer = Answer::object();
    answer["error"] = message;
    return answer;
}

void CxControlChannel::executeLine(const std::string& line) {
    nlohmann::json command;
    std::string refusal;
    const CxControlRequest::Line read = CxControlRequest::readLine(line, command, refusal);
    // A blank line gets no answer at all, so a client must not wait for one.
    if (read == CxControlRequest::Line::kBlank) return;
    const Answer answer = read == CxControlRequest::Line::kRefused ? error(refusal) : execute(command);
    // Replacing what is not UTF-8 (a node's text, say) keeps the answer a line of JSON.
    out_ << answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // The reader may be waiting at the other end of a pipe, so the answer must not linger in the
    // buffer.
    out_.flush();
    // A command ends like a frame: what it made and nobody kept goes.
    eng::AutoreleasePool::current().drain();
}

CxControlChannel::Answer CxControlChannel::execute(const nlohmann::json& command) {
    Answer answer;
    std::string name, refusal;
    if (!CxControlRequest::readName(command, name, refusal)) {
        // Only an object can carry an id, so anything else returns here. A refused object goes on,
        // so that its error still bears the id.
        if (!command.is_object()) return error(refusal);
        answer = error(refusal);
    } else {
        const auto handler = table().find(name);
        if (handler == table().end()) {
            answer = error("unknown command \"" + name + "\" (\"commands\" lists them)");
        } else {
            answer = handler->second(command, *this);
        }
    }
    if (const auto id = command.find("id"); id != command.end()) {
        // The id comes first, so a reader sees at once which command an answer is for.
        Answer withId = Answer::object();
        withId["id"] = *id;
        for (auto& [key, value] : answer.items()) withId[key] = value;
        answer = std::move(withId);
    }
    return answer;
}

void CxControlChannel::runFrames(int count) {
    eng::Director* director = eng::Director::getInstance();
    // Asked before each frame, since a frame may itself end the director.
    for (int i = 0; i < count && !director->isEnding(); ++i) director->mainLoop();
}

int CxControlChannel::framesFor(double seconds) const {
    // Written as a negation so that NaN, for which each comparison is false, gives 0 frames as
    // well.
    if (!(seconds > 0)) return 0;
    const double interval = eng::Director::getInstance()->getAnimationInterval();
    // Rounds to the nearest frame: at 60 frames a second 0.02 s is 1.2 frames and gives 1, while
    // 0.005 s is 0.3 and gives 0.
    return static_cast<int>(std::lround(seconds / interval));
}

int CxControlChannel::waitSeconds(double seconds) {
    // Without a window time is counted in frames, which run as fast as they can; with one the
    // steady clock decides and the frames that fitted in are counted.
    if (isHeadless()) {
        const int frames = framesFor(seconds);
        runFrames(frames);
        return frames;
    }
    eng::Director* director = eng::Director::getInstance();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int frames = 0;
    while (std::chrono::steady_clock::now() < until && !director->isEnding()) {
        director->mainLoop();
        ++frames;
    }
    return frames;
}

bool CxControlChannel::isHeadless() const {
    const eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    // No view at all counts as headless.
    return !view || view->isHeadless();
}

double CxControlChannel::getTime() const {
    const eng::Director* director = eng::Director::getInstance();
    const double seconds = static_cast<double>(director->getTotalFrames()) * director->getAnimationInterval();
    // Game time follows from the frames run, not from a clock, and is rounded to milliseconds: 100
    // frames at 1/60 s give 1.667.
    return std::round(seconds * 1000.0) / 1000.0;
}

const std::string& CxControlChannel::getScratchFolder() {
    // Made on first use and then kept. If making it fails, scratch_ stays empty, the caller gets
    // "" and the next call tries again.
    if (scratch_.empty()) {
        std::error_code failed;
        const std::filesystem::path base = std::filesystem::temp_directory_path(failed);
        std::string pattern =
            ((failed ? std::filesystem::path("/tmp") : base) / "maho-control-XXXXXX").string();
        // mkdtemp replaces the six X in place with a unique ending, so the string must be writable
        // and is stored only afterwards.
        if (::mkdtemp(pattern.data())) scratch_ = pattern;
    }
    return scratch_;
}
