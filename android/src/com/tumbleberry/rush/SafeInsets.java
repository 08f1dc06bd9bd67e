package com.tumbleberry.rush;

import android.view.WindowInsets;

// What of the screen the system's bars and a camera cutout cover, in the page's CSS pixels, left,
// top, right, bottom as the game orders them (and so every array of sides here). The
// window is drawn edge to edge; the page and the game keep their buttons and texts inside these.
// Bars hidden by the immersive mode cover nothing (their insets are zero then), so on most phones
// only the cutout remains; a window whose bars cannot be hidden (split screen) keeps them out too.
final class SafeInsets {
    static final SafeInsets NONE = new SafeInsets(0, 0, 0, 0);

    final int left;
    final int top;
    final int right;
    final int bottom;

    SafeInsets(int left, int top, int right, int bottom) {
        this.left = left;
        this.top = top;
        this.right = right;
        this.bottom = bottom;
    }

    // From the window's insets on a release of API level `sdk`, at `density` device pixels a CSS
    // pixel (the display's density, which the WebView's page scale follows).
    static SafeInsets of(WindowInsets insets, int sdk, float density) {
        int[] sides = null;
        if (sdk >= NewerApis.INSET_TYPES) sides = NewerApis.barsAndCutout(insets);
        if (sides == null) {
            sides = new int[] {insets.getSystemWindowInsetLeft(), insets.getSystemWindowInsetTop(),
                insets.getSystemWindowInsetRight(), insets.getSystemWindowInsetBottom()};
            final int[] cutout = sdk >= NewerApis.CUTOUT ? NewerApis.cutout(insets) : null;
            if (cutout != null) {
                for (int i = 0; i < 4; i++) sides[i] = Math.max(sides[i], cutout[i]);
            }
        }
        return fromPixels(sides[0], sides[1], sides[2], sides[3], density);
    }

    // Rounded up: a button may sit a fraction of a pixel further in, never under the cutout.
    static SafeInsets fromPixels(int left, int top, int right, int bottom, float density) {
        final float scale = density > 0 && !Float.isInfinite(density) ? density : 1f;
        return new SafeInsets(css(left, scale), css(top, scale), css(right, scale), css(bottom, scale));
    }

    private static int css(int pixels, float scale) {
        return pixels <= 0 ? 0 : (int) Math.ceil(pixels / scale - 1e-3);
    }

    // "left,top,right,bottom", as the page and the game read it.
    String text() {
        return left + "," + top + "," + right + "," + bottom;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof SafeInsets)) return false;
        final SafeInsets o = (SafeInsets) other;
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }

    @Override
    public int hashCode() {
        return ((left * 31 + top) * 31 + right) * 31 + bottom;
    }

    @Override
    public String toString() {
        return text();
    }
}
