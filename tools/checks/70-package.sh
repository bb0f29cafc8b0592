#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as `./dev.sh package` does, checks it as a
# distribution would (lintian, its manual page, cmake --install beside it),
# installs it as a user would, drives the installed program through the
# accessibility tree, then removes the package and makes sure nothing of it
# is left behind. Runs apt-get as root, through sudo for a user.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/lib.sh"
package_build=${PACKAGE_BUILD_DIR:-$root/build-package}
tests="$root/packaging/desktop-tests"
app_id=org.orbisan.Orbisan
# sudo passes on no environment of ours, so the front end goes on the line.
apt_get() { as_root env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }

fail() { echo "70-package: $*" >&2; exit 1; }
scratch=$(mktemp -d)
installed=0
# Leave the machine as it was, also when a step below fails.
cleanup() {
  [ "$installed" -eq 0 ] || apt_get remove -y -q orbisan >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

echo "-- icons are renderings of the current SVG"
bash "$root/packaging/icons/check-pngs.sh"

echo "-- package build"
deb=$(bash "$root/tools/build-package.sh" "$package_build" -DORBISAN_WERROR=ON)
version=$(dpkg-deb -f "$deb" Version)
architecture=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "orbisan_${version}_${architecture}.deb" ] ||
  fail "package file $(basename "$deb") does not carry version $version and architecture $architecture"
bash "$root/tools/package-depends.sh" "$deb" || fail "the package's dependencies are incomplete"

echo "-- lintian"
# Every tag is shown; an error or a warning, or lintian failing itself, fails the check.
lintian --pedantic --display-info --display-experimental --fail-on error,warning "$deb" ||
  fail "lintian reports errors or warnings, or could not check the package"

echo "-- cmake --install puts the package's files under the prefix given"
dpkg-deb --extract "$deb" "$scratch/package"
for prefix in /usr "/opt/orbisan $version"; do
  DESTDIR="$scratch/installed" cmake --install "$package_build" --prefix "$prefix" --strip >/dev/null
  diff -r "$scratch/package/usr" "$scratch/installed$prefix" ||
    fail "cmake --install --prefix '$prefix' differs from the package's /usr"
  rm -rf "$scratch/installed"
done

if dpkg-query -W -f='${Status}' orbisan 2>/dev/null | grep -q "ok installed"; then
  echo "-- removing an orbisan package installed before this check"
  apt_get remove -y -q orbisan
fi
echo "-- install"
# The "./" makes apt-get read the file instead of looking up a package name.
(cd "$(dirname "$deb")" && apt_get install -y -q "./$(basename "$deb")")
installed=1
mapfile -t package_files < <(dpkg -L orbisan | while read -r path; do [ -f "$path" ] && echo "$path"; done)
expected_files=(
  /usr/bin/orbisan
  /usr/bin/orbisan-table
  /usr/share/man/man1/orbisan.1.gz
  /usr/share/man/man1/orbisan-table.1.gz
  /usr/share/applications/$app_id.desktop
  /usr/share/metainfo/$app_id.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/$app_id.svg
)
for size in 16 32 48 64 128 256; do
  expected_files+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for path in "${expected_files[@]}"; do
  [ -f "$path" ] || fail "the package did not install $path"
done
[ -x /usr/bin/orbisan ] || fail "/usr/bin/orbisan is not executable"
if ldd /usr/bin/orbisan | grep "not found"; then fail "the installed program misses libraries"; fi

echo "-- installed desktop entry and AppStream metadata"
desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"
grep -qx "Exec=orbisan" "/usr/share/applications/$app_id.desktop" || fail "the menu entry does not start orbisan"
grep -qx "Icon=$app_id" "/usr/share/applications/$app_id.desktop" || fail "the menu entry does not name the installed icon"
[ "$(command -v orbisan)" = /usr/bin/orbisan ] || fail "orbisan on PATH is $(command -v orbisan), not the installed one"
grep -q "<release version=\"$version\"" "/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the AppStream metadata has no release entry for version $version"
zcat /usr/share/doc/orbisan/changelog.gz | head -n 1 | grep -q "^orbisan ($version) " ||
  fail "the changelog's entry is not for version $version"

echo "-- the manual page quotes what the program says without a display"
no_display=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM orbisan 2>&1 >/dev/null) && status=0 || status=$?
[ "$status" -eq 1 ] && [ -n "$no_display" ] || fail "without a display orbisan ended with status $status, saying \"$no_display\""
MANWIDTH=250 man orbisan | grep -qF "$no_display" || fail "the manual page does not quote \"$no_display\""
man orbisan | grep -q "orbisan $version" || fail "the manual page does not name version $version"

echo "-- the installed orbisan-table and its manual page"
[ "$(command -v orbisan-table)" = /usr/bin/orbisan-table ] || fail "orbisan-table on PATH is $(command -v orbisan-table)"
if ldd /usr/bin/orbisan-table | grep "not found"; then fail "the installed orbisan-table misses libraries"; fi
[ "$(orbisan-table mass=16 angle=60 | tail -n 1)" = "16,60,2938,3.00,237,0.376,0.507," ] ||
  fail "the installed orbisan-table does not give 2938 for mass 16 at angle 60"
man orbisan-table | grep -q "orbisan $version" || fail "orbisan-table's manual page does not name version $version"

echo "-- screen-reader test of the installed program"
bash "$root/tools/x-session.sh" /usr/bin/python3 "$tests/screen_reader_test.py" /usr/bin/orbisan

echo "-- the installed program's window icon"
bash "$root/tools/x-session.sh" /usr/bin/python3 "$tests/window_icon_test.py" /usr/bin/orbisan /usr/share/icons/hicolor

echo "-- removal"
apt_get remove -y -q orbisan
installed=0
status=$(dpkg-query -W -f='${Status}' orbisan 2>/dev/null || true)
[ -z "$status" ] || [[ "$status" == *"not-installed" ]] || [[ "$status" == "deinstall ok config-files" ]] ||
  fail "orbisan is still registered after removal: $status"
for path in "${package_files[@]}" "${expected_files[@]}"; do
  [ ! -e "$path" ] || fail "$path was left behind by apt-get remove"
done
echo "70-package: package built, installed, tested and removed cleanly"
