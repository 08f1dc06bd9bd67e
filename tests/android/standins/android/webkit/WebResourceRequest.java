package android.webkit;

import android.net.Uri;

// Host stand-in: the two things the asset server asks of a request.
public interface WebResourceRequest {
    Uri getUrl();

    String getMethod();
}
