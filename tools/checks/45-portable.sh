#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The numeric core again with the portable extended arithmetic, as a
# processor without the x87 unit runs it: its unit, differential and fuzz
# corpus tests, plainly and under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the texts it shows for random entries
# compared, byte for byte, with those of the main build; orbisan-table's
# texts for a million random cases compared with the window's, in both.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
portable=${PORTABLE_BUILD_DIR:-$root/build-portable}
sanitized=${PORTABLE_ASAN_BUILD_DIR:-$root/build-portable-asan}
cases=${DISPLAY_CASES:-200000}
table_cases=${TABLE_CASES:-1000000}

configure() {
  cmake -S "$root" --preset "$1" -B "$2" >/dev/null
  cmake --build "$2" -j2
}

echo "-- portable build: unit, differential and fuzz corpus tests"
configure portable "$portable"
(cd "$portable" && ctest --output-on-failure -j2)

echo "-- the same under the sanitizers"
configure portable-sanitize "$sanitized"
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Memory and undefined behaviour show on any case: fewer suffice here.
(cd "$sanitized" && ORBISAN_OPS_CASES=1000000 ORBISAN_DIFF_CASES=20000 ctest --output-on-failure -j2)

echo "-- display texts of $cases random entries per calculation, main build against portable"
native_texts=$(mktemp)
portable_texts=$(mktemp)
trap 'rm -f "$native_texts" "$portable_texts"' EXIT
"$build/tests/display/display_texts" "$cases" >"$native_texts"
"$portable/tests/display/display_texts" "$cases" >"$portable_texts"
if ! cmp "$native_texts" "$portable_texts"; then
  diff "$native_texts" "$portable_texts" | head -20 >&2
  echo "45-portable: the portable build shows other texts than the main build" >&2
  exit 1
fi

echo "-- orbisan-table against the window's texts, $table_cases cases: main build, then portable build"
bash "$root/tests/display/compare_table.sh" "$table_cases" "$build/tests/display/display_texts" "$build/table/orbisan-table"
bash "$root/tests/display/compare_table.sh" "$table_cases" "$portable/tests/display/display_texts" "$portable/table/orbisan-table"
echo "45-portable: $(wc -l <"$native_texts") display lines identical; $table_cases cases of orbisan-table give" \
  "the window's texts in both builds; portable core tests pass, also sanitized"
