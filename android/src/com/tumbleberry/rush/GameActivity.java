package com.tumbleberry.rush;

import android.app.Activity;
import android.app.UiModeManager;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.graphics.Color;
import android.net.Uri;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;
import android.view.WindowManager;
import android.webkit.ValueCallback;
import android.webkit.WebSettings;
import android.webkit.WebView;
import android.widget.Toast;

import java.util.concurrent.Executor;

// One full-screen WebView that runs the browser build of the game from the APK's assets.
public final class GameActivity extends Activity implements HostBridge.Host {
    private WebView webView;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        webView = new WebView(this);
        webView.setBackgroundColor(Color.BLACK);
        webView.setFocusable(true);
        webView.setFocusableInTouchMode(true);
        configure(webView.getSettings());
        webView.setWebViewClient(new AssetServer(getAssets()));
        webView.addJavascriptInterface(new HostBridge(this, new Executor() {
            @Override
            public void execute(Runnable work) {
                runOnUiThread(work);
            }
        }), HostBridge.NAME);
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

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();
    }

    // Immersive: the status and navigation bars stay away until the player swipes from an edge, and
    // go again by themselves.
    private void hideSystemBars() {
        getWindow().getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
            | View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
            | View.SYSTEM_UI_FLAG_LAYOUT_STABLE | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION
            | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
    }

    @Override
    protected void onPause() {
        runInPage(PageCalls.PAUSE, null);
        webView.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        webView.onResume();
        runInPage(PageCalls.RESUME, null);
        hideSystemBars();
    }

    @Override
    protected void onDestroy() {
        if (webView != null) {
            webView.removeJavascriptInterface(HostBridge.NAME);
            webView.destroy();
            webView = null;
        }
        super.onDestroy();
    }

    @Override
    public boolean dispatchKeyEvent(KeyEvent event) {
        switch (KeyMap.forKey(event.getKeyCode())) {
            case ENTER:
                return webView.dispatchKeyEvent(as(event, KeyMap.ENTER_KEY));
            case PAUSE:
                return webView.dispatchKeyEvent(as(event, KeyMap.PAUSE_KEY));
            case BACK:
                // Acted on when the key goes down; the key going up, and a held key's repeats, are
                // swallowed so that the system's own Back never ends the activity behind the game.
                if (event.getAction() == KeyEvent.ACTION_DOWN && event.getRepeatCount() == 0) {
                    runInPage(PageCalls.BACK, new ValueCallback<String>() {
                        @Override
                        public void onReceiveValue(String took) {
                            if (!"true".equals(took)) finish();
                        }
                    });
                }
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

    private void runInPage(String script, ValueCallback<String> then) {
        if (webView != null && script != null) webView.evaluateJavascript(script, then);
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
    public void leave() {
        finish();
    }
}
