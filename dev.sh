#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The first command on a fresh machine: a minimal Debian has no make, so this
# installs it (with sudo when not root) and hands the target to make.
#   ./dev.sh run     build and open the window
#   ./dev.sh test    build and run every test
#   ./dev.sh check   build and run the unit and window tests only
#   ./dev.sh arm64   cross-build for arm64 and test it under qemu
#   ./dev.sh web     build the web page (build-web/web/orbisan.html)
set -eu
cd "$(dirname "$0")"
if ! command -v make >/dev/null 2>&1; then
  bash tools/install-deps.sh make
fi
exec make "$@"
