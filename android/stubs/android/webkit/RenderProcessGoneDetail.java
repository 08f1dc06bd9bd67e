package android.webkit;

// Declaration only, compiled against and never into the app. Added in API level 26.
public abstract class RenderProcessGoneDetail {
    public abstract boolean didCrash();

    public abstract int rendererPriorityAtExit();
}
