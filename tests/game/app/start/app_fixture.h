// A start-up on a view without a window: a temporary writable folder, the built resources, a bridge
// that records the platform calls, and the progress singleton reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/file_utils.h"
#include "engine/core/ref.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "framework/app/clock/time_manager.h"
#include "framework/app/text/string_resource.h"
#include "game/app/start/application.h"
#include "game/progress/game_entity.h"
#include "platform/common/platform_access.h"
#include "tests/platform/common/recording_bridge.h"
#include "tests/platform/temp_folder.h"

namespace app_test {

/// The passcode the tests' save files use (the configuration's is not needed).
inline constexpr const char* kPassCode = "0123456789abcdef";

class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(MAHO_TEST_RESOURCES_DIR);
        eng::FileUtils::getInstance()->setWritablePath(folder.path());
        ccx::CCxPlatformAccess::ref()->setBridge(&bridge);
        eng::Director::getInstance()->reset();
        progress()->setPassCodeText(kPassCode);
        progress()->resetAllDataAndUnProtect();
        progress()->clearDirtyStore();
        ccx::CCxStringResource::destroy();
    }
    void TearDown() override {
        app.reset();
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        director->setOpenGLView(nullptr);
        ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
        ccx::CCxTimeManager::ref()->setClockSource(nullptr);
        progress()->resetAllDataAndUnProtect();
        ccx::CCxStringResource::destroy();
        eng::FileUtils::getInstance()->setWritablePath("");
        eng::AutoreleasePool::current().drain();
    }

    static CxGameEntity* progress() { return CxGameEntity::ref(); }
    static bool resourcesBuilt() {
        return std::filesystem::exists(std::string(MAHO_TEST_RESOURCES_DIR) + "/string/string.xml");
    }

    /// Launches an application on a view of `frame` pixels (installed before, so no window).
    CxApplication* launch(CxApplication::Options options = {}, eng::Size frame = eng::Size(640, 1024)) {
        eng::Director::getInstance()->setOpenGLView(eng::GLView::create(frame));
        app = std::make_unique<CxApplication>(std::move(options));
        EXPECT_TRUE(app->applicationDidFinishLaunching());
        return app.get();
    }
    /// Frames until start-up finished and the next scene drew once; false when it never did.
    bool runUntilStarted(int limit = 60) {
        eng::Director* director = eng::Director::getInstance();
        for (int frame = 0; frame < limit && !app->isStarted(); ++frame) director->mainLoop();
        director->mainLoop();
        return app->isStarted();
    }
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop();
    }

    /// Writes a save file the way the game does, from a private progress set up by `change`.
    template <typename Change>
    void writeSave(Change change) {
        CxGameEntity saved;
        saved.setPassCodeText(kPassCode);
        change(saved);
        saved.setDirtyStore();
        ASSERT_TRUE(saved.saveFile(CxGameEntityStore::getSavePath(0)));
    }
    /// The boot count of the save file on disk (-1 when there is none or it does not load).
    static int64_t savedBootCount() {
        if (!std::filesystem::exists(CxGameEntityStore::getSavePath(0))) return -1;
        CxGameEntity saved;
        saved.setPassCodeText(kPassCode);
        if (!saved.loadFile(CxGameEntityStore::getSavePath(0))) return -1;
        return saved.boot_count;
    }

    platform_test::TempFolder folder;
    platform_test::RecordingBridge bridge;
    std::unique_ptr<CxApplication> app;
};

}  // namespace app_test
