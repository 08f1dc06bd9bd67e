package android.util;

import java.util.ArrayList;
import java.util.List;

// Host stand-in: the log, kept for the test to read.
public final class Log {
    public static final List<String> lines = new ArrayList<String>();

    private Log() {}

    public static int w(String tag, String message) {
        lines.add("W " + tag + " " + message);
        return 0;
    }

    public static int e(String tag, String message) {
        lines.add("E " + tag + " " + message);
        return 0;
    }
}
