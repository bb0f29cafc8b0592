#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web page and the core's tests for WebAssembly (preset web) and
# prints the page's path. tools/install-deps.sh web installs what it needs.
#   WEB_BUILD_DIR=build-web build.sh
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${WEB_BUILD_DIR:-$root/build-web}
command -v npm >/dev/null || bash "$root/tools/install-deps.sh" "$root/tools/web/npm-deps.txt"
# emcc's own JavaScript modules are Debian's; a node from elsewhere finds them
# only here.
export NODE_PATH=/usr/share/nodejs
cmake -S "$root" --preset web -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" >&2
page=$build/web/orbisan.html
if [ -f "$page" ]; then echo "$page"; fi
