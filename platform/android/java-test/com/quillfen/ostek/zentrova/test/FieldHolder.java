// An object with one field of each kind the native field helpers set and read.
package com.quillfen.ostek.zentrova.test;

import java.util.Arrays;

public final class FieldHolder {
    public short s;
    public int i;
    public long l;
    public float f;
    public double d;
    public boolean z;
    public byte b;
    public char c;
    public Object o;
    public String str;
    public int[] ints;

    public FieldHolder() {}

    /** Every field as text, texts escaped as in the call log. */
    public String describe() {
        return "s=" + s + " i=" + i + " l=" + l + " f=" + f + " d=" + d + " z=" + z + " b=" + b
                + " c=" + CallLog.escape(String.valueOf(c)) + " o=" + o + " str=" + CallLog.escape(str)
                + " ints=" + Arrays.toString(ints);
    }
}
