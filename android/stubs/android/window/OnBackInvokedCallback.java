package android.window;

// Declaration only, compiled against and never into the app. Added in API level 33.
public interface OnBackInvokedCallback {
    void onBackInvoked();
}
