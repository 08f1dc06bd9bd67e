#!/usr/bin/env bash
# Fetches the two APK tools Debian 12 no longer ships, dx (dalvik-exchange) and android.jar (API 23),
# from the previous Debian release, and unpacks them under DIR (default build-android/tools). A
# private apt configuration inside DIR holds that release's package list, so the system's apt
# sources, lists and dpkg database are never touched. Nothing is installed: the packages are only
# downloaded and unpacked with dpkg-deb -x. Safe to run again: it stops early when both are there.
set -euo pipefail

dir="$(realpath -m "${1:-build-android/tools}")"
root="$dir/root"
dx_jar="$root/usr/share/java/com.android.dx.jar"
android_jar="$root/usr/share/java/com.android.android-23.jar"

if [ -r "$dx_jar" ] && [ -r "$android_jar" ]; then
  echo "android-tools: dx and android.jar present in $dir"
  exit 0
fi

apt_dir="$dir/apt"
mkdir -p "$apt_dir/etc/sources.list.d" "$apt_dir/etc/preferences.d" "$apt_dir/etc/apt.conf.d" \
  "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$dir/debs" "$root"
: > "$apt_dir/state/status"
# The archive key of that release ships in debian-archive-keyring, so the list is verified as usual.
cat > "$apt_dir/etc/sources.list" <<LIST
deb [signed-by=/usr/share/keyrings/debian-archive-bullseye-stable.gpg] http://deb.debian.org/debian bullseye main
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

opts=(-o DPkg::Lock::Timeout=900)
# apt verifies and downloads as the unprivileged _apt user, which needs a writable /dev/null; in a
# sandbox where /dev/null is a plain root-owned file that fails, so apt keeps its own user there.
if [ ! -c /dev/null ] || [ ! -w /dev/null ]; then
  opts+=(-o APT::Sandbox::User=root)
fi
# The build folder may belong to root while apt downloads as _apt: let it write the download folder.
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
  chown _apt "$dir/debs" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" 2>/dev/null || true
fi

echo "android-tools: fetching dx and android.jar (Debian 11 packages) into $dir"
APT_CONFIG="$apt_dir/apt.conf" apt-get "${opts[@]}" -qq update
# android-sdk-platform-23 holds the platform's resources; the jar itself is in its dependency
# libandroid-23-java.
(cd "$dir/debs" && APT_CONFIG="$apt_dir/apt.conf" apt-get "${opts[@]}" -qq download \
  dalvik-exchange libandroid-23-java)
for deb in "$dir"/debs/dalvik-exchange_*.deb "$dir"/debs/libandroid-23-java_*.deb; do
  dpkg-deb -x "$deb" "$root"
done

for f in "$dx_jar" "$android_jar"; do
  if [ ! -r "$f" ]; then
    echo "android-tools: $f is missing after unpacking" >&2
    exit 1
  fi
done
echo "android-tools: done"
