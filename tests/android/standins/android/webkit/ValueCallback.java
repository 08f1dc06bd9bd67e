package android.webkit;

// Host stand-in: the answer of a script run in the page.
public interface ValueCallback<T> {
    void onReceiveValue(T value);
}
