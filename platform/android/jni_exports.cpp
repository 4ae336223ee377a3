// The native functions of the Java layer's activity and advertising classes. They run on
// whatever thread the Java layer uses and only read or write single values.
#include "platform/android/jni_exports.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "game/progress/game_entity.h"
#include "platform/android/jni_helpers.h"
#include "platform/android/platform_bridge_jni.h"

namespace {

// Java has no unsigned int: a saved count or value beyond its range is reported as the largest
// int instead of turning negative.
jint toJint(uint32_t value) {
    return static_cast<jint>(
        std::min<uint32_t>(value, static_cast<uint32_t>(std::numeric_limits<jint>::max())));
}

// A negative index is no leaderboard at all (not a huge unsigned one).
uint32_t toIndex(jint index) {
    return index < 0 ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(index);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return ccx::CCxPlatformBridgeJni::onLoad(vm);
}

JNIEXPORT jint JNICALL JNI_OnLoad_maho_jni(JavaVM* vm, void*) {
    ccx::CCxPlatformBridgeJni::onLoad(vm);
    // A library linked into the program must ask for at least version 1.8.
#ifdef JNI_VERSION_1_8
    return JNI_VERSION_1_8;
#else
    return JNI_VERSION_1_6;
#endif
}

JNIEXPORT jfloat JNICALL Java_com_quillfen_ostek_zentrova_MyAppActivity_getViewScale(JNIEnv*, jclass) {
    return ccx::CCxPlatformBridgeJni::getViewScale();
}

JNIEXPORT void JNICALL Java_com_quillfen_ostek_zentrova_MyAppActivity_setExternalCacheDir(JNIEnv* env, jclass,
                                                                                          jstring dir) {
    int length = 0;
    char* bytes = ccx::Jni_CreateStringToUTF8(env, dir, &length);
    ccx::CCxPlatformBridgeJni::setExternalCacheDir(bytes ? std::string(bytes, static_cast<size_t>(length))
                                                         : std::string());
    ccx::Jni_ReleaseString(bytes);
}

JNIEXPORT jint JNICALL Java_com_quillfen_ostek_zentrova_MyAppActivity_getBootCount(JNIEnv*, jclass) {
    return toJint(CxGameEntity::ref()->boot_count);
}

JNIEXPORT jint JNICALL Java_com_quillfen_ostek_zentrova_MyAppActivity_getRecordForLeaderboard(JNIEnv*, jclass,
                                                                                              jint index) {
    return toJint(CxGameEntity::ref()->getRecordForLeaderboard(toIndex(index)));
}

JNIEXPORT jint JNICALL
Java_com_quillfen_ostek_zentrova_MyAppActivity_setSyncedRecordForLeaderboard(JNIEnv*, jclass, jint index) {
    return CxGameEntity::ref()->setSyncedRecordForLeaderboard(toIndex(index)) ? 1 : 0;
}

JNIEXPORT void JNICALL Java_com_quillfen_ostek_zentrova_GoogleAdHelper_noticeAdListener(JNIEnv* env, jclass,
                                                                                        jobject,
                                                                                        jstring message) {
    // The listener's notices carry nothing the game acts on: the text is converted and dropped.
    ccx::Jni_ReleaseString(ccx::Jni_CreateStringToUTF8(env, message));
}
}
