// The JNI bridge against a real Java virtual machine: every call reaches the stand-in bridge class
// with its arguments, and missing classes, methods or a virtual machine only skip the call.
#include "platform/android/platform_bridge_jni.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/platform_names.h"
#include "tests/platform/android/jvm_fixture.h"
#include "tests/platform/log_capture.h"

namespace {

using ccx::CCxPlatformBridgeJni;
using platform_test::JniTest;
using platform_test::LogCapture;

// Texts beyond ASCII: three-byte Japanese, a four-byte character outside the basic plane (which
// JNI's own modified UTF-8 would mangle), a Latin accent.
const std::string kRanking = "\xE3\x83\xA9\xE3\x83\xB3\xE3\x82\xAD\xE3\x83\xB3\xE3\x82\xB0";
const char kRankingSeen[] = "\\u{30e9}\\u{30f3}\\u{30ad}\\u{30f3}\\u{30b0}";
const std::string kTile = "\xF0\x9F\x80\x84";
const std::string kAccent = "\xC3\xA9";

// Each test gets a fresh bridge, so nothing a bridge object keeps can pass from one test to the
// next.
class PlatformBridgeJniTest : public JniTest {
  protected:
    CCxPlatformBridgeJni bridge;
};

TEST_F(PlatformBridgeJniTest, EveryCallArrivesWithItsSignatureAndArguments) {
    struct Case {
        std::function<void(CCxPlatformBridgeJni&)> call;
        std::string arrived;
    };
    const Case cases[] = {
        {[](auto& b) { b.onLaunched(); }, "onLaunched()"},
        {[](auto& b) { b.onStarted(); }, "onStarted()"},
        {[](auto& b) { b.finishApplication(); }, "finishApplication()"},
        {[](auto& b) { b.showWeb("https://example.com/?q=" + kRanking); },
         std::string("showWeb(\"https://example.com/?q=") + kRankingSeen + "\")"},
        {[](auto& b) { b.showWeb(ccx::CCxSelfReview); }, "showWeb(\"self://review\")"},
        {[](auto& b) { b.showWeb(""); }, "showWeb(\"\")"},
        // Broken UTF-8 arrives as the replacement character instead of upsetting the virtual machine.
        {[](auto& b) { b.showWeb("bad \xFF\xC3"); }, "showWeb(\"bad \\u{fffd}\\u{fffd}\")"},
        {[](auto& b) { b.sendAnalyticsEvent(ccx::CCxEventRestoreFromAuto, "", 0); },
         "sendAnalyticsEvent(\"restore_from_auto\", \"\", 0)"},
        {[](auto& b) { b.sendAnalyticsEvent("event", "count", -7); },
         "sendAnalyticsEvent(\"event\", \"count\", -7)"},
        {[](auto& b) {
             // The type of the last argument picks the overload: a number is logged bare, as -7
             // above, while a std::string is logged in quotes.
             b.sendAnalyticsEvent(ccx::CCxEventScore1000Hand, ccx::CCxEventParamHand,
                                  kTile + " x3 " + kAccent);
         },
         "sendAnalyticsEvent(\"score_1000_hand\", \"hand\", \"\\u{1f004} x3 \\u{e9}\")"},
        {[](auto& b) {
             b.sendAnalyticsEvent(ccx::CCxEventRoomStart, ccx::CCxEventParamRoom, std::string("hall"));
         },
         "sendAnalyticsEvent(\"room_start\", \"room\", \"hall\")"},
        {[](auto& b) { b.sendRecordToLeaderboard(); }, "sendRecordToLeaderboard()"},
        {[](auto& b) { b.sendRecordToAchievement(); }, "sendRecordToAchievement()"},
        {[](auto& b) { b.showLeaderboard(ccx::CCxLeaderboardDefault); }, "showLeaderboard(\"default\")"},
        {[](auto& b) {
             // The last argument does not cross to Java: the line that arrives holds the three
             // texts only.
             b.sendSnsMsg("sns_share", "SCORE 1200\n\"" + kRanking + "\" Win", "/cache/" + kTile + ".png",
                          nullptr);
         },
         std::string("sendSnsMsg(\"sns_share\", \"SCORE 1200\\u{a}\\u{22}") + kRankingSeen +
             "\\u{22} Win\", \"/cache/\\u{1f004}.png\")"},
        {[](auto& b) { b.sendSnsMsg("sns_line", "", "", nullptr); }, "sendSnsMsg(\"sns_line\", \"\", \"\")"},
        // A message without a picture: the path arrives empty, not missing.
        {[](auto& b) { b.sendSnsMsg("sns_instagram", "#maho\nHall Rank 2. 5400opes.", "", nullptr); },
         "sendSnsMsg(\"sns_instagram\", \"#maho\\u{a}Hall Rank 2. 5400opes.\", \"\")"},
        {[](auto& b) { b.showBannerAd(ccx::CCxAdSpotBannerBottom, true); },
         "showBannerAd(\"ad_spot_banner_bottom\", true)"},
        {[](auto& b) { b.showBannerAd(ccx::CCxAdSpotRectPause, false); },
         "showBannerAd(\"ad_spot_rect_pause\", false)"},
        {[](auto& b) { EXPECT_TRUE(b.showFullAd(ccx::CCxAdSpotFullAward)); },
         "showFullAd(\"ad_spot_full_award\")"},
    };
    // Taking the calls empties the log, so each case is compared with its own line alone, and a
    // call that arrived twice would fail. The checks are EXPECTs, so one bad case does not hide
    // those after it.
    for (const Case& c : cases) {
        c.call(bridge);
        EXPECT_EQ(takeCalls(), std::vector<std::string>{c.arrived});
        // An exception left pending would make most of the following JNI calls illegal.
        EXPECT_FALSE(env->ExceptionCheck()) << c.arrived;
    }
}

// Every operation of the bridge once.
void callEverything(CCxPlatformBridgeJni& bridge) {
    // Used where no call can get through. It checks with EXPECT only, so it always returns to its
    // caller, which may have state to restore.
    bridge.onLaunched();
    bridge.onStarted();
    bridge.finishApplication();
    bridge.showWeb("https://example.com");
    bridge.sendAnalyticsEvent("event", "", 0);
    bridge.sendAnalyticsEvent("event", "p", std::string("v"));
    bridge.sendRecordToLeaderboard();
    bridge.sendRecordToAchievement();
    bridge.showLeaderboard("default");
    bridge.sendSnsMsg("sns_share", "m", "", nullptr);
    bridge.showBannerAd("spot", true);
    // A skipped full ad has to answer false, since no ad was shown; the working bridge answers
    // true above.
    EXPECT_FALSE(bridge.showFullAd("spot"));
}

TEST_F(PlatformBridgeJniTest, AMissingBridgeClassSkipsEveryCallAndLogsIt) {
    CCxPlatformBridgeJni missing("com/quillfen/ostek/zentrova/NoSuchBridge");
    LogCapture log;
    callEverything(missing);
    std::string text = log.take();
    EXPECT_TRUE(takeCalls().empty());
    // showWeb is the fourth call made, so its name in the warning shows that the calls after the
    // first failed lookup are still tried and logged.
    EXPECT_NE(
        text.find("[maho warning] platform: Java class com/quillfen/ostek/zentrova/NoSuchBridge not found, "
                  "showWeb skipped"),
        std::string::npos)
        << text;
}

TEST_F(PlatformBridgeJniTest, MissingMismatchedOrThrowingMethodsAreSkippedAndTheRestStillWorks) {
    // JNI finds a method by name, signature and static or not, so a method that differs in one of
    // these counts as not found.
    CCxPlatformBridgeJni partial("com/quillfen/ostek/zentrova/test/PartialBridge");
    LogCapture log;
    partial.showWeb("https://example.com");    // only showWeb(int) exists
    partial.showLeaderboard("default");        // not static
    partial.sendRecordToAchievement();         // throws
    partial.onStarted();                       // missing
    EXPECT_FALSE(partial.showFullAd("spot"));  // missing
    // Comes last on purpose: it arrives only if the failed lookups and the throw before it left no
    // exception behind.
    partial.onLaunched();                      // exists
    std::string text = log.take();
    // The throwing method is in the list because it was entered and recorded itself before it
    // threw.
    EXPECT_EQ(takeCalls(),
              (std::vector<std::string>{"partial.sendRecordToAchievement()", "partial.onLaunched()"}));
    // The signature is part of the message for a failed lookup: (Ljava/lang/String;)V takes one
    // String and returns nothing. A method that threw was found, so its message has none.
    for (const char* line : {
             "Java method com/quillfen/ostek/zentrova/test/PartialBridge.showWeb(Ljava/lang/String;)V not "
             "found",
             "PartialBridge.showLeaderboard(Ljava/lang/String;)V not found",
             "PartialBridge.sendRecordToAchievement threw, ignored",
             "PartialBridge.onStarted()V not found",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

// Most JNI functions may not be called while an exception is pending. The bridge therefore has to
// set the caller's exception aside, make its call and raise the same one again.
TEST_F(PlatformBridgeJniTest, ACallerExceptionIsStillPendingAfterACall) {
    jclass errorClass = env->FindClass("java/lang/IllegalStateException");
    env->ThrowNew(errorClass, "the caller's");
    jthrowable thrown = env->ExceptionOccurred();
    bridge.onLaunched();
    ASSERT_TRUE(env->ExceptionCheck());
    jthrowable after = env->ExceptionOccurred();
    // Two local references to one object may differ as pointers, so only IsSameObject can tell
    // that it is the same exception.
    EXPECT_TRUE(env->IsSameObject(thrown, after));
    // Cleared before the log is read, as that runs Java code again.
    env->ExceptionClear();
    env->DeleteLocalRef(after);
    env->DeleteLocalRef(thrown);
    env->DeleteLocalRef(errorClass);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"onLaunched()"});
}

TEST_F(PlatformBridgeJniTest, WithoutAVirtualMachineCallsAreSkipped) {
    JavaVM* vm = CCxPlatformBridgeJni::getJavaVM();
    // The virtual machine is static, shared by all bridge objects, so this one loses it although
    // it was built before.
    CCxPlatformBridgeJni::setJavaVM(nullptr);
    LogCapture log;
    callEverything(bridge);
    std::string text = log.take();
    // Put back before anything else needs Java, starting with the reading of the log.
    CCxPlatformBridgeJni::setJavaVM(vm);
    EXPECT_TRUE(takeCalls().empty());
    // onLaunched is the first call callEverything makes.
    EXPECT_NE(text.find("no Java virtual machine, onLaunched skipped"), std::string::npos) << text;
}

// A JNIEnv belongs to one thread, so the bridge cannot reuse the main thread's here and has to
// attach the new thread first.
TEST_F(PlatformBridgeJniTest, AThreadTheVirtualMachineDoesNotKnowIsAttachedForTheCall) {
    std::thread worker([] {
        CCxPlatformBridgeJni fresh;  // finds the class on this thread
        fresh.showLeaderboard(kRanking);
    });
    // The join makes sure that the call is over before the main thread reads the log.
    worker.join();
    EXPECT_EQ(takeCalls(),
              std::vector<std::string>{std::string("showLeaderboard(\"") + kRankingSeen + "\")"});
}

}  // namespace
