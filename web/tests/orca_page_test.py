# SPDX-License-Identifier: GPL-3.0-or-later
"""What a blind user hears from the calculator's page, said by the Orca
screen reader itself, in Chromium or in Firefox ESR. The browser shows the
page in a window on the session's X server, not headless, with its
accessibility on; Orca and speech-dispatcher run as in the window's Orca
test (packaging/desktop-tests/orca_speech_test.py), whose machinery this
test uses. The page is driven with real X key events only, and every check
reads the utterances that Orca writes to its debug file.

Checked, in one run through the page:
- a rejection heard once, at the key that causes it, with the field's name;
  not again at a further key that leaves it as it was, nor on moving on;
  read with its field on coming back to it; heard again where the form
  calls it news (it replaced another message on the status line);
- the results heard with their labels at each press of Run;
- the overflow box, 1e400 pasted, heard with its caption and message as it
  opens, dismissed with Enter and with Escape; after it the field read with
  nothing stale: neither a message nor the results said again;
- the page's messages and the same results as before heard after the box.

  tools/x-session.sh --private-home /usr/bin/python3 orca_page_test.py \\
      --browser chromium|firefox --page orbisan.html --artefacts DIR

Orca's and the browser's logs and the utterances stay in DIR.
"""
import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import time
from contextlib import ExitStack

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "packaging" / "desktop-tests"))
from orbisan_atspi import TestFailure  # noqa: E402
from orca_speech_test import (Keyboard, Report, private_home_for_orca, start_orca, start_speech_server,  # noqa: E402
                              started, write_transcript)

# A browser with a fresh profile takes a while to show its first page.
START_SECONDS = 90
# How long a step waits for what it expects, how long it listens for what
# must not be said, and how long Orca must stay silent before a step that
# heard what it expected counts as finished.
EXPECT_SECONDS = 15.0
SILENCE_SECONDS = 5.0
QUIET_SECONDS = 1.0

# The error box's caption: the application's title, as in the window's box.
BOX_CAPTION = "orbisan"
OVERFLOW = "Floating point overflow."
RESULTS = "VLimit 1517, Armor 3.00"
MESSAGES = {
    "F(e/d,a)": "Error out of range (10000-90000).",
    "mass": "Error out of range (2-99).",
    "diameter": "Error out of range (1-5).",
}
ANY_MESSAGE = "Error out of range"

TAB = Keyboard.press("Tab")
BACK_TAB = Keyboard.press("shift+Tab")
RETURN = Keyboard.press("Return")
SPACE = Keyboard.press("space")
ESCAPE = Keyboard.press("Escape")
BACKSPACE = Keyboard.press("BackSpace")
PASTE_OVER = Keyboard.press("ctrl+a", "ctrl+v")
COPY_ALL = Keyboard.press("ctrl+a", "ctrl+c")


def typed(text):
    return Keyboard.type(text)


def rejection(label):
    """A new rejection as the page has Orca say it: the message with the
    field's name."""
    return f"{label}: {MESSAGES[label]}"


def reading(label, text, rejected=False):
    """What Orca says when the focus enters a field whose text is selected,
    with the field's standing message while it is rejected."""
    said = [f"{label} entry {text} selected."]
    return said + [f"invalid entry: {MESSAGES[label]}"] if rejected else said


class Step:
    """One action and what Orca must say after it: the utterances of hear, in
    this order (others may come between); each text of once in exactly one
    utterance; no text of never in any. A step that expects nothing, or
    that must see nothing stale follow what it expects, listens for
    SILENCE_SECONDS."""

    def __init__(self, name, action, hear=(), once=(), never=(ANY_MESSAGE,), listen=False):
        self.name = name
        self.action = action
        self.hear = list(hear)
        self.once = list(once)
        self.never = list(never)
        self.listen = listen or not self.hear


def reach(name, action, label, text, rejected=False):
    """The focus reaches a field: read whole, with its standing message
    while it is rejected, and that message not said as news."""
    if not rejected:
        return Step(name, action, reading(label, text))
    return Step(name, action, reading(label, text, rejected=True), once=[MESSAGES[label]],
                never=[rejection(label)])


def heard_in_order(heard, expected):
    position = 0
    for utterance in heard:
        if position < len(expected) and utterance == expected[position]:
            position += 1
    return position == len(expected)


def times_said(heard, text):
    return sum(text in utterance for utterance in heard)


def hear(speech, step):
    """Runs the step's action and returns what Orca said from then on, once
    it has said what the step expects (or EXPECT_SECONDS have passed) and
    has then been silent for QUIET_SECONDS, or for SILENCE_SECONDS where
    the step listens."""
    start = len(speech.utterances)
    step.action()
    began = time.monotonic()
    heard_all_at = None
    while True:
        time.sleep(0.05)
        speech.poll()
        now = time.monotonic()
        heard = speech.utterances[start:]
        if heard_all_at is None and heard_in_order(heard, step.hear):
            heard_all_at = now
        if heard_all_at is None:
            if now - began > EXPECT_SECONDS:
                return heard
            continue
        quiet = now - max(speech.last_heard, heard_all_at)
        listened = now - heard_all_at
        if quiet >= QUIET_SECONDS and (not step.listen or listened >= SILENCE_SECONDS):
            return heard


def check(speech, report, step):
    heard = hear(speech, step)
    problems = []
    if not heard_in_order(heard, step.hear):
        problems.append(f"expected {step.hear!r} in this order")
    problems += [f"{text!r} said {times_said(heard, text)} times, not once"
                 for text in step.once if times_said(heard, text) != 1]
    problems += [f"{text!r} said" for text in step.never if times_said(heard, text)]
    report.check(step.name + (f" ({'; '.join(problems)})" if problems else ""), not problems, heard)


def rejections():
    """In the mass field, then the diameter field and back."""
    mass, diameter = MESSAGES["mass"], MESSAGES["diameter"]
    return [
        reach("Tab to mass", TAB, "mass", "15"),
        Step("mass 1: rejected, heard once with the field's name", typed("1"), [rejection("mass")], once=[mass],
             never=[]),
        Step("mass 15: accepted, nothing said", typed("5")),
        Step("mass 150: rejected anew, heard once", typed("0"), [rejection("mass")], once=[mass], never=[]),
        Step("mass 1500: still rejected, not said again", typed("0")),
        reach("Tab to diameter: mass's message not said again", TAB, "diameter", "3.0"),
        Step("diameter 9: rejected, heard once", typed("9"), [rejection("diameter")], once=[diameter], never=[]),
        reach("back to mass: read with its standing message", BACK_TAB, "mass", "1500", rejected=True),
        Step("mass 0: its message replaces diameter's on the status line, heard once", typed("0"),
             [rejection("mass")], once=[mass], never=[]),
        Step("mass emptied: still rejected, not said again", BACKSPACE),
        Step("mass 1: still rejected, not said again", typed("1")),
        Step("mass 15: accepted, nothing said", typed("5")),
    ]


def results():
    """On to Run, which is pressed twice: the same results are news again."""
    return [
        reach("Tab to diameter: read with its standing message", TAB, "diameter", "9", rejected=True),
        reach("Tab to e/d", TAB, "e/d", "1.0"),
        reach("Tab to tensile strength", TAB, "tensile strength", "115000"),
        reach("Tab to VLimit", TAB, "VLimit", "0"),
        Step("Tab to Run", TAB, ["Run push button."]),
        Step("Run with Return: the results heard once with their labels", RETURN, [RESULTS], once=[RESULTS]),
        Step("Run with Space: the same results heard once again", SPACE, [RESULTS], once=[RESULTS]),
    ]


def overflow_box(dismiss, key):
    """1e400 pasted over F(e/d,a): the box as it opens, and the field after
    it, with nothing stale said, the page's own results included."""
    return [
        Step(f"1e400 pasted: the box heard with its caption and message, once (then {dismiss})", PASTE_OVER,
             [f"{BOX_CAPTION} {OVERFLOW}"], once=[OVERFLOW]),
        Step(f"{dismiss}: back in F(e/d,a), nothing stale said", key, ["F(e/d,a) entry 1e400."],
             never=[ANY_MESSAGE, "VLimit", OVERFLOW], listen=True),
    ]


def to_run_and_back(after):
    """From F(e/d,a) to Run, pressed: the results that the page said last
    before the box are said again; then back to F(e/d,a)."""
    there = [reach("Tab to mass", TAB, "mass", "15"),
             reach("Tab to diameter", TAB, "diameter", "9", rejected=True),
             reach("Tab to e/d", TAB, "e/d", "1.0"),
             reach("Tab to tensile strength", TAB, "tensile strength", "115000"),
             reach("Tab to VLimit", TAB, "VLimit", "1e400"),
             Step("Tab to Run", TAB, ["Run push button."]),
             Step(f"Run {after}: the results heard once", RETURN, [RESULTS], once=[RESULTS])]
    back = [reach("back to VLimit", BACK_TAB, "VLimit", "1517"),
            reach("back to tensile strength", BACK_TAB, "tensile strength", "115000"),
            reach("back to e/d", BACK_TAB, "e/d", "1.0"),
            reach("back to diameter", BACK_TAB, "diameter", "9", rejected=True),
            reach("back to mass", BACK_TAB, "mass", "15"),
            reach("back to F(e/d,a)", BACK_TAB, "F(e/d,a)", "1e400")]
    return there + back


def faults():
    """The clipboard gets 1e400 from the VLimit field, which nothing reads;
    then the box twice, the second time after F(e/d,a) is rejected; between
    them, Run."""
    return [
        reach("back to VLimit", BACK_TAB, "VLimit", "1517"),
        Step("1e400 typed into VLimit", typed("1e400")),
        Step("1e400 copied", COPY_ALL),
        reach("back to tensile strength", BACK_TAB, "tensile strength", "115000"),
        reach("back to e/d", BACK_TAB, "e/d", "1.0"),
        reach("back to diameter", BACK_TAB, "diameter", "9", rejected=True),
        reach("back to mass", BACK_TAB, "mass", "15"),
        reach("back to F(e/d,a)", BACK_TAB, "F(e/d,a)", "47000"),
        *overflow_box("Enter", RETURN),
        *to_run_and_back("after the box"),
        Step("F(e/d,a) emptied after the box: rejected, heard once", BACKSPACE, [rejection("F(e/d,a)")],
             once=[MESSAGES["F(e/d,a)"]], never=[]),
        *overflow_box("Escape", ESCAPE),
    ]


FIREFOX_PREFERENCES = {
    # No first-run pages, questions or notices over the page.
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.policy.dataSubmissionPolicyBypassNotification": True,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.sessionstore.resume_from_crash": False,
    # No new-tab page loaded in the background: Orca hears it finish loading
    # and turns to browse mode, where keys are its own commands.
    "browser.newtab.preload": False,
    "browser.newtabpage.enabled": False,
}


def preference_value(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    return f'"{value}"'


def chromium_command(url, profile):
    command = ["/usr/bin/chromium", f"--user-data-dir={profile}", "--no-first-run", "--no-default-browser-check",
               "--password-store=basic", "--force-renderer-accessibility", "--window-position=0,0",
               "--window-size=1024,768"]
    # The sandbox refuses to start as root, which a container's CI is.
    if os.getuid() == 0:
        command.append("--no-sandbox")
    return command + [url], {}


def firefox_command(url, profile):
    with open(os.path.join(profile, "user.js"), "w") as prefs:
        prefs.writelines(f'user_pref("{name}", {preference_value(value)});\n'
                         for name, value in FIREFOX_PREFERENCES.items())
    return (["/usr/bin/firefox-esr", "--no-remote", "--profile", profile, url],
            {"GNOME_ACCESSIBILITY": "1"})


BROWSERS = {"chromium": chromium_command, "firefox": firefox_command}


def page_window():
    """The browser's window once its title is the page's. A search fails at
    once when a window that it looks at goes away meanwhile, as a browser's
    do while it starts, so it is tried again until the time is up."""
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Orbisan"],
                               capture_output=True, text=True)
        windows = found.stdout.split()
        if windows:
            return windows[0]
        time.sleep(0.2)
    return None


def start_browser(stack, browser, page, artefacts, speech):
    """The page in the browser's window, its first field focused: Orca has
    read it."""
    profile = os.path.join(os.environ["HOME"], f"{browser}-profile")
    os.makedirs(profile, exist_ok=True)
    command, extra_env = BROWSERS[browser](pathlib.Path(page).resolve().as_uri(), profile)
    if shutil.which(command[0]) is None:
        raise TestFailure(f"missing {command[0]}: run tools/install-deps.sh")
    started(stack, command, os.path.join(artefacts, f"{browser}.log"), dict(os.environ, **extra_env))
    window = page_window()
    if window is None:
        shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".", "getwindowname", "%@"],
                               capture_output=True, text=True).stdout.split("\n")
        raise TestFailure(f"{browser} showed no window titled Orbisan within {START_SECONDS} s, only "
                          f"{sorted(set(filter(None, shown)))}")
    # No window manager runs here to give the new window the focus.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    speech.wait_for(reading("F(e/d,a)", "47000")[0], START_SECONDS)
    # What the browser and Orca have still to say of the start, such as that
    # the page has loaded, is not the first key's.
    hear(speech, Step("start", lambda: None, never=[]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--browser", choices=sorted(BROWSERS), required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--artefacts", required=True)
    options = parser.parse_args()
    os.makedirs(options.artefacts, exist_ok=True)
    home = private_home_for_orca()
    report = Report()
    with ExitStack() as stack:
        start_speech_server(stack, home, options.artefacts)
        orca, speech = start_orca(stack, home, options.artefacts)
        stack.callback(write_transcript, speech, os.path.join(options.artefacts, "orca-speech.txt"))
        start_browser(stack, options.browser, options.page, options.artefacts, speech)
        for step in rejections() + results() + faults():
            check(speech, report, step)
        if orca.poll() is not None:
            raise TestFailure(f"Orca ended during the test with exit code {orca.returncode}")
    summary = f"{len(report.passed)} passed, {len(report.failed)} failed"
    if report.failed:
        raise TestFailure(f"{summary}: " + "; ".join(report.failed))
    print(f"Orca page test in {options.browser} passed: {summary}")


if __name__ == "__main__":
    try:
        main()
    except TestFailure as failure:
        print(f"Orca page test FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
