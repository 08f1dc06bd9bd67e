package com.tumbleberry.rush;

import android.webkit.ValueCallback;

// One press of Back, whether the key brought it (before Android 13, and the pad's B) or the system's
// callback: the game's own back in the page. When no page answers (it never loaded, or its renderer
// is gone) Back leaves the app, as players expect of a screen with nothing to go back to.
final class BackPress {
    interface Page {
        void runInPage(String script, ValueCallback<String> then);

        void leave();
    }

    private BackPress() {}

    static void send(final Page page) {
        page.runInPage(PageCalls.BACK, new ValueCallback<String>() {
            @Override
            public void onReceiveValue(String took) {
                if (!"true".equals(took)) page.leave();
            }
        });
    }
}
