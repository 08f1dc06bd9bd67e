package com.tumbleberry.rush.jnitest;

import android.app.UiModeManager;
import android.content.Context;

// The running activity as the native TV query meets it. The test sets its fields through JNI
// between calls: the mode type its UI mode manager reports, or one of the ways a device fails.
public class FakeActivity extends Context {
    public int mode;
    public boolean managerThrows;   // getCurrentModeType throws
    public boolean serviceThrows;   // getSystemService throws
    public boolean noService;       // getSystemService has no UI mode service to give
    public int servicesAsked;

    public FakeActivity(int mode) {
        this.mode = mode;
    }

    @Override
    public Object getSystemService(String name) {
        servicesAsked++;
        if (serviceThrows) throw new SecurityException("not allowed");
        if (noService || !UI_MODE_SERVICE.equals(name)) return null;
        if (managerThrows) {
            return new UiModeManager(mode) {
                @Override
                public int getCurrentModeType() {
                    throw new IllegalStateException("the UI mode service is gone");
                }
            };
        }
        return new UiModeManager(mode);
    }
}
