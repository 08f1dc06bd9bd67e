package android.view;

// Host stand-in: whether the window's content keeps out of the system bars (API 30's switch).
public class Window {
    public boolean decorFitsSystemWindows = true;

    public void setDecorFitsSystemWindows(boolean fits) {
        decorFitsSystemWindows = fits;
    }
}
