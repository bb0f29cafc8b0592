#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a committed PNG icon no longer shows the SVG drawing, i.e. when
# someone edited the SVG and forgot render-pngs.sh.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
for size in 16 32 48 64 128 256; do
  committed="$here/hicolor/${size}x${size}/apps/org.orbisan.Orbisan.png"
  rsvg-convert --width "$size" --height "$size" "$here/org.orbisan.Orbisan.svg" --output "$fresh/$size.png"
  # A renderer update may move anti-aliased edges by a shade; a changed
  # drawing moves far more than that.
  differing=$(compare -metric AE -fuzz 3% "$committed" "$fresh/$size.png" null: 2>&1 || true)
  limit=$(( size * size / 100 ))
  if ! [[ "$differing" =~ ^[0-9]+$ ]] || [ "$differing" -gt "$limit" ]; then
    echo "icon ${size}x${size}: $differing pixels differ from the SVG (limit $limit); run $here/render-pngs.sh" >&2
    exit 1
  fi
done
echo "icons: all PNGs match the SVG"
