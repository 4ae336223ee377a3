// The game's start on the phone: the engine's start hook registers the bridge, gives the Java layer
// the screen metrics' view scale and creates the application object.
#pragma once

namespace CxAppAndroidMain {

/// The view scale the Java layer reads (`MyAppActivity.getViewScale`): the screen metrics' own,
/// 1 until the application's launch has set them.
float viewScale();

/// What the engine's start hook on the phone runs, before anything else: the JNI bridge's start
/// hook with `viewScale` as its source of the view scale, the scenes' wiring, and the one
/// application object opening the title (kept until the process ends).
void startHook();

}  // namespace CxAppAndroidMain
