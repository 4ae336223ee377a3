// Stand-in of the Java layer's bridge class for the JNI test: every static method the native
// side calls, each recording its name and arguments.
package com.quillfen.ostek.zentrova;

import com.quillfen.ostek.zentrova.test.CallLog;

public final class PlatformBridge {
    /** When set, sendRecordToLeaderboard pulls and confirms the values as the real layer does. */
    public static boolean pullLeaderboardOnSend = false;

    private PlatformBridge() {}

    public static void onLaunched() { CallLog.record("onLaunched"); }

    public static void onStarted() { CallLog.record("onStarted"); }

    public static void finishApplication() { CallLog.record("finishApplication"); }

    public static void showWeb(String url) { CallLog.record("showWeb", url); }

    public static void sendAnalyticsEvent(String name, String parameter, int number) {
        CallLog.record("sendAnalyticsEvent", name, parameter, number);
    }

    public static void sendAnalyticsEvent(String name, String parameter, String value) {
        CallLog.record("sendAnalyticsEvent", name, parameter, value);
    }

    public static void sendRecordToLeaderboard() {
        CallLog.record("sendRecordToLeaderboard");
        if (!pullLeaderboardOnSend) return;
        for (int index = 0; index < 3; ++index) {
            int value = MyAppActivity.getRecordForLeaderboard(index);
            if (value == 0) continue;
            CallLog.record("submit", index, value);
            CallLog.record("confirmed", index, MyAppActivity.setSyncedRecordForLeaderboard(index));
        }
    }

    public static void sendRecordToAchievement() { CallLog.record("sendRecordToAchievement"); }

    public static void showLeaderboard(String name) { CallLog.record("showLeaderboard", name); }

    public static void sendSnsMsg(String kind, String message, String imagePath) {
        CallLog.record("sendSnsMsg", kind, message, imagePath);
    }

    public static void showBannerAd(String spot, boolean show) { CallLog.record("showBannerAd", spot, show); }

    public static void showFullAd(String spot) { CallLog.record("showFullAd", spot); }
}
