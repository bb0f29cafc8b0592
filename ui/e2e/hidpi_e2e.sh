#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program at scale factor 2 on a 1024 x 768 X screen: its text and
# controls must be drawn in the screen's own pixels, not drawn at half size
# and blown up, a rejected field must still turn silver, and the window icon
# must come in the pixel sizes that a title bar at this scale asks for.
#
# Usage: tools/x-session.sh --screen 1024x768 bash hidpi_e2e.sh PROGRAM ARTEFACT_DIR
# (the X server is started once, with -noreset: the program is started twice)
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR

program=$1
artefacts=$2
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
scale=2
mkdir -p "$artefacts"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run this under tools/x-session.sh" >&2; exit 1; }

for tool in xdotool xprop import convert compare python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tools/install-deps.sh" >&2; exit 1; }
done

app_pid=
work=$(mktemp -d)
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

shot() { import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$1"; }
# A busy machine may show the window before it is painted: take shots until
# two in a row agree and are not one flat colour.
painted_shot() {
  shot "$1"
  for _ in $(seq 50); do
    sleep 0.1
    shot "$work/again.png"
    if [ "$(compare -metric AE "$1" "$work/again.png" null: 2>&1 || true)" = 0 ] &&
      awk -v s="$(convert "$1" -format '%[fx:standard_deviation]' info:)" 'BEGIN { exit !(s > 0.05) }'; then
      return 0
    fi
    cp "$work/again.png" "$1"
  done
  echo "the window was never painted steadily" >&2
  exit 1
}
# Starts the program at a scale factor and waits for its window: sets
# app_pid, window and the window's X, Y, WIDTH and HEIGHT.
start_at() {
  env -u QT_QPA_PLATFORM QT_SCALE_FACTOR="$1" "$program" >"$artefacts/hidpi-at-$1.log" 2>&1 &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orbisan 1\.0$' | head -n1)
  [ -n "$window" ] || { echo "no window titled Orbisan 1.0 at scale $1" >&2; exit 1; }
  xdotool windowfocus --sync "$window"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "scale $1: window at $X,$Y size ${WIDTH}x$HEIGHT"
}
close_and_expect_exit_0() {
  python3 "$tools/close-window.py" "$window"
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  echo "exit code $status"
  [ "$status" -eq 0 ] || { cat "$artefacts"/hidpi-at-*.log >&2; exit 1; }
}
# The mean strength of the edges in a picture: blurred text has weaker ones.
sharpness() { convert "$1" -colorspace gray -morphology Convolve Laplacian:0 -format "%[fx:mean]" info:; }

# The same window at scale 1, blown up smoothly: what a blurred window at
# scale 2 would look like.
start_at 1
painted_shot "$work/window@1x.png"
close_and_expect_exit_0
convert "$work/window@1x.png" -resize 200% "$work/blown-up.png"

start_at $scale
painted_shot "$artefacts/window@2x.png"

# A picture drawn at half size and doubled is made of uniform 2x2 blocks:
# halving and doubling it again gives it back unchanged. Text and frames
# drawn in device pixels do not survive that.
convert "$artefacts/window@2x.png" -sample 50% -sample 200% "$work/doubled.png"
detail=$(compare -metric AE "$artefacts/window@2x.png" "$work/doubled.png" null: 2>&1 || true)
detail=${detail%%.*}
echo "pixels finer than a doubled picture: $detail of $((WIDTH * HEIGHT))"
[ "$detail" -gt $((WIDTH * HEIGHT / 100)) ] || { echo "the window looks drawn at half resolution" >&2; exit 1; }
# Nor smoothed up from half size: its edges are sharper than such a picture's.
sharp=$(sharpness "$artefacts/window@2x.png")
blurred=$(sharpness "$work/blown-up.png")
echo "edge strength at scale 2: $sharp; scale 1 blown up: $blurred"
awk -v s="$sharp" -v b="$blurred" 'BEGIN { exit !(s > 1.25 * b) }' ||
  { echo "the window's edges are no sharper than a blown-up picture's" >&2; exit 1; }

# A title bar's 16 and 32 px icons are 32 and 64 screen pixels at this scale.
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
echo "window icons: $icons"
for size in 32 64; do
  grep -q "Icon ($size x $size)" <<<"$icons" || { echo "no ${size}x$size window icon" >&2; exit 1; }
done

# A rejected mass turns its field silver, here as at scale 1.
xdotool mousemove $((X + 28 * scale)) $((Y + 90 * scale)) sleep 0.1 click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 100
silver="srgb(192,192,192)"
for _ in $(seq 30); do
  shot "$work/rejected.png"
  colour=$(convert "$work/rejected.png" -format "%[pixel:p{$((42 * scale)),$((90 * scale))}]" info:)
  [ "$colour" = "$silver" ] && break
  sleep 0.1
done
echo "mass field after 100: $colour"
[ "$colour" = "$silver" ] || { echo "a rejected mass should turn the field silver" >&2; exit 1; }
cp "$work/rejected.png" "$artefacts/window-rejected@2x.png"

close_and_expect_exit_0
