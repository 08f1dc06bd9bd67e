import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;

// Prints the classes a dex file defines, one descriptor a line (Lcom/example/Name;), for the APK's
// checks: what the app ships, as against what it only refers to. Run as `java DexClasses.java FILE`.
public final class DexClasses {
    public static void main(String[] args) throws IOException {
        final ByteBuffer dex = ByteBuffer.wrap(Files.readAllBytes(Paths.get(args[0]))).order(ByteOrder.LITTLE_ENDIAN);
        final int stringIds = dex.getInt(0x3C);
        final int typeIds = dex.getInt(0x44);
        final int classCount = dex.getInt(0x60);
        final int classDefs = dex.getInt(0x64);
        for (int i = 0; i < classCount; i++) {
            final int type = dex.getInt(classDefs + 32 * i);
            final int string = dex.getInt(typeIds + 4 * type);
            int at = dex.getInt(stringIds + 4 * string);
            while ((dex.get(at) & 0x80) != 0) at++;  // the length, a ULEB128
            at++;
            int end = at;
            while (dex.get(end) != 0) end++;
            // Class descriptors are plain ASCII here, so modified UTF-8 reads as UTF-8.
            System.out.println(new String(dex.array(), at, end - at, StandardCharsets.UTF_8));
        }
    }
}
