// Starting the test program's Java virtual machine and the helpers of the JNI tests.
#include "tests/platform/android/jvm_fixture.h"

#include <cstdarg>

#include "platform/android/platform_bridge_jni.h"

namespace platform_test {

// Starts one Java virtual machine for the whole process and gives the JNI tests their common calls
// into it. The static initializer runs once, so later calls get the same environment, and a failed
// start stays null and is not tried again. SetUp takes the environment, loads a class whose
// loading brings in the native library, and empties the call log. The callStatic methods look the
// method up through staticMethod, call it, and let checkThrown turn a Java exception into a test
// failure. A JNIEnv is valid only on its own thread, so the tests must stay on the thread that
// started the machine.
JNIEnv* jvmEnv() {
    static JNIEnv* const env = []() -> JNIEnv* {
        // Kept in a variable because the first option only points into it; the text must live
        // until JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + MAHO_JAVA_TEST_JAR;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},  // leave SIGINT and SIGTERM to the test runner
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // With this false, an option the virtual machine does not know makes the start fail
        // instead of being skipped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        void* created = nullptr;
        if (JNI_CreateJavaVM(&vm, &created, &args) != JNI_OK) return nullptr;
        // The bridge is told about the virtual machine only by the library's load hook, which runs
        // when a stand-in class loads the library: a test that calls the bridge first loads one.
        return static_cast<JNIEnv*>(created);
    }();
    return env;
}

void JniTest::SetUp() {
    // The assertion below returns from SetUp and the test body is skipped, but TearDown still
    // runs, so it tests env for null itself.
    env = jvmEnv();
    ASSERT_NE(env, nullptr) << "the Java virtual machine did not start";
    // Loading the activity class runs System.loadLibrary("maho_jni"), whose hook keeps the VM.
    jclass activity = findClass("com/quillfen/ostek/zentrova/MyAppActivity");
    ASSERT_NE(activity, nullptr);
    env->DeleteLocalRef(activity);
    // Can hold only after the class was loaded above, because the load hook is what passes the
    // machine to the bridge.
    ASSERT_NE(ccx::CCxPlatformBridgeJni::getJavaVM(), nullptr) << "the library's load hook did not run";
    // Drops whatever was logged up to here, so a test sees only its own calls.
    takeCalls();
}

// The pending exception is reported with EXPECT rather than ASSERT, so the method goes on to clear
// it. Left pending, it would break the JNI calls in takeCalls and in the next test.
void JniTest::TearDown() {
    if (env == nullptr) return;
    EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    takeCalls();
}

// Returns a local reference that the caller deletes, or null with a failure recorded. The name is
// written with slashes. The exception of a failed lookup is cleared at once, so callers need only
// test for null.
jclass JniTest::findClass(const char* name) {
    jclass found = env->FindClass(name);
    if (found == nullptr) {
        env->ExceptionClear();
        ADD_FAILURE() << "Java class " << name << " is missing from the test jar";
    }
    return found;
}

std::vector<std::string> JniTest::takeCalls() {
    std::vector<std::string> calls;
    jclass log = findClass("com/quillfen/ostek/zentrova/test/CallLog");
    if (log == nullptr) return calls;
    jmethodID take = env->GetStaticMethodID(log, "take", "()[Ljava/lang/String;");
    auto taken = static_cast<jobjectArray>(env->CallStaticObjectMethod(log, take));
    checkThrown("CallLog", "take");
    // If the Java method threw, checkThrown has already recorded it and taken is null, so the loop
    // is skipped and the list stays empty.
    for (jsize i = 0; taken != nullptr && i < env->GetArrayLength(taken); ++i) {
        auto line = static_cast<jstring>(env->GetObjectArrayElement(taken, i));
        // The lines are plain ASCII, the same in JNI's modified UTF-8.
        const char* chars = env->GetStringUTFChars(line, nullptr);
        calls.emplace_back(chars);
        env->ReleaseStringUTFChars(line, chars);
        // Deleted in each round, so a long log does not fill the table of local references.
        env->DeleteLocalRef(line);
    }
    if (taken) env->DeleteLocalRef(taken);
    env->DeleteLocalRef(log);
    return calls;
}

// Builds the string from whole code points with the String(int[], int, int) constructor, so no
// native text encoding is involved. A code point above U+FFFF is one entry: 0x1F004 becomes the
// pair D83C DC04 inside Java. The caller deletes the returned reference.
jstring JniTest::javaString(const std::vector<int>& codePoints) {
    jclass stringClass = env->FindClass("java/lang/String");
    jmethodID constructor = env->GetMethodID(stringClass, "<init>", "([III)V");
    jintArray points = env->NewIntArray(static_cast<jsize>(codePoints.size()));
    env->SetIntArrayRegion(points, 0, static_cast<jsize>(codePoints.size()), codePoints.data());
    auto text = static_cast<jstring>(
        env->NewObject(stringClass, constructor, points, 0, static_cast<jint>(codePoints.size())));
    env->DeleteLocalRef(points);
    env->DeleteLocalRef(stringClass);
    return text;
}

// Java does the escaping, so the text that crosses into native code is plain ASCII and comparisons
// do not depend on the conversions under test.
std::string JniTest::escaped(jstring text) {
    jclass log = findClass("com/quillfen/ostek/zentrova/test/CallLog");
    jmethodID escape = env->GetStaticMethodID(log, "escape", "(Ljava/lang/String;)Ljava/lang/String;");
    auto result = static_cast<jstring>(env->CallStaticObjectMethod(log, escape, text));
    checkThrown("CallLog", "escape");
    const char* chars = env->GetStringUTFChars(result, nullptr);
    std::string copy(chars);
    env->ReleaseStringUTFChars(result, chars);
    env->DeleteLocalRef(result);
    env->DeleteLocalRef(log);
    return copy;
}

// On true the caller owns the class reference in target and must delete it. On false it is null or
// already deleted, the failure is recorded, and the caller must return without using it.
bool JniTest::staticMethod(const char* className, const char* name, const char* signature, jclass* target,
                           jmethodID* method) {
    *target = findClass(className);
    if (*target == nullptr) return false;
    *method = env->GetStaticMethodID(*target, name, signature);
    if (*method != nullptr) return true;
    // The failed lookup leaves a Java error pending, which has to go before any other JNI call.
    env->ExceptionClear();
    ADD_FAILURE() << "no static method " << className << "." << name << signature;
    env->DeleteLocalRef(*target);
    return false;
}

// Reports and clears the exception right after the call, so the failure names the method that
// threw, and TearDown does not report it a second time.
void JniTest::checkThrown(const char* className, const char* name) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << className << "." << name << " threw";
}

// The arguments after the signature are passed on unchecked, so their types must match it exactly.
// A failed lookup gives 0 after recording a failure; if the method throws, the result means
// nothing, and the recorded failure tells so.
jint JniTest::callStaticInt(const char* className, const char* name, const char* signature, ...) {
    jclass target = nullptr;
    jmethodID method = nullptr;
    if (!staticMethod(className, name, signature, &target, &method)) return 0;
    va_list args;
    va_start(args, signature);
    jint result = env->CallStaticIntMethodV(target, method, args);
    va_end(args);
    checkThrown(className, name);
    env->DeleteLocalRef(target);
    return result;
}

jfloat JniTest::callStaticFloat(const char* className, const char* name, const char* signature, ...) {
    jclass target = nullptr;
    jmethodID method = nullptr;
    if (!staticMethod(className, name, signature, &target, &method)) return 0;
    va_list args;
    va_start(args, signature);
    jfloat result = env->CallStaticFloatMethodV(target, method, args);
    va_end(args);
    checkThrown(className, name);
    env->DeleteLocalRef(target);
    return result;
}

void JniTest::callStaticVoid(const char* className, const char* name, const char* signature, ...) {
    jclass target = nullptr;
    jmethodID method = nullptr;
    if (!staticMethod(className, name, signature, &target, &method)) return;
    va_list args;
    va_start(args, signature);
    env->CallStaticVoidMethodV(target, method, args);
    va_end(args);
    checkThrown(className, name);
    env->DeleteLocalRef(target);
}

}  // namespace platform_test

// Under the leak checker: the Java virtual machine keeps its own allocations until the process
// ends and is never shut down here, so its blocks are not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its exact name, hence the C linkage. Each line is a
    // pattern, and a leak is left out of the report when its call stack passes through a library
    // that matches.
    return "leak:libjvm.so\nleak:libzip.so\nleak:libz.so\nleak:libjava.so\n";
}
