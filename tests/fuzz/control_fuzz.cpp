// Fuzzes the control channel's reading of command lines: any bytes, split into lines as the
// channel's input splits them, must be skipped, refused with a reason or read into a command
// whose fields read or are refused with a reason, without a fault; every answer the channel
// would build from them must write out as JSON. A "find" that reads is matched against the
// nodes of a small fixed screen.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "game/app/control/request/control_fields.h"
#include "game/app/control/request/control_find.h"
#include "game/app/control/request/control_request.h"

namespace {

using Answer = nlohmann::ordered_json;

void check(bool condition) {
    if (!condition) std::abort();
}

// One node of the fixed screen.
struct Shown final : CxControlNodeFacts {
    int tagValue = -1;
    std::string nameValue, keyValue, classValue;
    std::optional<std::string> textValue, imageValue;

    int tag() const override { return tagValue; }
    std::string_view name() const override { return nameValue; }
    std::optional<std::string> text() const override { return textValue; }
    std::string_view textKey() const override { return keyValue; }
    std::optional<std::string> image() const override { return imageValue; }
    std::string className() const override { return classValue; }
};

const std::vector<Shown>& screen() {
    static const std::vector<Shown> nodes = [] {
        std::vector<Shown> list(5);
        list[0].classValue = "Scene";
        list[1].tagValue = 7;
        list[1].nameValue = "play";
        list[1].classValue = "Label";
        list[1].textValue = "Play";
        list[1].keyValue = "title_play";
        list[2].tagValue = 42;
        list[2].classValue = "Sprite";
        list[2].imageValue = "images/gu_back03.png";
        list[3].tagValue = 42;
        list[3].nameValue = "frame";
        list[3].classValue = "Scale9Sprite";
        list[3].imageValue = "dialog_frame";
        list[4].classValue = "MenuItemLabel";
        list[4].nameValue = "\xe3\x81\x82";
        list[4].textValue = "";
        return list;
    }();
    return nodes;
}

// The answer as the channel writes it: the id first, then the rest.
void writeAnswer(const nlohmann::json& command, const Answer& answer) {
    Answer out = Answer::object();
    if (command.is_object()) {
        if (const auto id = command.find("id"); id != command.end()) out["id"] = *id;
    }
    for (const auto& [key, value] : answer.items()) out[key] = value;
    (void)out.dump();
}

Answer refusal(const std::string& reason) {
    check(!reason.empty());
    Answer answer = Answer::object();
    answer["error"] = reason;
    return answer;
}

// Every field reader of the built-in commands, on whatever the command holds.
void readFields(const nlohmann::json& command) {
    std::string error;
    eng::Vec2 at;
    if (CxControlCommands::readPoint(command, at, error)) {
        check(std::isfinite(at.x) && std::isfinite(at.y));
    } else {
        writeAnswer(command, refusal(error));
    }
    for (const char* field : {"seconds", "timeout"}) {
        double seconds = -1;
        if (CxControlCommands::readSeconds(command, field, seconds, error)) {
            check(seconds >= 0 && seconds <= CxControlCommands::kLongestWait);
        } else {
            writeAnswer(command, refusal(error));
        }
    }
    if (const auto name = command.find("name"); name != command.end() && name->is_string()) {
        const auto key = CxControlCommands::keyFromName(name->get<std::string>());
        Answer answer = key ? Answer{{"ok", true}, {"key", name->get<std::string>()}}
                            : refusal("unknown key \"" + name->get<std::string>() + "\"");
        writeAnswer(command, answer);
    }
    if (const auto find = command.find("find"); find != command.end()) {
        CxControlFind query;
        if (!CxControlFind::parse(*find, query, error)) {
            writeAnswer(command, refusal(error));
            return;
        }
        // Tags are the integers given, not what is left of them in an int.
        if (query.tag) check(find->at("tag") == *query.tag);
        for (size_t i = 0; i < query.under.size(); ++i) check(find->at("under").at(i) == query.under[i]);
        check(query.tag || query.name || query.text || query.textKey || query.image || query.className ||
              !query.under.empty() || find->contains("under"));
        for (const Shown& node : screen()) {
            const bool matched = query.matches(node);
            if (query.tag && *query.tag != node.tagValue) check(!matched);
            if (query.name && *query.name != node.nameValue) check(!matched);
        }
        writeAnswer(command, refusal("no shown node matches " + find->dump()));
    }
}

int depthOf(const nlohmann::json& value) {
    int deepest = 0;
    if (value.is_structured()) {
        for (const auto& item : value) deepest = std::max(deepest, depthOf(item));
        return deepest + 1;
    }
    return 0;
}

void readLine(const std::string& line) {
    nlohmann::json command;
    std::string reason;
    switch (CxControlRequest::readLine(line, command, reason)) {
        case CxControlRequest::Line::kBlank:
            return;
        case CxControlRequest::Line::kRefused:
            writeAnswer(nlohmann::json(), refusal(reason));
            return;
        case CxControlRequest::Line::kCommand:
            break;
    }
    check(depthOf(command) <= CxControlRequest::kMaxDepth);
    std::string name;
    if (!CxControlRequest::readName(command, name, reason)) {
        writeAnswer(command, refusal(reason));
        return;
    }
    writeAnswer(command, refusal("unknown command \"" + name + "\" (\"commands\" lists them)"));
    readFields(command);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSilenced(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Lines end with "\n", a "\r" before it dropped, as the channel's input reads them.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        readLine(line);
        start = end + 1;
    }
    return 0;
}
