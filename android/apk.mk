# The Android package: the browser build in a WebView activity, built offline from Debian's tools.
#   aapt2 compile/link -> javac -> dx -> zip -> zipalign -> apksigner
# Run through `make apk` from the top folder, which sets up the tools, paints the pictures and
# builds the web build first. Everything lands in build-android/.
#
# Signing: a debug key made here at the first build (build-android/debug.keystore, never committed),
# or the release key when TB_RELEASE_KEYSTORE names a keystore. Its alias comes from
# TB_RELEASE_KEY_ALIAS and its passwords from TB_RELEASE_KEYSTORE_PASS and TB_RELEASE_KEY_PASS (the
# keystore's password when unset); they go to apksigner by variable name, never on a command line.

OUT        ?= build-android
WEB_DIR    ?= build-web
ART        ?= build/bin/tb_android_art
TOOLS      := $(OUT)/tools/root/usr/share/java
DX_JAR     := $(TOOLS)/com.android.dx.jar
ANDROID_JAR:= $(TOOLS)/com.android.android-23.jar
FRAMEWORK  := /usr/share/android-framework-res/framework-res.apk
APK        := $(OUT)/tumbleberry-rush.apk

MIN_SDK    := 21
TARGET_SDK := 29
# The version name is the project's; the code grows with it: 1.2.3 -> 10203.
VERSION_NAME ?= $(shell awk '/^project.TumbleberryRush VERSION / { print $$3 }' CMakeLists.txt)
VERSION_CODE ?= $(shell echo $(VERSION_NAME) | awk -F. '{ print $$1 * 10000 + $$2 * 100 + $$3 }')

# The debug key's conventional password; a debug key guards nothing.
DEBUG_KEY_PASS ?= android

JAVA_SOURCES := $(shell find android/src -name '*.java')
RES_SOURCES  := $(shell find android/res -type f)

.PHONY: all check clean FORCE
all: $(APK)

# --- resources: our own and the painted pictures, compiled and linked against the API 29 framework ---
$(OUT)/res.stamp: $(RES_SOURCES) $(ART)
	@rm -rf $(OUT)/res && mkdir -p $(OUT)/res
	@cp -r android/res/. $(OUT)/res/
	@$(ART) $(OUT)/res
	@touch $@

$(OUT)/compiled.zip: $(OUT)/res.stamp
	@aapt2 compile --dir $(OUT)/res -o $@

# The web build's page and what it loads (index.html, index.js, index.wasm, index.data) go under
# assets/web; the rest of build-web/ is its build tree.
WEB_FILES := $(wildcard $(WEB_DIR)/index.*)
# The list itself is a dependency too, so a file that went away leaves the APK as well.
$(shell mkdir -p $(OUT) && echo "$(WEB_FILES)" | cmp -s - $(OUT)/assets.list || echo "$(WEB_FILES)" > $(OUT)/assets.list)
$(OUT)/assets.stamp: $(WEB_FILES) $(OUT)/assets.list
	@for f in index.html index.js index.wasm; do \
	  test -f $(WEB_DIR)/$$f || { echo "apk: $(WEB_DIR)/$$f is missing: run make web first" >&2; exit 1; }; \
	done
	@rm -rf $(OUT)/assets && mkdir -p $(OUT)/assets/web
	@cp $(WEB_FILES) $(OUT)/assets/web/
	@touch $@

$(OUT)/linked.apk: $(OUT)/compiled.zip $(OUT)/assets.stamp android/AndroidManifest.xml
	@rm -rf $(OUT)/gen && mkdir -p $(OUT)/gen
	@aapt2 link -o $@ -I $(FRAMEWORK) --manifest android/AndroidManifest.xml --java $(OUT)/gen \
	  --min-sdk-version $(MIN_SDK) --target-sdk-version $(TARGET_SDK) \
	  --version-code $(VERSION_CODE) --version-name $(VERSION_NAME) \
	  -A $(OUT)/assets -0 wasm -0 data $(OUT)/compiled.zip

# --- code: Java 8 bytecode for dx, against the API 23 android.jar ---------------------------------------
$(OUT)/classes.dex: $(JAVA_SOURCES) $(OUT)/linked.apk
	@rm -rf $(OUT)/classes && mkdir -p $(OUT)/classes
	@javac -source 8 -target 8 -bootclasspath $(ANDROID_JAR) -encoding UTF-8 -Xlint:all -Werror \
	  -d $(OUT)/classes $(JAVA_SOURCES) $$(find $(OUT)/gen -name '*.java')
	@java -jar $(DX_JAR) --dex --min-sdk-version=$(MIN_SDK) --output=$@ $(OUT)/classes

# --- package, align, sign ----------------------------------------------------------------------------
$(OUT)/unaligned.apk: $(OUT)/linked.apk $(OUT)/classes.dex
	@cp $(OUT)/linked.apk $@
	@cd $(OUT) && zip -q -X unaligned.apk classes.dex

$(OUT)/aligned.apk: $(OUT)/unaligned.apk
	@zipalign -f -p 4 $< $@

$(OUT)/debug.keystore:
	@keytool -genkeypair -noprompt -keystore $@ -storetype PKCS12 -storepass $(DEBUG_KEY_PASS) \
	  -alias androiddebugkey -keypass $(DEBUG_KEY_PASS) -keyalg RSA -keysize 2048 -validity 10000 \
	  -dname "CN=Android Debug,O=Android,C=US" >/dev/null 2>&1
	@echo "apk: made a debug key, $@"

ifdef TB_RELEASE_KEYSTORE
SIGN_KEY := $(TB_RELEASE_KEYSTORE)
SIGN_ARGS = --ks $(TB_RELEASE_KEYSTORE) --ks-pass env:TB_RELEASE_KEYSTORE_PASS \
  $(if $(TB_RELEASE_KEY_ALIAS),--ks-key-alias $(TB_RELEASE_KEY_ALIAS)) \
  $(if $(TB_RELEASE_KEY_PASS),--key-pass env:TB_RELEASE_KEY_PASS)
SIGNED_WITH := the release key
else
SIGN_KEY := $(OUT)/debug.keystore
SIGN_ARGS = --ks $(OUT)/debug.keystore --ks-pass pass:$(DEBUG_KEY_PASS) --ks-key-alias androiddebugkey
SIGNED_WITH := the debug key
endif

# Signed afresh every time: which key signs depends on the environment, which Make cannot see.
$(APK): $(OUT)/aligned.apk $(SIGN_KEY) FORCE
	@rm -f $@ $@.idsig
	@apksigner sign $(SIGN_ARGS) --out $@.part $(OUT)/aligned.apk
	@rm -f $@.part.idsig
	@mv $@.part $@
	@echo "apk: $@ ($(VERSION_NAME), code $(VERSION_CODE)), signed with $(SIGNED_WITH)"

check: $(APK)
	@bash android/check-apk.sh $(APK)

clean:
	@rm -rf $(OUT)/classes $(OUT)/gen $(OUT)/res $(OUT)/assets $(OUT)/*.stamp $(OUT)/*.apk $(OUT)/*.dex $(OUT)/compiled.zip

FORCE:
