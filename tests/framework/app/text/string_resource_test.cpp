// The merged string table: first definition wins, unknown keys give the empty text.
#include <gtest/gtest.h>

#include "framework/app/text/string_resource.h"

namespace {

TEST(StringResourceTest, FirstDefinitionWinsAndUnknownKeysAreEmpty) {
    ccx::CCxStringResource::destroy();
    auto* table = ccx::CCxStringResource::ref();
    EXPECT_TRUE(table->insert("title", "from string.xml"));
    EXPECT_FALSE(table->insert("title", "from string_ui.xml"));
    EXPECT_EQ(ccx::CCxGetStr("title"), "from string.xml");
    EXPECT_EQ(ccx::CCxGetStr("no_such_key"), "");
    ccx::CCxStringResource::destroy();
    EXPECT_EQ(ccx::CCxGetStr("title"), "");
}

}  // namespace
