#!/usr/bin/env bash
# Builds SDL2, SDL2_ttf (with FreeType, no HarfBuzz) and SDL2_mixer (WAV only) for the browser from
# Debian's own source packages, into build-web/deps/. Emscripten's ports would download them at build
# time, which our machines cannot do. The sources come through a private apt configuration kept in
# build-web/deps/apt, with a deb-src entry for the mirror the system's own sources already use; the
# system's apt sources are never touched. A second run finds the stamp and does nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
deps="${TB_WEB_DEPS:-$root/build-web/deps}"
prefix="$deps/prefix"
stamp="$prefix/.built-v2"
headers=(glm CLI)
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
[ "$jobs" -gt 8 ] && jobs=8

if [ -f "$stamp" ]; then
  echo "web-deps: cached in $prefix"
  exit 0
fi

# The source packages and the versions the build was tried with; another version of bookworm's
# packages should build the same way.
sources=(libsdl2 libsdl2-ttf libsdl2-mixer freetype pugixml)

mkdir -p "$deps/apt/lists/partial" "$deps/apt/archives/partial" "$deps/src"

# A deb-src line for every mirror and suite the system's deb lines name.
sourcelist="$deps/apt/sources.list"
: >"$sourcelist"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk -v out="$sourcelist" '
    function flush() {
      if (types ~ /deb/ && uris != "" && suites != "") {
        n = split(uris, u, " "); m = split(suites, s, " ")
        for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) {
          line = "deb-src "
          if (signed != "") line = line "[signed-by=" signed "] "
          print line u[i] " " s[j] " " comps >> out
        }
      }
      types = ""; uris = ""; suites = ""; comps = ""; signed = ""
    }
    /^[[:space:]]*#/ { next }
    /^[[:space:]]*$/ { flush(); next }
    /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
    /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
    /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
    /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
    /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); signed = $0 }
    END { flush() }
  ' "$f"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" >>"$sourcelist"
done
# Only Debian's own archive holds these sources; third-party lines would only slow the update.
grep -E 'debian' "$sourcelist" >"$sourcelist.debian" || true
mv "$sourcelist.debian" "$sourcelist"
if [ ! -s "$sourcelist" ]; then
  echo "web-deps: found no Debian mirror in the system's apt sources" >&2
  exit 1
fi

apt_opts=(
  -o "Dir::Etc::SourceList=$sourcelist" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache::Archives=$deps/apt/archives"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
  -o "APT::Sandbox::User=root"
)
if ! ls "$deps/apt/lists/"*Sources* >/dev/null 2>&1; then
  echo "web-deps: reading the source package lists"
  apt-get "${apt_opts[@]}" update -qq
fi

cd "$deps/src"
for s in "${sources[@]}"; do
  if ! ls "$deps/src/${s}_"*.dsc >/dev/null 2>&1; then
    echo "web-deps: fetching the source of $s"
    apt-get "${apt_opts[@]}" source -qq --download-only "$s"
  fi
done

# Unpacked with Debian's patches applied, as Debian builds them.
unpack() {
  local name="$1" dsc
  dsc="$(ls "$deps/src/${name}_"*.dsc | head -n1)"
  if [ ! -d "$deps/src/$name" ]; then
    rm -rf "$deps/src/$name.tmp"
    dpkg-source --no-check -q -x "$dsc" "$deps/src/$name.tmp" >/dev/null
    mv "$deps/src/$name.tmp" "$deps/src/$name"
  fi
}
for s in "${sources[@]}"; do unpack "$s"; done

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
common=(
  -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
)
# Built for size: every byte of these libraries is downloaded by every player, and none of them
# sits in the game's per-frame path except the mixer, which -Oz leaves fast enough.
cflags="-Oz"
build() {
  local name="$1"; shift
  [ -f "$prefix/.built-$name" ] && return 0
  echo "web-deps: building $name"
  rm -rf "$deps/build/$name"
  emcmake cmake -S "$deps/src/$name" -B "$deps/build/$name" "${common[@]}" -DCMAKE_C_FLAGS="$cflags" "$@" \
    >"$deps/build-$name.log" 2>&1 || { tail -n 30 "$deps/build-$name.log" >&2; exit 1; }
  if declare -F "prepare_$name" >/dev/null; then "prepare_$name" "$deps/build/$name"; fi
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build-$name.log" 2>&1 ||
    { tail -n 30 "$deps/build-$name.log" >&2; exit 1; }
  cmake --install "$deps/build/$name" >>"$deps/build-$name.log" 2>&1 ||
    { tail -n 30 "$deps/build-$name.log" >&2; exit 1; }
  rm -rf "$deps/build/$name"
  touch "$prefix/.built-$name"
}

# FreeType with only what the game's TrueType fonts need: its own list of modules, found before the
# source's full list because the build folder's include directory comes first.
prepare_freetype() {
  mkdir -p "$1/include/freetype/config"
  cat >"$1/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
  # No compressed, variable or bitmap fonts: drop the inflater and the tables those would need.
  sed -i -e 's|^#define FT_CONFIG_OPTION_USE_ZLIB|/* & */|' -e 's|^#define FT_CONFIG_OPTION_USE_LZW|/* & */|' \
    -e 's|^#define TT_CONFIG_OPTION_GX_VAR_SUPPORT|/* & */|' -e 's|^#define TT_CONFIG_OPTION_BDF|/* & */|' \
    -e 's|^#define FT_CONFIG_OPTION_POSTSCRIPT_NAMES|/* & */|' "$1/include/freetype/config/ftoption.h"
}

# No threads: the game runs on the browser's main thread, one frame an animation frame. The game
# draws with GL itself and converts no surfaces, so SDL's 2D renderer and its blitters stay out; its
# own UTF-8 conversions do without the C library's iconv and that iconv's tables of legacy charsets.
cflags="-Oz -DSDL_LEAN_AND_MEAN=1" build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_RENDER=OFF -DSDL_SYSTEM_ICONV=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
build libsdl2-ttf -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_INSTALL=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"

build pugixml -DPUGIXML_BUILD_TESTS=OFF

# Header-only libraries come from the system's own -dev packages, seen through links so that the
# system's other headers (its C library's) stay out of the browser build.
mkdir -p "$prefix/include"
for h in "${headers[@]}"; do
  if [ ! -d "/usr/include/$h" ]; then
    echo "web-deps: /usr/include/$h is missing (run scripts/setup.sh)" >&2
    exit 1
  fi
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done

touch "$stamp"
echo "web-deps: built into $prefix"
