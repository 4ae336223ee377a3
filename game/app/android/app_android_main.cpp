// The phone build's start hook.
#include "game/app/android/app_android_main.h"

#include "framework/app/screen/screen_utils.h"
#include "game/app/scenes/app_scenes.h"
#include "game/app/start/application.h"
#include "platform/android/android_main.h"

namespace CxAppAndroidMain {

float viewScale() {
    return ccx::CCxScreenUtils::ref()->getViewScale();
}

void startHook() {
    CxAndroidMain::startHook(
        [] {
            CxAppScenes::install();
            CxApplication::Options options;
            options.nextScene = CxAppScenes::createTitleOpening;
            // The engine holds no owner of the application: it lives as long as the process.
            static CxApplication* const application = new CxApplication(std::move(options));
            (void)application;
        },
        &viewScale);
}

}  // namespace CxAppAndroidMain
