package android.webkit;

// Host stand-in: the asset server never touches the view.
public class WebView {}
