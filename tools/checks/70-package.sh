#!/usr/bin/env bash
# Builds the Debian package, installs it as a user would, drives the
# installed program through the accessibility tree, then removes the package
# and makes sure nothing of it is left behind. Needs root, as apt-get does.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${BUILD_DIR:-build}" && pwd)
tests="$root/packaging/desktop-tests"
app_id=org.orbisan.Orbisan
export DEBIAN_FRONTEND=noninteractive

fail() { echo "70-package: $*" >&2; exit 1; }

echo "-- icons are renderings of the current SVG"
bash "$root/packaging/icons/check-pngs.sh"

echo "-- package build"
rm -f "$build"/orbisan_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/orbisan_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one orbisan_<version>_amd64.deb, found: ${debs[*]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "orbisan_${version}_amd64.deb" ] || fail "package file $(basename "$deb") does not carry version $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 libqt6widgets6; do
  [[ ",$depends" == *", $lib ("* || ",$depends" == *",$lib ("* ]] || fail "Depends lacks $lib: runtime dependencies were not computed"
done
grep -q "<release version=\"$version\"" "$root/packaging/$app_id.metainfo.xml" ||
  fail "the AppStream metadata has no release entry for version $version"

if dpkg-query -W -f='${Status}' orbisan 2>/dev/null | grep -q "ok installed"; then
  echo "-- removing an orbisan package installed before this check"
  apt-get remove -y -q orbisan
fi
installed=0
# Leave the machine as it was, also when a step below fails.
trap '[ "$installed" -eq 1 ] && apt-get remove -y -q orbisan >/dev/null 2>&1' EXIT

echo "-- install"
# The "./" makes apt-get read the file instead of looking up a package name.
(cd "$(dirname "$deb")" && apt-get install -y -q "./$(basename "$deb")")
installed=1
mapfile -t package_files < <(dpkg -L orbisan | while read -r path; do [ -f "$path" ] && echo "$path"; done)
expected_files=(
  /usr/bin/orbisan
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

echo "-- screen-reader test of the installed program"
bash "$root/tools/x-session.sh" /usr/bin/python3 "$tests/screen_reader_test.py" /usr/bin/orbisan

echo "-- the installed program's window icon"
bash "$root/tools/x-session.sh" /usr/bin/python3 "$tests/window_icon_test.py" /usr/bin/orbisan /usr/share/icons/hicolor

echo "-- removal"
apt-get remove -y -q orbisan
installed=0
status=$(dpkg-query -W -f='${Status}' orbisan 2>/dev/null || true)
[ -z "$status" ] || [[ "$status" == *"not-installed" ]] || [[ "$status" == "deinstall ok config-files" ]] ||
  fail "orbisan is still registered after removal: $status"
for path in "${package_files[@]}" "${expected_files[@]}"; do
  [ ! -e "$path" ] || fail "$path was left behind by apt-get remove"
done
echo "70-package: package built, installed, tested and removed cleanly"
