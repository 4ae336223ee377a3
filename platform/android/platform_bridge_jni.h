// The platform bridge over the Java Native Interface: each call is a static method of the Java
// layer's bridge class.
#pragma once

#include <jni.h>

#include <atomic>
#include <initializer_list>
#include <string>

#include "platform/common/platform_bridge.h"
#include "platform/common/platform_names.h"

namespace ccx {

/// Calls the static void methods of the Java bridge class ("com/quillfen/ostek/zentrova/
/// PlatformBridge") with Java strings made from UTF-8. A call whose Java virtual machine, class,
/// method or argument is missing, or whose method throws, is skipped with a warning in the log
/// and has no other effect. Calls come from the engine's main thread; a thread the virtual
/// machine does not know is attached to it first.
///
/// The external cache folder is class-wide: the Java layer sets it through the exported
/// `setExternalCacheDir` and any thread may set it while the main thread reads it.
class CCxPlatformBridgeJni : public CCxPlatformBridge {
  public:
    /// A bridge to the Java layer's class; tests name another class to see how a missing class or
    /// method is handled.
    explicit CCxPlatformBridgeJni(std::string bridgeClass = CCxJavaBridgeClass);
    ~CCxPlatformBridgeJni() override;

    /// The virtual machine that calls go to (the library's load hook sets it).
    static void setJavaVM(JavaVM* vm) { s_vm.store(vm); }
    static JavaVM* getJavaVM() { return s_vm.load(); }
    /// The load hook of the native library: keeps the virtual machine and gives the JNI version
    /// the library needs.
    static jint onLoad(JavaVM* vm);
    /// The calling thread's environment, attaching the thread when the virtual machine does not
    /// know it yet; null without a virtual machine or when attaching fails.
    static JNIEnv* getEnv();

    /// Replaces the class-wide external cache folder (UTF-8).
    static void setExternalCacheDir(std::string dir);

    /// Where the Java view scale comes from: the screen metrics install their reader; until then
    /// (and without one) the scale is 1.
    using ViewScaleSource = float (*)();
    static void setViewScaleSource(ViewScaleSource source) { s_viewScale.store(source); }
    static float getViewScale();

    const std::string& getBridgeClass() const { return bridgeClass_; }

    void onLaunched() override;
    void onStarted() override;
    void finishApplication() override;
    void showWeb(const std::string& url) override;
    void sendAnalyticsEvent(const std::string& name, const std::string& parameter, int number) override;
    void sendAnalyticsEvent(const std::string& name, const std::string& parameter,
                            const std::string& value) override;
    void sendRecordToLeaderboard() override;
    void sendRecordToAchievement() override;
    void showLeaderboard(const std::string& name) override;
    /// Passes kind, message and picture path; the picture in memory stays on this side.
    void sendSnsMsg(const std::string& kind, const std::string& message, const std::string& imagePath,
                    const eng::Image* image) override;
    void showBannerAd(const std::string& spot, bool show) override;
    /// True when the request reached the Java layer, which decides whether one is shown.
    bool showFullAd(const std::string& spot) override;
    /// A copy of the class-wide external cache folder ("" until the Java layer set one).
    std::string getExternalCacheDir() const override;

    /// One argument of a Java call: a UTF-8 text, an int or a boolean. Implicit, so that a call
    /// lists its arguments plainly: `{url}`, `{name, parameter, number}`.
    struct Arg {
        enum class Kind { kText, kInt, kBool } kind;
        const std::string* text = nullptr;
        int number = 0;

        Arg(const std::string& value) : kind(Kind::kText), text(&value) {}
        Arg(int value) : kind(Kind::kInt), number(value) {}
        Arg(bool value) : kind(Kind::kBool), number(value ? 1 : 0) {}
    };
    /// Calls the static void method `name` of `signature` on the bridge class; true when it ran
    /// and returned normally.
    bool callStaticVoid(const char* name, const char* signature, std::initializer_list<Arg> args) const;

  private:
    // The bridge class as a global reference, found on first use and kept.
    jclass findBridgeClass(JNIEnv* env) const;

    std::string bridgeClass_;
    mutable jclass cachedClass_ = nullptr;

    static std::atomic<JavaVM*> s_vm;
    static std::atomic<ViewScaleSource> s_viewScale;
};

}  // namespace ccx
