// The calls the stand-in bridge received, as plain ASCII lines that a native test compares.
package com.quillfen.ostek.zentrova.test;

import java.util.ArrayList;
import java.util.List;

public final class CallLog {
    private static final List<String> calls = new ArrayList<>();

    private CallLog() {}

    /** Records `name(arg, ...)`: texts quoted and escaped, numbers and booleans as they are. */
    public static synchronized void record(String name, Object... args) {
        StringBuilder line = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            Object arg = args[i];
            if (arg instanceof String) {
                line.append('"').append(escape((String) arg)).append('"');
            } else {
                line.append(arg);
            }
        }
        calls.add(line.append(')').toString());
    }

    /** Every call recorded since the last take, oldest first; the log is emptied. */
    public static synchronized String[] take() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /**
     * A text as printable ASCII: every code point outside space..tilde (and the backslash and
     * quote) becomes \\u{hex}, so the native side sees exactly which characters arrived.
     */
    public static String escape(String text) {
        if (text == null) return "<null>";
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(c -> {
            if (c >= 0x20 && c <= 0x7e && c != '\\' && c != '"') {
                out.append((char) c);
            } else {
                out.append("\\u{").append(Integer.toHexString(c)).append('}');
            }
        });
        return out.toString();
    }
}
