package com.tumbleberry.rush;

// Whether to start the game again when the WebView's renderer is gone (it crashed, or the system
// stopped it to free memory). The page went with it and the WebView cannot be used again; the saves
// are in storage, so a new WebView that loads the game loses at most the level in progress. A
// renderer that keeps dying right after it starts (a broken WebView update, a page that crashes it)
// would make that an endless loop: the third loss within a minute gives up.
final class RendererRecovery {
    static final int MOST_LOSSES = 3;
    static final long WINDOW_MILLIS = 60000;

    private final long[] losses = new long[MOST_LOSSES];
    private int count;

    // A renderer was lost at `nowMillis` (a monotonic clock); true when the game should be started
    // again, false when the app should give up.
    boolean startAgain(long nowMillis) {
        // The oldest of the last MOST_LOSSES losses falls out of the window first.
        final int slot = count % MOST_LOSSES;
        final boolean tooMany = count >= MOST_LOSSES - 1
            && nowMillis - losses[(count - (MOST_LOSSES - 1)) % MOST_LOSSES] < WINDOW_MILLIS;
        losses[slot] = nowMillis;
        count++;
        return !tooMany;
    }
}
