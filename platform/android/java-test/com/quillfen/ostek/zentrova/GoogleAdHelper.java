// Stand-in of the Java layer's advertising helper for the JNI test: the listener's native notice.
package com.quillfen.ostek.zentrova;

public final class GoogleAdHelper {
    static {
        System.loadLibrary("maho_jni");
    }

    private GoogleAdHelper() {}

    public static native void noticeAdListener(Object listener, String message);
}
