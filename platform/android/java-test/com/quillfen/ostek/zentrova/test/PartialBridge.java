// A bridge class that lacks most methods, has some with other signatures and one that throws:
// the native side must skip those calls and carry on.
package com.quillfen.ostek.zentrova.test;

public final class PartialBridge {
    private PartialBridge() {}

    public static void onLaunched() { CallLog.record("partial.onLaunched"); }

    /** Takes an int where the native side passes a String. */
    public static void showWeb(int url) { CallLog.record("partial.showWeb", url); }

    /** Not static, so no static call finds it. */
    public void showLeaderboard(String name) { CallLog.record("partial.showLeaderboard", name); }

    public static void sendRecordToAchievement() {
        CallLog.record("partial.sendRecordToAchievement");
        throw new IllegalStateException("achievements are broken");
    }
}
