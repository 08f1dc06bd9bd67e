package com.tumbleberry.rush;

import android.view.KeyEvent;

// What a key of the device does. WebView hands the D-pad's arrows and Enter to the page as the
// keyboard's own keys, which the game already knows; the others are turned into one of those or
// into a call of the page's bridge.
final class KeyMap {
    enum Action {
        PASS,          // WebView delivers it unchanged
        BACK,          // the game's back key: leaves a level, closes a panel, quits on the main menu
        ENTER,         // OK and the pad's A arrive as Enter, which clicks the selected button
        PLAY_PAUSE,    // pauses, or resumes what the key paused
        PAUSE,
        PLAY
    }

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
            case KeyEvent.KEYCODE_MEDIA_PLAY_PAUSE:
            case KeyEvent.KEYCODE_HEADSETHOOK:
                return Action.PLAY_PAUSE;
            case KeyEvent.KEYCODE_MEDIA_PAUSE:
                return Action.PAUSE;
            case KeyEvent.KEYCODE_MEDIA_PLAY:
                return Action.PLAY;
            default:
                return Action.PASS;
        }
    }
}
