// One Java virtual machine for the whole test program, started through the invocation API with
// the jar of Java stand-ins, and small helpers to call into it.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace platform_test {

/// The main thread's environment; the virtual machine starts on first use (with -Xcheck:jni, so
/// misuse of JNI aborts the test). Null when it cannot start.
JNIEnv* jvmEnv();

/// A test with the environment at hand, the bridge pointed at the virtual machine, the call log
/// of the stand-ins emptied before and after, and no exception left pending.
class JniTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// The calls the stand-in bridge recorded since the last take, one line each.
    std::vector<std::string> takeCalls();
    /// A Java string made by Java from Unicode code points (not by the helpers under test).
    jstring javaString(const std::vector<int>& codePoints);
    /// The Java side's escaped form of a string: printable ASCII, other code points as \u{hex}.
    std::string escaped(jstring text);
    /// A class of the jar, as a local reference; fails the test when it is missing.
    jclass findClass(const char* name);
    /// Call a static method of a class of the jar, failing the test when it is missing or throws.
    jint callStaticInt(const char* className, const char* name, const char* signature, ...);
    jfloat callStaticFloat(const char* className, const char* name, const char* signature, ...);
    void callStaticVoid(const char* className, const char* name, const char* signature, ...);

    JNIEnv* env = nullptr;

  private:
    // The class (a local reference) and method, or false with a failure added.
    bool staticMethod(const char* className, const char* name, const char* signature, jclass* target,
                      jmethodID* method);
    // Fails the test (and clears the exception) when the last call threw.
    void checkThrown(const char* className, const char* name);
};

}  // namespace platform_test
