// Java strings from and to C bytes through String(byte[], charset) and String.getBytes(charset),
// which speak real UTF-8 where JNI's own string calls use a modified form.
#include <cstdlib>
#include <cstring>

#include "platform/android/jni_exception_keeper.h"
#include "platform/android/jni_helpers.h"

namespace ccx {
namespace {

constexpr char kMS932[] = "MS932";
constexpr char kUTF8[] = "UTF-8";
constexpr char kJIS[] = "ISO-2022-JP";

// A Java string of an ASCII charset name (plain ASCII reads the same in modified UTF-8).
jstring charsetName(JNIEnv* env, const char* charset) {
    return env->NewStringUTF(charset);
}

}  // namespace

jstring Jni_NewStringFromSz(JNIEnv* env, const char* bytes, const char* charset, int length) {
    if (env == nullptr || bytes == nullptr || charset == nullptr || length < 0) return nullptr;
    CCxJniExceptionKeeper keeper(env);
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) return nullptr;
    jstring result = nullptr;
    jmethodID constructor = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    jbyteArray array = constructor ? env->NewByteArray(length) : nullptr;
    jstring name = array ? charsetName(env, charset) : nullptr;
    if (name != nullptr) {
        env->SetByteArrayRegion(array, 0, length, reinterpret_cast<const jbyte*>(bytes));
        result = static_cast<jstring>(env->NewObject(stringClass, constructor, array, name));
        if (keeper.failed()) result = nullptr;  // an unknown charset throws
    }
    if (name) env->DeleteLocalRef(name);
    if (array) env->DeleteLocalRef(array);
    env->DeleteLocalRef(stringClass);
    return result;
}

jstring Jni_NewStringFromMS932(JNIEnv* env, const char* text) {
    if (text == nullptr) return nullptr;
    return Jni_NewStringFromSz(env, text, kMS932, static_cast<int>(std::strlen(text)));
}

jstring Jni_NewStringFromUTF8(JNIEnv* env, const char* text) {
    if (text == nullptr) return nullptr;
    return Jni_NewStringFromSz(env, text, kUTF8, static_cast<int>(std::strlen(text)));
}

jstring Jni_NewStringFromJIS(JNIEnv* env, const char* bytes, int length) {
    return Jni_NewStringFromSz(env, bytes, kJIS, length);
}

char* Jni_CreateStringToSz(JNIEnv* env, jstring string, const char* charset, int* outLength,
                           int terminatorCount) {
    if (outLength != nullptr) *outLength = 0;
    if (env == nullptr || string == nullptr || charset == nullptr || terminatorCount < 0) return nullptr;
    CCxJniExceptionKeeper keeper(env);
    jclass stringClass = env->GetObjectClass(string);
    if (stringClass == nullptr) return nullptr;
    char* result = nullptr;
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring name = getBytes ? charsetName(env, charset) : nullptr;
    jbyteArray array = nullptr;
    if (name != nullptr) {
        array = static_cast<jbyteArray>(env->CallObjectMethod(string, getBytes, name));
        if (keeper.failed()) array = nullptr;  // the local reference of a failed call is null anyway
    }
    if (array != nullptr) {
        jsize length = env->GetArrayLength(array);
        result = static_cast<char*>(
            std::malloc(static_cast<size_t>(length) + static_cast<size_t>(terminatorCount) + 1));
        if (result != nullptr) {
            env->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(result));
            // One zero byte more than asked: the bytes stay terminated even with a count of 0.
            std::memset(result + length, 0, static_cast<size_t>(terminatorCount) + 1);
            if (outLength != nullptr) *outLength = length;
        }
        env->DeleteLocalRef(array);
    }
    if (name) env->DeleteLocalRef(name);
    env->DeleteLocalRef(stringClass);
    return result;
}

char* Jni_CreateStringToMS932(JNIEnv* env, jstring string, int* outLength) {
    return Jni_CreateStringToSz(env, string, kMS932, outLength, 1);
}

char* Jni_CreateStringToUTF8(JNIEnv* env, jstring string, int* outLength) {
    return Jni_CreateStringToSz(env, string, kUTF8, outLength, 1);
}

char* Jni_CreateStringToJIS(JNIEnv* env, jstring string, int* outLength) {
    return Jni_CreateStringToSz(env, string, kJIS, outLength, 1);
}

void Jni_ReleaseString(char* text) {
    std::free(text);
}

char* Jni_SubString(const char* text, int start, int length, int padding) {
    if (text == nullptr || start < 0 || length < 0 || padding < 0) return nullptr;
    size_t size = static_cast<size_t>(length) + static_cast<size_t>(padding);
    char* result = static_cast<char*>(std::calloc(size + 1, 1));
    if (result == nullptr) return nullptr;
    // Never read past the text's end: a start or length beyond it copies what there is.
    size_t available = strnlen(text, static_cast<size_t>(start));
    if (available == static_cast<size_t>(start)) {
        size_t count = strnlen(text + start, static_cast<size_t>(length));
        std::memcpy(result, text + start, count);
    }
    return result;
}

}  // namespace ccx
