package android.app;

// Host stand-in: a UI mode manager that reports the mode type it was made with.
public class UiModeManager {
    private final int modeType;

    public UiModeManager(int modeType) {
        this.modeType = modeType;
    }

    public int getCurrentModeType() {
        return modeType;
    }
}
