# SPDX-License-Identifier: GPL-3.0-or-later
"""The real Orbisan window natively on Wayland on a screen smaller than the
window: all of it must be visible, the title bar that Qt draws itself on
Wayland included, with the scroll area showing the rest of the controls.

The compositor tells no client where its window is, so the client area is
found on the screen from a field turned silver (as in
wayland_session_test.py); it must lie wholly on the screen and leave room
above it for the title bar.

  WESTON_OUTPUT=320x240 run-in-wayland-session.sh /usr/bin/python3 wayland_small_screen_test.py \\
      PROGRAM ARTEFACT_DIR
"""
import os
import shutil

import pyatspi

from orbisan_atspi import TestFailure, wait_for
from wayland_session_test import WaylandWindow, check_still_running, rgb_pixels, run_as_script, running_program

# Less than any title bar that Qt draws, more than a border.
TITLE_BAR_AT_LEAST = 16


def main(program, artefacts):
    with running_program(program, artefacts) as (proc, app, frame):
        window = WaylandWindow(app, artefacts)
        window.reference = window.steady_shot()
        screen_width, screen_height, _ = rgb_pixels(window.reference)
        window.edit_assistively("F(e/d,a)", lambda editor: editor.setTextContents("1"), "1")
        window.locate_by_silver("F(e/d,a)")
        shutil.copy(window.shot(), os.path.join(artefacts, "wayland-small-screen.png"))
        client = frame.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        left, top = window.offset[0] + client.x, window.offset[1] + client.y
        print(f"screen {screen_width}x{screen_height}: client area {client.width}x{client.height} at {left},{top}")
        if left < 0 or left + client.width > screen_width or top + client.height > screen_height:
            raise TestFailure("the client area runs off the screen")
        if top < TITLE_BAR_AT_LEAST:
            raise TestFailure(f"only {top} pixels above the client area: the title bar is off the screen")
        check_still_running(proc)
    print("Wayland small-screen test passed: title bar and whole client area on the screen")


if __name__ == "__main__":
    run_as_script("Wayland small-screen test", main)
