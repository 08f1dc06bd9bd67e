#!/usr/bin/env bash
# Fetches the APK tools and platform files that Debian 12 does not ship, and unpacks them under DIR
# (default build-android/tools):
#   - dx (dalvik-exchange) and android.jar (API 23), from the previous release, Debian 11;
#   - the API 33 framework resources (android-framework-res 1:14~beta1) that aapt2 links against,
#     from the next release, Debian 13: Debian 12's own are API 29, where the manifest attributes of
#     predictive Back and of the backup rules do not exist yet.
# A private apt configuration a release inside DIR holds that release's package list, so the
# system's apt sources, lists and dpkg database are never touched. Nothing is installed: the
# packages are only downloaded and unpacked with dpkg-deb -x. Safe to run again: it stops early when
# everything is there.
set -euo pipefail

dir="$(realpath -m "${1:-build-android/tools}")"
root="$dir/root"
dx_jar="$root/usr/share/java/com.android.dx.jar"
android_jar="$root/usr/share/java/com.android.android-23.jar"
framework="$root/usr/share/android-framework-res/framework-res.apk"
# The framework's API level, written beside it once unpacked and checked, so a tools folder from
# before the change to API 33 is brought up to date rather than taken as complete.
framework_stamp="$dir/framework-res.level"
framework_level=33

if [ -r "$dx_jar" ] && [ -r "$android_jar" ] && [ -r "$framework" ] &&
  [ "$(cat "$framework_stamp" 2>/dev/null)" = "$framework_level" ]; then
  echo "android-tools: dx, android.jar and the API 33 framework resources present in $dir"
  exit 0
fi

mkdir -p "$dir/debs" "$root"
opts=(-o DPkg::Lock::Timeout=900)
# apt verifies and downloads as the unprivileged _apt user, which needs a writable /dev/null; in a
# sandbox where /dev/null is a plain root-owned file that fails, so apt keeps its own user there.
if [ ! -c /dev/null ] || [ ! -w /dev/null ]; then
  opts+=(-o APT::Sandbox::User=root)
fi

# apt_for RELEASE: a private apt configuration for that release's main archive, its list updated.
# The archive keys of both releases ship in debian-archive-keyring, so the lists are verified as usual.
apt_for() {
  local release="$1" apt_dir="$dir/apt-$1"
  mkdir -p "$apt_dir/etc/sources.list.d" "$apt_dir/etc/preferences.d" "$apt_dir/etc/apt.conf.d" \
    "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
  : > "$apt_dir/state/status"
  cat > "$apt_dir/etc/sources.list" <<LIST
deb [signed-by=/usr/share/keyrings/debian-archive-$release-stable.gpg] http://deb.debian.org/debian $release main
LIST
  cat > "$apt_dir/apt.conf" <<CONF
Dir::Etc::SourceList "$apt_dir/etc/sources.list";
Dir::Etc::SourceParts "$apt_dir/etc/sources.list.d";
Dir::Etc::Preferences "$apt_dir/etc/preferences";
Dir::Etc::PreferencesParts "$apt_dir/etc/preferences.d";
Dir::Etc::Parts "$apt_dir/etc/apt.conf.d";
Dir::State "$apt_dir/state";
Dir::State::status "$apt_dir/state/status";
Dir::Cache "$apt_dir/cache";
APT::Architecture "amd64";
Acquire::Languages "none";
CONF
  # The build folder may belong to root while apt downloads as _apt: let it write the download folder.
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
    chown _apt "$dir/debs" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" 2>/dev/null || true
  fi
  APT_CONFIG="$apt_dir/apt.conf" apt-get "${opts[@]}" -qq update
}

# fetch RELEASE PACKAGE...: downloads those packages from RELEASE and unpacks them.
fetch() {
  local release="$1" wanted
  shift
  apt_for "$release"
  (cd "$dir/debs" && APT_CONFIG="$dir/apt-$release/apt.conf" apt-get "${opts[@]}" -qq download "$@")
  for wanted in "$@"; do
    dpkg-deb -x "$(ls "$dir"/debs/"$wanted"_*.deb | head -1)" "$root"
  done
}

if [ ! -r "$dx_jar" ] || [ ! -r "$android_jar" ]; then
  echo "android-tools: fetching dx and android.jar (Debian 11 packages) into $dir"
  # android-sdk-platform-23 holds the platform's resources; the jar itself is in its dependency
  # libandroid-23-java.
  fetch bullseye dalvik-exchange libandroid-23-java
fi
if [ ! -r "$framework" ] || [ "$(cat "$framework_stamp" 2>/dev/null)" != "$framework_level" ]; then
  echo "android-tools: fetching the API 33 framework resources (a Debian 13 package) into $dir"
  rm -f "$dir"/debs/android-framework-res_*.deb
  fetch trixie android-framework-res
  # The manifest's newer attributes need this level; a release that moved on would need the checks
  # to move with it.
  level="$(aapt2 dump badging "$framework" 2>/dev/null | sed -n "s/^package: name='android' versionCode='\([0-9]*\)'.*/\1/p")"
  if [ "$level" != "$framework_level" ]; then
    echo "android-tools: the framework resources are API ${level:-unknown}, not $framework_level" >&2
    exit 1
  fi
  echo "$framework_level" > "$framework_stamp"
fi

for f in "$dx_jar" "$android_jar" "$framework"; do
  if [ ! -r "$f" ]; then
    echo "android-tools: $f is missing after unpacking" >&2
    exit 1
  fi
done
echo "android-tools: done"
