// `maho ai-table`: the whole table as a JSON array in ascending score order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/maho/cli.h"

namespace {

TEST(AiTableCommandTest, PrintsTheTableInOrder) {
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(maho_cli::runTool({"ai-table"}, in, out, err), 0);
    const nlohmann::json table = nlohmann::json::parse(out.str(), nullptr, false);
    ASSERT_TRUE(table.is_array());
    ASSERT_EQ(table.size(), 98u);
    bool foundPair = false;
    for (size_t i = 0; i < table.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(table[i - 1]["score"].get<int>(), table[i]["score"].get<int>());
        }
        if (table[i]["ids"] == nlohmann::json::array({31, 37})) {
            EXPECT_EQ(table[i]["score"], 1485);
            foundPair = true;
        }
    }
    EXPECT_TRUE(foundPair);
    EXPECT_EQ(table[0]["ids"], nlohmann::json::array({0}));
    EXPECT_EQ(table[1]["smoothedScore"], (0 + 40 + 50 + 90) / 5);
    EXPECT_EQ(maho_cli::runTool({"ai-table", "extra"}, in, out, err), 2);
}

}  // namespace
