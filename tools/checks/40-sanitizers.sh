#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole test suite, the window's tests and the monkey included, built
# with AddressSanitizer and UndefinedBehaviorSanitizer in its own build
# folder; then a real run of the program under a virtual X server, checked
# by LeakSanitizer: start-up, edits, a fault box and close must leak nothing.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tools/checks/sanitizers"
build=${ASAN_BUILD_DIR:-$root/build-asan}

cmake -S "$root" --preset sanitize -B "$build" >/dev/null
cmake --build "$build" -j2

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$build" && ORBISAN_OPS_CASES=1000000 ctest --output-on-failure -j2)

# LD_PRELOAD splits its list at spaces, so the canary library must not lie
# under a checkout whose path has one.
canary_dir=$(mktemp -d)
trap 'rm -rf "$canary_dir"' EXIT
cc -O2 -shared -fPIC -o "$canary_dir/leak_canary.so" "$here/leak_canary.c"
leak_run() { bash "$root/tools/x-session.sh" --screen 1280x1024 bash "$here/leak_run.sh" "$build/ui/orbisan" "$@"; }

# First the same run with one block lost on purpose: a check that cannot
# see that leak would pass the real run for nothing.
if leak_run "$build/leak_canary.log" "$canary_dir/leak_canary.so" >/dev/null 2>&1 ||
   ! grep -q 'LoseOneBlock' "$build/leak_canary.log"; then
  echo "the leak check missed the block lost on purpose; see $build/leak_canary.log" >&2
  exit 1
fi
leak_run "$build/leak_run.log"
