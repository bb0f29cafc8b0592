#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orbisan-table against the window: the display-text harness types CASES
# random whole cases into fresh forms and writes them as CSV with the texts
# the table must give for them; orbisan-table reads the CSV, and its output
# must be the harness's byte for byte, with exit status 0.
#
#   compare_table.sh CASES HARNESS TABLE_COMMAND...
# The harness runs here; the table command may start with an emulator
# (qemu-aarch64-static build-arm64/table/orbisan-table).
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
cases=${1:?usage: compare_table.sh CASES HARNESS TABLE_COMMAND...}
harness=${2:?usage: compare_table.sh CASES HARNESS TABLE_COMMAND...}
shift 2
[ $# -gt 0 ] || { echo "usage: compare_table.sh CASES HARNESS TABLE_COMMAND..." >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
started=$SECONDS
"$harness" "$cases" 20261216 table "$work/cases.csv" "$work/expected.csv"
harness_seconds=$((SECONDS - started))
started=$SECONDS
status=0
"$@" "$work/cases.csv" >"$work/table.csv" || status=$?
table_seconds=$((SECONDS - started))
if [ "$status" -ne 0 ]; then
  echo "compare_table: orbisan-table ended with status $status on $cases valid cases" >&2
  exit 1
fi
if ! cmp "$work/expected.csv" "$work/table.csv"; then
  diff "$work/expected.csv" "$work/table.csv" | head -20 >&2 || true
  echo "compare_table: orbisan-table's texts are not the window's" >&2
  exit 1
fi
rows=$(($(wc -l <"$work/table.csv") - 1))
[ "$rows" -eq "$cases" ] || { echo "compare_table: $rows rows for $cases cases" >&2; exit 1; }
echo "compare_table: $rows cases, $(wc -c <"$work/table.csv") bytes: orbisan-table's texts are the window's," \
  "byte for byte (harness ${harness_seconds} s, table ${table_seconds} s)"
