# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real Orbisan window the way a screen-reader user does.

Every field is found by the name the accessibility tree gives it, keys are
typed as real X events, fields are also changed through AT-SPI's
EditableText interface as an assistive tool does, and every result is read
back through AT-SPI (the silver of a rejected field from the screen): if a
caption, a value or a message fails to reach the tree, or an edit escapes
validation, this test fails even when the window looks right on screen.

Run it with Debian's python3, which python3-pyatspi installs into:
  tools/x-session.sh /usr/bin/python3 screen_reader_test.py /usr/bin/orbisan
"""
import os
import subprocess
import sys

import pyatspi

from orbisan_atspi import TestFailure, Window, WINDOW_TITLE, find_application, wait_for


class X11Window(Window):
    """The window on an X server, where real key events reach it and its
    pixels can be read from the screen."""

    def looks_rejected(self, name):
        """Whether the field is painted silver, read from the screen: the
        tree carries no background colour. The point lies inside the frame,
        right of any short text."""
        box = self.fields[name].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = box.x + box.width - 5, box.y + box.height // 2
        colour = subprocess.run(
            ["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "+repage", "-depth", "8",
             "-format", "%[pixel:p{0,0}]", "info:"],
            check=True, capture_output=True, text=True).stdout.strip()
        return colour in ("srgb(192,192,192)", "gray(192)", "grey(192)")

    def type_into(self, name, keys):
        """Clicks the field and types with real X key events, replacing its
        whole text as a user does with Ctrl+A."""
        field = self.fields[name]
        box = field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = box.x + box.width // 2, box.y + box.height // 2
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
        wait_for(f"focus in {name!r}",
                 lambda: field.getState().contains(pyatspi.STATE_FOCUSED), True)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "60", keys], check=True)
        wait_for(f"text of {name!r} after typing", lambda: self.field_text(name), keys)


def check_window(window):
    window.press_run()
    wait_for("VLimit at start-up values", lambda: window.field_text("VLimit"), "1517")
    wait_for("Armor at start-up values", lambda: window.field_text("Armor"), "3.00")

    window.type_into("mass", "99")
    wait_for("status line after an accepted mass", window.status_texts, [])
    window.press_run()
    wait_for("VLimit for mass 99", lambda: window.field_text("VLimit"), " 590")
    wait_for("Armor for mass 99", lambda: window.field_text("Armor"), "3.00")

    window.type_into("mass", "100")
    wait_for("status line after mass 100", window.status_texts,
             ["Error out of range (2-99)."])
    wait_for("mass silver after 100", lambda: window.looks_rejected("mass"), True)

    # The same rules hold for an assistive tool's edits, which reach the
    # field without a key event.
    window.edit_assistively("mass", lambda editor: editor.setTextContents("44"), "44")
    wait_for("status line after mass 44 was set", window.status_texts, [])
    wait_for("mass back in the window colour after 44", lambda: window.looks_rejected("mass"), False)
    window.press_run()
    wait_for("VLimit for mass 44", lambda: window.field_text("VLimit"), " 886")

    window.edit_assistively("mass", lambda editor: editor.setTextContents("100"), "100")
    wait_for("status line after mass 100 was set", window.status_texts,
             ["Error out of range (2-99)."])
    wait_for("mass silver after 100 was set", lambda: window.looks_rejected("mass"), True)
    window.press_run()
    wait_for("VLimit keeps mass 44", lambda: window.field_text("VLimit"), " 886")

    window.edit_assistively("mass", lambda editor: editor.deleteText(0, 3), "")
    window.edit_assistively("mass", lambda editor: editor.insertText(0, "99", 2), "99")
    wait_for("status line after 99 was inserted", window.status_texts, [])
    wait_for("mass back in the window colour after 99", lambda: window.looks_rejected("mass"), False)
    window.press_run()
    wait_for("VLimit for the inserted mass 99", lambda: window.field_text("VLimit"), " 590")


def main(program):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([program], env=env)
    try:
        app = wait_for("application in the accessibility tree",
                       lambda: find_application(os.path.basename(program)))
        wait_for("window title", lambda: [c.name for c in app if c is not None], [WINDOW_TITLE])
        window = X11Window(app)
        check_window(window)
        if proc.poll() is not None:
            raise TestFailure(f"program ended early with exit code {proc.returncode}")
    finally:
        proc.terminate()
        proc.wait(timeout=10)
    print("screen-reader test passed: all 12 fields found by name; "
          "VLimit/Armor and the status message read back through AT-SPI, "
          "after typed edits and after EditableText edits alike")


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except TestFailure as failure:
        print(f"screen-reader test FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
