#!/usr/bin/env bash
# Installs the Debian packages the game builds, runs and tests with. Safe to run again: it installs
# only what is missing, and says what that is.
#   scripts/setup.sh         what `make build` and `make test` need
#   scripts/setup.sh apk     that, and the tools of `make apk` (build-android/tools for the two that
#                            Debian 12 lacks)
#   scripts/setup.sh asan    that, and clang with its sanitizer and libFuzzer runtimes and the
#                            symbolizer (make asan-test, make fuzz, make soak)
#   scripts/setup.sh web     that, and emscripten and chromium (make web, make test-web)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev
  libglm-dev libpugixml-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri
  default-jdk-headless android-libnativehelper-dev glslang-tools
  xdotool clang-format
)
want_apk=false
for group in "$@"; do
  case "$group" in
    apk) want_apk=true
         packages+=(aapt zipalign apksigner zip unzip) ;;
    asan) packages+=(clang libclang-rt-14-dev llvm) ;;
    # The browser build's toolchain and the browser its tests drive. Emscripten's tools run on the
    # machine's Node.js; the libraries come from Debian's sources (scripts/web-deps.sh fetches them
    # with apt-get source, which unpacks with dpkg-dev). fonttools cuts the page's fonts down to the
    # characters the game can show.
    web) packages+=(emscripten dpkg-dev chromium fonttools)
         command -v node >/dev/null 2>&1 || packages+=(nodejs)
         command -v npm >/dev/null 2>&1 || packages+=(npm) ;;
    *) echo "setup: unknown group '$group' (known: apk, asan, web)" >&2; exit 2 ;;
  esac
done

# Debian 12 has no dx and no android.jar: they come from the previous release, unpacked into the
# build folder without touching the system's apt sources.
android_tools() {
  if $want_apk; then bash scripts/android-tools.sh build-android/tools; fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  android_tools
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Other installs may be under way on a shared machine: wait for the lock rather than fail.
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
android_tools
