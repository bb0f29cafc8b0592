#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG icons from the one SVG drawing. Run it after editing the
# SVG and commit the results: the build and the window embed these PNGs so
# that neither needs an SVG renderer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
svg="$here/org.orbisan.Orbisan.svg"
for size in 16 32 48 64 128 256; do
  out="$here/hicolor/${size}x${size}/apps/org.orbisan.Orbisan.png"
  mkdir -p "$(dirname "$out")"
  rsvg-convert --width "$size" --height "$size" "$svg" --output "$out"
done
