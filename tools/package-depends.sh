#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows a built package's Depends and fails unless dpkg-shlibdeps computed
# them: the C and C++ runtimes, Qt's widgets and MPFR must each be there
# with a version.
#
# Usage: package-depends.sh DEB
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
depends=$(dpkg-deb -f "$1" Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 libqt6widgets6 libmpfr6; do
  if [[ ",$depends" != *", $lib ("* && ",$depends" != *",$lib ("* ]]; then
    echo "${0##*/}: Depends lacks $lib: runtime dependencies were not computed" >&2
    exit 1
  fi
done
