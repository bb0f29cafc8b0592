#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark once, briefly, so that a broken benchmark is found in
# CI rather than on the day figures are wanted. Timings on a shared machine
# are noise: nothing here judges them.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
bench=$build/bench

if [ ! -x "$bench/number_text_bench" ]; then
  echo "benchmarks not built (ORBISAN_BUILD_BENCH=OFF): nothing to smoke-test"
  exit 0
fi

# A benchmark whose own checks fail reports an error but still exits 0.
run_brief() {
  local output
  output=$("$@" --benchmark_min_time=0.01) || return 1
  printf '%s\n' "$output"
  if grep -q 'ERROR OCCURRED' <<<"$output"; then
    echo "a benchmark reported an error" >&2
    return 1
  fi
}

run_brief "$bench/number_text_bench"
run_brief "$bench/arithmetic_bench"

if [ -x "$bench/table_cases" ] && [ -x "$build/table/orbisan-table" ]; then
  cases=$(mktemp -d)
  python3 "$root/bench/table/table_bench.py" "$build/table/orbisan-table" "$bench/table_cases" "$cases" \
    --rows 20000 --runs 1
  rm -rf "$cases"
fi

if [ -x "$bench/handler_bench" ]; then
  QT_QPA_PLATFORM=offscreen run_brief "$bench/handler_bench"
fi

if [ -x "$bench/startup_bench" ]; then
  program=()
  if [ -x "$build/ui/orbisan" ]; then
    program=(--program "$build/ui/orbisan" --title "Orbisan 1.0")
  fi
  bash "$root/tools/x-session.sh" --screen 1280x1024 "$bench/startup_bench" --runs 1 "${program[@]}" \
    --baseline "$bench/startup_baseline" --baseline-title "Orbisan baseline"
fi
