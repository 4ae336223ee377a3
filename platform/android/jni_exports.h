// The native functions that the Java layer calls, with the names its classes fix.
#pragma once

#include <jni.h>

extern "C" {

/// The load hook of the native library as a shared library: keeps the virtual machine.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
/// The same hook when the library is linked into the program that starts the virtual machine
/// (System.loadLibrary("maho_jni") then finds it already there).
JNIEXPORT jint JNICALL JNI_OnLoad_maho_jni(JavaVM* vm, void* reserved);

/// The screen metrics' view scale (screen pixels per design unit).
JNIEXPORT jfloat JNICALL Java_com_quillfen_ostek_zentrova_MyAppActivity_getViewScale(JNIEnv* env, jclass cls);
/// Keeps the folder's UTF-8 bytes as the bridge's external cache folder (null: none).
JNIEXPORT void JNICALL Java_com_quillfen_ostek_zentrova_MyAppActivity_setExternalCacheDir(JNIEnv* env,
                                                                                          jclass cls,
                                                                                          jstring dir);
/// How often the application started, as saved in the progress.
JNIEXPORT jint JNICALL Java_com_quillfen_ostek_zentrova_MyAppActivity_getBootCount(JNIEnv* env, jclass cls);
/// The value of leaderboard `index` while the platform has not taken it, else 0.
JNIEXPORT jint JNICALL Java_com_quillfen_ostek_zentrova_MyAppActivity_getRecordForLeaderboard(JNIEnv* env,
                                                                                              jclass cls,
                                                                                              jint index);
/// Notes that the platform took leaderboard `index`: 1, or 0 for an index the game does not use.
JNIEXPORT jint JNICALL Java_com_quillfen_ostek_zentrova_MyAppActivity_setSyncedRecordForLeaderboard(
    JNIEnv* env, jclass cls, jint index);
/// A notice of the advertising helper's listener: read and dropped.
JNIEXPORT void JNICALL Java_com_quillfen_ostek_zentrova_GoogleAdHelper_noticeAdListener(JNIEnv* env,
                                                                                        jclass cls,
                                                                                        jobject listener,
                                                                                        jstring message);
}
