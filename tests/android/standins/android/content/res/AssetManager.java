package android.content.res;

import java.io.ByteArrayInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// Host stand-in: the APK's assets as a map of path to text, remembering what was opened.
public class AssetManager {
    public static final int ACCESS_STREAMING = 2;

    private final Map<String, String> files = new HashMap<String, String>();
    public final List<String> opened = new ArrayList<String>();

    public AssetManager put(String path, String text) {
        files.put(path, text);
        return this;
    }

    public InputStream open(String fileName, int accessMode) throws IOException {
        opened.add(fileName);
        final String text = files.get(fileName);
        if (text == null) throw new FileNotFoundException(fileName);
        return new ByteArrayInputStream(text.getBytes(StandardCharsets.UTF_8));
    }
}
