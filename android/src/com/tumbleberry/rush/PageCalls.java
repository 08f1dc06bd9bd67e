package com.tumbleberry.rush;

// The scripts the activity runs in the page, all through window.tumbleberry. Each one answers true
// when the page's bridge took the call, so the activity can tell a page that never loaded (Back then
// leaves the app rather than doing nothing).
final class PageCalls {
    // Leaving the app stops the game's frames; coming back starts them again.
    static final String PAUSE = call("pause", "");
    static final String RESUME = call("resume", "");
    // The game's back key.
    static final String BACK = call("back", "");

    private PageCalls() {}

    // What the system's bars and cutout cover now; the page also asks the host bridge for it when it
    // starts, as a page still loading misses this call.
    static String insets(SafeInsets insets) {
        return call("setInsets", insets.text());
    }

    // `arguments` are numbers the activity made, never text from elsewhere.
    private static String call(String name, String arguments) {
        return "(function(){var t=window.tumbleberry;if(t&&typeof t." + name + "==='function'){t." + name
            + "(" + arguments + ");return true;}return false;})()";
    }
}
