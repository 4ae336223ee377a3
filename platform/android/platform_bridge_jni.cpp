// The JNI bridge: each platform call becomes a static Java method call on the bridge class.
#include "platform/android/platform_bridge_jni.h"

#include <mutex>
#include <vector>

#include "engine/core/log.h"
#include "platform/android/jni_exception_keeper.h"
#include "platform/android/jni_helpers.h"

namespace ccx {
namespace {

using eng::LogLevel;

// The Java layer may replace the folder from its own thread while the main thread reads it.
std::mutex& cacheDirMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& cacheDir() {
    static std::string* const dir = new std::string();  // class-wide, kept for the whole process
    return *dir;
}

float defaultViewScale() {
    return 1.0f;
}

// A thread this bridge attached to the virtual machine is detached again when it ends: a thread
// that ends while attached leaks its Java side, and some virtual machines abort on it.
struct AttachedThread {
    // Stays null on a thread that was attached by someone else, whose attachment is not ours to
    // end.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

}  // namespace

// Both are atomic because Java threads and the game's threads may use them at the same time.
std::atomic<JavaVM*> CCxPlatformBridgeJni::s_vm{nullptr};
std::atomic<CCxPlatformBridgeJni::ViewScaleSource> CCxPlatformBridgeJni::s_viewScale{nullptr};

// Only the name is kept; the class is looked up at the first call, so a bridge can be built before
// the virtual machine is known.
CCxPlatformBridgeJni::CCxPlatformBridgeJni(std::string bridgeClass) : bridgeClass_(std::move(bridgeClass)) {}

// The global reference is not deleted: the bridge lives as long as the process, and at that
// point the virtual machine may already be gone.
CCxPlatformBridgeJni::~CCxPlatformBridgeJni() = default;

// The returned version is the one `getEnv` asks for.
jint CCxPlatformBridgeJni::onLoad(JavaVM* vm) {
    setJavaVM(vm);
    return JNI_VERSION_1_6;
}

JNIEnv* CCxPlatformBridgeJni::getEnv() {
    JavaVM* vm = getJavaVM();
    if (vm == nullptr) return nullptr;
    void* env = nullptr;
    jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching; any other state, such as an unsupported
    // version, gives null.
    if (state != JNI_EDETACHED) return nullptr;
    // As a daemon, so that the virtual machine can still shut down while this thread runs.
    if (vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK) return nullptr;
    // Set only after a successful attach, so the thread's end detaches exactly what was attached
    // here. Later calls on this thread find it attached and return earlier.
    t_attached.vm = vm;
    return static_cast<JNIEnv*>(env);
}

void CCxPlatformBridgeJni::setExternalCacheDir(std::string dir) {
    std::lock_guard<std::mutex> lock(cacheDirMutex());
    cacheDir() = std::move(dir);
}

std::string CCxPlatformBridgeJni::getExternalCacheDir() const {
    std::lock_guard<std::mutex> lock(cacheDirMutex());
    // The copy is made under the lock, so a later change of the folder does not touch the caller's
    // string.
    return cacheDir();
}

float CCxPlatformBridgeJni::getViewScale() {
    // Loaded once, so the null test and the call use the same pointer even if the source is
    // replaced in between. Without a source the scale is 1.0.
    ViewScaleSource source = s_viewScale.load();
    return (source ? source : defaultViewScale)();
}

jclass CCxPlatformBridgeJni::findBridgeClass(JNIEnv* env) const {
    // Only a successful lookup is kept; after a failure the next call searches again.
    if (cachedClass_ != nullptr) return cachedClass_;
    jclass found = env->FindClass(bridgeClass_.c_str());
    if (found == nullptr) {
        env->ExceptionClear();  // NoClassDefFoundError
        return nullptr;
    }
    // A local reference ends with the native call or thread that made it, so the class kept
    // between calls must be a global one.
    cachedClass_ = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    return cachedClass_;
}

// Resolves environment, class and method, converts the arguments and makes the call. Each failure
// is logged and gives false, so a missing Java side never stops the game. `args` must match
// `signature` in number, order and type, as JNI does not check them.
bool CCxPlatformBridgeJni::callStaticVoid(const char* name, const char* signature,
                                          std::initializer_list<Arg> args) const {
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        eng::log(LogLevel::kWarning, "platform: no Java virtual machine, %s skipped", name);
        return false;
    }
    // Made before the class lookup, so a call arriving with a Java exception pending still runs
    // and the caller gets that exception back afterwards.
    CCxJniExceptionKeeper keeper(env);
    jclass bridgeClass = findBridgeClass(env);
    if (bridgeClass == nullptr) {
        eng::log(LogLevel::kWarning, "platform: Java class %s not found, %s skipped", bridgeClass_.c_str(),
                 name);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(bridgeClass, name, signature);
    if (method == nullptr) {
        env->ExceptionClear();  // NoSuchMethodError
        eng::log(LogLevel::kWarning, "platform: Java method %s.%s%s not found, call skipped",
                 bridgeClass_.c_str(), name, signature);
        return false;
    }

    std::vector<jvalue> values;
    // The created strings are listed apart from `values` because only they are references to
    // delete.
    std::vector<jstring> strings;
    bool converted = true;
    for (const Arg& arg : args) {
        jvalue value{};
        switch (arg.kind) {
            case Arg::Kind::kText: {
                // The text is read up to its first zero byte. An empty text becomes an empty Java
                // string; null means the conversion failed.
                jstring text = Jni_NewStringFromUTF8(env, arg.text->c_str());
                if (text == nullptr) converted = false;
                strings.push_back(text);
                value.l = text;
                break;
            }
            case Arg::Kind::kInt:
                value.i = arg.number;
                break;
            case Arg::Kind::kBool:
                value.z = arg.number != 0 ? JNI_TRUE : JNI_FALSE;
                break;
        }
        values.push_back(value);
    }

    bool ran = false;
    if (!converted) {
        eng::log(LogLevel::kWarning, "platform: a text for %s could not be converted, call skipped", name);
    } else {
        env->CallStaticVoidMethodA(bridgeClass, method, values.data());
        // Also clears the exception, so the deletions and the caller go on without it.
        ran = !keeper.failed();
        if (!ran)
            eng::log(LogLevel::kWarning, "platform: Java method %s.%s threw, ignored", bridgeClass_.c_str(),
                     name);
    }
    for (jstring text : strings) {
        // On an attached native thread no return to Java frees local references, so they would
        // pile up until the thread ends.
        if (text) env->DeleteLocalRef(text);
    }
    return ran;
}

void CCxPlatformBridgeJni::onLaunched() {
    callStaticVoid("onLaunched", "()V", {});
}

void CCxPlatformBridgeJni::onStarted() {
    callStaticVoid("onStarted", "()V", {});
}

void CCxPlatformBridgeJni::finishApplication() {
    callStaticVoid("finishApplication", "()V", {});
}

void CCxPlatformBridgeJni::showWeb(const std::string& url) {
    callStaticVoid("showWeb", "(Ljava/lang/String;)V", {url});
}

void CCxPlatformBridgeJni::sendAnalyticsEvent(const std::string& name, const std::string& parameter,
                                              int number) {
    callStaticVoid("sendAnalyticsEvent", "(Ljava/lang/String;Ljava/lang/String;I)V",
                   {name, parameter, number});
}

void CCxPlatformBridgeJni::sendAnalyticsEvent(const std::string& name, const std::string& parameter,
                                              const std::string& value) {
    callStaticVoid("sendAnalyticsEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                   {name, parameter, value});
}

void CCxPlatformBridgeJni::sendRecordToLeaderboard() {
    callStaticVoid("sendRecordToLeaderboard", "()V", {});
}

void CCxPlatformBridgeJni::sendRecordToAchievement() {
    callStaticVoid("sendRecordToAchievement", "()V", {});
}

void CCxPlatformBridgeJni::showLeaderboard(const std::string& name) {
    callStaticVoid("showLeaderboard", "(Ljava/lang/String;)V", {name});
}

// Only the image's path crosses to Java; the image object itself is not passed on.
void CCxPlatformBridgeJni::sendSnsMsg(const std::string& kind, const std::string& message,
                                      const std::string& imagePath, const eng::Image*) {
    callStaticVoid("sendSnsMsg", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                   {kind, message, imagePath});
}

void CCxPlatformBridgeJni::showBannerAd(const std::string& spot, bool show) {
    callStaticVoid("showBannerAd", "(Ljava/lang/String;Z)V", {spot, show});
}

bool CCxPlatformBridgeJni::showFullAd(const std::string& spot) {
    // True means the Java method was found and returned without throwing, not that an
    // advertisement appeared.
    return callStaticVoid("showFullAd", "(Ljava/lang/String;)V", {spot});
}

}  // namespace ccx
