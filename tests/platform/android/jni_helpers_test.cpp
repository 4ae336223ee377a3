// The JNI string, field and object helpers against a real Java virtual machine.
#include "platform/android/jni_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/platform/android/jvm_fixture.h"

namespace {

using namespace ccx;
using platform_test::JniTest;

// Runs the string, field and object helpers in a real virtual machine and judges them from the
// other side where it can: text made natively is escaped by Java, and fields set natively are
// described by the Java holder. A failing helper answers with null, 0 or false and leaves no
// exception of its own pending, while an exception the caller already had must survive. Buffers
// the helpers return are given back through Jni_ReleaseString, and the tests delete the local
// references they get.
constexpr char kHolder[] = "com/quillfen/ostek/zentrova/test/FieldHolder";

class JniHelpersTest : public JniTest {
  protected:
    // The bytes of a helper's buffer (length as reported), released.
    std::string take(char* buffer, int length) {
        // The copy goes by length rather than up to the first zero, so a wrong length shows in the
        // comparison. A null buffer becomes a readable text, so a failed conversion gives a
        // mismatch instead of a crash.
        std::string bytes = buffer ? std::string(buffer, static_cast<size_t>(length)) : std::string("(null)");
        Jni_ReleaseString(buffer);
        return bytes;
    }
    // Lets the Java object list its own fields, which checks the setters without relying on the
    // getters.
    std::string describe(jobject holder) {
        jmethodID method = env->GetMethodID(env->GetObjectClass(holder), "describe", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallObjectMethod(holder, method));
        // A pending exception must be cleared before the string calls below, which JNI does not
        // allow while one is pending.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return "(describe threw)";
        }
        // Already escaped to plain ASCII by the Java side.
        const char* chars = env->GetStringUTFChars(text, nullptr);
        std::string result(chars);
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        return result;
    }
};

TEST_F(JniHelpersTest, StringsConvertBothWaysInEachCharset) {
    struct Case {
        const char* charset;
        std::string bytes;
        std::vector<int> codePoints;
        std::string seen;  // the Java string, escaped
    };
    // The MS932 literal is split before the 1 because a hex escape takes in every hex digit after
    // it, so \x7B1 would be read as one number. The ISO-2022-JP bytes switch to the two-byte set
    // with ESC $ B and back to ASCII with ESC ( B, so the two characters take 3 + 4 + 3 = 10
    // bytes.
    const Case cases[] = {
        {"UTF-8",
         "a\xE3\x83\xA9\xF0\x9F\x80\x84\xC3\xA9",
         {'a', 0x30E9, 0x1F004, 0xE9},
         "a\\u{30e9}\\u{1f004}\\u{e9}"},
        {"MS932",
         "\x93\xFA\x96\x7B"
         "1",
         {0x65E5, 0x672C, '1'},
         "\\u{65e5}\\u{672c}1"},
        {"ISO-2022-JP", "\x1B$BF|K\\\x1B(B", {0x65E5, 0x672C}, "\\u{65e5}\\u{672c}"},
        {"UTF-8", "", {}, ""},
    };
    for (const Case& c : cases) {
        std::string charset = c.charset;
        // Each text is converted twice, by the general helper that is given a charset name and a
        // length, and by the helper for that one charset. Both must give the same Java string.
        jstring fromSz =
            Jni_NewStringFromSz(env, c.bytes.data(), c.charset, static_cast<int>(c.bytes.size()));
        jstring named = charset == "UTF-8" ? Jni_NewStringFromUTF8(env, c.bytes.c_str())
                        : charset == "MS932"
                            ? Jni_NewStringFromMS932(env, c.bytes.c_str())
                            : Jni_NewStringFromJIS(env, c.bytes.data(), static_cast<int>(c.bytes.size()));
        ASSERT_NE(fromSz, nullptr) << c.charset;
        ASSERT_NE(named, nullptr) << c.charset;
        EXPECT_EQ(escaped(fromSz), c.seen) << c.charset;
        EXPECT_EQ(escaped(named), c.seen) << c.charset;

        jstring java = javaString(c.codePoints);
        // Starts at -1 so that a length the helper never wrote cannot pass for the 0 of the empty
        // case.
        int length = -1;
        char* back = charset == "UTF-8"   ? Jni_CreateStringToUTF8(env, java, &length)
                     : charset == "MS932" ? Jni_CreateStringToMS932(env, java, &length)
                                          : Jni_CreateStringToJIS(env, java, &length);
        ASSERT_NE(back, nullptr) << c.charset;
        // The closing zero lies just past the reported length and is not counted in it. It has to
        // be read before take releases the buffer.
        EXPECT_EQ(back[length], '\0') << c.charset;
        EXPECT_EQ(take(back, length), c.bytes) << c.charset;
        // The test is not a native method called from Java, so no return to Java frees its local
        // references; they would pile up from case to case.
        for (jstring s : {fromSz, named, java}) env->DeleteLocalRef(s);
    }
}

TEST_F(JniHelpersTest, TheBufferEndsWithTheAskedNumberOfZeros) {
    // The second character takes two bytes in UTF-8, so the length is 3 for two characters.
    jstring text = javaString({'a', 0xE9});
    for (int zeros : {0, 1, 3}) {
        int length = 0;
        char* bytes = Jni_CreateStringToSz(env, text, "UTF-8", &length, zeros);
        ASSERT_NE(bytes, nullptr);
        // The length stays 3 however many zeros are asked for. With none asked for, nothing past
        // the third byte may be read, so the comparison below gives its size explicitly.
        EXPECT_EQ(length, 3);
        EXPECT_EQ(std::string(bytes, 3), "a\xC3\xA9");
        for (int i = 0; i < zeros; ++i) EXPECT_EQ(bytes[3 + i], '\0') << zeros;
        Jni_ReleaseString(bytes);
    }
    env->DeleteLocalRef(text);
}

TEST_F(JniHelpersTest, FailedConversionsGiveNullAndLeaveNoException) {
    jstring text = javaString({'a'});
    // Any value but 0 will do: the check after the unknown charset shows that a failure sets the
    // length to 0.
    int length = 99;
    EXPECT_EQ(Jni_NewStringFromSz(nullptr, "a", "UTF-8", 1), nullptr);
    EXPECT_EQ(Jni_NewStringFromSz(env, nullptr, "UTF-8", 1), nullptr);
    EXPECT_EQ(Jni_NewStringFromSz(env, "a", "UTF-8", -1), nullptr);
    // Java throws for an unknown charset, and the helper has to clear that exception, as the check
    // below confirms.
    EXPECT_EQ(Jni_NewStringFromSz(env, "a", "NO-SUCH-CHARSET", 1), nullptr);
    EXPECT_EQ(Jni_NewStringFromUTF8(env, nullptr), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(Jni_CreateStringToSz(env, text, "NO-SUCH-CHARSET", &length, 1), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(Jni_CreateStringToUTF8(env, nullptr, &length), nullptr);
    EXPECT_EQ(Jni_CreateStringToUTF8(nullptr, text, &length), nullptr);
    EXPECT_EQ(Jni_CreateStringToSz(env, text, "UTF-8", &length, -1), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
    // Releasing null is allowed, so callers can release a failed result without testing it.
    Jni_ReleaseString(nullptr);
    env->DeleteLocalRef(text);
}

TEST_F(JniHelpersTest, ConversionsNeverSwallowTheCallersException) {
    jclass errorClass = env->FindClass("java/lang/IllegalStateException");
    jstring text = javaString({'a', 0x1F004});
    // Each conversion, successful or not, with the caller's exception pending.
    const std::function<bool()> conversions[] = {
        [&] { return Jni_NewStringFromUTF8(env, "\xF0\x9F\x80\x84") != nullptr; },
        [&] { return Jni_NewStringFromSz(env, "a", "NO-SUCH-CHARSET", 1) == nullptr; },
        [&] { return take(Jni_CreateStringToUTF8(env, text), 5) == "a\xF0\x9F\x80\x84"; },
        [&] { return Jni_CreateStringToSz(env, text, "NO-SUCH-CHARSET", nullptr, 1) == nullptr; },
    };
    // The list mixes conversions that succeed with ones that fail, since a failing one raises an
    // exception of its own that must not replace the caller's. The 5 given to take is the byte
    // count of one ASCII letter and one four-byte character.
    for (const auto& convert : conversions) {
        env->ThrowNew(errorClass, "the caller's");
        // Gives a reference to the pending exception without clearing it, so the conversion still
        // runs with it pending.
        jthrowable thrown = env->ExceptionOccurred();
        EXPECT_TRUE(convert());
        ASSERT_TRUE(env->ExceptionCheck());
        jthrowable after = env->ExceptionOccurred();
        // The two references may differ although they name one object, so the objects are compared
        // rather than the pointers.
        EXPECT_TRUE(env->IsSameObject(thrown, after));
        // Cleared before the next round, which throws anew.
        env->ExceptionClear();
        env->DeleteLocalRef(after);
        env->DeleteLocalRef(thrown);
    }
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(errorClass);
}

TEST_F(JniHelpersTest, SubStringCopiesTheRangeAndPadsWithZeros) {
    struct Case {
        const char* text;
        int start, length, padding;
        std::string bytes;  // the whole buffer of length + padding
    };
    // The buffer always covers length + padding bytes, even when the text is shorter. For "abcdef"
    // from 4 with length 4 and padding 1, only "ef" is left to copy, and the other three of the 5
    // bytes are zeros.
    const Case cases[] = {
        {"abcdef", 1, 3, 0, "bcd"},
        {"abcdef", 0, 6, 2, std::string("abcdef\0\0", 8)},
        {"abcdef", 4, 4, 1, std::string("ef\0\0\0", 5)},  // stops at the end of the text
        {"abc", 5, 2, 0, std::string("\0\0", 2)},         // starts past the end: zeros only
        {"abc", 1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        char* buffer = Jni_SubString(c.text, c.start, c.length, c.padding);
        ASSERT_NE(buffer, nullptr);
        // Built with an explicit size, because the expected bytes contain zeros that would end a C
        // string early.
        EXPECT_EQ(std::string(buffer, c.bytes.size()), c.bytes) << c.text << " " << c.start;
        // One more zero follows length + padding, so the result is a valid C string even with no
        // padding; for length 0 it is the only byte.
        EXPECT_EQ(buffer[c.bytes.size()], '\0');
        Jni_ReleaseString(buffer);
    }
    // A null text or any negative number gives null, unlike a start past the end, which is valid.
    EXPECT_EQ(Jni_SubString(nullptr, 0, 1, 0), nullptr);
    EXPECT_EQ(Jni_SubString("abc", -1, 1, 0), nullptr);
    EXPECT_EQ(Jni_SubString("abc", 0, -1, 0), nullptr);
    EXPECT_EQ(Jni_SubString("abc", 0, 1, -1), nullptr);
}

TEST_F(JniHelpersTest, FieldsAreSetAndReadByName) {
    jobject holder = Jni_NewObject(env, kHolder, "()V");
    ASSERT_NE(holder, nullptr);
    const jint ints[] = {3, -1, 2147483647};
    jobject boxed = Jni_NewObjectInt(env, 42);
    EXPECT_TRUE(Jni_SetFieldShort(env, holder, "s", -12));
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int cannot
    // be written as a plain negated int literal.
    EXPECT_TRUE(Jni_SetFieldInt(env, holder, "i", -2147483647 - 1));
    EXPECT_TRUE(Jni_SetFieldLong(env, holder, "l", std::numeric_limits<jlong>::max()));
    EXPECT_TRUE(Jni_SetFieldFloat(env, holder, "f", 1.5f));
    EXPECT_TRUE(Jni_SetFieldDouble(env, holder, "d", -0.25));
    EXPECT_TRUE(Jni_SetFieldBoolean(env, holder, "z", JNI_TRUE));
    EXPECT_TRUE(Jni_SetFieldByte(env, holder, "b", -128));
    EXPECT_TRUE(Jni_SetFieldChar(env, holder, "c", 0x30E9));
    EXPECT_TRUE(Jni_SetFieldObject(env, holder, "o", "Ljava/lang/Object;", boxed));
    EXPECT_TRUE(Jni_SetFieldStringSz(env, holder, "str", "\xF0\x9F\x80\x84!"));
    EXPECT_TRUE(Jni_SetFieldIntArray(env, holder, "ints", ints, 3));
    // Java's own listing confirms all the setters at once, including the extremes: the smallest
    // int, the largest long and the smallest byte.
    EXPECT_EQ(describe(holder),
              "s=-12 i=-2147483648 l=9223372036854775807 f=1.5 d=-0.25 z=true b=-128 c=\\u{30e9} o=42 "
              "str=\\u{1f004}! ints=[3, -1, 2147483647]");

    EXPECT_EQ(Jni_GetFieldShort(env, holder, "s"), -12);
    EXPECT_EQ(Jni_GetFieldInt(env, holder, "i"), -2147483647 - 1);
    EXPECT_EQ(Jni_GetFieldLong(env, holder, "l"), std::numeric_limits<jlong>::max());
    // The getter hands out a local reference of its own, so identity is checked with IsSameObject
    // and the reference is deleted separately from boxed.
    jobject object = Jni_GetFieldObject(env, holder, "o", "Ljava/lang/Object;");
    EXPECT_TRUE(env->IsSameObject(object, boxed));
    env->DeleteLocalRef(object);

    // Null texts and empty arrays are values too.
    EXPECT_TRUE(Jni_SetFieldStringSz(env, holder, "str", nullptr));
    // A null array is fine with a count of 0 and gives an empty Java array; with a count above 0
    // it is refused, as the next test shows.
    EXPECT_TRUE(Jni_SetFieldIntArray(env, holder, "ints", nullptr, 0));
    EXPECT_NE(describe(holder).find("str=<null> ints=[]"), std::string::npos) << describe(holder);
    env->DeleteLocalRef(boxed);
    env->DeleteLocalRef(holder);
}

TEST_F(JniHelpersTest, MissingOrMistypedFieldsChangeNothingAndLeaveNoException) {
    jobject holder = Jni_NewObject(env, kHolder, "()V");
    ASSERT_NE(holder, nullptr);
    // Taken before the failing calls, so the comparison at the end shows that none of them changed
    // a field.
    std::string before = describe(holder);
    EXPECT_FALSE(Jni_SetFieldInt(env, holder, "missing", 1));
    // JNI finds a field by name and type together, so the right name with the wrong type counts as
    // missing.
    EXPECT_FALSE(Jni_SetFieldInt(env, holder, "s", 1));           // a short, not an int
    EXPECT_FALSE(Jni_SetFieldString(env, holder, "o", nullptr));  // an Object, not a String
    EXPECT_FALSE(Jni_SetFieldIntArray(env, holder, "ints", nullptr, 2));
    EXPECT_FALSE(Jni_SetFieldLong(env, nullptr, "l", 1));
    // A failed read gives 0, the same as a field that holds 0; only Jni_GetFid tells the two
    // apart.
    EXPECT_EQ(Jni_GetFieldInt(env, holder, "missing"), 0);
    EXPECT_EQ(Jni_GetFieldLong(env, holder, "i"), 0);
    // The type must match the declaration exactly: a String field is not found as an Object,
    // although every String is one.
    EXPECT_EQ(Jni_GetFieldObject(env, holder, "str", "Ljava/lang/Object;"), nullptr);
    EXPECT_EQ(Jni_GetFid(env, holder, "missing", "I"), nullptr);
    EXPECT_NE(Jni_GetFid(env, holder, "i", "I"), nullptr);
    // The return type is part of a method's signature, so the right name with another return type
    // is not found.
    EXPECT_EQ(Jni_GetMid(env, holder, "describe", "()I"), nullptr);
    EXPECT_NE(Jni_GetMid(env, holder, "describe", "()Ljava/lang/String;"), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(describe(holder), before);
    env->DeleteLocalRef(holder);
}

TEST_F(JniHelpersTest, ObjectsAndBoxedNumbers) {
    jobject shortValue = Jni_NewObjectShort(env, -5);
    jobject intValue = Jni_NewObjectInt(env, std::numeric_limits<jint>::min());
    jobject longValue = Jni_NewObjectLong(env, std::numeric_limits<jlong>::max());
    EXPECT_EQ(Jni_GetObjectShort(env, shortValue), -5);
    EXPECT_EQ(Jni_GetObjectInt(env, intValue), std::numeric_limits<jint>::min());
    EXPECT_EQ(Jni_GetObjectLong(env, longValue), std::numeric_limits<jlong>::max());
    // The reader need not match the box: a Short read as a long gives the same -5.
    EXPECT_EQ(Jni_GetObjectLong(env, shortValue), -5);  // any number unboxes
    EXPECT_EQ(Jni_GetObjectInt(env, nullptr), 0);

    jstring seed = javaString({'k', 0x30E9});
    jobject builder = Jni_NewObject(env, "java/lang/StringBuilder", "(Ljava/lang/String;)V", seed);
    ASSERT_NE(builder, nullptr);
    // An object that is not a number gives 0, just as null does.
    EXPECT_EQ(Jni_GetObjectInt(env, builder), 0);  // not a number
    jmethodID toString = Jni_GetMid(env, builder, "toString", "()Ljava/lang/String;");
    auto built = static_cast<jstring>(env->CallObjectMethod(builder, toString));
    // Stops here on a thrown exception, since escaped makes further JNI calls.
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(escaped(built), "k\\u{30e9}");

    EXPECT_EQ(Jni_NewObject(env, "com/quillfen/ostek/zentrova/NoSuchClass", "()V"), nullptr);
    // The braces make the argument 64 bits wide, as J in the signature asks; a variadic call does
    // not convert it.
    EXPECT_EQ(Jni_NewObject(env, "java/lang/StringBuilder", "(J)V", jlong{1}), nullptr);
    // Unlike the two calls above, the class and the constructor exist here. The constructor itself
    // throws because the text is not a number, and the result must still be null with nothing
    // pending.
    EXPECT_EQ(Jni_NewObject(env, "java/lang/Integer", "(Ljava/lang/String;)V", seed), nullptr);  // throws
    EXPECT_FALSE(env->ExceptionCheck());
    for (jobject o : {shortValue, intValue, longValue, static_cast<jobject>(seed), builder,
                      static_cast<jobject>(built)}) {
        env->DeleteLocalRef(o);
    }
}

}  // namespace
