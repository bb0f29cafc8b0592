"""Drives the real Orbisan window the way a screen-reader user does.

Every field is found by the name the accessibility tree gives it, keys are
typed as real X events, fields are also changed through AT-SPI's
EditableText interface as an assistive tool does, and every result is read
back through AT-SPI (the silver of a rejected field from the screen): if a
caption, a value or a message fails to reach the tree, or an edit escapes
validation, this test fails even when the window looks right on screen.

Run it with Debian's python3, which python3-pyatspi installs into:
  run-in-desktop-session.sh /usr/bin/python3 screen_reader_test.py /usr/bin/orbisan
"""
import os
import subprocess
import sys
import time

import pyatspi

WINDOW_TITLE = "Orbisan 1.0"
FIELD_NAMES = [
    "F(e/d,a)", "mass", "diameter", "e/d", "tensile strength", "VLimit",
    "angle", "Armor", "BHN", "Mean Dispersion", "50% Zone", "Std. dev",
]
FIELD_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY}
WAIT_SECONDS = 20


class TestFailure(Exception):
    pass


def wait_for(what, probe, expected=None):
    """Polls probe() until it returns expected (or anything truthy when
    expected is None), because X events and the tree update asynchronously."""
    deadline = time.monotonic() + WAIT_SECONDS
    seen = None
    while time.monotonic() < deadline:
        try:
            seen = probe()
        except Exception as error:  # the tree may be rebuilt under us
            seen = error
        if (seen == expected) if expected is not None else bool(seen):
            return seen
        time.sleep(0.1)
    want = "" if expected is None else f" {expected!r}"
    raise TestFailure(f"{what}: expected{want}, last seen {seen!r}")


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and app.name == name), None)


class Window:
    def __init__(self, app):
        self.app = app
        nodes = list(descendants(app))
        self.fields = {}
        for name in FIELD_NAMES:
            matches = [n for n in nodes if n.name == name and n.getRole() in FIELD_ROLES]
            if len(matches) != 1:
                raise TestFailure(f"field {name!r}: {len(matches)} entry fields carry this name")
            self.fields[name] = matches[0]
        self.run_button = self._one(nodes, "button 'Run'",
                                    lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Run")
        self.status_bar = self._one(nodes, "status bar",
                                    lambda n: n.getRole() == pyatspi.ROLE_STATUS_BAR)

    @staticmethod
    def _one(nodes, what, predicate):
        matches = [n for n in nodes if predicate(n)]
        if len(matches) != 1:
            raise TestFailure(f"{what}: found {len(matches)}")
        return matches[0]

    def field_text(self, name):
        return text_of(self.fields[name])

    def status_texts(self):
        """Every non-empty text on the status line, read through the Text
        interface where the element has one, else from its accessible name."""
        texts = []
        for node in [self.status_bar, *descendants(self.status_bar)]:
            has_text = "Text" in pyatspi.utils.listInterfaces(node)
            text = text_of(node) if has_text else node.name
            if text:
                texts.append(text)
        return texts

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

    def edit_assistively(self, name, edit, expected_text):
        """Changes the field through AT-SPI's EditableText interface, as a
        screen reader or voice control does: no key, no focus."""
        field = self.fields[name]
        if not edit(field.queryEditableText()):
            raise TestFailure(f"the EditableText call on {name!r} was refused")
        wait_for(f"text of {name!r} after an assistive edit", lambda: self.field_text(name), expected_text)

    def press_run(self):
        action = self.run_button.queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
        if "press" not in names:
            raise TestFailure(f"button 'Run' offers no press action, only {names}")
        action.doAction(names.index("press"))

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
        window = Window(app)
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
