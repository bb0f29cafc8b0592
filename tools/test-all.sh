#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every test: the main suite under ctest, then each extra
# check in tools/checks/ in name order. Stops at the first failure.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${BUILD_DIR:-build}
cmake --preset tests -B "$build"
cmake --build "$build"
(cd "$build" && ctest --output-on-failure -j"$(nproc)")
for check in tools/checks/*.sh; do
  [ -e "$check" ] || continue
  echo "== $check"
  BUILD_DIR="$build" bash "$check"
done
