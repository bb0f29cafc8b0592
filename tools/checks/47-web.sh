#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The numeric core built for WebAssembly (preset web) and run under node: its
# unit tests, the texts it shows for random entries compared, byte for byte
# and with each result's bits, with those of the main build, and the
# differential test against the MPFR reference with every case it has.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
web=${WEB_BUILD_DIR:-$root/build-web}
cases=${WEB_DISPLAY_CASES:-1000000}
least_cases=100000
# emcc finds its own JavaScript modules, Debian's, only here when node comes
# from elsewhere.
export NODE_PATH=/usr/share/nodejs

step_start=$SECONDS
step_time() { echo "47-web: $1 took $((SECONDS - step_start)) s"; step_start=$SECONDS; }

echo "-- web build"
cmake -S "$root" --preset web -B "$web" >/dev/null
cmake --build "$web" -j2
step_time "configure and build"

echo "-- unit tests under node (the differential test runs whole below)"
(cd "$web" && ctest --output-on-failure -j2 -LE differential)
step_time "unit tests"

echo "-- display texts of $cases random entries per calculation, main build against WebAssembly"
native_texts=$(mktemp)
web_texts=$(mktemp)
differential_log=$(mktemp)
trap 'rm -f "$native_texts" "$web_texts" "$differential_log"' EXIT
"$build/tests/display/display_texts" "$cases" 20261216 bits >"$native_texts" &
native=$!
node "$web/tests/display/display_texts.js" "$cases" 20261216 bits >"$web_texts"
wait "$native"
if ! cmp "$native_texts" "$web_texts"; then
  diff "$native_texts" "$web_texts" | head -20 >&2
  echo "47-web: the WebAssembly build shows other texts or bits than the main build" >&2
  exit 1
fi
lines=$(wc -l <"$web_texts")
if [ "$lines" -ne $((5 * cases)) ]; then
  echo "47-web: $lines display lines, not the $((5 * cases)) asked for" >&2
  exit 1
fi
echo "47-web: $lines display lines identical, results' bits included"
step_time "display texts"

echo "-- differential test under node, every case"
if ! env -u ORBISAN_DIFF_CASES node "$web/tests/differential/differential_test.js" >"$differential_log" 2>&1; then
  grep -v '^var Module=' "$differential_log" | tail -40 >&2
  echo "47-web: the differential test fails under node" >&2
  exit 1
fi
grep '^\[ differential \]' "$differential_log"
# Every function's line: "<function>: <N> cases, <D> differences".
summary=$(grep -o ': [0-9]* cases, [0-9]* differences' "$differential_log")
functions=$(wc -l <<<"$summary")
short=$(awk -v least="$least_cases" '$2 < least' <<<"$summary" | wc -l)
differing=$(awk '$4 != 0' <<<"$summary" | wc -l)
if [ "$functions" -lt 12 ] || [ "$short" -ne 0 ] || [ "$differing" -ne 0 ]; then
  echo "47-web: $functions functions compared, $short with fewer than $least_cases cases, $differing with differences" >&2
  exit 1
fi
echo "47-web: differential test under node: $functions functions, each at least $least_cases cases, 0 differences"
step_time "differential test"

echo "-- the page built again in another folder, byte for byte the same"
again=$(mktemp -d)
trap 'rm -rf "$again" "$native_texts" "$web_texts" "$differential_log"' EXIT
# GMP and MPFR as the first build has them: the same libraries, built once.
deps=$(sed -n 's/^ORBISAN_WEB_DEPS:PATH=//p' "$web/CMakeCache.txt")
cmake -S "$root" --preset web -B "$again" -DORBISAN_WEB_DEPS="$deps" -DORBISAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$again" -j2 --target orbisan_page >/dev/null
if ! cmp "$web/web/orbisan.html" "$again/web/orbisan.html"; then
  echo "47-web: two builds of one commit give different pages" >&2
  exit 1
fi
echo "47-web: the page, $(wc -c <"$web/web/orbisan.html") bytes, is the same from two build folders"
step_time "page built again"
