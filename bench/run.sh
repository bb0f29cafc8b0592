#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in their own optimised build directory and runs them
# all: start-up beside the baseline window under a private Xvfb, the window's
# change handlers offscreen, the number texts beside the standard library,
# the no-growth check, the memory over 1,000 large pastes under Xvfb, and
# orbisan-table beside awk on 10^6 and 10^7 cases. Figures are only worth
# quoting from a quiet machine; the ratios are taken within one run so that
# both sides share it.
#
#   bash bench/run.sh                 everything, 15 start-up runs each
#   RUNS=31 bash bench/run.sh         more start-up runs
#   BENCH_BUILD_DIR=dir bash bench/run.sh
# The extended arithmetic is measured in a second build with the portable
# implementation (BENCH_PORTABLE_BUILD_DIR, default build-bench-portable).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}
portable_build=${BENCH_PORTABLE_BUILD_DIR:-$root/build-bench-portable}
runs=${RUNS:-15}
repetitions=${REPETITIONS:-5}

cmake -S "$root" --preset bench -B "$build" >/dev/null
cmake --build "$build" -j2 --target orbisan startup_baseline startup_bench number_text_bench handler_bench \
  growth_check paste_memory arithmetic_bench orbisan-table table_cases
cmake -S "$root" --preset bench-portable -B "$portable_build" >/dev/null
cmake --build "$portable_build" -j2 --target arithmetic_bench

bench=$build/bench
# Qt wants a private runtime directory and complains on every start without one.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
orbisan=$build/ui/orbisan
micro_flags=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true
  --benchmark_min_time=0.2)
# Of the aggregates over the repetitions, the median is the figure quoted.
medians_only() { grep -vE '_(mean|stddev|cv)( |$)'; }

echo "== machine"
echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== start-up"
program=()
if [ -x "$orbisan" ]; then
  program=(--program "$orbisan" --title "Orbisan 1.0")
else
  echo "(no $orbisan: measuring the baseline alone)"
fi
bash "$root/tools/x-session.sh" --screen 1280x1024 "$bench/startup_bench" --runs "$runs" "${program[@]}" \
  --baseline "$bench/startup_baseline" --baseline-title "Orbisan baseline"
echo "(targets: both ratios at most 1.10)"
if [ -x "$orbisan" ] && command -v valgrind >/dev/null; then
  echo "== start-up in instructions, launch until idle (callgrind; steady whatever the load)"
  bash "$root/tools/x-session.sh" --screen 1280x1024 bash "$root/bench/startup/count_instructions.sh" "$build/startup-profiles" \
    "$orbisan" "$bench/startup_baseline"
  echo "(profiles in $build/startup-profiles, for callgrind_annotate --inclusive=yes)"
fi

if [ -x "$bench/handler_bench" ]; then
  echo "== one entry-field change, handler included (offscreen)"
  QT_QPA_PLATFORM=offscreen "$bench/handler_bench" "${micro_flags[@]}" | medians_only
  echo "(targets: a keystroke's change at most 20 us; the 1 MB text validated in at most 10 ms;"
  echo " a 1 MB paste at most 24 x a 128 KB one, where linear is 8 and quadratic 64)"
fi

if [ -x "$bench/growth_check" ]; then
  echo "== no growth over 10,000 edits and clicks (offscreen)"
  QT_QPA_PLATFORM=offscreen "$bench/growth_check"
fi

if [ -x "$bench/paste_memory" ] && [ -x "$orbisan" ]; then
  echo "== memory over 1,000 pastes of 50 KB over the mass field (Xvfb, Ctrl+A, Ctrl+V)"
  bash "$root/tools/x-session.sh" "$bench/paste_memory" "$orbisan" --pastes 1000 --report-every 100
  echo "(target: at most 64 MiB above where it started)"
fi

echo "== number texts beside the standard library"
"$bench/number_text_bench" "${micro_flags[@]}" | medians_only
echo "(targets: ValidateNumber on typed texts at most 3 x from_chars; FormatFixed at most 3 x to_chars)"

echo "== orbisan-table beside awk, the same formulas in plain doubles (files kept in $build/table-cases)"
python3 "$root/bench/table/table_bench.py" "$build/table/orbisan-table" "$bench/table_cases" "$build/table-cases" \
  --runs "${TABLE_RUNS:-3}"

echo "== extended arithmetic: the portable implementation beside the native one"
# Two processes, so the two are run in turn, twice, and the second pair is
# the one reported: the first warms the caches and the clock.
figures=$(mktemp -d)
for pass in 1 2; do
  for side in native portable; do
    if [ "$side" = native ]; then program=$bench/arithmetic_bench; else program=$portable_build/bench/arithmetic_bench; fi
    "$program" "${micro_flags[@]}" --benchmark_out="$figures/$side.json" --benchmark_out_format=json >/dev/null
  done
done
python3 "$root/bench/compare_builds.py" "$figures/native.json" "$figures/portable.json"
rm -rf "$figures"
