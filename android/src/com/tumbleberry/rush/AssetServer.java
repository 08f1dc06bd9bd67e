package com.tumbleberry.rush;

import android.content.res.AssetManager;
import android.webkit.RenderProcessGoneDetail;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import android.webkit.WebView;
import android.webkit.WebViewClient;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.HashMap;
import java.util.Map;

// Answers every request of the page from the APK's assets. Nothing goes to the network: a request
// for another origin, or for a file that is not there, gets an empty error response.
final class AssetServer extends WebViewClient {
    // Told when a WebView's renderer is gone, so that the app outlives it.
    interface RendererWatch {
        void rendererGone(WebView view, boolean crashed);
    }

    private final AssetManager assets;
    private final RendererWatch watch;

    AssetServer(AssetManager assets, RendererWatch watch) {
        this.assets = assets;
        this.watch = watch;
    }

    @Override
    public WebResourceResponse shouldInterceptRequest(WebView view, WebResourceRequest request) {
        final String url = request.getUrl().toString();
        if (!"GET".equalsIgnoreCase(request.getMethod())) return refusal(405, "Method Not Allowed");
        final AssetRoute route = AssetRoute.forUrl(url);
        if (route == null) {
            return AssetRoute.isOwnOrigin(url) ? refusal(404, "Not Found") : refusal(403, "Forbidden");
        }
        final InputStream body;
        try {
            body = assets.open(route.assetPath, AssetManager.ACCESS_STREAMING);
        } catch (IOException e) {
            return refusal(404, "Not Found");
        }
        final WebResourceResponse response = new WebResourceResponse(route.mimeType, route.encoding, body);
        response.setStatusCodeAndReasonPhrase(200, "OK");
        response.setResponseHeaders(headers());
        return response;
    }

    // The page never navigates away from the game: a link that tries to is dropped. The share link
    // goes to the browser through the host bridge instead.
    @Override
    public boolean shouldOverrideUrlLoading(WebView view, String url) {
        return !AssetRoute.isOwnOrigin(url);
    }

    // API 26 and later; not marked as an override, as the API 23 WebViewClient compiled against has
    // no such method. Without it (or answering false) the whole app would die with the renderer.
    public boolean onRenderProcessGone(WebView view, RenderProcessGoneDetail detail) {
        watch.rendererGone(view, detail != null && detail.didCrash());
        return true;
    }

    private static Map<String, String> headers() {
        final Map<String, String> headers = new HashMap<String, String>();
        // The assets change only with an update of the app, which a new WebView cache key does not
        // follow; not caching keeps a new version's page and wasm together.
        headers.put("Cache-Control", "no-cache");
        headers.put("X-Content-Type-Options", "nosniff");
        return headers;
    }

    private static WebResourceResponse refusal(int status, String reason) {
        final WebResourceResponse response =
            new WebResourceResponse("text/plain", "utf-8", new ByteArrayInputStream(new byte[0]));
        response.setStatusCodeAndReasonPhrase(status, reason);
        response.setResponseHeaders(headers());
        return response;
    }
}
