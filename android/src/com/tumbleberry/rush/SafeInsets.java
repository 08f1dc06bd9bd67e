package com.tumbleberry.rush;

import android.view.WindowInsets;

// What of the screen the system's bars and a camera cutout cover, in the page's CSS pixels. The
// window is drawn edge to edge; the page and the game keep their buttons and texts inside these.
// Bars hidden by the immersive mode cover nothing (their insets are zero then), so on most phones
// only the cutout remains; a window whose bars cannot be hidden (split screen) keeps them out too.
final class SafeInsets {
    static final SafeInsets NONE = new SafeInsets(0, 0, 0, 0);

    final int top;
    final int right;
    final int bottom;
    final int left;

    SafeInsets(int top, int right, int bottom, int left) {
        this.top = top;
        this.right = right;
        this.bottom = bottom;
        this.left = left;
    }

    // From the window's insets on a release of API level `sdk`, at `density` device pixels a CSS
    // pixel (the display's density, which the WebView's page scale follows).
    static SafeInsets of(WindowInsets insets, int sdk, float density) {
        int[] sides = null;
        if (sdk >= NewerApis.INSET_TYPES) sides = NewerApis.barsAndCutout(insets);
        if (sides == null) {
            sides = new int[] {insets.getSystemWindowInsetTop(), insets.getSystemWindowInsetRight(),
                insets.getSystemWindowInsetBottom(), insets.getSystemWindowInsetLeft()};
            final int[] cutout = sdk >= NewerApis.CUTOUT ? NewerApis.cutout(insets) : null;
            if (cutout != null) {
                for (int i = 0; i < 4; i++) sides[i] = Math.max(sides[i], cutout[i]);
            }
        }
        return fromPixels(sides[0], sides[1], sides[2], sides[3], density);
    }

    // Rounded up: a button may sit a fraction of a pixel further in, never under the cutout.
    static SafeInsets fromPixels(int top, int right, int bottom, int left, float density) {
        final float scale = density > 0 && !Float.isInfinite(density) ? density : 1f;
        return new SafeInsets(css(top, scale), css(right, scale), css(bottom, scale), css(left, scale));
    }

    private static int css(int pixels, float scale) {
        return pixels <= 0 ? 0 : (int) Math.ceil(pixels / scale - 1e-3);
    }

    // "top,right,bottom,left", as the page reads it.
    String text() {
        return top + "," + right + "," + bottom + "," + left;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof SafeInsets)) return false;
        final SafeInsets o = (SafeInsets) other;
        return top == o.top && right == o.right && bottom == o.bottom && left == o.left;
    }

    @Override
    public int hashCode() {
        return ((top * 31 + right) * 31 + bottom) * 31 + left;
    }

    @Override
    public String toString() {
        return text();
    }
}
