// Instance fields and method ids by name, new objects and boxed numbers over JNI.
#include <cstdarg>

#include "platform/android/jni_exception_keeper.h"
#include "platform/android/jni_helpers.h"

namespace ccx {
namespace {

// A field of the object's class, or null (with the lookup's exception dropped by the keeper).
jfieldID fieldOf(JNIEnv* env, jobject object, const char* name, const char* signature) {
    if (env == nullptr || object == nullptr || name == nullptr || signature == nullptr) return nullptr;
    // This is the object's own class at run time, and the lookup also searches its superclasses,
    // so an inherited field is found too.
    jclass objectClass = env->GetObjectClass(object);
    if (objectClass == nullptr) return nullptr;
    jfieldID field = env->GetFieldID(objectClass, name, signature);
    // The caller already holds a keeper, so an exception seen here can only come from this lookup,
    // such as NoSuchFieldError for a wrong name or signature. Once it is cleared, the null id is
    // the only sign of failure.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        field = nullptr;
    }
    // The id is not a reference: it stays valid while the class is loaded, and the caller's object
    // keeps it loaded.
    env->DeleteLocalRef(objectClass);
    return field;
}

// Finds an instance method the way `fieldOf` finds a field, and likewise relies on a keeper in its
// caller. The signature holds arguments and result: "()I" takes nothing and returns an int.
jmethodID methodOf(JNIEnv* env, jobject object, const char* name, const char* signature) {
    if (env == nullptr || object == nullptr || name == nullptr || signature == nullptr) return nullptr;
    jclass objectClass = env->GetObjectClass(object);
    if (objectClass == nullptr) return nullptr;
    jmethodID method = env->GetMethodID(objectClass, name, signature);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        method = nullptr;
    }
    env->DeleteLocalRef(objectClass);
    return method;
}

// Sets one field through `set(field)`; true when the field exists.
template <typename Set>
bool setField(JNIEnv* env, jobject object, const char* name, const char* signature, Set set) {
    // Must come before the lookup, which JNI does not allow while the caller's exception is
    // pending.
    CCxJniExceptionKeeper keeper(env);
    jfieldID field = fieldOf(env, object, name, signature);
    // A null environment also leaves here, because `fieldOf` returns null for it; `failed()` below
    // uses the environment unchecked.
    if (field == nullptr) return false;
    set(field);
    return !keeper.failed();
}

// Reads one field through `get(field)`; `T()` when it is missing.
template <typename T, typename Get>
T getField(JNIEnv* env, jobject object, const char* name, const char* signature, Get get) {
    CCxJniExceptionKeeper keeper(env);
    jfieldID field = fieldOf(env, object, name, signature);
    if (field == nullptr) return T();
    T value = get(field);
    // A stored 0 and a missing field look the same to the caller; `Jni_GetFid` can tell them
    // apart.
    return keeper.failed() ? T() : value;
}

// A boxed number of `className` made with the constructor of `signature`.
template <typename T>
jobject newBoxed(JNIEnv* env, const char* className, const char* signature, T value) {
    // The value travels through C variadic arguments, so `T` must be a type that promotion leaves
    // unchanged, such as jint or jlong.
    return Jni_NewObject(env, className, signature, value);
}

// Calls a no-argument number method ("intValue") through `call(method)`; 0 when missing.
template <typename T, typename Call>
T unbox(JNIEnv* env, jobject object, const char* name, const char* signature, Call call) {
    // A null object is an ordinary case: the null that `Jni_GetFieldObject` gives for an empty
    // field can be passed straight on and unboxes to 0.
    if (env == nullptr || object == nullptr) return T();
    CCxJniExceptionKeeper keeper(env);
    // The method is looked up by name on the object's own class, so an Integer also answers
    // "longValue", while an object without such a method gives 0.
    jmethodID method = methodOf(env, object, name, signature);
    if (method == nullptr) return T();
    T value = call(method);
    return keeper.failed() ? T() : value;
}

}  // namespace

jfieldID Jni_GetFid(JNIEnv* env, jobject object, const char* name, const char* signature) {
    CCxJniExceptionKeeper keeper(env);
    return fieldOf(env, object, name, signature);
}

jmethodID Jni_GetMid(JNIEnv* env, jobject object, const char* name, const char* signature) {
    CCxJniExceptionKeeper keeper(env);
    return methodOf(env, object, name, signature);
}

bool Jni_SetFieldShort(JNIEnv* env, jobject object, const char* name, jshort value) {
    return setField(env, object, name, "S", [&](jfieldID f) { env->SetShortField(object, f, value); });
}

// The type must match the declared one exactly: a field declared long is not found under "I", so
// this returns false and does not widen the value.
bool Jni_SetFieldInt(JNIEnv* env, jobject object, const char* name, jint value) {
    return setField(env, object, name, "I", [&](jfieldID f) { env->SetIntField(object, f, value); });
}

// JNI writes long as "J", since "L" begins a class name.
bool Jni_SetFieldLong(JNIEnv* env, jobject object, const char* name, jlong value) {
    return setField(env, object, name, "J", [&](jfieldID f) { env->SetLongField(object, f, value); });
}

bool Jni_SetFieldFloat(JNIEnv* env, jobject object, const char* name, jfloat value) {
    return setField(env, object, name, "F", [&](jfieldID f) { env->SetFloatField(object, f, value); });
}

bool Jni_SetFieldDouble(JNIEnv* env, jobject object, const char* name, jdouble value) {
    return setField(env, object, name, "D", [&](jfieldID f) { env->SetDoubleField(object, f, value); });
}

// JNI writes boolean as "Z", since "B" is byte.
bool Jni_SetFieldBoolean(JNIEnv* env, jobject object, const char* name, jboolean value) {
    return setField(env, object, name, "Z", [&](jfieldID f) { env->SetBooleanField(object, f, value); });
}

bool Jni_SetFieldByte(JNIEnv* env, jobject object, const char* name, jbyte value) {
    return setField(env, object, name, "B", [&](jfieldID f) { env->SetByteField(object, f, value); });
}

bool Jni_SetFieldChar(JNIEnv* env, jobject object, const char* name, jchar value) {
    return setField(env, object, name, "C", [&](jfieldID f) { env->SetCharField(object, f, value); });
}

// The signature is the field's declared type, not the class of `value`: a field declared List
// needs "Ljava/util/List;" even when it receives an ArrayList. A null `value` empties the field.
bool Jni_SetFieldObject(JNIEnv* env, jobject object, const char* name, const char* signature, jobject value) {
    return setField(env, object, name, signature, [&](jfieldID f) { env->SetObjectField(object, f, value); });
}

bool Jni_SetFieldString(JNIEnv* env, jobject object, const char* name, jstring value) {
    return Jni_SetFieldObject(env, object, name, "Ljava/lang/String;", value);
}

bool Jni_SetFieldStringSz(JNIEnv* env, jobject object, const char* name, const char* text) {
    if (env == nullptr) return false;
    jstring value = nullptr;
    if (text != nullptr) {
        value = Jni_NewStringFromUTF8(env, text);
        // A failed conversion leaves the field untouched; going on with null would erase its old
        // value as if the text had been null.
        if (value == nullptr) return false;
    }
    bool set = Jni_SetFieldString(env, object, name, value);
    // The field now holds the string itself, so the local reference can go.
    if (value) env->DeleteLocalRef(value);
    return set;
}

bool Jni_SetFieldIntArray(JNIEnv* env, jobject object, const char* name, const jint* values, int count) {
    // Null `values` with a count of 0 is accepted and stores an empty array, not null.
    if (env == nullptr || count < 0 || (values == nullptr && count > 0)) return false;
    CCxJniExceptionKeeper keeper(env);
    jintArray array = env->NewIntArray(count);
    if (array == nullptr) return false;
    if (count > 0) env->SetIntArrayRegion(array, 0, count, values);
    // A failed copy is caught first, so a partly filled array never reaches the field.
    // `Jni_SetFieldObject` makes a keeper of its own, which finds nothing pending here.
    bool set = !keeper.failed() && Jni_SetFieldObject(env, object, name, "[I", array);
    env->DeleteLocalRef(array);
    return set;
}

jshort Jni_GetFieldShort(JNIEnv* env, jobject object, const char* name) {
    return getField<jshort>(env, object, name, "S",
                            [&](jfieldID f) { return env->GetShortField(object, f); });
}

jint Jni_GetFieldInt(JNIEnv* env, jobject object, const char* name) {
    return getField<jint>(env, object, name, "I", [&](jfieldID f) { return env->GetIntField(object, f); });
}

jlong Jni_GetFieldLong(JNIEnv* env, jobject object, const char* name) {
    return getField<jlong>(env, object, name, "J", [&](jfieldID f) { return env->GetLongField(object, f); });
}

// The caller owns the returned local reference and should delete it when calling in a loop or from
// a long-running native thread.
jobject Jni_GetFieldObject(JNIEnv* env, jobject object, const char* name, const char* signature) {
    return getField<jobject>(env, object, name, signature,
                             [&](jfieldID f) { return env->GetObjectField(object, f); });
}

jobject Jni_NewObject(JNIEnv* env, const char* className, const char* signature, ...) {
    if (env == nullptr || className == nullptr || signature == nullptr) return nullptr;
    CCxJniExceptionKeeper keeper(env);
    jclass objectClass = env->FindClass(className);
    // The exception of the failed lookup is still pending here; the keeper's destructor drops it.
    if (objectClass == nullptr) return nullptr;
    jobject result = nullptr;
    jmethodID constructor = env->GetMethodID(objectClass, "<init>", signature);
    if (constructor != nullptr) {
        va_list args;
        va_start(args, signature);
        // Nothing checks the arguments against the signature: each must have the type it names, so
        // a "J" needs a jlong and not a plain int literal.
        result = env->NewObjectV(objectClass, constructor, args);
        va_end(args);
    }
    // Covers both a missing constructor and one that threw.
    if (keeper.failed()) result = nullptr;
    env->DeleteLocalRef(objectClass);
    return result;
}

jobject Jni_NewObjectShort(JNIEnv* env, jshort value) {
    // Variadic arguments promote a short to int, which is how JNI reads an S argument.
    return newBoxed(env, "java/lang/Short", "(S)V", static_cast<jint>(value));
}

jobject Jni_NewObjectInt(JNIEnv* env, jint value) {
    return newBoxed(env, "java/lang/Integer", "(I)V", value);
}

jobject Jni_NewObjectLong(JNIEnv* env, jlong value) {
    return newBoxed(env, "java/lang/Long", "(J)V", value);
}

// The Java method narrows without an error: an Integer of 70000 gives 70000 - 65536 = 4464.
jshort Jni_GetObjectShort(JNIEnv* env, jobject object) {
    return unbox<jshort>(env, object, "shortValue", "()S",
                         [&](jmethodID m) { return env->CallShortMethod(object, m); });
}

// A Long beyond the int range loses its upper bits: 5000000000 gives 5000000000 - 4294967296 =
// 705032704.
jint Jni_GetObjectInt(JNIEnv* env, jobject object) {
    return unbox<jint>(env, object, "intValue", "()I",
                       [&](jmethodID m) { return env->CallIntMethod(object, m); });
}

jlong Jni_GetObjectLong(JNIEnv* env, jobject object) {
    return unbox<jlong>(env, object, "longValue", "()J",
                        [&](jmethodID m) { return env->CallLongMethod(object, m); });
}

}  // namespace ccx
