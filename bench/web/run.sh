#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the built web page in headless Chromium: start-up, keystroke,
# Run's sweeps and size (bench/web/page_bench.mjs). `make bench-web` builds
# the page first.
#   RUNS=31 KEYS=400 CLICKS=10 bash bench/web/run.sh
#   WEB_BUILD_DIR=dir bash bench/web/run.sh
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${WEB_BUILD_DIR:-$root/build-web}
page=$build/web/orbisan.html
[ -f "$page" ] || { echo "bench-web: no $page; ./dev.sh web builds it" >&2; exit 1; }
bash "$root/tools/web/npm-ci.sh" "$build/web" >/dev/null
echo "== machine"
echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$(/usr/bin/chromium --version 2>/dev/null), node $(node --version)"
echo "== the page in headless Chromium"
node "$root/bench/web/page_bench.mjs" --page "$page" --modules "$build/web" --runs "${RUNS:-21}" --keys "${KEYS:-200}" \
  --clicks "${CLICKS:-10}"
