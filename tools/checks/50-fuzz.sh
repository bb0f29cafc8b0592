#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on, the number code instrumented for coverage)
# and runs each from its seed corpus for a fixed time. Any finding, a crash,
# a broken property, a leak or an input slower than FUZZ_TIMEOUT seconds,
# fails the check and leaves the input in $FUZZ_BUILD_DIR/findings/.
#
# FUZZ_SECONDS (default 60) sets the time per target; fuzz longer with
# e.g. FUZZ_SECONDS=600 bash tools/checks/50-fuzz.sh
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
timeout=${FUZZ_TIMEOUT:-10}
targets=(parse_real validate_number format_fixed csv_reader)

cmake -S "$root" --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  # The seed corpus stays untouched; what the run learns goes to a scratch folder.
  learned="$build/learned/$target"
  mkdir -p "$learned"
  options=(-max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1
           -artifact_prefix="$build/findings/$target-")
  # A digit string must pass 4,933 digits before the extended range overflows.
  case $target in
    parse_real | validate_number) options+=(-max_len=12000 -dict="$root/fuzz/number.dict") ;;
    csv_reader) options+=(-dict="$root/fuzz/csv.dict") ;;
  esac
  echo "== fuzz_$target for ${seconds}s"
  log="$build/fuzz_$target.log"
  if ! "$build/fuzz/fuzz_$target" "${options[@]}" "$learned" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz_$target found a fault; the input is in $build/findings/" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^Done [0-9]+ runs' "$log"
done
