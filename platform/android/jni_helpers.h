// Small helpers over a JNI environment: Java strings from and to C bytes in a named charset,
// fields and method ids by name, objects and boxed numbers.
#pragma once

#include <jni.h>

namespace ccx {

// Every helper takes a pending Java exception of the caller aside and raises it again before it
// returns (see `CCxJniExceptionKeeper`); exceptions of its own are dropped and reported as a
// failure result. Every local reference a helper makes is deleted, except the one it returns.

// --- Strings. Returned C strings come from malloc; release them with Jni_ReleaseString.

/// A Java string decoded from `length` bytes in `charset` (new String(byte[], charset)); null for
/// a null environment or bytes, a negative length, or a charset Java does not know.
jstring Jni_NewStringFromSz(JNIEnv* env, const char* bytes, const char* charset, int length);
/// The same for a NUL-terminated text in "MS932" or "UTF-8", and for bytes in "ISO-2022-JP".
jstring Jni_NewStringFromMS932(JNIEnv* env, const char* text);
jstring Jni_NewStringFromUTF8(JNIEnv* env, const char* text);
jstring Jni_NewStringFromJIS(JNIEnv* env, const char* bytes, int length);

/// The bytes of a Java string in `charset` (String.getBytes(charset)) in a new buffer followed by
/// `terminatorCount` zero bytes; `*outLength` (when given) gets the byte count without them. Null
/// for a null environment or string, a negative terminator count, or an unknown charset.
char* Jni_CreateStringToSz(JNIEnv* env, jstring string, const char* charset, int* outLength,
                           int terminatorCount);
/// The same in "MS932", "UTF-8" and "ISO-2022-JP" with one terminating zero byte.
char* Jni_CreateStringToMS932(JNIEnv* env, jstring string, int* outLength = nullptr);
char* Jni_CreateStringToUTF8(JNIEnv* env, jstring string, int* outLength = nullptr);
char* Jni_CreateStringToJIS(JNIEnv* env, jstring string, int* outLength = nullptr);
/// Frees a buffer of the helpers above (null is fine).
void Jni_ReleaseString(char* text);
/// A new buffer of `length + padding` bytes: `length` bytes of `text` from `start`, then zeros.
/// Copying stops at the text's terminator, so a range past its end gives zeros rather than
/// bytes beyond it. Null for a null text or a negative argument.
char* Jni_SubString(const char* text, int start, int length, int padding);

// --- Ids, looked up on the object's class; null when missing.

jfieldID Jni_GetFid(JNIEnv* env, jobject object, const char* name, const char* signature);
jmethodID Jni_GetMid(JNIEnv* env, jobject object, const char* name, const char* signature);

// --- Instance fields by name. Setters give true when the field was set; getters give 0 or null
// when the field is missing.

bool Jni_SetFieldShort(JNIEnv* env, jobject object, const char* name, jshort value);
bool Jni_SetFieldInt(JNIEnv* env, jobject object, const char* name, jint value);
bool Jni_SetFieldLong(JNIEnv* env, jobject object, const char* name, jlong value);
bool Jni_SetFieldFloat(JNIEnv* env, jobject object, const char* name, jfloat value);
bool Jni_SetFieldDouble(JNIEnv* env, jobject object, const char* name, jdouble value);
bool Jni_SetFieldBoolean(JNIEnv* env, jobject object, const char* name, jboolean value);
bool Jni_SetFieldByte(JNIEnv* env, jobject object, const char* name, jbyte value);
bool Jni_SetFieldChar(JNIEnv* env, jobject object, const char* name, jchar value);
/// A field of any reference type, named by its signature ("Ljava/util/List;").
bool Jni_SetFieldObject(JNIEnv* env, jobject object, const char* name, const char* signature, jobject value);
/// A String field set to a Java string, or to a UTF-8 text (null text: the field becomes null).
bool Jni_SetFieldString(JNIEnv* env, jobject object, const char* name, jstring value);
bool Jni_SetFieldStringSz(JNIEnv* env, jobject object, const char* name, const char* text);
/// An int[] field set to a new array of `count` values.
bool Jni_SetFieldIntArray(JNIEnv* env, jobject object, const char* name, const jint* values, int count);

jshort Jni_GetFieldShort(JNIEnv* env, jobject object, const char* name);
jint Jni_GetFieldInt(JNIEnv* env, jobject object, const char* name);
jlong Jni_GetFieldLong(JNIEnv* env, jobject object, const char* name);
/// A new local reference to the field's value (null when missing or null).
jobject Jni_GetFieldObject(JNIEnv* env, jobject object, const char* name, const char* signature);

// --- Objects.

/// A new object of the class ("java/lang/StringBuilder") made by the constructor of that
/// signature with the arguments that follow; null when the class or constructor is missing or
/// the constructor threw.
jobject Jni_NewObject(JNIEnv* env, const char* className, const char* signature, ...);
/// Boxed numbers: java.lang.Short, Integer and Long.
jobject Jni_NewObjectShort(JNIEnv* env, jshort value);
jobject Jni_NewObjectInt(JNIEnv* env, jint value);
jobject Jni_NewObjectLong(JNIEnv* env, jlong value);
/// The value of a boxed number (any java.lang.Number); 0 for null or anything else.
jshort Jni_GetObjectShort(JNIEnv* env, jobject object);
jint Jni_GetObjectInt(JNIEnv* env, jobject object);
jlong Jni_GetObjectLong(JNIEnv* env, jobject object);

}  // namespace ccx
