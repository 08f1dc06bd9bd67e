package android.webkit;

// Host stand-in: what the asset server overrides.
public class WebViewClient {
    public WebResourceResponse shouldInterceptRequest(WebView view, WebResourceRequest request) {
        return null;
    }

    public boolean shouldOverrideUrlLoading(WebView view, String url) {
        return false;
    }
}
