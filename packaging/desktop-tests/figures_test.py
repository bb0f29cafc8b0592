# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks, in the real window on an X server, the figures that only the
extended-precision rules get right, one result pair for each dispersion
measure, a rejected field, and the overflow box with what it leaves behind.
Keys and clicks are real X input events aimed at the places the
accessibility tree gives; every text is read back through the accessibility
bus, and the silver of a rejected field from the screen.

The program may be started through a launcher, so that the same check runs
a cross-built program under an emulator:
  tools/x-session.sh /usr/bin/python3 figures_test.py ARTEFACT_DIR [LAUNCHER...] PROGRAM
  tools/x-session.sh /usr/bin/python3 figures_test.py shots qemu-aarch64-static build-arm64/ui/orbisan
It leaves two screenshots in ARTEFACT_DIR: window-2938.png, the window
showing VLimit "2938", and window-fault-box.png, the overflow box.
"""
import os
import subprocess
import sys
import time

import pyatspi

import orbisan_atspi
from orbisan_atspi import TestFailure, WINDOW_TITLE, expect_clean_exit, find_application, top_levels, wait_for
from screen_reader_test import X11Window
from wayland_session_test import fault_box, label_texts

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
# Under an emulator every answer of the window takes longer.
orbisan_atspi.WAIT_SECONDS = 60


def centre(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def click(node):
    x, y = centre(node)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "sleep", "0.1", "click", "1"], check=True)


def x_window(title):
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{title}$"],
                           capture_output=True, text=True, timeout=60, check=True)
    return found.stdout.split()[0]


def screenshot(window, path):
    """The window's pixels once two shots in a row agree: the text that the
    tree already reports may not be painted yet."""
    geometry = dict(line.split("=") for line in subprocess.run(
        ["xdotool", "getwindowgeometry", "--shell", window],
        capture_output=True, text=True, check=True).stdout.split())
    crop = f"{geometry['WIDTH']}x{geometry['HEIGHT']}+{geometry['X']}+{geometry['Y']}"

    def shot():
        subprocess.run(["import", "-window", "root", "-crop", crop, "+repage", path], check=True)
        with open(path, "rb") as picture:
            return picture.read()

    previous = shot()
    for _ in range(50):
        time.sleep(0.2)
        current = shot()
        if current == previous:
            return path
        previous = current
    raise TestFailure(f"the window did not stop changing for {path}")


class FiguresWindow(X11Window):
    def press(self, caption):
        click(self.buttons[caption])

    def choose_type(self, item):
        radio = next(node for node in orbisan_atspi.descendants(self.app)
                     if node.getRole() == pyatspi.ROLE_RADIO_BUTTON and node.name == item)
        click(radio)
        wait_for(f"{item!r} checked", lambda: radio.getState().contains(pyatspi.STATE_CHECKED), True)

    def expect(self, what, expected):
        """expected: {field name: text}; waits until every field shows its text."""
        wait_for(what, lambda: {name: self.field_text(name) for name in expected}, expected)


def check_limit_velocities(window, x_id, artefacts):
    window.press("Run")
    window.expect("start-up values", {"VLimit": "1517", "Armor": "3.00"})

    # Exact halves: plain double arithmetic ends just below them and shows
    # "2937" and "5875".
    window.type_into("mass", "16")
    window.type_into("angle", "60")
    window.press("Run")
    window.expect("mass 16 at angle 60", {"VLimit": "2938"})
    screenshot(x_id, os.path.join(artefacts, "window-2938.png"))

    window.type_into("F(e/d,a)", "47004")
    window.type_into("mass", "4")
    window.press("Run")
    window.expect("F 47004, mass 4, angle 60", {"VLimit": "5876"})


def check_rejected_field(window):
    window.type_into("mass", "100")
    wait_for("status line after mass 100", window.status_texts, ["Error out of range (2-99)."])
    wait_for("mass silver after 100", lambda: window.looks_rejected("mass"), True)
    # Typed key by key, "100" passes through "10", which is accepted: the
    # state keeps mass 10, the last accepted value.
    window.press("Run")
    window.expect("VLimit with the last accepted mass, 10", {"VLimit": "3716"})


def check_overflow_box(window, app, artefacts):
    field = window.fields["F(e/d,a)"]
    # "1e400" typed from the left would pass through "1e4", an accepted
    # 10000. From "400", Home, "1e", every text before the last is rejected.
    window.type_into("F(e/d,a)", "400")
    wait_for("status line after 400", window.status_texts, ["Error out of range (10000-90000)."])
    wait_for("F(e/d,a) silver after 400", lambda: window.looks_rejected("F(e/d,a)"), True)

    subprocess.run(["xdotool", "key", "Home", "type", "--delay", "60", "1e"], check=True)
    box = wait_for("the fault box", lambda: fault_box(app))
    texts = label_texts(box)
    if "Floating point overflow." not in texts:
        raise TestFailure(f"the fault box says {texts!r}")
    screenshot(x_window(orbisan_atspi.APPLICATION_TITLE), os.path.join(artefacts, "window-fault-box.png"))

    subprocess.run(["xdotool", "key", "Return"], check=True)
    wait_for("the fault box gone", lambda: [c.name for c in top_levels(app)], [WINDOW_TITLE])
    wait_for("focus back in F(e/d,a)", lambda: field.getState().contains(pyatspi.STATE_FOCUSED), True)
    window.expect("F(e/d,a) keeps the text that overflowed", {"F(e/d,a)": "1e400"})
    wait_for("F(e/d,a) in the window colour", lambda: window.looks_rejected("F(e/d,a)"), False)
    wait_for("status line as before the overflow", window.status_texts, ["Error out of range (10000-90000)."])
    wait_for("mass still silver", lambda: window.looks_rejected("mass"), True)
    # F 47004 and mass 10 are still in force, and the arithmetic runs as at
    # start-up again.
    window.press("Run")
    window.expect("VLimit after the overflow", {"VLimit": "3716"})


def check_thickness(window):
    window.type_into("diameter", "3.3")
    window.type_into("e/d", "1.25")
    window.press("Run")
    window.expect("Armor for diameter 3.3 then e/d 1.25", {"Armor": "4.13"})


def check_dispersion(window):
    for measure, std_dev, zone in (("Distance", "0.376", "0.507"),
                                   ("Minutes", "0.109", "0.148"),
                                   ("Mils", "0.369", "0.498")):
        if measure != "Distance":
            window.choose_type(measure)
        window.press("Compute")
        window.expect(f"mean dispersion .3 in {measure}", {"Std. dev": std_dev, "50% Zone": zone})


def close(proc, x_id):
    subprocess.run([sys.executable, os.path.join(TOOLS, "close-window.py"), x_id], check=True)
    expect_clean_exit(proc, "its window was closed", timeout=60)


def main(artefacts, command):
    os.makedirs(artefacts, exist_ok=True)
    program = os.path.basename(command[-1])
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    env.pop("QT_SCALE_FACTOR", None)
    started = time.monotonic()
    with open(os.path.join(artefacts, "orbisan.log"), "w") as log:
        proc = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        app = wait_for("application in the accessibility tree", lambda: find_application(program))
        wait_for("window title", lambda: [c.name for c in top_levels(app)], [WINDOW_TITLE])
        x_id = x_window(WINDOW_TITLE)
        print(f"window mapped after {time.monotonic() - started:.1f} s")
        window = FiguresWindow(app)
        check_limit_velocities(window, x_id, artefacts)
        check_rejected_field(window)
        check_overflow_box(window, app, artefacts)
        check_thickness(window)
        check_dispersion(window)
        close(proc, x_id)
    finally:
        if proc.poll() is None:
            proc.terminate()
            proc.wait(timeout=30)
    print(f"figures test passed in {time.monotonic() - started:.1f} s: VLimit 2938 and 5876, Armor 4.13, "
          "Std. dev and 50% Zone in each measure, mass 100 rejected, the overflow box and what it left; "
          f"screenshots in {artefacts}")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: figures_test.py ARTEFACT_DIR [LAUNCHER...] PROGRAM")
    try:
        main(sys.argv[1], sys.argv[2:])
    except TestFailure as failure:
        print(f"figures test FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
