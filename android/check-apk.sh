#!/usr/bin/env bash
# Static checks of the built APK (no device or emulator is at hand): the signature, the alignment,
# what the manifest declares as the package manager reads it, that the dex holds the activity and
# only it, that the assets hold the browser build and store its big files, that the page finds every
# file it links or asks for in them (android/check-page.mjs, in Chromium), that a release build
# refuses the debug key, and the bundle's base module beside the APK. Prints one line a check and
# fails on the first miss. Run from the top folder.
set -euo pipefail
apk="${1:-build-android/tumbleberry-rush.apk}"
out="$(dirname "$apk")"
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
# The target level is set in apk.mk alone; the store takes nothing below 35.
target="$(sed -n 's/^TARGET_SDK *:= *\([0-9]*\)$/\1/p' android/apk.mk)"
[ -n "$target" ] && [ "$target" -ge 35 ] || fail "apk.mk's TARGET_SDK '$target' is below the store's 35"
want "target SDK $target (apk.mk)" "^targetSdkVersion:'$target'$"
want "resources compiled against API 33" "compileSdkVersion='33'"
# Above every code the former major*10000 + minor*100 + patch scheme gave this version, so that an
# update is taken over what was installed before.
code="$(sed -n "s/^package: .* versionCode='\([0-9]*\)'.*/\1/p" <<<"$badging")"
name="$(sed -n "s/^package: .* versionName='\([0-9.]*\)'.*/\1/p" <<<"$badging")"
old="$(awk -F. '{ print $1 * 10000 + $2 * 100 + $3 }' <<<"$name")"
[ "$code" -gt "$old" ] && [ "$code" -le 2100000000 ] && ok "version code $code above the former scheme's $old" \
  || fail "version code $code is not above $old or past 2100000000"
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
# Vibration is the one permission the game may ask for; it is granted at install, never asked.
permissions="$(grep -E "^uses-permission" <<<"$badging" | grep -v "^uses-permission: name='android\.permission\.VIBRATE'$" || true)"
[ -z "$permissions" ] || fail "the package asks for a permission besides VIBRATE: $permissions"
ok "no permission but VIBRATE"
want "vibration asked for (hits buzz through navigator.vibrate)" "^uses-permission: name='android\.permission\.VIBRATE'"

# The banner must be the 320 x 180 the TV launcher shows.
size="$(unzip -p "$apk" "$(grep -Eo "banner='[^']+'" <<<"$badging" | head -1 | cut -d"'" -f2)" | od -An -tu1 -j16 -N8 | tr -s ' ')"
[ "$size" = " 0 0 1 64 0 0 0 180" ] && ok "banner is 320x180" || fail "banner size bytes:$size"

orientation="$(aapt2 dump xmltree --file AndroidManifest.xml "$apk")"
grep -Eq "A: http://schemas.android.com/apk/res/android:screenOrientation\(0x[0-9a-f]+\)=6" <<<"$orientation" \
  && ok "sensorLandscape" || fail "activity is not sensorLandscape"
if grep -q "debuggable" <<<"$orientation"; then fail "the manifest is debuggable"; fi
attribute() {  # description, name, extended regular expression of its value in the xmltree dump
  grep -Eq "A: http://schemas.android.com/apk/res/android:$2\(0x[0-9a-f]+\)=$3" <<<"$orientation" \
    && ok "$1" || fail "$1: android:$2 is not /$3/"
}
attribute "predictive Back through the callback" enableOnBackInvokedCallback "true"
attribute "the game category" appCategory "0"
attribute "backup rules (Android 6 to 11)" fullBackupContent "@0x[0-9a-f]+"
attribute "data extraction rules (Android 12 on)" dataExtractionRules "@0x[0-9a-f]+"
for rules in res/xml/backup_rules.xml res/xml/data_extraction_rules.xml; do
  # Every rule of the file keeps the WebView's IndexedDB, where the saves are.
  dump="$(aapt2 dump xmltree --file "$rules" "$apk")"
  includes="$(grep -c 'E: include' <<<"$dump")"
  kept="$(grep -c 'path.*="app_webview/Default/IndexedDB/"' <<<"$dump")"
  [ "$includes" -ge 1 ] && [ "$includes" = "$kept" ] && ok "$rules keeps the WebView's IndexedDB" \
    || fail "$rules: $kept of $includes rules name app_webview/Default/IndexedDB/"
done
# No change of these may rebuild the activity, and with it the WebView and a level in progress:
# orientation, screenLayout, uiMode, screenSize, smallestScreenSize, density, layoutDirection,
# locale, fontScale, keyboard, keyboardHidden, navigation.
changes="$(grep -Eo "android:configChanges\(0x[0-9a-f]+\)=0x[0-9a-f]+" <<<"$orientation" | sed 's/.*=//')"
need=$((0x80 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4 | 0x40000000 | 0x10 | 0x20 | 0x40))
[ -n "$changes" ] && [ $((changes & need)) -eq $need ] && ok "configChanges $changes has every change the game follows" \
  || fail "configChanges ${changes:-none} lacks $(printf '0x%x' $((need & ~${changes:-0})))"

dex="$(unzip -p "$apk" classes.dex | head -c 8 | od -An -c | tr -d ' ')"
[[ "$dex" == dex\\n03[5-9]\\0 ]] && ok "classes.dex is a dex file" || fail "classes.dex header: $dex"
dexfile="$(mktemp)"
trap 'rm -f "$dexfile"' EXIT
unzip -p "$apk" classes.dex > "$dexfile"
defined="$(java android/DexClasses.java "$dexfile")"
for class in GameActivity AssetServer HostBridge SystemBack SafeInsets; do
  grep -qx "Lcom/tumbleberry/rush/$class;" <<<"$defined" && ok "dex holds $class" || fail "dex lacks $class"
done
# The declarations of newer Android classes are compiled against, never shipped: the device's own
# must be the ones that run.
strays="$(grep -v '^Lcom/tumbleberry/rush/' <<<"$defined" || true)"
[ -z "$strays" ] && ok "dex defines only the app's own classes" || fail "dex defines other classes: $strays"
grep -aq "Landroid/window/OnBackInvokedCallback;" "$dexfile" && grep -aq "registerOnBackInvokedCallback" "$dexfile" \
  && ok "dex registers an OnBackInvokedCallback" || fail "dex has no OnBackInvokedCallback"
grep -aq "onRenderProcessGone" "$dexfile" && ok "dex answers onRenderProcessGone" || fail "dex lacks onRenderProcessGone"
# The insets' way into the page: the activity's call and the bridge method, and the page's side.
grep -aq "setInsets" "$dexfile" && grep -aq "safeInsets" "$dexfile" && ok "dex passes the insets to the page" \
  || fail "dex lacks the insets bridge"
unzip -p "$apk" assets/web/index.js | grep -q "setInsets" && ok "the page takes the insets" || fail "the page's script has no setInsets"

listing="$(unzip -Z1 "$apk")"
for f in assets/web/index.html; do
  grep -qx "$f" <<<"$listing" && ok "assets hold $f" || fail "assets lack $f"
done
grep -Eq '^assets/web/.+\.wasm$' <<<"$listing" && ok "assets hold the game's wasm" || fail "assets hold no .wasm"
grep -Eq '^assets/web/.+\.js$' <<<"$listing" && ok "assets hold the game's script" || fail "assets hold no .js"
# What the page links and asks for when the app serves it, from the package's own copy of it.
pagedir="$(mktemp -d)"
trap 'rm -f "$dexfile"; rm -rf "$pagedir"' EXIT
unzip -q "$apk" 'assets/web/*' -d "$pagedir"
playwright="${TB_PLAYWRIGHT:-build-web/npm/node_modules/playwright-core/index.mjs}"
[ -f "$playwright" ] || fail "no playwright-core at $playwright for the page's check (make apk-check installs it)"
said="$(TB_PLAYWRIGHT="$(realpath "$playwright")" node android/check-page.mjs "$pagedir/assets/web" 2>&1)" \
  || fail "the page and the package disagree: $(grep -m1 -A3 '^FAILED: ' <<<"$said" || tail -3 <<<"$said")"
while read -r line; do ok "${line#ok: }"; done < <(grep '^ok: ' <<<"$said")

# Stored, not deflated: read in place rather than inflated at every start.
deflated="$(unzip -v "$apk" | awk '$NF ~ /^assets\/.*\.(wasm|data)$/ && $2 != "Stored" { print $NF }')"
stored="$(unzip -v "$apk" | awk '$NF ~ /^assets\/.*\.(wasm|data)$/ && $2 == "Stored"' | wc -l)"
[ -z "$deflated" ] && [ "$stored" -ge 1 ] && ok "the .wasm and .data are stored uncompressed" || fail "deflated: ${deflated:-no .wasm stored}"

# A release build without a release key, or with the debug one, stops before building anything.
refuses() {  # description, then the environment of the attempt
  local description="$1" said
  shift
  if said="$(env -u TB_RELEASE_KEYSTORE "$@" make --no-print-directory -s -f android/apk.mk OUT="$out" release-key-check 2>&1)"; then
    fail "$description: the release build went ahead"
  fi
  ok "$description: $(grep -m1 "^apk:" <<<"$said")"
}
refuses "a release build without a key is refused" TB_RELEASE=1
if [ -f "$out/debug.keystore" ]; then
  refuses "the debug key is refused as a release key" TB_RELEASE=1 TB_RELEASE_KEYSTORE="$out/debug.keystore" TB_RELEASE_KEYSTORE_PASS=android
fi

# The bundle's base module: the layout bundletool build-bundle reads, the manifest and resources in
# the protocol-buffer format (not the APK's binary XML), the same dex and assets as the APK.
module="$out/base.zip"
[ -f "$module" ] || fail "the base module $module is missing"
entries="$(unzip -Z1 "$module")"
for f in manifest/AndroidManifest.xml resources.pb dex/classes.dex assets/web/index.html; do
  grep -qx "$f" <<<"$entries" && ok "base module holds $f" || fail "base module lacks $f"
done
grep -Eq '^assets/web/.+\.wasm$' <<<"$entries" && grep -Eq '^res/' <<<"$entries" && ok "base module holds the wasm and res/" \
  || fail "base module lacks the wasm or res/"
for f in AndroidManifest.xml resources.arsc classes.dex; do
  if grep -qx "$f" <<<"$entries"; then fail "base module has an APK's $f at its top"; fi
done
ok "base module has no APK files at its top"
# Binary XML starts with the chunk type 0x0003; a protocol-buffer XmlNode with its field 1 (0x0a).
head="$(unzip -p "$module" manifest/AndroidManifest.xml | head -c 1 | od -An -tx1 | tr -d ' ')"
[ "$head" = "0a" ] && ok "base module's manifest is a protocol buffer" || fail "base module's manifest starts with 0x$head"
cmp -s <(unzip -p "$module" dex/classes.dex) "$dexfile" && ok "base module's dex is the APK's" || fail "base module's dex differs"
proto="$(aapt2 dump badging "$out/linked-proto.apk" 2>/dev/null)"
grep -q "^targetSdkVersion:'$target'$" <<<"$proto" && grep -q "versionCode='$code'" <<<"$proto" \
  && ok "base module's manifest has the APK's target and version code" || fail "base module's manifest differs from the APK's"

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
  # The compile-time declarations stand for classes newer than that jar, never for one of its own,
  # and each says the level it came in, which must be the published one and above 23.
  while read -r class level; do
    file="android/stubs/${class//.//}.java"
    [ -f "$file" ] || fail "no declaration of $class in android/stubs"
    grep -q "Added in API level $level\." "$file" || fail "$file does not say API level $level"
    if javap -cp "$android_jar" "$class" >/dev/null 2>&1; then fail "$class is in android.jar already"; fi
    ok "declaration of $class (API $level) is not android.jar's"
  done <<'LEVELS'
android.window.OnBackInvokedCallback 33
android.window.OnBackInvokedDispatcher 33
android.webkit.RenderProcessGoneDetail 26
LEVELS
  [ "$(find android/stubs -name '*.java' | wc -l)" = 3 ] || fail "android/stubs holds declarations this check does not know"
fi

echo "check-apk: $passed passed, 0 failed"
