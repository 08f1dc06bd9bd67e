package com.tumbleberry.rush;

import java.net.URI;
import java.net.URISyntaxException;
import java.util.Locale;

// Where a request of the page lands in the APK's assets. The game is served from one https origin
// of its own rather than from file://, where WebView's browser storage (and with it the saves)
// is not kept reliably. Only plain paths below the web folder are served: nothing that climbs out
// of it, nothing from another scheme, host or port.
final class AssetRoute {
    // The address WebView keeps for apps that serve their own assets; it never reaches the network.
    static final String HOST = "appassets.androidplatform.net";
    static final String ORIGIN = "https://" + HOST;
    static final String ASSET_FOLDER = "web";
    static final String START_PAGE = "index.html";

    final String assetPath;
    final String mimeType;
    final String encoding;

    private AssetRoute(String assetPath, String mimeType, String encoding) {
        this.assetPath = assetPath;
        this.mimeType = mimeType;
        this.encoding = encoding;
    }

    static boolean isOwnOrigin(String url) {
        final URI uri = parse(url);
        return uri != null && "https".equalsIgnoreCase(uri.getScheme()) && HOST.equalsIgnoreCase(uri.getHost())
            && uri.getPort() == -1;
    }

    // The asset behind url, or null when url is not ours or names no file we would serve.
    static AssetRoute forUrl(String url) {
        if (!isOwnOrigin(url)) return null;
        final URI uri = parse(url);
        final String path = uri.getPath();  // decoded, so an escaped "%2e%2e" is seen as ".."
        if (path == null || !path.startsWith("/") || path.indexOf('\\') >= 0 || path.indexOf('\0') >= 0) return null;
        final String relative = path.length() == 1 ? START_PAGE : path.substring(1);
        for (String segment : relative.split("/", -1)) {
            if (segment.isEmpty() || segment.equals(".") || segment.equals("..")) return null;
        }
        final String type = mimeTypeOf(relative);
        return new AssetRoute(ASSET_FOLDER + "/" + relative, type, type.startsWith("text/") || type.endsWith("json") ? "utf-8" : null);
    }

    static String mimeTypeOf(String name) {
        final int dot = name.lastIndexOf('.');
        final String ext = dot < 0 ? "" : name.substring(dot + 1).toLowerCase(Locale.ROOT);
        switch (ext) {
            case "html": case "htm": return "text/html";
            case "js": case "mjs": return "text/javascript";
            case "css": return "text/css";
            // WebAssembly.instantiateStreaming insists on this type.
            case "wasm": return "application/wasm";
            case "json": case "map": return "application/json";
            case "webmanifest": return "application/manifest+json";
            case "png": return "image/png";
            case "svg": return "image/svg+xml";
            case "ico": return "image/x-icon";
            case "txt": return "text/plain";
            case "ttf": return "font/ttf";
            case "woff2": return "font/woff2";
            default: return "application/octet-stream";
        }
    }

    private static URI parse(String url) {
        if (url == null) return null;
        try {
            return new URI(url);
        } catch (URISyntaxException e) {
            return null;
        }
    }
}
