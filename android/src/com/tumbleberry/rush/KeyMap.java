package com.tumbleberry.rush;

import android.view.KeyEvent;

// What a key of the device does. WebView hands the D-pad's arrows and Enter to the page as the
// keyboard's own keys, which the game already knows; the others are turned into one of those or
// into a call of the page's bridge.
final class KeyMap {
    enum Action {
        PASS,   // WebView delivers it unchanged
        BACK,   // the game's back key: leaves a level, closes a panel, quits on the main menu
        ENTER,  // OK and the pad's A arrive as Enter, which clicks the selected button
        PAUSE   // arrives as P, the game's own pause key: pauses a level, and resumes it again
    }

    // The keys the page receives instead.
    static final int ENTER_KEY = KeyEvent.KEYCODE_ENTER;
    static final int PAUSE_KEY = KeyEvent.KEYCODE_P;

    private KeyMap() {}

    static Action forKey(int keyCode) {
        switch (keyCode) {
            case KeyEvent.KEYCODE_BACK:
            case KeyEvent.KEYCODE_BUTTON_B:
                return Action.BACK;
            case KeyEvent.KEYCODE_DPAD_CENTER:
            case KeyEvent.KEYCODE_BUTTON_A:
            case KeyEvent.KEYCODE_NUMPAD_ENTER:
                return Action.ENTER;
            // A media key may never reach the page (WebView leaves them to the system's media
            // session), and the game cannot tell play from pause: each one toggles, as the game's
            // pause button does.
            case KeyEvent.KEYCODE_MEDIA_PLAY_PAUSE:
            case KeyEvent.KEYCODE_MEDIA_PLAY:
            case KeyEvent.KEYCODE_MEDIA_PAUSE:
            case KeyEvent.KEYCODE_HEADSETHOOK:
            case KeyEvent.KEYCODE_MENU:
            case KeyEvent.KEYCODE_BUTTON_START:
                return Action.PAUSE;
            default:
                return Action.PASS;
        }
    }
}
