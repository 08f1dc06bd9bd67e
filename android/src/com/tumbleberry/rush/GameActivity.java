package com.tumbleberry.rush;

import android.app.Activity;
import android.app.UiModeManager;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.graphics.Color;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.SystemClock;
import android.util.Log;
import android.view.KeyEvent;
import android.view.View;
import android.view.ViewGroup;
import android.view.WindowInsets;
import android.view.WindowManager;
import android.webkit.ValueCallback;
import android.webkit.WebSettings;
import android.webkit.WebView;
import android.widget.Toast;

import java.util.concurrent.Executor;

// One full-screen WebView that runs the browser build of the game from the APK's assets, drawn edge
// to edge, with the system's insets handed to the page.
public final class GameActivity extends Activity
    implements HostBridge.Host, AssetServer.RendererWatch, BackPress.Page {
    private WebView webView;
    private SystemBack systemBack;
    private final RendererRecovery recovery = new RendererRecovery();
    private boolean resumed;
    private boolean startAgainOnResume;
    // Written on the UI thread, read by the page's bridge thread.
    private volatile SafeInsets insets = SafeInsets.NONE;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        if (Build.VERSION.SDK_INT >= NewerApis.INSET_TYPES) NewerApis.drawEdgeToEdge(getWindow());
        if (Build.VERSION.SDK_INT >= NewerApis.BACK_CALLBACK) {
            systemBack = SystemBack.register(NewerApis.backDispatcher(this), new Runnable() {
                @Override
                public void run() {
                    BackPress.send(GameActivity.this);
                }
            });
        }
        startGame();
    }

    // A new WebView with the game loading in it: at the start, and again after a renderer was lost.
    private void startGame() {
        webView = new WebView(this);
        webView.setBackgroundColor(Color.BLACK);
        webView.setFocusable(true);
        webView.setFocusableInTouchMode(true);
        configure(webView.getSettings());
        webView.setWebViewClient(new AssetServer(getAssets(), this));
        webView.addJavascriptInterface(new HostBridge(this, new Executor() {
            @Override
            public void execute(Runnable work) {
                runOnUiThread(work);
            }
        }), HostBridge.NAME);
        webView.setOnApplyWindowInsetsListener(new View.OnApplyWindowInsetsListener() {
            @Override
            public WindowInsets onApplyWindowInsets(View view, WindowInsets windowInsets) {
                insetsChanged(SafeInsets.of(windowInsets, Build.VERSION.SDK_INT, getResources().getDisplayMetrics().density));
                return view.onApplyWindowInsets(windowInsets);
            }
        });
        setContentView(webView);
        webView.requestFocus();

        final boolean television = StartAddress.isTelevision((UiModeManager) getSystemService(Context.UI_MODE_SERVICE));
        webView.loadUrl(StartAddress.forDevice(television));
    }

    private static void configure(WebSettings settings) {
        settings.setJavaScriptEnabled(true);
        // The saves live in the page's browser storage.
        settings.setDomStorageEnabled(true);
        settings.setDatabaseEnabled(true);
        // Sound starts with the game, not with the first touch (a remote never touches).
        settings.setMediaPlaybackRequiresUserGesture(false);
        // The page needs nothing but its own origin.
        settings.setAllowFileAccess(false);
        settings.setAllowContentAccess(false);
        settings.setAllowFileAccessFromFileURLs(false);
        settings.setAllowUniversalAccessFromFileURLs(false);
        settings.setGeolocationEnabled(false);
        settings.setSupportMultipleWindows(false);
        settings.setJavaScriptCanOpenWindowsAutomatically(false);
        settings.setSaveFormData(false);
        settings.setMixedContentMode(WebSettings.MIXED_CONTENT_NEVER_ALLOW);
        settings.setSupportZoom(false);
    }

    private void insetsChanged(SafeInsets now) {
        if (now.equals(insets)) return;
        insets = now;
        runInPage(PageCalls.insets(now), null);
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();
    }

    // Immersive: the status and navigation bars stay away until the player swipes from an edge, and
    // go again by themselves. The layout flags draw the page under them on releases before the
    // window's own edge to edge; not the stable layout, whose insets would count hidden bars.
    private void hideSystemBars() {
        getWindow().getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
            | View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
            | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
    }

    @Override
    protected void onPause() {
        resumed = false;
        runInPage(PageCalls.PAUSE, null);
        if (webView != null) webView.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        resumed = true;
        if (startAgainOnResume) {
            startAgainOnResume = false;
            startGame();
        }
        if (webView != null) webView.onResume();
        runInPage(PageCalls.RESUME, null);
        hideSystemBars();
    }

    @Override
    protected void onDestroy() {
        if (systemBack != null) {
            systemBack.unregister();
            systemBack = null;
        }
        dropWebView();
        super.onDestroy();
    }

    private void dropWebView() {
        if (webView == null) return;
        final WebView gone = webView;
        webView = null;
        if (gone.getParent() instanceof ViewGroup) ((ViewGroup) gone.getParent()).removeView(gone);
        gone.removeJavascriptInterface(HostBridge.NAME);
        gone.destroy();
    }

    // The page is gone with its renderer: nothing in it can be flushed or asked. The saves are in
    // storage already, so a new WebView starts the game again; in the background that waits for the
    // player's return, as the system may be freeing memory.
    @Override
    public void rendererGone(WebView view, boolean crashed) {
        if (view != webView) return;  // a WebView dropped already
        Log.w(NewerApis.TAG, "the WebView's renderer " + (crashed ? "crashed" : "was stopped by the system")
            + ": the game starts again");
        dropWebView();
        if (!recovery.startAgain(SystemClock.elapsedRealtime())) {
            Log.e(NewerApis.TAG, "the WebView's renderer keeps failing: giving up");
            Toast.makeText(this, R.string.renderer_failing, Toast.LENGTH_LONG).show();
            finish();
            return;
        }
        if (resumed) {
            startGame();
        } else {
            startAgainOnResume = true;
        }
    }

    @Override
    public boolean dispatchKeyEvent(KeyEvent event) {
        if (webView == null) return super.dispatchKeyEvent(event);
        switch (KeyMap.forKey(event.getKeyCode())) {
            case ENTER:
                return webView.dispatchKeyEvent(as(event, KeyMap.ENTER_KEY));
            case PAUSE:
                return webView.dispatchKeyEvent(as(event, KeyMap.PAUSE_KEY));
            case BACK:
                // Before Android 13, and from a pad's B everywhere. Acted on when the key goes down;
                // the key going up, and a held key's repeats, are swallowed so that the system's own
                // Back never ends the activity behind the game.
                if (event.getAction() == KeyEvent.ACTION_DOWN && event.getRepeatCount() == 0) BackPress.send(this);
                return true;
            default:
                return super.dispatchKeyEvent(event);
        }
    }

    // The same press, down or up, as another key.
    private static KeyEvent as(KeyEvent event, int keyCode) {
        return new KeyEvent(event.getDownTime(), event.getEventTime(), event.getAction(), keyCode,
            event.getRepeatCount(), event.getMetaState());
    }

    @Override
    public void runInPage(String script, ValueCallback<String> then) {
        if (webView != null && script != null) {
            webView.evaluateJavascript(script, then);
        } else if (then != null) {
            then.onReceiveValue(null);
        }
    }

    @Override
    public void openLink(String url) {
        final Intent intent = new Intent(Intent.ACTION_VIEW, Uri.parse(url));
        intent.addCategory(Intent.CATEGORY_BROWSABLE);
        intent.addFlags(Intent.FLAG_ACTIVITY_NEW_TASK);
        try {
            startActivity(intent);
        } catch (ActivityNotFoundException e) {
            // A television often has no browser at all.
            Toast.makeText(this, R.string.no_browser, Toast.LENGTH_LONG).show();
        }
    }

    @Override
    public void setKeepScreenOn(boolean on) {
        if (on) {
            getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        } else {
            getWindow().clearFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        }
    }

    @Override
    public String safeInsets() {
        return insets.text();
    }

    @Override
    public void leave() {
        finish();
    }
}
