#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of the program as a distribution builds one: with
# the compiler and linker flags that dpkg-buildflags gives, hardening
# included, without the tests, with no folder's path in the binary, and with
# every date and file time taken from the last commit, so that two builds of
# one commit give the same file wherever and whenever they run.
# Usage: build-package.sh BUILD_DIR [CMAKE_OPTION...]
#   the package is written to BUILD_DIR; its path is all that goes to the
#   standard output, so that a script can take it: deb=$(build-package.sh ...).
#   What the build says goes to the standard error.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/lib.sh"
build=${1:?usage: build-package.sh BUILD_DIR [CMAKE_OPTION...]}
shift
exec 3>&1 1>&2

# CPack gives the members of the .deb file the modes that the umask lets
# through; dpkg-buildpackage sets this one too.
umask 0022
# Debian 12 leaves binding at start-up (-z now) out of its default hardening.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The package preset reads them from the environment.
for flag in CXXFLAGS CPPFLAGS LDFLAGS; do
  export "$flag=$(cd "$root" && dpkg-buildflags --get "$flag")"
done
cmake -S "$root" --preset package -B "$build" "$@"
SOURCE_DATE_EPOCH=$(cat "$build/packaging/source-date-epoch")
export SOURCE_DATE_EPOCH
# From scratch, as a distribution builds: what an earlier build made under
# another commit's time (rcc's resource times) would otherwise stay.
cmake --build "$build" --clean-first
rm -f "$build"/orbisan_*.deb
(cd "$build" && cpack -G DEB)
the_one_file "orbisan_*.deb in $build" "$build"/orbisan_*.deb >&3
