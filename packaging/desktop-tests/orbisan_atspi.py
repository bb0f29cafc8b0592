# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds, reads and drives the Orbisan window through the accessibility bus
(AT-SPI), whatever the display: the helpers of the screen-reader test on X11
and of the end-to-end test on Wayland.
"""
import subprocess
import time

import pyatspi

WINDOW_TITLE = "Orbisan 1.0"
# The application title, which the fault box carries as its caption: the
# program's file name, since the program sets no title of its own.
APPLICATION_TITLE = "orbisan"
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
    expected is None), because input events and the tree update
    asynchronously."""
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


def expect_clean_exit(proc, after, timeout):
    """The program must end, with status 0, within timeout seconds of the
    user's closing act, which `after` names."""
    try:
        status = proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise TestFailure(f"the program did not end after {after}") from None
    if status != 0:
        raise TestFailure(f"exit code {status} after {after}")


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


def top_levels(app):
    return [child for child in app if child is not None]


def do_action(node, what, wanted):
    """Runs the first of the node's actions whose name is in wanted, as an
    assistive tool's "activate" does."""
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    chosen = next((n for n in names if n in wanted), None)
    if chosen is None:
        raise TestFailure(f"{what} offers none of the actions {sorted(wanted)}, only {names}")
    action.doAction(names.index(chosen))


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
        self.buttons = {
            caption: self._one(nodes, f"button {caption!r}",
                               lambda n, c=caption: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == c)
            for caption in ("Run", "Compute")}
        self.run_button = self.buttons["Run"]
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

    def field_texts(self):
        return {name: self.field_text(name) for name in FIELD_NAMES}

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

    def press(self, caption):
        do_action(self.buttons[caption], f"button {caption!r}", {"press"})

    def press_run(self):
        self.press("Run")

    def choose_type(self, item):
        radio = self._one(list(descendants(self.app)), f"radio button {item!r}",
                          lambda n: n.getRole() == pyatspi.ROLE_RADIO_BUTTON and n.name == item)
        do_action(radio, f"radio button {item!r}", {"toggle", "press", "click"})
        wait_for(f"{item!r} checked", lambda: radio.getState().contains(pyatspi.STATE_CHECKED), True)

    def edit_assistively(self, name, edit, expected_text):
        """Changes the field through AT-SPI's EditableText interface, as a
        screen reader or voice control does: no key, no focus."""
        field = self.fields[name]
        if not edit(field.queryEditableText()):
            raise TestFailure(f"the EditableText call on {name!r} was refused")
        wait_for(f"text of {name!r} after an assistive edit", lambda: self.field_text(name), expected_text)
