// Reading command lines and their fields apart from running them: what is refused and why, the
// quoted start of a refused line, nesting, tags that fit an int, points that fit a float, and
// matching a "find" against a node's facts.
#include "game/app/control/request/control_request.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/app/control/request/control_fields.h"
#include "game/app/control/request/control_find.h"

namespace {

using CxControlRequest::Line;
using nlohmann::json;

// The refusal of a line, checked to be text an answer can carry.
std::string refusalOf(const std::string& line) {
    json command;
    std::string refusal;
    EXPECT_EQ(CxControlRequest::readLine(line, command, refusal), Line::kRefused) << line.substr(0, 100);
    EXPECT_NO_THROW((void)json(refusal).dump())
        << "the refusal of " << line.substr(0, 100) << " is not UTF-8";
    return refusal;
}

TEST(ControlRequest, RefusedLinesQuoteTheirStartAsValidUtf8) {
    const std::string a = "\xe3\x81\x82";  // one character of three bytes
    const struct {
        std::string line;
        std::string quoted;
    } cases[] = {
        {"not json", "not json"},
        {"\xff{", "\xef\xbf\xbd{"},
        {"x\xc3(", "x\xef\xbf\xbd("},                                // a sequence cut short
        {"\xc0\xaf!", "\xef\xbf\xbd\xef\xbf\xbd!"},                  // an overlong slash
        {"\xed\xa0\x80.", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd."},  // a surrogate
        {std::string(79, 'x') + a + "tail", std::string(79, 'x')},   // the limit cuts a character
        {std::string(77, 'x') + a + "tail", std::string(77, 'x') + a},
    };
    for (const auto& c : cases) EXPECT_EQ(refusalOf(c.line), "not a JSON object: " + c.quoted) << c.line;
}

TEST(ControlRequest, LinesNestedBeyondTheLimitAreRefusedBeforeTheyAreRead) {
    auto nested = [](int depth) {
        return R"({"cmd":"scene","id":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    json command;
    std::string refusal;
    // The command object is one level: an id of kMaxDepth - 1 arrays is as deep as it may go.
    EXPECT_EQ(CxControlRequest::readLine(nested(CxControlRequest::kMaxDepth - 1), command, refusal),
              Line::kCommand);
    EXPECT_EQ(
        refusalOf(nested(CxControlRequest::kMaxDepth)).rfind("a command nests deeper than 64 levels", 0), 0u);
    EXPECT_FALSE(refusalOf(nested(1000000)).empty());
    // Brackets inside strings are text.
    EXPECT_EQ(CxControlRequest::readLine(R"({"cmd":"scene","id":")" + std::string(500, '[') + R"(\"["})",
                                         command, refusal),
              Line::kCommand);
    EXPECT_EQ(CxControlRequest::readLine(" \t\r", command, refusal), Line::kBlank);
}

TEST(ControlRequest, TagsAreIntegersThatFitAnInt) {
    const struct {
        const char* find;
        bool reads;
    } cases[] = {
        {R"({"tag": 2147483647})", true},
        {R"({"tag": -2147483648})", true},
        {R"({"tag": 4294967297})", false},
        {R"({"tag": -2147483649})", false},
        {R"({"tag": 18446744073709551615})", false},
        {R"({"under": [1, 4294967296]})", false},
        {R"({"under": [-2147483648, 3]})", true},
    };
    for (const auto& c : cases) {
        CxControlFind query;
        std::string error;
        EXPECT_EQ(CxControlFind::parse(json::parse(c.find), query, error), c.reads) << c.find;
        if (!c.reads) {
            EXPECT_FALSE(error.empty()) << c.find;
        }
    }
    CxControlFind query;
    std::string error;
    ASSERT_TRUE(CxControlFind::parse(json::parse(R"({"tag": -2147483648})"), query, error));
    EXPECT_EQ(query.tag, INT_MIN);
}

TEST(ControlRequest, PointsMustFitAFloat) {
    eng::Vec2 at;
    std::string error;
    EXPECT_TRUE(CxControlCommands::readPoint(json::parse(R"({"x": 3e38, "y": -2})"), at, error));
    EXPECT_FALSE(CxControlCommands::readPoint(json::parse(R"({"x": 1e39, "y": 0})"), at, error));
    EXPECT_EQ(error, "\"x\" is too large for a point");
    EXPECT_FALSE(CxControlCommands::readPoint(json::parse(R"({"x": 0, "y": -1e300})"), at, error));
}

// A node of the test's making.
struct Facts final : CxControlNodeFacts {
    int tag() const override { return 7; }
    std::string_view name() const override { return "play"; }
    std::optional<std::string> text() const override { return "Play"; }
    std::string_view textKey() const override { return "title_play"; }
    std::optional<std::string> image() const override { return "images/gu_back03.png"; }
    std::string className() const override { return "Sprite"; }
};

TEST(ControlRequest, AFindMatchesWhenEveryFieldGivenAgrees) {
    const struct {
        const char* find;
        bool matches;
    } cases[] = {
        {R"({"tag": 7, "name": "play"})", true},
        {R"({"tag": 8, "name": "play"})", false},
        {R"({"image": "gu_back03.png"})", true},
        {R"({"image": "back03.png"})", false},
        {R"({"image": "images/gu_back03.png"})", true},
        {R"({"text": "Play", "textKey": "title_play"})", true},
        {R"({"class": "Label"})", false},
    };
    for (const auto& c : cases) {
        CxControlFind query;
        std::string error;
        ASSERT_TRUE(CxControlFind::parse(json::parse(c.find), query, error)) << c.find << ": " << error;
        EXPECT_EQ(query.matches(Facts()), c.matches) << c.find;
    }
}

}  // namespace
