# The two commands: `make play` and `make test`.
PRESET ?= default
# Each preset configures and builds its own folder (CMakePresets.json): build/ for the default one,
# build-<preset>/ for the rest, so a CI or debug build never leaves its settings in another's.
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

WEB_DIR := build-web
PORT ?= 8080

.PHONY: setup configure build play test format bench balance clean apk apk-key apk-release apk-check asan-build asan-test fuzz soak web play-web \
        test-web bench-web

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Opens the window game on the menu; without a display, plays level 1 headless and prints its report.
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/bin/tumbleberry $(ARGS); \
	else \
	  echo "no display: playing Level1 headless with the built-in player"; \
	  $(BUILD_DIR)/bin/tumbleberry --headless --scene Level1 --autoplay --until finish --report - $(ARGS); \
	fi

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Formats the C++ sources by .clang-format (make test checks them).
format:
	@bash scripts/format-check.sh --fix

# The built-in player over every level and several seeds, against the shop's prices.
balance: build
	@$(BUILD_DIR)/bin/tumbleberry --balance

bench: build
	@$(BUILD_DIR)/bin/tb_bench

# The sanitizer build (clang, address and undefined behaviour, every step validated, with the fuzz
# targets) and the whole suite run in it. The leak suppressions for system libraries are in scripts/lsan.supp.
ASAN_DIR := build-asan
asan-build:
	@bash scripts/setup.sh asan
	@cmake --preset asan >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)

asan-test: asan-build
	@cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS each, from the seeds in fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/setup.sh asan
	@cmake --preset asan >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS) --target fuzz_targets
	@bash scripts/fuzz.sh $(FUZZ_SECONDS) $(ASAN_DIR)

# Thousands of whole runs of the sanitizer-built game (a benchmark, not a test): SOAK_RUNS=N.
SOAK_RUNS ?= 2000
soak:
	@bash scripts/setup.sh asan
	@cmake --preset asan >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS) --target tumbleberry
	@bash bench/soak.sh $(ASAN_DIR)/bin/tumbleberry $(SOAK_RUNS)

# The Android package (build-android/tumbleberry-rush.apk): the browser build in a WebView activity,
# and the base module of a bundle (build-android/base.zip). Signed with the debug key unless
# TB_RELEASE_KEYSTORE names a release keystore; apk-release refuses to build without one.
apk: apk-key web configure
	@bash scripts/setup.sh apk
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tb_android_art
	@$(MAKE) --no-print-directory -f android/apk.mk ART=$(BUILD_DIR)/bin/tb_android_art

# The release key is checked before anything is built.
apk-key:
	@$(MAKE) --no-print-directory -f android/apk.mk release-key-check

apk-release:
	@TB_RELEASE=1 $(MAKE) --no-print-directory apk

# The APK's static checks: signature, alignment, the manifest as the package manager reads it, the
# dex, the assets and the page served from them (in Chromium, as the app serves it), the release
# build's refusal of a debug key, and the bundle's base module.
apk-check: apk
	@TB_WEB_TEST_ONLY_INSTALL=1 bash scripts/web-test.sh
	@bash android/check-apk.sh build-android/tumbleberry-rush.apk

clean:
	@rm -rf $(BUILD_DIR) $(ASAN_DIR)

# The browser game: build-web/index.html with its index.js, index.wasm and index.data. The first run
# builds SDL2 and its libraries for the browser from Debian's sources (cached in build-web/deps).
# Emscripten's JavaScript tools find Debian's node modules (acorn) through NODE_PATH.
web:
	@bash scripts/setup.sh web
	@JOBS=$(JOBS) bash scripts/web-deps.sh
	@if [ ! -f $(WEB_DIR)/game/Makefile ]; then \
	  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_DIR)/game -DCMAKE_BUILD_TYPE=Release -DTB_WERROR=ON \
	    -DTB_WEB_PAGE_DIR=$(CURDIR)/$(WEB_DIR) >/dev/null; \
	fi
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR)/game -j $(JOBS) -- --no-print-directory
	@echo "web: $(WEB_DIR)/index.html (make play-web serves it)"

# Serves the browser game on 127.0.0.1 and prints the address.
play-web: web
	@node web/serve.mjs $(WEB_DIR) $(PORT)

# The browser tests: the game's page in Debian's chromium, driven by playwright-core.
test-web: web
	@bash scripts/web-test.sh

# The browser game's size, first frame and frame rate beside the native window's.
bench-web: web build
	@TB_WEB_TEST_ONLY_INSTALL=1 bash scripts/web-test.sh
	@node bench/web_bench.mjs $(WEB_DIR) $(BUILD_DIR)/bin/tumbleberry
