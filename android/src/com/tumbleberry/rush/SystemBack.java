package com.tumbleberry.rush;

import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;

// Back from Android 13 on. With predictive Back (the manifest asks for it, and target 36 makes it
// the rule) the system no longer sends the Back key, and without a callback it would close the
// activity from any screen of the game. This callback hands every Back to the game instead, which
// leaves a level, closes a panel, or on the main menu quits, and the quit finishes the activity.
// Loaded only on API 33 and later, where its interface exists.
final class SystemBack implements OnBackInvokedCallback {
    private final OnBackInvokedDispatcher dispatcher;
    private final Runnable back;

    private SystemBack(OnBackInvokedDispatcher dispatcher, Runnable back) {
        this.dispatcher = dispatcher;
        this.back = back;
    }

    // Registers `back` for every Back of the window whose dispatcher this is (an Object, as
    // NewerApis hands it over); null when there is none.
    static SystemBack register(Object dispatcher, Runnable back) {
        if (!(dispatcher instanceof OnBackInvokedDispatcher)) return null;
        final SystemBack callback = new SystemBack((OnBackInvokedDispatcher) dispatcher, back);
        callback.dispatcher.registerOnBackInvokedCallback(OnBackInvokedDispatcher.PRIORITY_DEFAULT, callback);
        return callback;
    }

    @Override
    public void onBackInvoked() {
        back.run();
    }

    void unregister() {
        dispatcher.unregisterOnBackInvokedCallback(this);
    }
}
