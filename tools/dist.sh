#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the release tarball NAME.tar.gz of the committed tree (HEAD, not the
# working tree) into OUTPUT_DIR; the build's `dist` target calls it. The
# tarball has no history, so it brings the last commit's time along in
# NAME/source-date-epoch, from which its builds date their package. With
# ORBISAN_PAGE naming the built web page, that one file goes beside the
# tarball as NAME.html: the calculator for a browser, nothing to unpack.
# Usage: [ORBISAN_PAGE=orbisan.html] dist.sh OUTPUT_DIR NAME
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
output=$(cd "$1" && pwd)
name=$2
cd "$(dirname "$0")/.."
[ -e .git ] || { echo "dist: $(pwd) is not a git checkout; the tarball is made from its last commit" >&2; exit 1; }
if ! git diff --quiet HEAD --; then
  echo "dist: uncommitted changes are left out: the tarball holds the last commit only" >&2
fi
epoch=$(git log -1 --format=%ct HEAD)
git archive --format=tar.gz --prefix="$name/" --add-virtual-file="$name/source-date-epoch:$epoch" \
  --output="$output/$name.tar.gz" HEAD
echo "dist: $output/$name.tar.gz (last commit $(git rev-parse --short HEAD), $(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S UTC'))"
if [ -n "${ORBISAN_PAGE:-}" ]; then
  [ -f "$ORBISAN_PAGE" ] || { echo "dist: no page at $ORBISAN_PAGE; ./dev.sh web builds it" >&2; exit 1; }
  cp "$ORBISAN_PAGE" "$output/$name.html"
  echo "dist: $output/$name.html (the web page, built from the working tree)"
fi
