// The native functions as the Java layer calls them: found by their names, reading and writing
// the progress and the bridge's cache folder; and the start hook that registers the bridge.
#include "platform/android/jni_exports.h"

// The headers javac wrote from the stand-ins' native declarations: a function whose signature
// drifted from the Java side conflicts with ours here and fails the build.
#include "com_quillfen_ostek_zentrova_GoogleAdHelper.h"
#include "com_quillfen_ostek_zentrova_MyAppActivity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/progress/game_entity.h"
#include "platform/android/android_main.h"
#include "platform/common/platform_access.h"
#include "platform/game/helper_platform.h"
#include "tests/platform/android/jvm_fixture.h"
#include "tests/platform/log_capture.h"

namespace {

using ccx::CCxPlatformAccess;
using ccx::CCxPlatformBridgeJni;
using platform_test::JniTest;
using platform_test::LogCapture;
using Record = CxGameEntityRecord::CxRankRecord;

// Checks the native functions from the Java side: tests call static Java methods by name and
// signature, then compare the answer, the saved progress, the bridge's cache folder or the log of
// Java calls with what they expect. The progress object, the registered bridge, the view scale
// source and the Java flag all outlive a single test, so SetUp and TearDown put them back and the
// tests do not depend on their order. Where a test needs the bridge registered with the platform
// access, it runs the start hook first.
constexpr char kActivity[] = "com/quillfen/ostek/zentrova/MyAppActivity";
constexpr char kAdHelper[] = "com/quillfen/ostek/zentrova/GoogleAdHelper";
constexpr char kBridge[] = "com/quillfen/ostek/zentrova/PlatformBridge";

class JniExportsTest : public JniTest {
  protected:
    // The base class must come first, since it provides env and loads the native library. The
    // dirty mark is cleared after the reset, so a mark seen later was set by the test itself.
    void SetUp() override {
        JniTest::SetUp();
        progress = CxGameEntity::ref();
        progress->resetAllData();
        progress->clearDirtyStore();
    }
    // The base TearDown runs last, so its check for a pending Java exception also covers the Java
    // calls made here.
    void TearDown() override {
        progress->resetAllData();
        CCxPlatformBridgeJni::setExternalCacheDir("");
        CCxPlatformBridgeJni::setViewScaleSource(nullptr);
        CCxPlatformAccess::ref()->setBridge(nullptr);
        setPull(false);
        eng::AutoreleasePool::current().drain();
        JniTest::TearDown();
    }

    // A method that cannot be found also gives 0, but then the fixture records a failure, so an
    // expected 0 cannot pass by accident.
    jint recordForLeaderboard(jint index) {
        return callStaticInt(kActivity, "getRecordForLeaderboard", "(I)I", index);
    }
    jint setSynced(jint index) {
        return callStaticInt(kActivity, "setSyncedRecordForLeaderboard", "(I)I", index);
    }
    void setCacheDir(jstring dir) {
        callStaticVoid(kActivity, "setExternalCacheDir", "(Ljava/lang/String;)V", dir);
    }
    // Writes a static field of the Java class, which keeps its value from test to test; TearDown
    // sets it back to false.
    void setPull(bool pull) {
        jclass bridge = findClass(kBridge);
        jfieldID field = env->GetStaticFieldID(bridge, "pullLeaderboardOnSend", "Z");
        env->SetStaticBooleanField(bridge, field, pull ? JNI_TRUE : JNI_FALSE);
        env->DeleteLocalRef(bridge);
    }

    // Borrowed from CxGameEntity::ref() in SetUp and never deleted here.
    CxGameEntity* progress = nullptr;
};

TEST_F(JniExportsTest, BootCountComesFromTheProgressAndNeverTurnsNegative) {
    // Java's int is signed, so a saved count of 2147483648 would turn into -2147483648 if its bits
    // were passed on. From that value up, the largest int is expected instead.
    const std::pair<uint32_t, jint> cases[] = {
        {0, 0},
        {7, 7},
        {2147483647u, 2147483647},
        {2147483648u, 2147483647},
        {std::numeric_limits<uint32_t>::max(), 2147483647},
    };
    for (const auto& [saved, seen] : cases) {
        progress->boot_count = saved;
        EXPECT_EQ(callStaticInt(kActivity, "getBootCount", "()I"), seen) << saved;
    }
}

TEST_F(JniExportsTest, LeaderboardValuesAreOfferedUntilConfirmed) {
    // The first member of a record is its synced flag, the second its value. With the flag 0 the
    // value is offered; with 1 the answer is 0.
    progress->leaderboards[0] = Record{0, 1200};
    progress->leaderboards[1] = Record{1, 5400};  // already taken
    progress->leaderboards[2] = Record{0, 3650};
    progress->leaderboards[3] = Record{0, 99};  // not a leaderboard in use
    const std::pair<jint, jint> offered[] = {
        {0, 1200}, {1, 0},  {2, 3650}, {3, 0},
        {9, 0},    {10, 0}, {-1, 0},   {std::numeric_limits<jint>::min(), 0}};
    // A taken value, an unused slot and an index out of range all give the same 0, negative
    // indexes included.
    for (const auto& [index, value] : offered) EXPECT_EQ(recordForLeaderboard(index), value) << index;

    // Confirming marks a save due only when it changes something.
    EXPECT_EQ(setSynced(0), 1);
    EXPECT_TRUE(progress->isDirtyStore());
    EXPECT_EQ(recordForLeaderboard(0), 0);
    EXPECT_EQ(progress->leaderboards[0], (Record{1, 1200}));
    // Cleared so that the repeated confirmation below is judged on its own.
    progress->clearDirtyStore();
    // The answer is 1 again although the record was already synced: it tells that the index is a
    // leaderboard in use, not that something changed.
    EXPECT_EQ(setSynced(0), 1);
    EXPECT_FALSE(progress->isDirtyStore());
    for (jint index : {3, 10, -1}) {
        EXPECT_EQ(setSynced(index), 0) << index;
        EXPECT_FALSE(progress->isDirtyStore()) << index;
    }
    // The refused confirmation left the flag at 0 as well as the value.
    EXPECT_EQ(progress->leaderboards[3], (Record{0, 99}));
    // Confirming one leaderboard leaves the others on offer.
    EXPECT_EQ(recordForLeaderboard(2), 3650);
}

TEST_F(JniExportsTest, ValuesBeyondTheIntRangeAreOfferedAsTheLargestInt) {
    // Converted straight to a signed 32-bit int, 4000000000 would come out as -294967296.
    progress->leaderboards[0] = Record{0, 4000000000u};
    EXPECT_EQ(recordForLeaderboard(0), std::numeric_limits<jint>::max());
}

TEST_F(JniExportsTest, TheRankingButtonRoundTripsThroughTheJavaLayer) {
    // The stand-in pulls the values and confirms each, as the real layer does.
    setPull(true);
    CxAndroidMain::startHook(nullptr);
    // The leaderboard records are not filled by hand here. Showing the ranking has to take them
    // from these bests: 500 for index 0, 5400 for index 1 and 3650 for index 2.
    progress->max_coin = 500;
    CxGameEntityBase::RoomRecord& room = progress->roomRecords[CxGameEntityBase::kFirstRoomId];
    room.places[0].max_opes = 5400;
    room.win_top_score = 3650;
    CxHelper::showRanking();
    // The order matters: all three values are submitted and confirmed before the leaderboard is
    // shown. The 1 in each confirmed line is the answer for a leaderboard in use.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{
                               "sendRecordToLeaderboard()",
                               "submit(0, 500)",
                               "confirmed(0, 1)",
                               "submit(1, 5400)",
                               "confirmed(1, 1)",
                               "submit(2, 3650)",
                               "confirmed(2, 1)",
                               "showLeaderboard(\"default\")",
                           }));
    // The flags show that the confirmations came all the way back into the native progress.
    for (int index = 0; index < 3; ++index) EXPECT_EQ(progress->leaderboards[index].synced, 1) << index;
}

TEST_F(JniExportsTest, TheCacheFolderKeepsTheExactUtf8BytesOfTheJavaString) {
    CxAndroidMain::startHook(nullptr);
    CCxPlatformAccess* access = CCxPlatformAccess::ref();
    EXPECT_EQ(access->getExternalCacheDir(), "");
    struct Case {
        std::vector<int> codePoints;
        std::string bytes;
    };
    // 0x1F004 lies above U+FFFF. JNI's modified UTF-8 would write it as two surrogates of three
    // bytes each, while standard UTF-8, expected here, has the four bytes F0 9F 80 84. The empty
    // case comes after a filled one, so it also shows that an empty string replaces the old
    // folder.
    const Case cases[] = {
        {{'/', 'd', 'a', 't', 'a'}, "/data"},
        {{'/', 0x30AD, 0x30E3, '/', 0x1F004, 0xE9}, "/\xE3\x82\xAD\xE3\x83\xA3/\xF0\x9F\x80\x84\xC3\xA9"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        jstring dir = javaString(c.codePoints);
        setCacheDir(dir);
        env->DeleteLocalRef(dir);
        EXPECT_EQ(access->getExternalCacheDir(), c.bytes);
    }
    // The last case left the folder empty, so a filled one is set first; otherwise the null call
    // could do nothing and still pass.
    jstring some = javaString({'/', 'x'});
    setCacheDir(some);
    env->DeleteLocalRef(some);
    setCacheDir(nullptr);  // no folder any more
    EXPECT_EQ(access->getExternalCacheDir(), "");
}

TEST_F(JniExportsTest, TheViewScaleComesFromTheInstalledSource) {
    // With no source installed the scale is 1. This holds in any test order because TearDown
    // removes the source.
    EXPECT_FLOAT_EQ(callStaticFloat(kActivity, "getViewScale", "()F"), 1.0f);
    CxAndroidMain::startHook(nullptr, [] { return 2.25f; });
    EXPECT_FLOAT_EQ(callStaticFloat(kActivity, "getViewScale", "()F"), 2.25f);
}

TEST_F(JniExportsTest, AdvertisingNoticesAreReadAndDropped) {
    // A known value to compare with afterwards, showing that the notices leave the bridge's state
    // alone.
    CCxPlatformBridgeJni::setExternalCacheDir("/kept");
    jstring notice = javaString({'l', 'o', 'a', 'd', 'e', 'd', ' ', 0x1F004});
    jstring listener = javaString({'x'});
    // Each of the two arguments is null once, so neither may be required.
    callStaticVoid(kAdHelper, "noticeAdListener", "(Ljava/lang/Object;Ljava/lang/String;)V", nullptr, notice);
    callStaticVoid(kAdHelper, "noticeAdListener", "(Ljava/lang/Object;Ljava/lang/String;)V", listener,
                   nullptr);
    env->DeleteLocalRef(listener);
    env->DeleteLocalRef(notice);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(CxAndroidMain::getBridge()->getExternalCacheDir(), "/kept");
}

TEST_F(JniExportsTest, TheStartHookRegistersTheBridgeBeforeTheApplicationIsCreated) {
    CCxPlatformAccess* access = CCxPlatformAccess::ref();
    // Relies on TearDown of the earlier tests having taken the bridge away.
    ASSERT_FALSE(access->hasBridge());
    ccx::CCxPlatformBridge* seen = nullptr;
    LogCapture log;
    // The callback runs inside startHook, so what it sees is the state at the moment the
    // application would be created. If the bridge were registered later, seen would differ from
    // getBridge() and onLaunched() would not appear in the Java log.
    CxAndroidMain::startHook([&] {
        seen = access->getBridge();
        access->onLaunched();  // the application's first act
    });
    std::string text = log.take();
    EXPECT_EQ(seen, CxAndroidMain::getBridge());
    EXPECT_EQ(CxAndroidMain::getBridge()->getBridgeClass(), ccx::CCxJavaBridgeClass);
    EXPECT_NE(text.find("[maho debug] main: "), std::string::npos) << text;
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"onLaunched()"});
}

}  // namespace
