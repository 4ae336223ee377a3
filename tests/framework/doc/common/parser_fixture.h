// A parser over the stand-in builder, with every tag style given a font.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fake_builder.h"
#include "framework/doc/common/doc_parser.h"
#include "xml_fixture.h"

namespace ccx::DocCommon::testing {

class ParserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Style::StyleSet& base = parser_.getStyle().getBaseStyleSet();
        for (Style::Block& block : base.blocks) block.text.font.set("text.ttf");
        base[Style::StyleSet::kA].text.color.set(eng::Color3B::BLUE);
        builder_.frames["pic"] = eng::Size(80, 40);
    }

    /// Parses a document (the path names it for relative links); the result of parseRoot.
    bool parse(const std::string& text, const std::string& section = "",
               const std::string& path = "doc/page.html") {
        const Xml xml(text);
        EXPECT_TRUE(xml.ok()) << text;
        parser_.initDocParam();
        parser_.setLocation(path, section);
        return parser_.parseRoot(xml.document());
    }

    FakeNode* scroll() const { return builder_.scroll.get(); }
    /// The block widgets of the scrolling content, in order.
    std::vector<FakeNode*> blocks() const { return scroll()->childrenOf("block"); }
    /// Every text of the scrolling content (inside blocks), in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> found;
        for (FakeNode* block : blocks()) {
            for (const auto& child : block->children) {
                if (child->kind == "text" || child->kind == "button") found.push_back(child->text);
            }
        }
        return found;
    }
    /// A node's y before the content was moved up to the top of the inner container.
    float laidOutY(const FakeNode* node) const { return node->position.y - builder_.contentHeight; }

    FakeBuilder builder_;
    DocParser parser_{&builder_};
};

}  // namespace ccx::DocCommon::testing
