# SPDX-License-Identifier: GPL-3.0-or-later
"""The real Orbisan window natively on Wayland with a keyboard and a pointer:
what a compositor without a seat cannot show. Weston runs as a window on a
private X server (run-in-wayland-session.sh --seat), so real key and pointer
events reach the program through the compositor as Wayland input, while the
window is read through the accessibility bus as in wayland_session_test.py.

Checked: the focus in the first field at start-up, "1e400" typed key by key
ending in the overflow box, the box dismissed with Return and the focus back
in the field, and the window closed with the close button that Qt draws on
Wayland, after which the program ends with exit code 0.

  run-in-wayland-session.sh --seat /usr/bin/python3 wayland_seat_test.py PROGRAM ARTEFACT_DIR
"""
import os
import shutil
import subprocess

import pyatspi

from orbisan_atspi import TestFailure, WINDOW_TITLE, expect_clean_exit, top_levels, wait_for
from wayland_session_test import (CLIENT_SIZE, WaylandWindow, fault_box, label_texts, rgb_pixels, run_as_script,
                                  running_program)

# Where Qt's own title bar puts its close button, from the top right corner
# of the client area.
CLOSE_BUTTON_FROM_TOP_RIGHT = (-15, -16)


def xdotool(*args):
    """Input events into weston's window, which fills the X screen from its
    top left corner, so its pixels are the compositor's output pixels."""
    env = dict(os.environ, DISPLAY=os.environ["SEAT_DISPLAY"])
    subprocess.run(["xdotool", *args], env=env, check=True)


def has_focus(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def check_focus_and_fault(window, app, frame):
    field = window.fields["F(e/d,a)"]
    wait_for("window active at start-up", lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), True)
    wait_for("focus in F(e/d,a) at start-up", lambda: has_focus(field), True)

    # The whole text is selected, so the first key replaces it: "1" alone is
    # out of range and turns the field silver, which shows where it is.
    xdotool("type", "--delay", "80", "1")
    wait_for("text after typing 1", lambda: window.field_text("F(e/d,a)"), "1")
    window.locate_by_silver("F(e/d,a)")
    xdotool("type", "--delay", "80", "e40")
    wait_for("status line after 1e40", window.status_texts, ["Error out of range (10000-90000)."])
    xdotool("type", "0")
    box = wait_for("the fault box", lambda: fault_box(app))
    texts = label_texts(box)
    if "Floating point overflow." not in texts:
        raise TestFailure(f"the fault box says {texts!r}")
    shutil.copy(window.shot(), os.path.join(window.artefacts, "wayland-seat-fault-box.png"))
    wait_for("the box has the focus", lambda: box.getState().contains(pyatspi.STATE_ACTIVE), True)
    if has_focus(field):
        raise TestFailure("F(e/d,a) kept the focus while the box showed")

    xdotool("key", "Return")
    wait_for("the fault box gone", lambda: [c.name for c in top_levels(app)], [WINDOW_TITLE])
    wait_for("window active again", lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), True)
    wait_for("focus back in F(e/d,a)", lambda: has_focus(field), True)
    wait_for("F(e/d,a) keeps 1e400", lambda: window.field_text("F(e/d,a)"), "1e400")
    wait_for("F(e/d,a) in the window colour", lambda: window.looks_rejected("F(e/d,a)"), False)
    wait_for("status line untouched by the fault", window.status_texts, ["Error out of range (10000-90000)."])


def pointer_area(path, x, y):
    """The pixels where the compositor draws its pointer when the pointer's
    tip is at (x, y)."""
    width, _, raw = rgb_pixels(path)
    return [raw[3 * (row * width + x - 2):3 * (row * width + x + 12)] for row in range(y - 2, y + 18)]


def point_at(window, x, y, first_start):
    """Moves the pointer to (x, y) and waits until the compositor draws it
    there. Weston on an X server now and then takes no notice of the
    pointer's first moves, and then its decoration ignores a click, as it
    takes one only on a button it knows the pointer is over; a move through
    the screen's corner has always woken it. Returns how many moves it took."""
    for moves, start in enumerate([first_start, (0, 0), (0, 0)], 1):
        xdotool("mousemove", str(start[0]), str(start[1]), "sleep", "0.3")
        before = pointer_area(window.shot(), x, y)
        xdotool("mousemove", str(x), str(y), "sleep", "0.3")
        if pointer_area(window.shot(), x, y) != before:
            return moves
    raise TestFailure(f"the compositor never drew the pointer at ({x}, {y})")


def close_by_its_button(window, proc):
    """Clicks the close button as a hand does, with the pointer seen on it
    first, and once more, the pointer brought back through the screen's
    corner, if the program is still running a few seconds later: in a full
    test run a click was lost now and then with the pointer drawn on the
    button. A click that never closes the window still fails. Returns the
    moves and the clicks it took, which the log keeps: more than one is worth
    knowing, and the screen after each lost click stays with the artefacts."""
    x = window.offset[0] + CLIENT_SIZE[0] + CLOSE_BUTTON_FROM_TOP_RIGHT[0]
    y = window.offset[1] + CLOSE_BUTTON_FROM_TOP_RIGHT[1]
    moves = clicks = 0
    start = (x - 4, y)
    while clicks < 3:
        moves += point_at(window, x, y, start)
        xdotool("click", "1")
        clicks += 1
        try:
            proc.wait(timeout=5)
            break
        except subprocess.TimeoutExpired:
            shutil.copy(window.shot(), os.path.join(window.artefacts, f"wayland-seat-lost-click-{clicks}.png"))
            start = (0, 0)
    return moves, clicks


def main(program, artefacts):
    with running_program(program, artefacts) as (proc, app, frame):
        window = WaylandWindow(app, artefacts)
        window.reference = window.steady_shot()
        check_focus_and_fault(window, app, frame)
        moves, clicks = close_by_its_button(window, proc)
        expect_clean_exit(proc, "its close button was clicked", timeout=20)
    print("Wayland seat test passed: focus at start-up and back after the overflow box, "
          f"typed 1e400, closed by its button ({clicks} click{'s' if clicks > 1 else ''}, the pointer seen "
          f"there after {moves} move{'s' if moves > 1 else ''}) with exit code 0")


if __name__ == "__main__":
    run_as_script("Wayland seat test", main)
