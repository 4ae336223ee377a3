// The phone start hook: the view scale the Java layer reads is the screen metrics' own, once the
// application has launched on a view.
#include "game/app/android/app_android_main.h"

#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "framework/app/screen/screen_utils.h"
#include "game/app/start/application.h"
#include "platform/android/jni_exports.h"
#include "platform/android/platform_bridge_jni.h"
#include "platform/common/platform_access.h"
#include "tests/platform/android/jvm_fixture.h"

// The exports are found by name in the program: one's address in a variable the program exports
// keeps the linker from leaving their file out of the program.
extern void* volatile gKeepJniExports;
void* volatile gKeepJniExports =
    reinterpret_cast<void*>(&Java_com_quillfen_ostek_zentrova_MyAppActivity_getViewScale);

namespace {

constexpr char kActivity[] = "com/quillfen/ostek/zentrova/MyAppActivity";

class AppAndroidMainTest : public platform_test::JniTest {
  protected:
    void TearDown() override {
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->setOpenGLView(nullptr);
        ccx::CCxPlatformBridgeJni::setViewScaleSource(nullptr);
        ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
        eng::AutoreleasePool::current().drain();
        platform_test::JniTest::TearDown();
    }
};

TEST_F(AppAndroidMainTest, TheJavaLayerReadsTheScreenMetricsViewScale) {
    CxAppAndroidMain::startHook();
    ASSERT_NE(CxApplication::getInstance(), nullptr) << "the start hook creates the application";
    EXPECT_TRUE(ccx::CCxPlatformAccess::ref()->hasBridge());
    EXPECT_FLOAT_EQ(callStaticFloat(kActivity, "getViewScale", "()F"),
                    ccx::CCxScreenUtils::ref()->getViewScale());

    // A phone of 1080 x 2340 pixels: 1.6875 pixels per design unit after the launch.
    eng::Director::getInstance()->setOpenGLView(eng::GLView::create(eng::Size(1080, 2340)));
    ASSERT_TRUE(CxApplication::getInstance()->applicationDidFinishLaunching());
    EXPECT_NEAR(ccx::CCxScreenUtils::ref()->getViewScale(), 1.6875f, 1e-4f);
    EXPECT_FLOAT_EQ(callStaticFloat(kActivity, "getViewScale", "()F"),
                    ccx::CCxScreenUtils::ref()->getViewScale());
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"onLaunched()"}) << "the launch told the Java layer";
}

}  // namespace
