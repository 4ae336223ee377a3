// The phone build's start hook and its one bridge object.
#pragma once

#include <functional>

#include "platform/android/platform_bridge_jni.h"

/// The game's JNI bridge: the framework's bridge as it is, under the game's name.
class CxPlatformBridgeJni : public ccx::CCxPlatformBridgeJni {};

/// What the engine's start hook on the phone runs before the application object exists.
namespace CxAndroidMain {

/// The one bridge object (a static instance, kept for the whole process).
CxPlatformBridgeJni* getBridge();

/// Writes a debug line tagged "main", stores the one bridge in `ccx::CCxPlatformAccess`, installs
/// `viewScale` (when given) as the source of the view scale the Java layer reads, then runs
/// `createApplication` (the application object's creation) when one is given.
void startHook(const std::function<void()>& createApplication,
               ccx::CCxPlatformBridgeJni::ViewScaleSource viewScale = nullptr);

}  // namespace CxAndroidMain
