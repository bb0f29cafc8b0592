#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's place on a real X screen of a given size at a given
# scale factor, with no window manager to pull it back: the whole window must
# lie on the screen, and where it fits it keeps its designed place.
#
# Usage: tools/x-session.sh --screen WIDTHxHEIGHT \
#          bash placement_e2e.sh PROGRAM ARTEFACT_DIR WIDTHxHEIGHT SCALE "X Y W H"
#   the last argument is the window's expected client geometry in the
#   screen's own pixels; each figure may be off by one for rounding.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR

program=$1
artefacts=$2
screen=$3
scale=$4
read -r want_x want_y want_w want_h <<<"$5"
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
screen_w=${screen%x*}
screen_h=${screen#*x}
name="placement-${screen}-at-${scale}"
mkdir -p "$artefacts"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run this under tools/x-session.sh" >&2; exit 1; }

for tool in xdotool xdpyinfo import python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tools/install-deps.sh" >&2; exit 1; }
done

app_pid=
cleanup() { [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true; }
trap cleanup EXIT

# The expectations are for this screen size: a server of another size would
# test nothing that the arguments name.
actual=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
[ "$actual" = "$screen" ] || { echo "the X screen is $actual, not $screen" >&2; exit 1; }

env -u QT_QPA_PLATFORM QT_SCALE_FACTOR="$scale" "$program" >"$artefacts/$name.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orbisan 1\.0$' | head -n1)
[ -n "$window" ] || { echo "no window titled Orbisan 1.0" >&2; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"  # sets X, Y, WIDTH, HEIGHT
echo "screen ${screen} at scale ${scale}: window at $X,$Y size ${WIDTH}x$HEIGHT"
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$artefacts/$name.png"

failed=0
if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt "$screen_w" ] || [ $((Y + HEIGHT)) -gt "$screen_h" ]; then
  echo "the window is not wholly on the ${screen} screen" >&2
  failed=1
fi
near() { local d=$(($1 - $2)); [ "${d#-}" -le 1 ]; }
for pair in "X $X $want_x" "Y $Y $want_y" "WIDTH $WIDTH $want_w" "HEIGHT $HEIGHT $want_h"; do
  set -- $pair
  near "$2" "$3" || { echo "$1 is $2, expected $3" >&2; failed=1; }
done

python3 "$tools/close-window.py" "$window"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { echo "exit code $status" >&2; cat "$artefacts/$name.log" >&2; failed=1; }
exit "$failed"
