package com.tumbleberry.rush;

import android.app.UiModeManager;
import android.content.res.Configuration;

// The page the game starts on: a television gets the TV profile, which leaves out the touch
// controls and works the menus with the remote.
final class StartAddress {
    private StartAddress() {}

    static boolean isTelevision(UiModeManager manager) {
        return manager != null && manager.getCurrentModeType() == Configuration.UI_MODE_TYPE_TELEVISION;
    }

    static String forDevice(boolean television) {
        return AssetRoute.ORIGIN + "/" + AssetRoute.START_PAGE + (television ? "?tv=1" : "");
    }
}
