package com.tumbleberry.rush;

import android.util.Log;
import android.view.Window;
import android.view.WindowInsets;

import java.lang.reflect.InvocationTargetException;

// The few methods Android added to older classes after API 23, the android.jar the app is compiled
// against, called by reflection and only from the level that has them. (Whole classes that are
// newer are declared in android/stubs instead.) A call that fails all the same is logged and yields
// nothing, and the caller goes on as on an older release.
final class NewerApis {
    static final String TAG = "Tumbleberry";
    // WindowInsets.getDisplayCutout
    static final int CUTOUT = 28;
    // WindowInsets.getInsets with WindowInsets.Type, Window.setDecorFitsSystemWindows
    static final int INSET_TYPES = 30;
    // Activity.getOnBackInvokedDispatcher, OnBackInvokedCallback
    static final int BACK_CALLBACK = 33;

    private NewerApis() {}

    // The window is laid out under the system bars and cutouts; the insets tell what they cover.
    static void drawEdgeToEdge(Window window) {
        invoke(window, "setDecorFitsSystemWindows", new Class<?>[] {boolean.class}, false);
    }

    // The activity's OnBackInvokedDispatcher, or null. Returned as an Object so that this class never
    // names a type an older release lacks.
    static Object backDispatcher(Object activity) {
        return invoke(activity, "getOnBackInvokedDispatcher", new Class<?>[0]);
    }

    // What the system bars and the display cutout cover (left, top, right, bottom, in pixels), from
    // WindowInsets.getInsets(systemBars() | displayCutout()); null when that cannot be asked.
    static int[] barsAndCutout(WindowInsets insets) {
        try {
            final Class<?> type = Class.forName("android.view.WindowInsets$Type");
            final int mask = (Integer) type.getMethod("systemBars").invoke(null) | (Integer) type.getMethod("displayCutout").invoke(null);
            final Object sides = invoke(insets, "getInsets", new Class<?>[] {int.class}, mask);
            if (sides == null) return null;
            final Class<?> of = sides.getClass();
            return new int[] {of.getField("left").getInt(sides), of.getField("top").getInt(sides),
                of.getField("right").getInt(sides), of.getField("bottom").getInt(sides)};
        } catch (ReflectiveOperationException | RuntimeException e) {
            Log.w(TAG, "the window's insets cannot be read: " + e);
            return null;
        }
    }

    // The display cutout's safe insets (left, top, right, bottom, in pixels); zeros without one, null
    // when they cannot be asked.
    static int[] cutout(WindowInsets insets) {
        final Object cutout = invoke(insets, "getDisplayCutout", new Class<?>[0]);
        if (cutout == null) return new int[4];
        final int[] sides = new int[4];
        final String[] names = {"getSafeInsetLeft", "getSafeInsetTop", "getSafeInsetRight", "getSafeInsetBottom"};
        for (int i = 0; i < 4; i++) {
            final Object value = invoke(cutout, names[i], new Class<?>[0]);
            if (!(value instanceof Integer)) return null;
            sides[i] = (Integer) value;
        }
        return sides;
    }

    private static Object invoke(Object target, String name, Class<?>[] types, Object... args) {
        try {
            return target.getClass().getMethod(name, types).invoke(target, args);
        } catch (InvocationTargetException e) {
            Log.w(TAG, name + " failed: " + e.getCause());
        } catch (ReflectiveOperationException | RuntimeException e) {
            Log.w(TAG, name + " is not there: " + e);
        }
        return null;
    }
}
