package com.tumbleberry.rush;

import android.webkit.JavascriptInterface;

import java.net.URI;
import java.net.URISyntaxException;
import java.util.Locale;
import java.util.concurrent.Executor;

// The page's only way into Java, injected as window.TumbleberryHost. Just these annotated methods
// are reachable from JavaScript. The page calls them on WebView's bridge thread, so each one checks
// its argument there and hands the work to the UI thread; insets() only reads a value the UI thread
// publishes.
final class HostBridge {
    interface Host {
        void openLink(String url);
        void setKeepScreenOn(boolean on);
        void leave();

        // "left,top,right,bottom" in CSS pixels; safe to call from any thread.
        String safeInsets();
    }

    static final String NAME = "TumbleberryHost";
    // Longer than any share link the game makes, short enough that an intent never chokes on it.
    static final int MAX_URL_LENGTH = 8192;

    private final Host host;
    private final Executor uiThread;

    HostBridge(Host host, Executor uiThread) {
        this.host = host;
        this.uiThread = uiThread;
    }

    @JavascriptInterface
    public void openUrl(final String url) {
        if (!isOpenable(url)) return;
        // The scheme in any case is the same, but an intent's filters match it as written: a browser
        // takes "https", never "HTTPS".
        final int colon = url.indexOf(':');
        final String link = url.substring(0, colon).toLowerCase(Locale.ROOT) + url.substring(colon);
        uiThread.execute(new Runnable() {
            @Override
            public void run() {
                host.openLink(link);
            }
        });
    }

    @JavascriptInterface
    public void keepScreenOn(final boolean on) {
        uiThread.execute(new Runnable() {
            @Override
            public void run() {
                host.setKeepScreenOn(on);
            }
        });
    }

    @JavascriptInterface
    public void quit() {
        uiThread.execute(new Runnable() {
            @Override
            public void run() {
                host.leave();
            }
        });
    }

    // What the system's bars and cutout cover, for the page to ask as it starts.
    @JavascriptInterface
    public String insets() {
        return host.safeInsets();
    }

    // Only web links go to the browser: an intent: or file: address from the page could otherwise
    // start any other app's activity or open a local file.
    static boolean isOpenable(String url) {
        if (url == null || url.isEmpty() || url.length() > MAX_URL_LENGTH) return false;
        final URI uri;
        try {
            uri = new URI(url);
        } catch (URISyntaxException e) {
            return false;
        }
        final String scheme = uri.getScheme() == null ? "" : uri.getScheme().toLowerCase(Locale.ROOT);
        return (scheme.equals("https") || scheme.equals("http")) && uri.getHost() != null && !uri.getHost().isEmpty();
    }
}
