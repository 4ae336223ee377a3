// The guide's gallery pages in maho-game, end to end through the control channel: every page comes
// at the human's turn with the stock the page waits for, with its own text and its OK button, in
// both languages; OK goes on to the next page of the part, and after the part's last page the
// guide and its backdrop go.
#include <functional>
#include <string>
#include <vector>

#include "tests/game/app/program/program_fixture.h"

namespace program_test {
namespace {

using nlohmann::json;

// Each page, its text and the koma left in the stock when a game shows it (the first human turn
// takes the 144th koma; the human takes every fourth).
struct Page {
    int index;
    const char* text;
    int stock;
};
const Page kPages[] = {
    {0, "guide_taken_koma", 143}, {1, "guide_change_koma", 143},     {2, "guide_arrange_koma", 139},
    {3, "guide_arrange", 139},    {4, "guide_hand_score_here", 135}, {5, "guide_players", 135},
    {6, "guide_drop_koma", 131},  {7, "guide_hand_book", 127},       {8, "guide_completed", 127},
    {9, "guide_first_easy", 135}, {10, "guide_try_stack", 135},      {11, "guide_double_line", 123},
    {12, "guide_many_line", 123}, {13, "guide_whole_same", 111},
};

const json* find(const json& node, const std::function<bool(const json&)>& matches) {
    if (matches(node)) return &node;
    if (node.contains("children")) {
        for (const json& child : node["children"]) {
            if (const json* hit = find(child, matches)) return hit;
        }
    }
    return nullptr;
}
const json* byTag(const json& node, int tag) {
    return find(node, [tag](const json& n) { return n.value("tag", -1) == tag; });
}
const json* byName(const json& node, const std::string& name) {
    return find(node, [&name](const json& n) { return n.value("name", "") == name; });
}
const json* byTextKey(const json& node, const std::string& key) {
    return find(node, [&key](const json& n) { return n.value("textKey", "") == key; });
}
// The number the dish shows (the koma left in the stock), or -1.
int dishCount(const json& scene) {
    const json* dish = byName(scene, "dish");
    if (!dish) return -1;
    const json* label = find(*dish, [](const json& n) {
        const std::string text = n.value("text", "");
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    });
    return label ? std::stoi((*label)["text"].get<std::string>()) : -1;
}

constexpr const char* kTree = R"({"cmd":"tree"})";
constexpr const char* kTapOk = R"({"cmd":"tapNode","find":{"tag":12009}})";
std::string wait(double seconds) {
    return R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}";
}

void PrintTo(const Page& page, std::ostream* out) {
    *out << "guide-" << page.index;
}

class GuidePageTest : public GameProgram, public ::testing::WithParamInterface<Page> {};

TEST_P(GuidePageTest, ComesAtItsTurnWithItsTextInBothLanguages) {
    const Page& page = GetParam();
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(testing::Message() << language << " page " << page.index);
        // Before the human's take, then once the page has slid in.
        const Outcome outcome =
            control({wait(1.0), kTree, wait(1.6), kTree, R"({"cmd":"quit"})"},
                    {"--show", "guide-" + std::to_string(page.index), "--lang", language});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::vector<json> lines = answers(outcome);
        ASSERT_EQ(lines.size(), 5u);
        const json& before = lines[1]["scene"];
        const json& shown = lines[3]["scene"];

        const json* guide = byName(before, "guide");
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ((*guide)["visible"], false) << "hidden until the human's turn";
        EXPECT_EQ(dishCount(before), page.stock + 1);

        guide = byName(shown, "guide");
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ((*guide)["visible"], true);
        EXPECT_EQ((*guide)["z"], 12);
        EXPECT_EQ(dishCount(shown), page.stock) << "the page comes after the human's take";
        const json* sheet = byTag(*guide, 8000);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ((*sheet)["box"][0], 0) << "slid in";
        const json* ribbon = byTextKey(*sheet, page.text);
        ASSERT_NE(ribbon, nullptr);
        EXPECT_FALSE((*ribbon).value("text", "").empty());
        const json* ok = byTag(*sheet, 12009);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ((*ok)["enabled"], true);
        EXPECT_NE(byTag(*guide, 8001), nullptr);
        EXPECT_NE(byTag(*guide, 8002), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, GuidePageTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<Page>& info) {
                             return "guide_" + std::to_string(info.param.index);
                         });

TEST_F(GameProgram, OkGoesThroughAPartAndTheGuideHidesAfterItsLastPage) {
    const Outcome outcome = control(
        {wait(2.6), kTapOk, wait(0.5), kTree, wait(1.6), kTapOk, wait(0.5), kTree, R"({"cmd":"quit"})"},
        {"--show", "guide-0"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<json> lines = answers(outcome);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1]["ok"], true) << lines[1];
    EXPECT_EQ(lines[1]["node"]["tag"], 12009);
    // Page 1 follows page 0 at once.
    const json* guide = byName(lines[3]["scene"], "guide");
    ASSERT_NE(guide, nullptr);
    const json* sheet = byTag(*guide, 8000);
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(byTextKey(*sheet, "guide_change_koma"), nullptr);
    EXPECT_EQ(byTextKey(*guide, "guide_taken_koma"), nullptr) << "page 0 has gone";
    // After page 1 the part is over: no page, no backdrop (a game waits for 139 koma).
    EXPECT_EQ(lines[5]["ok"], true) << lines[5];
    guide = byName(lines[7]["scene"], "guide");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(byTag(*guide, 8000), nullptr);
    EXPECT_EQ(byTag(*guide, 8001), nullptr);
    EXPECT_EQ(byTag(*guide, 8002), nullptr);
    EXPECT_EQ(byTextKey(*guide, "guide_change_koma"), nullptr);
}

}  // namespace
}  // namespace program_test
