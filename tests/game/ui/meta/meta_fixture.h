// The stage of the dialog tests: the toolkit's headless stage with the built sheet "ui_game", the
// string tables of one language and a new player's progress.
#pragma once

#include <filesystem>
#include <string>

#include "framework/app/text/string_resource.h"
#include "framework/ui/node_factory.h"
#include "game/progress/game_entity.h"
#include "tests/framework/ui/ui_fixture.h"

namespace cx::testing {

/// Loads the three string tables of a language ("" for the default, "-ja" for Japanese).
inline void loadStrings(const std::string& suffix) {
    ccx::CCxStringResource::destroy();
    for (const char* table : {"string/string", "string/string_ui", "string/string_room"}) {
        ccx::CCxStringResource::ref()->load(std::string(table) + suffix + ".xml");
    }
}

class MetaTest : public ccx::testing::UiTest {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(ccx::testing::kResources / "ui_game.plist") || !fontsBuilt()) {
            GTEST_SKIP() << "the resources are not built (the `resources` target)";
        }
        ccx::testing::UiTest::SetUp();
        ccx::CCxNodeFactory::spriteframe("ui_game");
        loadStrings("");
        CxGameEntity::ref()->resetAllData();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        ccx::testing::UiTest::TearDown();
    }
};

}  // namespace cx::testing
