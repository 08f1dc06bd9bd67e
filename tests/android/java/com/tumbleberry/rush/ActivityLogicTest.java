package com.tumbleberry.rush;

import android.app.UiModeManager;
import android.content.res.AssetManager;
import android.content.res.Configuration;
import android.graphics.Insets;
import android.net.Uri;
import android.util.Log;
import android.view.DisplayCutout;
import android.view.KeyEvent;
import android.view.Window;
import android.view.WindowInsets;
import android.webkit.JavascriptInterface;
import android.webkit.RenderProcessGoneDetail;
import android.webkit.ValueCallback;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import android.webkit.WebView;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Objects;
import java.util.TreeSet;
import java.util.concurrent.Executor;

// The activity's logic that runs off a device, on the host JVM with stand-ins for the Android
// classes it touches. A plain main, so the test needs nothing beyond the JDK.
public final class ActivityLogicTest {
    private static int passed = 0;
    private static final List<String> failures = new ArrayList<String>();

    private static void expect(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failures.add(what);
        }
    }

    private static void expectEqual(Object want, Object got, String what) {
        expect(Objects.equals(want, got), what + ": want <" + want + "> got <" + got + ">");
    }

    static final String O = AssetRoute.ORIGIN;

    static void assetRoutes() {
        // url, asset path (null: refused), MIME type, encoding
        final String[][] rows = {
            {O + "/", "web/index.html", "text/html", "utf-8"},
            {O + "/index.html?tv=1", "web/index.html", "text/html", "utf-8"},
            {O + "/tumbleberry.wasm", "web/tumbleberry.wasm", "application/wasm", null},
            {O + "/TUMBLEBERRY.WASM", "web/TUMBLEBERRY.WASM", "application/wasm", null},
            {O + "/tumbleberry.js#x", "web/tumbleberry.js", "text/javascript", "utf-8"},
            {O + "/tumbleberry.data", "web/tumbleberry.data", "application/octet-stream", null},
            {O + "/levels/level1.txt", "web/levels/level1.txt", "text/plain", "utf-8"},
            {O + "/manifest.webmanifest", "web/manifest.webmanifest", "application/manifest+json", "utf-8"},
            {O + "/icon-192.png", "web/icon-192.png", "image/png", null},
            {"HTTPS://APPASSETS.ANDROIDPLATFORM.NET/index.html", "web/index.html", "text/html", "utf-8"},
            // out of the web folder, plainly or escaped
            {O + "/../classes.dex", null, null, null},
            {O + "/a/../../x", null, null, null},
            {O + "/%2e%2e/AndroidManifest.xml", null, null, null},
            {O + "/a/%2E%2E/%2e%2e/x", null, null, null},
            {O + "/./index.html", null, null, null},
            {O + "//index.html", null, null, null},
            {O + "/dir/", null, null, null},
            {O + "/a%5c..%5cx", null, null, null},
            {O + "/a%00.html", null, null, null},
            // another origin
            {"http://" + AssetRoute.HOST + "/index.html", null, null, null},
            {O + ":8443/index.html", null, null, null},
            {"https://" + AssetRoute.HOST + ".evil.example/index.html", null, null, null},
            {"https://evil.example/index.html", null, null, null},
            {"file:///android_asset/web/index.html", null, null, null},
            {"not a url", null, null, null},
            {null, null, null, null},
        };
        for (String[] row : rows) {
            final AssetRoute route = AssetRoute.forUrl(row[0]);
            if (row[1] == null) {
                expect(route == null, "refused: " + row[0] + " (got " + (route == null ? "" : route.assetPath) + ")");
            } else if (route == null) {
                expect(false, "served: " + row[0]);
            } else {
                expectEqual(row[1], route.assetPath, "asset of " + row[0]);
                expectEqual(row[2], route.mimeType, "type of " + row[0]);
                expectEqual(row[3], route.encoding, "encoding of " + row[0]);
            }
        }
        expect(AssetRoute.isOwnOrigin(O + "/anything/at/all"), "own origin, even for a file that is not there");
        expect(!AssetRoute.isOwnOrigin("https://example.com/"), "another origin is not ours");
    }

    static String body(WebResourceResponse response) {
        try (InputStream in = response.getData()) {
            final ByteArrayOutputStream out = new ByteArrayOutputStream();
            final byte[] buffer = new byte[256];
            for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
            return new String(out.toByteArray(), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return "<" + e + ">";
        }
    }

    static WebResourceResponse request(AssetServer server, final String method, final String url) {
        return server.shouldInterceptRequest(null, new WebResourceRequest() {
            @Override
            public Uri getUrl() {
                return Uri.parse(url);
            }

            @Override
            public String getMethod() {
                return method;
            }
        });
    }

    static void assetServer() {
        final AssetManager assets = new AssetManager()
            .put("web/index.html", "<!doctype html>")
            .put("web/index.wasm", "\0asm")
            .put("classes.dex", "dex");
        final AssetServer server = new AssetServer(assets, new RecordingWatch());
        // method, url, status, MIME type, body
        final Object[][] rows = {
            {"GET", O + "/", 200, "text/html", "<!doctype html>"},
            {"GET", O + "/index.html?tv=1", 200, "text/html", "<!doctype html>"},
            {"GET", O + "/index.wasm", 200, "application/wasm", "\0asm"},
            {"GET", O + "/index.data", 404, "text/plain", ""},
            {"GET", O + "/../classes.dex", 404, "text/plain", ""},
            {"GET", O + "/%2e%2e/classes.dex", 404, "text/plain", ""},
            {"POST", O + "/index.html", 405, "text/plain", ""},
            {"GET", "https://evil.example/index.html", 403, "text/plain", ""},
            {"GET", "http://" + AssetRoute.HOST + "/index.html", 403, "text/plain", ""},
        };
        for (Object[] row : rows) {
            final String what = row[0] + " " + row[1];
            final WebResourceResponse response = request(server, (String) row[0], (String) row[1]);
            if (response == null) {
                // A null would let WebView go to the network for it.
                expect(false, what + " is answered");
                continue;
            }
            expectEqual(row[2], response.getStatusCode(), "status of " + what);
            expectEqual(row[3], response.getMimeType(), "type of " + what);
            expectEqual(row[4], body(response), "body of " + what);
            expect(response.getResponseHeaders() != null
                    && "nosniff".equals(response.getResponseHeaders().get("X-Content-Type-Options")),
                "no type sniffing for " + what);
        }
        for (String opened : assets.opened) expect(opened.startsWith("web/"), "opened only below web/: " + opened);

        expect(!server.shouldOverrideUrlLoading(null, O + "/index.html?tv=1"), "the game's own pages load");
        expect(server.shouldOverrideUrlLoading(null, "https://www.facebook.com/dialog/feed"), "another site never loads in the game");
        expect(server.shouldOverrideUrlLoading(null, "intent://x#Intent;end"), "an intent address never loads in the game");
    }

    static void startAddress() {
        final Object[][] rows = {
            {Configuration.UI_MODE_TYPE_TELEVISION, O + "/index.html?tv=1"},
            {Configuration.UI_MODE_TYPE_NORMAL, O + "/index.html"},
            {Configuration.UI_MODE_TYPE_DESK, O + "/index.html"},
            {Configuration.UI_MODE_TYPE_CAR, O + "/index.html"},
            {Configuration.UI_MODE_TYPE_APPLIANCE, O + "/index.html"},
            {Configuration.UI_MODE_TYPE_UNDEFINED, O + "/index.html"},
        };
        for (Object[] row : rows) {
            final UiModeManager manager = new UiModeManager((Integer) row[0]);
            expectEqual(row[1], StartAddress.forDevice(StartAddress.isTelevision(manager)), "start address of mode " + row[0]);
        }
        // No UI mode service at all: a phone.
        expectEqual(O + "/index.html", StartAddress.forDevice(StartAddress.isTelevision(null)), "no UI mode service");
        // The start page is one the asset server serves.
        final AssetRoute tv = AssetRoute.forUrl(StartAddress.forDevice(true));
        expect(tv != null && tv.assetPath.equals("web/index.html"), "the TV start address is served");
    }

    static void keyMap() {
        final Object[][] rows = {
            {KeyEvent.KEYCODE_BACK, KeyMap.Action.BACK},
            {KeyEvent.KEYCODE_BUTTON_B, KeyMap.Action.BACK},
            {KeyEvent.KEYCODE_DPAD_CENTER, KeyMap.Action.ENTER},
            {KeyEvent.KEYCODE_BUTTON_A, KeyMap.Action.ENTER},
            {KeyEvent.KEYCODE_NUMPAD_ENTER, KeyMap.Action.ENTER},
            {KeyEvent.KEYCODE_MEDIA_PLAY_PAUSE, KeyMap.Action.PAUSE},
            {KeyEvent.KEYCODE_MEDIA_PLAY, KeyMap.Action.PAUSE},
            {KeyEvent.KEYCODE_MEDIA_PAUSE, KeyMap.Action.PAUSE},
            {KeyEvent.KEYCODE_HEADSETHOOK, KeyMap.Action.PAUSE},
            {KeyEvent.KEYCODE_MENU, KeyMap.Action.PAUSE},
            {KeyEvent.KEYCODE_BUTTON_START, KeyMap.Action.PAUSE},
            // what WebView already hands the page as the keyboard's keys
            {KeyEvent.KEYCODE_DPAD_UP, KeyMap.Action.PASS},
            {KeyEvent.KEYCODE_DPAD_DOWN, KeyMap.Action.PASS},
            {KeyEvent.KEYCODE_DPAD_LEFT, KeyMap.Action.PASS},
            {KeyEvent.KEYCODE_DPAD_RIGHT, KeyMap.Action.PASS},
            {KeyEvent.KEYCODE_ENTER, KeyMap.Action.PASS},
            {KeyEvent.KEYCODE_SPACE, KeyMap.Action.PASS},
            {KeyEvent.KEYCODE_ESCAPE, KeyMap.Action.PASS},
            {KeyEvent.KEYCODE_P, KeyMap.Action.PASS},
        };
        for (Object[] row : rows) expectEqual(row[1], KeyMap.forKey((Integer) row[0]), "key " + row[0]);
        // What a key is turned into must itself pass, or it would be turned again.
        expectEqual(KeyMap.Action.PASS, KeyMap.forKey(KeyMap.ENTER_KEY), "the Enter the page receives");
        expectEqual(KeyMap.Action.PASS, KeyMap.forKey(KeyMap.PAUSE_KEY), "the pause key the page receives");
    }

    static void pageCalls() {
        final String insets = PageCalls.insets(new SafeInsets(56, 12, 0, 34));
        for (String script : new String[] {PageCalls.PAUSE, PageCalls.RESUME, PageCalls.BACK, insets}) {
            expect(script.startsWith("(function(){var t=window.tumbleberry;") && script.endsWith("return false;})()"),
                "script calls the page's bridge and answers: " + script);
        }
        expect(PageCalls.BACK.contains("t.back()") && PageCalls.PAUSE.contains("t.pause()") && PageCalls.RESUME.contains("t.resume()"),
            "each script calls its own bridge method");
        expect(insets.contains("t.setInsets(56,12,0,34);"), "the insets reach the page as left, top, right, bottom: " + insets);
    }

    static final class RecordingHost implements HostBridge.Host {
        final List<String> calls = new ArrayList<String>();

        @Override
        public void openLink(String url) {
            calls.add("open " + url);
        }

        @Override
        public void setKeepScreenOn(boolean on) {
            calls.add("screen " + on);
        }

        @Override
        public void leave() {
            calls.add("leave");
        }

        @Override
        public String safeInsets() {
            return "1,2,3,4";
        }
    }

    static final class QueueExecutor implements Executor {
        final ArrayDeque<Runnable> queue = new ArrayDeque<Runnable>();

        @Override
        public void execute(Runnable work) {
            queue.add(work);
        }

        void drain() {
            while (!queue.isEmpty()) queue.poll().run();
        }
    }

    static void hostBridge() {
        final char[] longPath = new char[HostBridge.MAX_URL_LENGTH];
        Arrays.fill(longPath, 'a');
        final Object[][] links = {
            {"https://www.facebook.com/dialog/feed?app_id=1&link=https%3A%2F%2Fx&description=I%20have%20120%20points", true},
            {"http://tumbleberry.example/", true},
            {"HTTPS://EXAMPLE.COM/", true},
            {"intent://scan/#Intent;scheme=zxing;package=com.example;end", false},
            {"javascript:alert(1)", false},
            {"file:///data/data/com.tumbleberry.rush/app_webview/Default/IndexedDB", false},
            {"content://contacts/people", false},
            {"market://details?id=x", false},
            {"https://", false},
            {"https:///path", false},
            {"https://exa mple.com/", false},
            {"", false},
            {null, false},
            {"https://example.com/" + new String(longPath), false},
        };
        for (Object[] row : links) {
            final RecordingHost host = new RecordingHost();
            final QueueExecutor ui = new QueueExecutor();
            new HostBridge(host, ui).openUrl((String) row[0]);
            ui.drain();
            final String link = row[0] == null ? null : ((String) row[0]).replace("HTTPS:", "https:");
            final boolean opened = host.calls.equals(Arrays.asList("open " + link));
            expect(opened == (Boolean) row[1], (opened ? "opened: " : "not opened: ") + row[0]);
        }

        // The page's calls arrive on WebView's bridge thread; the host is reached on the UI thread
        // only, in the order the page made them.
        final RecordingHost host = new RecordingHost();
        final QueueExecutor ui = new QueueExecutor();
        final HostBridge bridge = new HostBridge(host, ui);
        bridge.keepScreenOn(true);
        bridge.openUrl("https://example.com/");
        bridge.keepScreenOn(false);
        bridge.quit();
        expect(host.calls.isEmpty(), "nothing reaches the host on the bridge thread");
        ui.drain();
        expectEqual(Arrays.asList("screen true", "open https://example.com/", "screen false", "leave"), host.calls,
            "calls reach the host in order");
        // The insets are read where the page asks, as it starts, without waiting for the UI thread.
        bridge.quit();
        expectEqual("1,2,3,4", bridge.insets(), "the page reads the insets");
        expect(ui.queue.size() == 1, "reading the insets waits for nothing");

        // What the page can call: these three and nothing else.
        final TreeSet<String> exposed = new TreeSet<String>();
        for (Method m : HostBridge.class.getMethods()) {
            if (m.isAnnotationPresent(JavascriptInterface.class)) exposed.add(m.getName());
        }
        expectEqual(new TreeSet<String>(Arrays.asList("insets", "keepScreenOn", "openUrl", "quit")), exposed, "methods the page can call");
    }

    // The page as BackPress meets it: what it was asked to run, and the answer it gives.
    static final class AnsweringPage implements BackPress.Page {
        final List<String> calls = new ArrayList<String>();
        final String answer;

        AnsweringPage(String answer) {
            this.answer = answer;
        }

        @Override
        public void runInPage(String script, ValueCallback<String> then) {
            calls.add(script);
            if (then != null) then.onReceiveValue(answer);
        }

        @Override
        public void leave() {
            calls.add("leave");
        }
    }

    static final class RecordingDispatcher implements OnBackInvokedDispatcher {
        final List<Integer> priorities = new ArrayList<Integer>();
        final List<OnBackInvokedCallback> callbacks = new ArrayList<OnBackInvokedCallback>();

        @Override
        public void registerOnBackInvokedCallback(int priority, OnBackInvokedCallback callback) {
            priorities.add(priority);
            callbacks.add(callback);
        }

        @Override
        public void unregisterOnBackInvokedCallback(OnBackInvokedCallback callback) {
            callbacks.remove(callback);
        }

        // What the system does with a Back gesture or key: the newest callback of the highest
        // priority gets it; with none, the activity closes.
        String back() {
            if (callbacks.isEmpty()) return "closed by the system";
            callbacks.get(callbacks.size() - 1).onBackInvoked();
            return "handled";
        }
    }

    // What an activity of API 33 offers, as NewerApis reaches it by reflection.
    public static final class NewActivity {
        final RecordingDispatcher dispatcher = new RecordingDispatcher();

        public OnBackInvokedDispatcher getOnBackInvokedDispatcher() {
            return dispatcher;
        }
    }

    static void systemBack() {
        // Back on the main menu: the page answers that it took the back (the game fades out and
        // quits through the host); in a level, the same. A page that never loaded answers false or
        // nothing: then Back leaves the app rather than doing nothing.
        final Object[][] rows = {
            {"true", Arrays.asList(PageCalls.BACK)},
            {"false", Arrays.asList(PageCalls.BACK, "leave")},
            {null, Arrays.asList(PageCalls.BACK, "leave")},
        };
        for (Object[] row : rows) {
            final NewActivity activity = new NewActivity();
            final AnsweringPage page = new AnsweringPage((String) row[0]);
            final SystemBack callback = SystemBack.register(NewerApis.backDispatcher(activity), new Runnable() {
                @Override
                public void run() {
                    BackPress.send(page);
                }
            });
            expect(callback != null, "the callback is registered");
            expectEqual(Arrays.asList(OnBackInvokedDispatcher.PRIORITY_DEFAULT), activity.dispatcher.priorities,
                "registered at the default priority, below the system's overlays");
            expectEqual("handled", activity.dispatcher.back(), "Back reaches the game, never the system's close");
            expectEqual(row[1], page.calls, "what Back does when the page answers " + row[0]);
            callback.unregister();
            expectEqual("closed by the system", activity.dispatcher.back(), "unregistered with the activity");
        }
        expect(SystemBack.register(null, null) == null, "no dispatcher, no callback");
        expect(NewerApis.backDispatcher(new Object()) == null, "an activity before API 33 has no dispatcher");

        // The key path stays for the releases before 13 and for a pad's B.
        final AnsweringPage page = new AnsweringPage("true");
        BackPress.send(page);
        expectEqual(Arrays.asList(PageCalls.BACK), page.calls, "the key's Back runs the same page call");
    }

    static void edgeToEdge() {
        final Window window = new Window();
        NewerApis.drawEdgeToEdge(window);
        expect(!window.decorFitsSystemWindows, "the window is drawn under the bars");
    }

    static int[] sides(int top, int right, int bottom, int left) {
        return new int[] {top, right, bottom, left};
    }

    static void safeInsets() {
        final DisplayCutout leftCamera = new DisplayCutout(0, 0, 0, 110);
        // level, density, bars and system window insets (top, right, bottom, left, as sides() takes
        // them), cutout, CSS pixels (left, top, right, bottom, the game's order)
        final Object[][] rows = {
            // Immersive on a current phone: the bars are hidden, the camera is not.
            {36, 2.75f, sides(0, 0, 0, 0), leftCamera, sides(63, 0, 0, 0), "40,0,0,0"},
            // Split screen, where the bars stay: both, side by side with the cutout.
            {35, 3f, sides(66, 0, 126, 0), leftCamera, sides(0, 0, 0, 0), "37,22,0,42"},
            {30, 1f, sides(0, 0, 0, 0), null, sides(0, 0, 0, 0), "0,0,0,0"},
            // Android 9 and 10: the system window's insets and the cutout's, the larger of each side.
            {29, 2f, sides(0, 0, 0, 0), new DisplayCutout(0, 80, 0, 0), sides(0, 0, 48, 0), "0,0,40,24"},
            {28, 2f, sides(0, 0, 0, 0), new DisplayCutout(30, 0, 0, 0), sides(50, 0, 0, 0), "0,25,0,0"},
            // Before 9 there is no cutout to ask about.
            {27, 2f, sides(0, 0, 0, 0), leftCamera, sides(0, 0, 96, 0), "0,0,0,48"},
            {21, 1.5f, sides(0, 0, 0, 0), null, sides(0, 0, 0, 0), "0,0,0,0"},
            // Rounded up, never under: a third of a CSS pixel is one.
            {36, 3f, sides(1, 0, 0, 0), null, sides(0, 0, 0, 0), "0,1,0,0"},
            // A density no display has is taken as 1.
            {36, 0f, sides(0, 7, 0, 0), null, sides(0, 0, 0, 0), "0,0,7,0"},
        };
        for (Object[] row : rows) {
            final int[] b = (int[]) row[2];
            final WindowInsets insets = new WindowInsets((int[]) row[4], Insets.of(b[3], b[0], b[1], b[2]), (DisplayCutout) row[3]);
            final SafeInsets got = SafeInsets.of(insets, (Integer) row[0], (Float) row[1]);
            expectEqual(row[5], got.text(), "insets at API " + row[0] + ", density " + row[1]);
            if ((Integer) row[0] >= 30) {
                expectEqual(WindowInsets.Type.systemBars() | WindowInsets.Type.displayCutout(), insets.askedMask,
                    "asks for the bars and the cutout");
            }
        }
        // A release that has the level but fails the call (a vendor's change): the older way still
        // gives the bars and the cutout, and the failure is logged.
        Log.lines.clear();
        final WindowInsets failing = new WindowInsets(sides(0, 0, 40, 0), Insets.of(0, 0, 0, 0), new DisplayCutout(0, 0, 0, 90)) {
            @Override
            public Insets getInsets(int typeMask) {
                throw new IllegalStateException("no insets here");
            }
        };
        expectEqual("45,0,0,20", SafeInsets.of(failing, 34, 2f).text(), "a failing getInsets falls back");
        expect(Log.lines.size() == 1 && Log.lines.get(0).contains("getInsets failed"), "the failure is logged: " + Log.lines);
        expect(SafeInsets.of(failing, 34, 2f).equals(SafeInsets.of(failing, 34, 2f)), "the same insets are equal");
        expect(!SafeInsets.NONE.equals(SafeInsets.of(failing, 34, 2f)), "other insets differ");
    }

    static final class RecordingWatch implements AssetServer.RendererWatch {
        final List<String> calls = new ArrayList<String>();

        @Override
        public void rendererGone(WebView view, boolean crashed) {
            calls.add((view == null ? "no view" : "view") + (crashed ? " crashed" : " stopped"));
        }
    }

    static RenderProcessGoneDetail detail(final boolean crashed) {
        return new RenderProcessGoneDetail() {
            @Override
            public boolean didCrash() {
                return crashed;
            }

            @Override
            public int rendererPriorityAtExit() {
                return 0;
            }
        };
    }

    static void rendererGone() {
        final RecordingWatch watch = new RecordingWatch();
        final AssetServer server = new AssetServer(new AssetManager(), watch);
        final WebView view = new WebView();
        // True in every case: false would let the system end the app with its renderer.
        expect(server.onRenderProcessGone(view, detail(true)), "a crash is handled");
        expect(server.onRenderProcessGone(view, detail(false)), "a renderer stopped for memory is handled");
        expect(server.onRenderProcessGone(view, null), "a loss without a detail is handled");
        expectEqual(Arrays.asList("view crashed", "view stopped", "view stopped"), watch.calls, "the activity is told");

        // When the activity starts the game again, and when it gives up: times of the losses in ms.
        final Object[][] rows = {
            {new long[] {0}, Arrays.asList(true)},
            {new long[] {0, 1000}, Arrays.asList(true, true)},
            {new long[] {0, 1000, 2000}, Arrays.asList(true, true, false)},
            {new long[] {0, 30000, 61000}, Arrays.asList(true, true, true)},
            {new long[] {0, 30000, 61000, 62000}, Arrays.asList(true, true, true, false)},
            {new long[] {0, 100000, 200000, 300000, 400000}, Arrays.asList(true, true, true, true, true)},
        };
        for (Object[] row : rows) {
            final RendererRecovery recovery = new RendererRecovery();
            final List<Boolean> got = new ArrayList<Boolean>();
            for (long at : (long[]) row[0]) got.add(recovery.startAgain(at));
            expectEqual(row[1], got, "start again after losses at " + Arrays.toString((long[]) row[0]));
        }
    }

    public static void main(String[] args) {
        assetRoutes();
        assetServer();
        startAddress();
        keyMap();
        pageCalls();
        hostBridge();
        systemBack();
        edgeToEdge();
        safeInsets();
        rendererGone();
        for (String f : failures) System.out.println("FAILED: " + f);
        System.out.println("activity logic: " + passed + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}
