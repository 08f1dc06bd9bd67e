# The Android package: the browser build in a WebView activity, built offline from Debian's tools.
#   aapt2 compile/link -> javac -> dx -> zip -> zipalign -> apksigner
# and beside it the same app as a bundle's base module (aapt2 link --proto-format), for bundletool.
# Run through `make apk` from the top folder, which sets up the tools, paints the pictures and
# builds the web build first. Everything lands in build-android/.
#
# Signing: a debug key made here at the first build (build-android/debug.keystore, never committed),
# or the release key when TB_RELEASE_KEYSTORE names a keystore. Its alias comes from
# TB_RELEASE_KEY_ALIAS and its passwords from TB_RELEASE_KEYSTORE_PASS and TB_RELEASE_KEY_PASS (the
# keystore's password when unset); they go to apksigner and keytool by variable name, never on a
# command line. TB_RELEASE=1 (make apk-release) makes a release build, which refuses to start
# without a release key, and so does any build given a keystore that holds the debug key.

OUT        ?= build-android
WEB_DIR    ?= build-web
ART        ?= build/bin/tb_android_art
TOOLS      := $(OUT)/tools/root/usr/share
DX_JAR     := $(TOOLS)/java/com.android.dx.jar
ANDROID_JAR:= $(TOOLS)/java/com.android.android-23.jar
# The API 33 resources (scripts/android-tools.sh): the manifest's predictive Back and backup rules
# attributes are newer than the system's API 29 ones.
FRAMEWORK  := $(TOOLS)/android-framework-res/framework-res.apk
APK        := $(OUT)/tumbleberry-rush.apk
MODULE     := $(OUT)/base.zip

# The package's API levels, here and nowhere else (the manifest names none). Target 36: the store
# wants 35 since August 2025 and the latest major release within a year; what 36 changes for this
# app is met (predictive Back by callback, edge to edge with the insets, the landscape lock kept on
# large screens by the game category). Televisions run it too: their store asks for 34 or more.
MIN_SDK    := 21
TARGET_SDK := 36

# The version name is the project's. The version code has to grow with every build sent to the
# store, and a rebuild of the same version needs a new one, so it is not made of the name: it is the
# minutes from 2020-01-01 UTC to the commit's time (which only grows along main, whose history is
# never rewritten), the same for every build of one commit. TB_VERSION_CODE gives it for a rebuild;
# outside a git checkout it is the build's own time. Either way it stays far below Android's limit
# (2100000000) and above every code of the former major*10000 + minor*100 + patch scheme.
VERSION_NAME ?= $(shell awk '/^project.TumbleberryRush VERSION / { print $$3 }' CMakeLists.txt)
CODE_EPOCH   := 1577836800
COMMIT_TIME  := $(shell git log -1 --format=%ct 2>/dev/null || date +%s)
VERSION_CODE ?= $(if $(TB_VERSION_CODE),$(TB_VERSION_CODE),$(shell echo $$(( ($(COMMIT_TIME) - $(CODE_EPOCH)) / 60 ))))
ifeq ($(shell echo '$(VERSION_CODE)' | grep -Ex '[1-9][0-9]{0,9}'),)
$(error apk: the version code '$(VERSION_CODE)' is not a whole number from 1 to 2100000000)
endif
ifeq ($(shell [ $(VERSION_CODE) -le 2100000000 ] && echo ok),)
$(error apk: the version code $(VERSION_CODE) is past Android's limit of 2100000000)
endif

# The debug key's conventional password; a debug key guards nothing.
DEBUG_KEY_PASS ?= android

JAVA_SOURCES := $(shell find android/src -name '*.java')
# Declarations of the few classes newer than the API 23 android.jar that the activity uses. They are
# compiled against, never into the app: the device's own classes are the ones that run, and every
# use is behind an API level check.
STUB_SOURCES := $(shell find android/stubs -name '*.java')
RES_SOURCES  := $(shell find android/res -type f)
AAPT2_LINK = aapt2 link -I $(FRAMEWORK) --manifest android/AndroidManifest.xml \
  --min-sdk-version $(MIN_SDK) --target-sdk-version $(TARGET_SDK) \
  --version-code $(VERSION_CODE) --version-name $(VERSION_NAME) \
  -A $(OUT)/assets -0 .wasm -0 .data
# aapt2 of Debian 12 warns about the newer chunks of the API 33 framework it does not need; other
# lines pass. The pipe hides aapt2's status, so each link removes its output first and checks that
# it was written.
QUIET_CHUNKS = 2>&1 | { grep -v "Unknown chunk type" >&2 || true; }

.PHONY: all check clean release-key-check FORCE
all: $(APK) $(MODULE)

# --- resources: our own and the painted pictures, compiled and linked against the API 33 framework ---
$(OUT)/res.stamp: $(RES_SOURCES) $(ART)
	@rm -rf $(OUT)/res && mkdir -p $(OUT)/res
	@cp -r android/res/. $(OUT)/res/
	@$(ART) $(OUT)/res
	@touch $@

$(OUT)/compiled.zip: $(OUT)/res.stamp
	@aapt2 compile --dir $(OUT)/res -o $@

# The web build's page and every file it links or loads go under assets/web, so that none of its
# requests finds nothing: index.html, index.js, index.wasm, index.data, the icon the page links (the
# WebView asks for a page's icon as any browser does) and the manifest with its icons (never read
# in a WebView, which installs nothing, but linked). The service worker stays out: the page registers
# it only outside the app, which brings its files with it. The rest of build-web/ is its build tree.
PAGE_FILES := index.html index.js index.wasm index.data manifest.webmanifest icon-192.png icon-512.png
WEB_FILES := $(wildcard $(addprefix $(WEB_DIR)/,$(PAGE_FILES)))
# The list itself is a dependency too, so a file that went away leaves the APK as well; so are the
# settings that reach the manifest.
$(shell mkdir -p $(OUT) && echo "$(WEB_FILES)" | cmp -s - $(OUT)/assets.list || echo "$(WEB_FILES)" > $(OUT)/assets.list)
$(shell echo "$(MIN_SDK) $(TARGET_SDK) $(VERSION_CODE) $(VERSION_NAME)" | cmp -s - $(OUT)/manifest.settings \
  || echo "$(MIN_SDK) $(TARGET_SDK) $(VERSION_CODE) $(VERSION_NAME)" > $(OUT)/manifest.settings)
$(OUT)/assets.stamp: $(WEB_FILES) $(OUT)/assets.list
	@for f in $(PAGE_FILES); do \
	  test -f $(WEB_DIR)/$$f || { echo "apk: $(WEB_DIR)/$$f is missing: run make web first" >&2; exit 1; }; \
	done
	@rm -rf $(OUT)/assets && mkdir -p $(OUT)/assets/web
	@cp $(WEB_FILES) $(OUT)/assets/web/
	@touch $@

# The .wasm and .data are stored, not deflated (this aapt2 wants the dot in -0): the WebView reads
# them straight from the APK instead of inflating some 4 MB into memory at every start.
$(OUT)/linked.apk: $(OUT)/compiled.zip $(OUT)/assets.stamp android/AndroidManifest.xml $(OUT)/manifest.settings $(FRAMEWORK)
	@rm -rf $@ $(OUT)/gen && mkdir -p $(OUT)/gen
	@$(AAPT2_LINK) -o $@ --java $(OUT)/gen $(OUT)/compiled.zip $(QUIET_CHUNKS)
	@test -f $@

# --- code: Java 8 bytecode for dx, against the API 23 android.jar and the newer declarations ----------
$(OUT)/stubs.stamp: $(STUB_SOURCES)
	@rm -rf $(OUT)/stubs && mkdir -p $(OUT)/stubs
	@javac -source 8 -target 8 -bootclasspath $(ANDROID_JAR) -encoding UTF-8 -Xlint:all -Werror \
	  -d $(OUT)/stubs $(STUB_SOURCES)
	@touch $@

$(OUT)/classes.dex: $(JAVA_SOURCES) $(OUT)/linked.apk $(OUT)/stubs.stamp
	@rm -rf $(OUT)/classes && mkdir -p $(OUT)/classes
	@javac -source 8 -target 8 -bootclasspath $(ANDROID_JAR):$(OUT)/stubs -encoding UTF-8 -Xlint:all -Werror \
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
SIGNED_WITH := the debug key: a DEBUG build, not for a store (make apk-release signs with a release key)
endif

# A release build without a release key, or with a keystore whose certificate is a debug one, stops
# here, before anything is built or signed.
release-key-check:
ifdef TB_RELEASE_KEYSTORE
	@test -r "$(TB_RELEASE_KEYSTORE)" || { echo "apk: the release keystore $(TB_RELEASE_KEYSTORE) cannot be read" >&2; exit 1; }
	@test -n "$$TB_RELEASE_KEYSTORE_PASS" || { echo "apk: TB_RELEASE_KEYSTORE_PASS is not set" >&2; exit 1; }
	@owners="$$(keytool -list -v -keystore "$(TB_RELEASE_KEYSTORE)" -storepass:env TB_RELEASE_KEYSTORE_PASS 2>&1)" \
	  || { echo "apk: the release keystore $(TB_RELEASE_KEYSTORE) cannot be opened: $$(echo "$$owners" | head -1)" >&2; exit 1; }; \
	  if echo "$$owners" | grep -Eq '^(Owner|Alias name): *(CN=Android Debug|androiddebugkey)'; then \
	    echo "apk: $(TB_RELEASE_KEYSTORE) holds a debug key, which no store takes: name the release keystore" >&2; exit 1; \
	  fi
else ifdef TB_RELEASE
	@echo "apk: a release build needs the release key: set TB_RELEASE_KEYSTORE (and its TB_RELEASE_* settings)" >&2; exit 1
else
	@true
endif

# Signed afresh every time: which key signs depends on the environment, which Make cannot see.
$(APK): $(OUT)/aligned.apk $(SIGN_KEY) FORCE | release-key-check
	@rm -f $@ $@.idsig
	@apksigner sign $(SIGN_ARGS) --out $@.part $(OUT)/aligned.apk
	@rm -f $@.part.idsig
	@mv $@.part $@
	@echo "apk: $@ ($(VERSION_NAME), code $(VERSION_CODE)), signed with $(SIGNED_WITH)"

# --- the bundle's base module: what bundletool build-bundle takes (README) -----------------------------
# The same resources, manifest and assets linked in the protocol-buffer format, laid out as a module:
# manifest/AndroidManifest.xml, resources.pb, res/, assets/ and dex/classes.dex. The bundle keeps the
# .wasm and .data stored through BundleConfig.json.
$(OUT)/linked-proto.apk: $(OUT)/compiled.zip $(OUT)/assets.stamp android/AndroidManifest.xml $(OUT)/manifest.settings $(FRAMEWORK)
	@rm -f $@
	@$(AAPT2_LINK) --proto-format -o $@ $(OUT)/compiled.zip $(QUIET_CHUNKS)
	@test -f $@

$(MODULE): $(OUT)/linked-proto.apk $(OUT)/classes.dex
	@rm -rf $(OUT)/module && mkdir -p $(OUT)/module/manifest $(OUT)/module/dex
	@cd $(OUT)/module && unzip -q ../linked-proto.apk
	@mv $(OUT)/module/AndroidManifest.xml $(OUT)/module/manifest/
	@cp $(OUT)/classes.dex $(OUT)/module/dex/
	@rm -f $@ && cd $(OUT)/module && zip -q -X -r -D ../base.zip manifest dex res assets resources.pb
	@printf '%s\n' '{ "compression": { "uncompressedGlob": ["assets/web/*.wasm", "assets/web/*.data"] } }' \
	  > $(OUT)/BundleConfig.json
	@echo "apk: $@, the base module for bundletool (README)"

check: all
	@bash android/check-apk.sh $(APK)

clean:
	@rm -rf $(OUT)/classes $(OUT)/stubs $(OUT)/gen $(OUT)/res $(OUT)/assets $(OUT)/module $(OUT)/*.stamp \
	  $(OUT)/*.apk $(OUT)/*.dex $(OUT)/*.zip $(OUT)/BundleConfig.json

FORCE:
