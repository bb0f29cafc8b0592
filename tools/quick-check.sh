#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The developer's own loop: builds and runs the unit and window tests only
# (the ctest label "quick"), in the same build folder as the full suite.
# The full suite, tools/test-all.sh, is what CI runs.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --preset check -B "$build"
cmake --build "$build" --target quick_tests
(cd "$build" && ctest --output-on-failure -j"$(nproc)" -L quick)
