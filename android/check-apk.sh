#!/usr/bin/env bash
# Static checks of the built APK (no device or emulator is at hand): the signature, the alignment,
# what the manifest declares as the package manager reads it, that the dex holds the activity and
# that the assets hold the browser build. Prints one line a check and fails on the first miss.
set -euo pipefail
apk="${1:-build-android/tumbleberry-rush.apk}"
[ -f "$apk" ] || { echo "check-apk: $apk is missing" >&2; exit 1; }

passed=0
ok() { echo "ok: $1"; passed=$((passed + 1)); }
fail() { echo "FAILED: $1" >&2; exit 1; }

apksigner verify "$apk" >/dev/null 2>&1 && ok "apksigner verify" || fail "apksigner verify: $(apksigner verify "$apk" 2>&1 | head -3)"
zipalign -c -p 4 "$apk" >/dev/null && ok "zipalign -c -p 4" || fail "zipalign -c -p 4"

badging="$(aapt2 dump badging "$apk")"
want() {  # description, extended regular expression the badging must match
  grep -Eq -- "$2" <<<"$badging" && ok "$1" || fail "$1: no line matches /$2/"
}
want "package and version" "^package: name='com\.tumbleberry\.rush' versionCode='[1-9][0-9]*' versionName='[0-9]+(\.[0-9]+)*'"
want "minimum SDK 21" "^sdkVersion:'21'"
want "launcher activity" "^launchable-activity: name='com\.tumbleberry\.rush\.GameActivity'"
want "leanback launcher activity" "^leanback-launchable-activity: name='com\.tumbleberry\.rush\.GameActivity'"
want "TV banner" "^application: .*banner='res/drawable-xhdpi[^']*/banner\.png'"
want "icon" "^application: .*icon='res/mipmap-[^']*/ic_launcher\.png'"
want "a game" "^application-isGame"
want "OpenGL ES 3.0 required" "^ +uses-gl-es: '0x30000'"
want "landscape" "^ +uses-feature: name='android\.hardware\.screen\.landscape'"
for feature in touchscreen gamepad; do
  want "$feature not required" "^ +uses-feature-not-required: name='android\.hardware\.$feature'"
done
want "leanback not required" "^ +uses-feature-not-required: name='android\.software\.leanback'"
if grep -q "uses-permission" <<<"$badging"; then fail "the package asks for a permission: $(grep uses-permission <<<"$badging")"; fi
ok "no permissions"

# The banner must be the 320 x 180 the TV launcher shows.
size="$(unzip -p "$apk" "$(grep -Eo "banner='[^']+'" <<<"$badging" | head -1 | cut -d"'" -f2)" | od -An -tu1 -j16 -N8 | tr -s ' ')"
[ "$size" = " 0 0 1 64 0 0 0 180" ] && ok "banner is 320x180" || fail "banner size bytes:$size"

orientation="$(aapt2 dump xmltree --file AndroidManifest.xml "$apk")"
grep -Eq "A: http://schemas.android.com/apk/res/android:screenOrientation\(0x[0-9a-f]+\)=6" <<<"$orientation" \
  && ok "sensorLandscape" || fail "activity is not sensorLandscape"
if grep -q "debuggable" <<<"$orientation"; then fail "the manifest is debuggable"; fi

dex="$(unzip -p "$apk" classes.dex | head -c 8 | od -An -c | tr -d ' ')"
[[ "$dex" == dex\\n03[5-9]\\0 ]] && ok "classes.dex is a dex file" || fail "classes.dex header: $dex"
for class in GameActivity AssetServer HostBridge; do
  unzip -p "$apk" classes.dex | grep -aq "Lcom/tumbleberry/rush/$class;" && ok "dex holds $class" || fail "dex lacks $class"
done

listing="$(unzip -Z1 "$apk")"
for f in assets/web/index.html; do
  grep -qx "$f" <<<"$listing" && ok "assets hold $f" || fail "assets lack $f"
done
grep -Eq '^assets/web/.+\.wasm$' <<<"$listing" && ok "assets hold the game's wasm" || fail "assets hold no .wasm"
grep -Eq '^assets/web/.+\.js$' <<<"$listing" && ok "assets hold the game's script" || fail "assets hold no .js"

# The host tests' stand-ins must carry Android's own values, or they would test another mapping
# than the one the device runs.
android_jar="${ANDROID_JAR:-build-android/tools/root/usr/share/java/com.android.android-23.jar}"
if [ -r "$android_jar" ]; then
  for standin in tests/android/standins/android/view/KeyEvent.java tests/android/standins/android/content/res/Configuration.java; do
    class="$(sed -n 's/^package \(.*\);/\1/p' "$standin").$(basename "$standin" .java)"
    real="$(javap -cp "$android_jar" -constants "$class")"
    while read -r name value; do
      grep -q "static final int $name = $value;" <<<"$real" || fail "stand-in $class.$name = $value is not Android's"
    done < <(sed -n 's/.*static final int \([A-Z0-9_]*\) = \([0-9]*\);.*/\1 \2/p' "$standin")
    ok "stand-in $class has Android's values"
  done
fi

echo "check-apk: $passed passed, 0 failed"
