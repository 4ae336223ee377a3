// Stand-in of the Java layer's activity for the JNI test: it loads the native library and
// declares the native functions the activity calls.
package com.quillfen.ostek.zentrova;

public final class MyAppActivity {
    static {
        System.loadLibrary("maho_jni");
    }

    private MyAppActivity() {}

    public static native float getViewScale();

    public static native void setExternalCacheDir(String dir);

    public static native int getBootCount();

    public static native int getRecordForLeaderboard(int index);

    public static native int setSyncedRecordForLeaderboard(int index);
}
