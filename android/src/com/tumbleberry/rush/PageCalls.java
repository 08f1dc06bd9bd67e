package com.tumbleberry.rush;

// The scripts the activity runs in the page, all through window.tumbleberry, and the pause state a
// play/pause key toggles. Each script answers true when the page's bridge took the call, so the
// activity can tell a page that never loaded (Back then leaves the app rather than doing nothing).
final class PageCalls {
    static final String PAUSE = call("pause");
    static final String RESUME = call("resume");
    static final String BACK = call("back");

    private boolean pausedByKey = false;

    private static String call(String name) {
        return "(function(){var t=window.tumbleberry;if(t&&typeof t." + name + "==='function'){t." + name
            + "();return true;}return false;})()";
    }

    // The script for a key's action, or null when the action is no call of the page.
    String forAction(KeyMap.Action action) {
        switch (action) {
            case BACK:
                return BACK;
            case PAUSE:
                pausedByKey = true;
                return PAUSE;
            case PLAY:
                pausedByKey = false;
                return RESUME;
            case PLAY_PAUSE:
                pausedByKey = !pausedByKey;
                return pausedByKey ? PAUSE : RESUME;
            default:
                return null;
        }
    }

    // Leaving the app pauses the game; coming back resumes it into the game's own pause panel, and a
    // later play/pause key starts from there rather than from what it toggled before.
    String onActivityPause() {
        pausedByKey = false;
        return PAUSE;
    }

    String onActivityResume() {
        return RESUME;
    }
}
