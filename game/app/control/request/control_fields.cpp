// Reading the control channel's command fields.
#include "game/app/control/request/control_fields.h"

#include <cmath>
#include <limits>
#include <utility>

namespace CxControlCommands {

// Turns the fields of a JSON command into checked values. The point and seconds readers both go
// through readNumber, then add their own range check, so a missing, mistyped or non-finite field
// is refused in one place. A reader that fails returns false and writes a reason naming the field;
// on success it leaves the error text alone. Key names are looked up separately, and an unknown
// one gives no value rather than a reason.
bool readNumber(const nlohmann::json& command, const char* field, double& out, std::string& error) {
    const auto value = command.find(field);
    if (value == command.end() || !value->is_number()) {
        error = std::string("\"") + field + "\" must be a number";
        return false;
    }
    // The value is stored before the finite check, so `out` counts only after true.
    out = value->get<double>();
    if (!std::isfinite(out)) {
        error = std::string("\"") + field + "\" must be finite";
        return false;
    }
    return true;
}

bool readPoint(const nlohmann::json& command, eng::Vec2& out, std::string& error) {
    double x = 0, y = 0;
    // x is read first, so when both are bad the reason names x.
    if (!readNumber(command, "x", x, error) || !readNumber(command, "y", y, error)) return false;
    // A point is in floats: a double beyond their range has no point to stand for.
    for (const auto& [field, value] : {std::pair{"x", x}, std::pair{"y", y}}) {
        // For example 1e39 is a finite double and passes readNumber, but the largest float is
        // about 3.4e38.
        if (std::fabs(value) > std::numeric_limits<float>::max()) {
            error = std::string("\"") + field + "\" is too large for a point";
            return false;
        }
    }
    // Assigned only here, so a refused point leaves the caller's vector as it was.
    out = eng::Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

bool readSeconds(const nlohmann::json& command, const char* field, double& seconds, std::string& error) {
    if (!readNumber(command, field, seconds, error)) return false;
    // Both ends are allowed. The 3600 in the message is written out by hand and has to follow
    // kLongestWait.
    if (seconds < 0 || seconds > kLongestWait) {
        error = std::string("\"") + field + "\" must be between 0 and 3600 seconds";
        return false;
    }
    return true;
}

// Names are compared exactly, so "A" or "Escape" gives no key.
std::optional<eng::KeyCode> keyFromName(const std::string& name) {
    using eng::KeyCode;
    struct Named {
        const char* name;
        KeyCode key;
    };
    static const Named kNamed[] = {
        {"escape", KeyCode::kBack},
        {"back", KeyCode::kBack},
        {"return", KeyCode::kEnter},
        {"enter", KeyCode::kEnter},
        {"space", KeyCode::kSpace},
        {"tab", KeyCode::kTab},
        {"backspace", KeyCode::kBackspace},
        {"left", KeyCode::kLeft},
        {"right", KeyCode::kRight},
        {"up", KeyCode::kUp},
        {"down", KeyCode::kDown},
        {"pageup", KeyCode::kPageUp},
        {"pagedown", KeyCode::kPageDown},
        {"home", KeyCode::kHome},
        {"end", KeyCode::kEnd},
    };
    for (const Named& named : kNamed) {
        if (name == named.name) return named.key;
    }
    // Counts on the engine's codes for letters, digits, keypad digits and function keys each
    // running in sequence: "d" gives kA + 3.
    auto offset = [](KeyCode first, int index) {
        return static_cast<KeyCode>(static_cast<int>(first) + index);
    };
    // The length test keeps the letter "f" apart from "f1" to "f12".
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return offset(KeyCode::kA, name[0] - 'a');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return offset(KeyCode::k0, name[0] - '0');
    if (name.size() == 3 && name.compare(0, 2, "kp") == 0 && name[2] >= '0' && name[2] <= '9')
        return offset(KeyCode::kKp0, name[2] - '0');
    // At most two digits follow the "f", so the number stays below 100 and cannot overflow.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int number = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return std::nullopt;
            number = number * 10 + (name[i] - '0');
        }
        // "f12" gives kF1 + 11; "f0" and "f13" fall through to no key.
        if (number >= 1 && number <= 12) return offset(KeyCode::kF1, number - 1);
    }
    return std::nullopt;
}

}  // namespace CxControlCommands
