// The text key recorded on a node: set, replaced, removed, and gone with its node.
#include "framework/app/inspect/text_key.h"

#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "engine/scene/node.h"

namespace {

// Follows a text key through its life on a node. Setting one attaches a component, and setting an
// empty text takes it off again, so an absent key and an empty one read alike.
TEST(TextKeyTest, SetReplaceAndRemove) {
    eng::RefPtr<eng::Node> node(eng::Node::create());
    EXPECT_EQ(ccx::getTextKey(node.get()), "");
    ccx::setTextKey(node.get(), "msg_touch_this");
    EXPECT_EQ(ccx::getTextKey(node.get()), "msg_touch_this");
    ccx::setTextKey(node.get(), "room_name_01");
    EXPECT_EQ(ccx::getTextKey(node.get()), "room_name_01");
    // Two sets leave one component: the second must not stack another beside the first.
    EXPECT_EQ(node->getComponents().size(), 1u);
    ccx::setTextKey(node.get(), "");
    EXPECT_EQ(ccx::getTextKey(node.get()), "");
    EXPECT_TRUE(node->getComponents().empty());
    eng::AutoreleasePool::current().drain();
}

TEST(TextKeyTest, NoNodeIsHarmless) {
    ccx::setTextKey(nullptr, "x");
    EXPECT_EQ(ccx::getTextKey(nullptr), "");
}

}  // namespace
