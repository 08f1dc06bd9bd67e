package android.content;

// Host stand-in: the name of the UI mode service and the call that hands out services.
public abstract class Context {
    public static final String UI_MODE_SERVICE = "uimode";

    public abstract Object getSystemService(String name);
}
