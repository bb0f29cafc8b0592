#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two builds of the last commit must give the same Debian package, byte for
# byte, so that anyone can check that a published package was built from
# this source: one from the release tarball, unpacked without git under a
# path with a space, the other from a clone of the repository elsewhere and
# a little later, under another umask, time zone and locale, in a build
# folder that has built before. Both go through tools/build-package.sh, as
# `./dev.sh package` does.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/lib.sh"
build=${BUILD_DIR:-build}
case $build in /*) ;; *) build=$root/$build ;; esac

fail() { echo "80-reproducible: $*" >&2; exit 1; }

if [ ! -e "$root/.git" ]; then
  echo "80-reproducible: not a git checkout: there is no commit to build twice; skipped"
  exit 0
fi
git -C "$root" diff --quiet HEAD -- ||
  echo "80-reproducible: uncommitted changes are not built here: both builds are of the last commit"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "-- the release tarball, from the build's dist target"
rm -f "$build"/orbisan-*.tar.gz
cmake --build "$build" --target dist
tarball=$(the_one_file "orbisan-<version>.tar.gz" "$build"/orbisan-*.tar.gz)
name=$(basename "$tarball" .tar.gz)

# Builds the package in the source tree at $1 with the environment given
# after it; prints the package's path.
build_package() {
  local source=$1
  shift
  (cd "$source" && env "$@" bash tools/build-package.sh build-package -DORBISAN_WERROR=ON)
}

echo "-- build 1: the tarball, unpacked without git, its files dated now"
first="$scratch/from the tarball"
mkdir -p "$first"
tar -xzf "$tarball" -C "$first" --touch
[ ! -e "$first/$name/.git" ] || fail "the tarball holds a .git"
debs=("$(build_package "$first/$name" TZ=UTC)")

echo "-- build 2: a clone of the repository at the same commit, in another folder"
second="$scratch/clone/of/the/repository"
git clone --quiet --shared "$root" "$second"
git -C "$second" checkout --quiet --detach "$(git -C "$root" rev-parse HEAD)"
# Its build folder has built a package under another time before, as a
# developer's has after a commit: nothing of that build may stay.
build_package "$second" SOURCE_DATE_EPOCH=1 >/dev/null
# A time zone 14 hours ahead, a group-writable umask and another locale.
debs+=("$(umask 0002 && build_package "$second" TZ=UTC-14 LC_ALL=C.UTF-8)")

sums=()
for deb in "${debs[@]}"; do sums+=("$(sha256sum "$deb" | cut -d' ' -f1)"); done
echo "${sums[0]}  $(basename "${debs[0]}") (from the tarball)"
echo "${sums[1]}  $(basename "${debs[1]}") (from a clone)"
if [ "${sums[0]}" != "${sums[1]}" ]; then
  # Say where they differ: the members of the .deb files, the file lists
  # with modes and times, then the files themselves.
  for n in 0 1; do
    ar tv "${debs[n]}" >"$scratch/members$n"
    dpkg-deb --contents "${debs[n]}" >"$scratch/contents$n"
    dpkg-deb --raw-extract "${debs[n]}" "$scratch/unpacked$n"
  done
  diff "$scratch/members0" "$scratch/members1" >&2 || true
  diff "$scratch/contents0" "$scratch/contents1" >&2 || true
  diff -r "$scratch/unpacked0" "$scratch/unpacked1" >&2 || true
  fail "the two builds of one commit gave different packages"
fi
echo "80-reproducible: two builds of one commit gave the same package"
