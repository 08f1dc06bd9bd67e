package android.view;

import android.graphics.Insets;

// Host stand-in: a window's insets as each release reports them. The system window insets are
// what API 20 to 29 give (the bars); getDisplayCutout is API 28; getInsets with a type mask is API
// 30, and answers for the types asked only, as Android's does.
public class WindowInsets {
    public static final class Type {
        private Type() {}

        // Android's values: status bars 1, navigation bars 2, caption bar 4; display cutout 1 << 7.
        public static int systemBars() {
            return 1 | 2 | 4;
        }

        public static int displayCutout() {
            return 1 << 7;
        }
    }

    private final int[] systemWindow;  // top, right, bottom, left
    private final Insets bars;
    private final DisplayCutout cutout;
    public int askedMask = -1;

    public WindowInsets(int[] systemWindow, Insets bars, DisplayCutout cutout) {
        this.systemWindow = systemWindow;
        this.bars = bars;
        this.cutout = cutout;
    }

    public int getSystemWindowInsetTop() {
        return systemWindow[0];
    }

    public int getSystemWindowInsetRight() {
        return systemWindow[1];
    }

    public int getSystemWindowInsetBottom() {
        return systemWindow[2];
    }

    public int getSystemWindowInsetLeft() {
        return systemWindow[3];
    }

    public DisplayCutout getDisplayCutout() {
        return cutout;
    }

    public Insets getInsets(int typeMask) {
        askedMask = typeMask;
        Insets result = Insets.of(0, 0, 0, 0);
        if ((typeMask & Type.systemBars()) != 0) result = Insets.max(result, bars);
        if ((typeMask & Type.displayCutout()) != 0 && cutout != null) {
            result = Insets.max(result, Insets.of(cutout.getSafeInsetLeft(), cutout.getSafeInsetTop(),
                cutout.getSafeInsetRight(), cutout.getSafeInsetBottom()));
        }
        return result;
    }
}
