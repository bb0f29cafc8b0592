# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the real Orbisan window natively on Wayland and checks it through the
accessibility bus, the one way in that a compositor without input devices
leaves: no X tool works there. Texts are read through AT-SPI's Text
interface, buttons are pressed through their actions, fields are changed
through EditableText as an assistive tool does, and the silver of a rejected
field is read from the compositor's screenshots.

Weston's headless backend has no seat: no keyboard and no pointer, so no
window there is ever active and nothing can press the close button, which
Qt draws itself on Wayland. Keyboard focus, typed input and closing the
window with exit code 0 are checked by wayland_seat_test.py, under the same
compositor given a keyboard and a pointer.

Run it with Debian's python3, which python3-pyatspi installs into:
  run-in-wayland-session.sh /usr/bin/python3 wayland_session_test.py PROGRAM ARTEFACT_DIR

With --set-text NAME TEXT it only sets one field's text and returns when the
program has applied it; the test runs it apart because a fault box holds
that call open until the box is dismissed.
"""
import contextlib
import glob
import os
import shutil
import subprocess
import sysconfig
import sys
import tempfile

import pyatspi

from orbisan_atspi import (APPLICATION_TITLE, WINDOW_TITLE, TestFailure, Window, descendants, do_action,
                           find_application, text_of, top_levels, wait_for)

INITIAL_TEXTS = {
    "F(e/d,a)": "47000", "mass": "15", "diameter": "3.0", "e/d": "1.0",
    "tensile strength": "115000", "VLimit": "0", "angle": "0", "Armor": "0",
    "BHN": "237", "Mean Dispersion": ".3", "50% Zone": "0", "Std. dev": "0",
}
CLIENT_SIZE = (319, 242)
SILVER = (192, 192, 192)
# What the sanitizer check's leak report leaves out on Wayland, with its reason.
WAYLAND_LEAKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "checks",
                             "sanitizers", "wayland-plugin.supp")


def screenshot(path):
    """The compositor's whole output, taken by weston's screenshooter."""
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run(["weston-screenshooter"], cwd=scratch, check=True, timeout=20)
        shots = glob.glob(os.path.join(scratch, "*.png"))
        if len(shots) != 1:
            raise TestFailure(f"the screenshooter wrote {len(shots)} pictures")
        shutil.move(shots[0], path)
    return path


def rgb_pixels(path):
    """The picture as (width, height, bytes of R, G, B per pixel)."""
    size = subprocess.run(["identify", "-format", "%w %h", path],
                          check=True, capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return int(size[0]), int(size[1]), raw


def new_silver_area(path, reference, width, height):
    """The bounding box (x, y, width, height) of a block of about width x
    height pixels that are silver in the picture and were not in the
    reference, or None. Only a change counts, for the window's frames use
    the same grey in places; and only rows and columns mostly silver, for
    the edges of changed text can come out that grey too."""
    columns, _, now = rgb_pixels(path)
    _, _, before = rgb_pixels(reference)
    silver = bytes(SILVER)
    rows = {}
    for index in range(0, len(now), 3):
        if now[index:index + 3] == silver and before[index:index + 3] != silver:
            rows.setdefault(index // 3 // columns, []).append(index // 3 % columns)
    rows = {y: xs for y, xs in rows.items() if len(xs) >= width // 2}
    counts = {}
    for xs in rows.values():
        for x in xs:
            counts[x] = counts.get(x, 0) + 1
    xs = [x for x, count in counts.items() if count >= height // 2]
    if not xs:
        return None
    return min(xs), min(rows), max(xs) - min(xs) + 1, max(rows) - min(rows) + 1


def pixel(path, x, y):
    width, _, raw = rgb_pixels(path)
    index = 3 * (y * width + x)
    return tuple(raw[index:index + 3])


class WaylandWindow(Window):
    """The window under a compositor that tells no client where its windows
    are: the field positions that AT-SPI gives are right relative to each
    other, and one silver field seen on the screen fixes where they are."""

    def __init__(self, app, artefacts):
        super().__init__(app)
        self.artefacts = artefacts
        self.offset = None
        self.shots = 0
        # The screen before any field turned silver.
        self.reference = None

    def shot(self):
        self.shots += 1
        return screenshot(os.path.join(self.artefacts, f"wayland-{self.shots:02}.png"))

    def steady_shot(self):
        """A screenshot once the window shows and has stopped changing: it
        may be mapped before it is painted."""
        def same_twice():
            first, second = self.shot(), self.shot()
            _, _, pixels = rgb_pixels(second)
            shows_more_than_background = pixels.count(pixels[:3]) * 3 < len(pixels)
            return second if shows_more_than_background and rgb_pixels(first)[2] == pixels else None
        return wait_for("the window painted and steady", same_twice)

    def extents(self, name):
        return self.fields[name].queryComponent().getExtents(pyatspi.WINDOW_COORDS)

    def locate_by_silver(self, name):
        """Finds the window on the screen from the one field that is silver."""
        box = self.extents(name)

        def found():
            seen = new_silver_area(self.shot(), self.reference, box.width, box.height)
            # The silver fills the field inside its frame.
            if seen and abs(seen[2] - box.width) <= 4 and abs(seen[3] - box.height) <= 4:
                return seen
            return None

        seen = wait_for(f"exactly one silver field, {name!r}", found)
        self.offset = (seen[0] + seen[2] // 2 - (box.x + box.width // 2),
                       seen[1] + seen[3] // 2 - (box.y + box.height // 2))

    def looks_rejected(self, name):
        box = self.extents(name)
        x = self.offset[0] + box.x + box.width - 5
        y = self.offset[1] + box.y + box.height // 2
        return pixel(self.shot(), x, y) == SILVER


def set_text_apart(name, text):
    """Sets a field's text from another process and returns that process."""
    return subprocess.Popen([sys.executable, os.path.abspath(__file__), "--set-text", name, text])


def check_start(window, frame):
    wait_for("texts at start-up", window.field_texts, INITIAL_TEXTS)
    wait_for("status line at start-up", window.status_texts, [])
    box = frame.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    if (box.width, box.height) != CLIENT_SIZE:
        raise TestFailure(f"client area {box.width}x{box.height}, expected {CLIENT_SIZE}")


def check_buttons(window):
    window.press("Run")
    wait_for("VLimit at start-up values", lambda: window.field_text("VLimit"), "1517")
    wait_for("Armor at start-up values", lambda: window.field_text("Armor"), "3.00")
    window.press("Compute")
    wait_for("50% Zone at start-up values", lambda: window.field_text("50% Zone"), "0.507")
    wait_for("Std. dev at start-up values", lambda: window.field_text("Std. dev"), "0.376")
    window.choose_type("Minutes")
    window.press("Compute")
    wait_for("50% Zone in minutes", lambda: window.field_text("50% Zone"), "0.148")
    wait_for("Std. dev in minutes", lambda: window.field_text("Std. dev"), "0.109")
    window.choose_type("Distance")


def check_edits(window):
    window.edit_assistively("mass", lambda editor: editor.setTextContents("99"), "99")
    wait_for("status line after mass 99", window.status_texts, [])
    window.press("Run")
    wait_for("VLimit for mass 99", lambda: window.field_text("VLimit"), " 590")

    window.edit_assistively("mass", lambda editor: editor.setTextContents("100"), "100")
    wait_for("status line after mass 100", window.status_texts, ["Error out of range (2-99)."])
    window.locate_by_silver("mass")
    window.press("Run")
    wait_for("VLimit keeps mass 99", lambda: window.field_text("VLimit"), " 590")

    window.edit_assistively("tensile strength", lambda editor: editor.setTextContents("95000"), "95000")
    wait_for("BHN for 95000", lambda: window.field_text("BHN"), "197")
    wait_for("status line after tensile 95000", window.status_texts, [])
    wait_for("mass stays silver", lambda: window.looks_rejected("mass"), True)
    window.edit_assistively("tensile strength", lambda editor: editor.setTextContents("80000"), "80000")
    wait_for("BHN emptied by 80000", lambda: window.field_text("BHN"), "")
    wait_for("status line after tensile 80000", window.status_texts,
             ["Error out of range (90000-273000)."])
    wait_for("tensile silver after 80000", lambda: window.looks_rejected("tensile strength"), True)


def label_texts(node):
    return [text_of(label) if "Text" in pyatspi.utils.listInterfaces(label) else label.name
            for label in descendants(node) if label.getRole() == pyatspi.ROLE_LABEL]


def fault_box(app):
    boxes = [child for child in top_levels(app) if child.name == APPLICATION_TITLE]
    return boxes[0] if len(boxes) == 1 else None


def check_fault(window, app, frame):
    # F(e/d,a) is silver first, to see the fault put it back in the window colour.
    window.edit_assistively("F(e/d,a)", lambda editor: editor.setTextContents("9999"), "9999")
    wait_for("F(e/d,a) silver after 9999", lambda: window.looks_rejected("F(e/d,a)"), True)
    status_before = window.status_texts()

    setter = set_text_apart("F(e/d,a)", "1e400")
    box = wait_for("the fault box", lambda: fault_box(app))
    texts = label_texts(box)
    if "Floating point overflow." not in texts:
        raise TestFailure(f"the fault box says {texts!r}")
    if box.getRole() not in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
        raise TestFailure(f"the fault box is a {box.getRoleName()}")
    buttons = [node for node in descendants(box) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    if [b.name for b in buttons] != ["OK"]:
        raise TestFailure(f"the fault box offers {[b.name for b in buttons]}, expected only OK")
    shutil.copy(window.shot(), os.path.join(window.artefacts, "wayland-fault-box.png"))
    # While the box shows, the handler that faulted has not gone on.
    wait_for("F(e/d,a) while the box shows", lambda: window.field_text("F(e/d,a)"), "1e400")
    wait_for("status line while the box shows", window.status_texts, status_before)

    do_action(buttons[0], "the fault box's OK", {"press"})
    wait_for("the fault box gone", lambda: [c.name for c in top_levels(app)], [WINDOW_TITLE])
    if setter.wait(timeout=20) != 0:
        raise TestFailure("setting 1e400 through EditableText failed")

    wait_for("F(e/d,a) keeps 1e400", lambda: window.field_text("F(e/d,a)"), "1e400")
    wait_for("F(e/d,a) back in the window colour", lambda: window.looks_rejected("F(e/d,a)"), False)
    wait_for("status line untouched by the fault", window.status_texts, status_before)
    window.press("Run")
    # The previous F coefficient and mass 99: the state kept its values, and
    # the arithmetic after the fault runs as at start-up.
    wait_for("VLimit with the previous F(e/d,a)", lambda: window.field_text("VLimit"), " 590")
    window.press("Compute")
    wait_for("50% Zone after the fault", lambda: window.field_text("50% Zone"), "0.507")


def set_text(name, text):
    app = wait_for("application in the accessibility tree", lambda: find_application(APPLICATION_TITLE))
    field = Window(app).fields[name]
    if not field.queryEditableText().setTextContents(text):
        raise TestFailure(f"setting {text!r} into {name!r} was refused")


def start_program(program, artefacts):
    """Starts the program natively on Wayland and waits for its window in
    the accessibility tree: returns the process, the application and the
    window's frame."""
    os.makedirs(artefacts, exist_ok=True)
    for old in glob.glob(os.path.join(artefacts, "wayland-*.png")):
        os.remove(old)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="wayland")
    for name in ("DISPLAY", "QT_SCALE_FACTOR"):
        env.pop(name, None)
    if "ASAN_OPTIONS" in env:
        # Quoted: the sanitizers split their options at spaces, colons and
        # commas, which a checkout's path may hold.
        suppressions = 'suppressions="%s"' % WAYLAND_LEAKS
        env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), suppressions]))
        # Qt's EGL integration unloads Mesa's driver before the leak check
        # runs, which then cannot name the driver's own allocations, nor
        # leave them out: preloaded, the driver stays mapped to the end.
        driver = "/usr/lib/%s/dri/swrast_dri.so" % sysconfig.get_config_var("MULTIARCH")
        if os.path.exists(driver):
            env["LD_PRELOAD"] = " ".join(filter(None, [env.get("LD_PRELOAD"), driver]))
            env["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
    with open(os.path.join(artefacts, "orbisan-wayland.log"), "w") as log:
        proc = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT)
    app = wait_for("application in the accessibility tree",
                   lambda: find_application(os.path.basename(program)))
    wait_for("window title", lambda: [c.name for c in top_levels(app)], [WINDOW_TITLE])
    return proc, app, top_levels(app)[0]


@contextlib.contextmanager
def running_program(program, artefacts):
    """The program on Wayland for the length of a block, ended at its end if
    it has not ended by itself: yields the process, the application and the
    window's frame."""
    proc = None
    try:
        proc, app, frame = start_program(program, artefacts)
        yield proc, app, frame
    finally:
        if proc is not None and proc.poll() is None:
            proc.terminate()
            proc.wait(timeout=10)


def check_still_running(proc):
    if proc.poll() is not None:
        raise TestFailure(f"program ended early with exit code {proc.returncode}")


def run_as_script(name, main):
    """Runs main(PROGRAM, ARTEFACT_DIR) from the command line; a failure is
    one line on standard error and exit code 1."""
    try:
        main(sys.argv[1], sys.argv[2])
    except TestFailure as failure:
        print(f"{name} FAILED: {failure}", file=sys.stderr)
        sys.exit(1)


def main(program, artefacts):
    with running_program(program, artefacts) as (proc, app, frame):
        window = WaylandWindow(app, artefacts)
        check_start(window, frame)
        window.reference = shutil.copy(window.steady_shot(), os.path.join(artefacts, "wayland-window.png"))
        check_buttons(window)
        check_edits(window)
        check_fault(window, app, frame)
        check_still_running(proc)
    print("Wayland test passed: start-up texts and client size, Run and Compute, "
          "EditableText edits with status, silver and BHN, the overflow box and what it leaves")


if __name__ == "__main__":
    if sys.argv[1] == "--set-text":
        set_text(sys.argv[2], sys.argv[3])
    else:
        run_as_script("Wayland test", main)
