#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X server with no window manager, driven by real
# input events: start it as a user would, change a field, press "Run", look at
# the pixels, dismiss a fault box and type on, close the window the way a
# window manager's close button does, and expect exit code 0; then once more
# started with an empty argv[0], for the names derived from the program's.
#
# Usage: tools/x-session.sh --screen 800x600 bash run_e2e.sh PROGRAM ARTEFACT_DIR
# (the X server is started once, with -noreset: the program is started twice)
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR

program=$1
artefacts=$2
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
mkdir -p "$artefacts"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run this under tools/x-session.sh" >&2; exit 1; }

for tool in xdotool import convert compare python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tools/install-deps.sh" >&2; exit 1; }
done

app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
work=$(mktemp -d)
trap cleanup EXIT
echo "X server on $DISPLAY"

# As a user starts it: no arguments, no platform forced by the environment.
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR "$program" >"$artefacts/orbisan.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orbisan 1\.0$' | head -n1)
[ -n "$window" ] || { echo "no window titled Orbisan 1.0" >&2; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$window")"  # sets X, Y, WIDTH, HEIGHT
echo "window $window at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" -eq 319 ] && [ "$HEIGHT" -eq 242 ] || { echo "client area is not 319x242" >&2; exit 1; }

shot() { import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$1"; }
# The colour of one pixel, given in client coordinates.
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
# No --sync: it waits for the pointer to move, and it may already be there.
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) sleep 0.1 click 1; }
# Replace the mass field's whole text: click into it, select all, type.
enter_mass() {
  click_at 28 90
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 30 "$1"
  sleep 0.3
}

# Repaints come when the program gets to them: look again for a while
# before deciding. Usage: settle FILE TEST... (TEST is run after each shot).
settle() {
  local file=$1
  shift
  for _ in $(seq 30); do
    shot "$file"
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

shot "$artefacts/window-initial.png"

# A point inside the mass field, below its text, which may reach it.
mass_x=42
mass_y=97
silver="srgb(192,192,192)"
mass_is_silver() { [ "$(pixel "$work/mass.png" $mass_x $mass_y)" = "$silver" ]; }
mass_is_not_silver() { ! mass_is_silver; }

enter_mass 100
settle "$work/mass.png" mass_is_silver || { echo "a rejected mass should turn the field silver" >&2; exit 1; }
echo "mass field after 100: $(pixel "$work/mass.png" $mass_x $mass_y)"

enter_mass 99
settle "$work/mass.png" mass_is_not_silver || { echo "an accepted mass should clear the silver" >&2; exit 1; }
echo "mass field after 99: $(pixel "$work/mass.png" $mass_x $mass_y)"
cp "$work/mass.png" "$work/accepted.png"

# "Run" writes the velocity into the VLimit field, whose pixels must change.
vlimit="57x21+80+152"
convert "$work/accepted.png" -crop "$vlimit" +repage "$work/vlimit-before.png"
vlimit_changed() {
  convert "$artefacts/window-after-run.png" -crop "$vlimit" +repage "$work/vlimit-after.png"
  changed=$(compare -metric AE "$work/vlimit-before.png" "$work/vlimit-after.png" null: 2>&1 || true)
  [ "${changed%%.*}" -gt 20 ]
}
click_at 104 196
settle "$artefacts/window-after-run.png" vlimit_changed || { echo "Run did not change the VLimit field" >&2; exit 1; }
echo "VLimit pixels changed by Run: $changed"

# After OK on the fault box the program makes its window active again with
# the focus on the field that had it: no window manager runs here to do it,
# and the pointer waits off the window, where X would otherwise deliver the
# keys. "400", Home, "1e" overflows with the cursor after "1e"; a 9 typed
# after OK makes "1e9400", which is rejected without a fault, so the mass
# field turns silver only if that key reached it.
box_name="^$(basename "$program")\$"
click_at 28 90
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 400
xdotool key Home
xdotool type --delay 30 1e
xdotool mousemove 0 0
box=$(timeout 20 xdotool search --sync --onlyvisible --name "$box_name" | head -n1)
[ -n "$box" ] || { echo "no fault box after 1e400" >&2; exit 1; }
xdotool key Return
for _ in $(seq 50); do xdotool search --onlyvisible --name "$box_name" >/dev/null || break; sleep 0.1; done
! xdotool search --onlyvisible --name "$box_name" >/dev/null || { echo "Return did not dismiss the fault box" >&2; exit 1; }
settle "$work/mass.png" mass_is_not_silver || { echo "the fault should leave the mass field in the window colour" >&2; exit 1; }
xdotool key 9
settle "$work/mass.png" mass_is_silver || {
  echo "the 9 typed after OK on the fault box did not reach the mass field (X focus: $(xdotool getwindowfocus))" >&2
  exit 1
}
cp "$work/mass.png" "$artefacts/window-after-fault-box.png"
echo "a key typed after OK on the fault box reached the field that had the focus"

# Closing with a rejected field still closes at once.
enter_mass 100
python3 "$tools/close-window.py" "$window"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "the program did not end after its window was closed" >&2
  exit 1
fi
status=0
wait "$app_pid" || status=$?
app_pid=
echo "exit code $status"
[ "$status" -eq 0 ] || { cat "$artefacts/orbisan.log" >&2; exit 1; }

# Started with an empty argv[0], as any parent process may do, the program
# still takes its name from its executable: the window class and the fault
# box's caption both carry it.
name=$(basename "$program")
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR bash -c 'exec -a "" "$0"' "$program" >"$artefacts/orbisan-empty-argv0.log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orbisan 1\.0$' | head -n1)
[ -n "$window" ] || { echo "no window when started with an empty argv[0]" >&2; exit 1; }
[ -z "$(tr -d '\0' </proc/$app_pid/cmdline)" ] || { echo "argv[0] was not empty" >&2; exit 1; }
wm_class=$(xprop -id "$window" WM_CLASS)
echo "empty argv[0]: $wm_class"
[ "$wm_class" = "WM_CLASS(STRING) = \"$name\", \"$name\"" ] || { echo "expected the class $name" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
enter_mass 1e400
box=$(timeout 20 xdotool search --sync --onlyvisible --name "^$name\$" | head -n1)
[ -n "$box" ] || {
  echo "no fault box captioned $name; visible windows:" >&2
  for shown in $(xdotool search --onlyvisible --name ''); do echo "  '$(xdotool getwindowname "$shown")'" >&2; done
  exit 1
}
echo "empty argv[0]: fault box captioned '$(xdotool getwindowname "$box")'"
xdotool key Return
python3 "$tools/close-window.py" "$window"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { echo "exit code $status after an empty argv[0]" >&2; exit 1; }
echo "screenshots in $artefacts"
