// The gallery's pages run as the game runs them: maho-game as a separate program with a page,
// headless, driven through the control channel; helpers to read the answers' node trees and the
// screenshots.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tests/game/app/program/program_fixture.h"

namespace show_test {

using nlohmann::json;

/// One answer per command, in order; the run must end well.
class ShowPageTest : public program_test::GameProgram {
  protected:
    /// The page's session: the commands, then the end of the input.
    std::vector<json> session(const std::string& page, const std::vector<std::string>& commands) const {
        const program_test::Outcome outcome = control(commands, {"--show", page});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        std::vector<json> lines = answers(outcome);
        EXPECT_EQ(lines.size(), commands.size()) << outcome.out;
        for (const json& line : lines) EXPECT_FALSE(line.contains("error")) << line.dump();
        lines.resize(commands.size());
        return lines;
    }

    /// A screenshot command into the test's folder.
    std::string shot(const std::string& name) const {
        return R"({"cmd":"screenshot","file":")" + data.file(name + ".png") + R"("})";
    }
    static std::string wait(double seconds) {
        return R"({"cmd":"wait","seconds":)" + std::to_string(seconds) + "}";
    }
    static std::string tapTag(int tag) {
        return R"({"cmd":"tapNode","find":{"tag":)" + std::to_string(tag) + "}}";
    }
    static std::string tapName(const std::string& name) {
        return R"({"cmd":"tapNode","find":{"name":")" + name + R"("}})";
    }
    static std::string tap(float x, float y) {
        return R"({"cmd":"tap","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}";
    }
    static std::string key(const std::string& name) { return R"({"cmd":"key","name":")" + name + R"("})"; }
    static constexpr const char* kTree = R"({"cmd":"tree"})";

    /// The first node of a tree, depth first in drawing order, for which `match` holds.
    template <typename Match>
    static const json* find(const json& node, const Match& match) {
        if (match(node)) return &node;
        const auto children = node.find("children");
        if (children == node.end()) return nullptr;
        for (const json& child : *children) {
            if (const json* found = find(child, match)) return found;
        }
        return nullptr;
    }
    static const json* byName(const json& tree, const std::string& name) {
        return find(tree, [&](const json& n) { return n.value("name", "") == name; });
    }
    static const json* byTag(const json& tree, int tag) {
        return find(tree, [&](const json& n) { return n.value("tag", -1) == tag; });
    }
    static const json* byClass(const json& tree, const std::string& name) {
        return find(tree, [&](const json& n) { return n.value("class", "") == name; });
    }
    /// The text of the scene's node with that name in a tree answer ("" when there is none).
    static std::string text(const json& answer, const std::string& name) {
        const json* node = byName(answer.at("scene"), name);
        return node ? node->value("text", "") : std::string();
    }
    /// The text of the node with that tag under `root` ("" when there is none).
    static std::string textOfTag(const json& root, int tag) {
        const json* node = byTag(root, tag);
        return node ? node->value("text", "") : std::string();
    }

    /// A screenshot the game wrote, read back.
    eng::RefPtr<eng::Image> picture(const std::string& name) const {
        eng::RefPtr<eng::Image> image = eng::Image::create();
        if (!image->initWithImageFile(data.file(name + ".png"))) return nullptr;
        return image;
    }
    /// The pixel under a design point (y up) of a 640 x 1024 screenshot.
    static eng::Color4B at(const eng::RefPtr<eng::Image>& image, float x, float y) {
        return image->getPixel(static_cast<int>(x), image->getHeight() - 1 - static_cast<int>(y));
    }
};

}  // namespace show_test
