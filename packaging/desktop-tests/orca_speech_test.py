# SPDX-License-Identifier: GPL-3.0-or-later
"""What a blind user hears from the Orbisan window, said by the Orca screen
reader itself. Orca runs on the session's X server and speaks through
speech-dispatcher into a null audio device; the window is driven with real X
key events only; every check reads the utterances that Orca writes to its
debug file as "SPEECH OUTPUT: '...'" lines.

Checked, in one run through the window by Tab:
- every field read whole when Tab reaches it;
- a rejected text's message heard once right after the keystroke, not again
  while further keystrokes keep it rejected, heard for another field, read
  with the field (on coming back to it, and by Orca's where-am-I command)
  while it stands, and gone once a text is accepted or a fault box has put
  the field back in the window colour;
- the results heard with their labels after Run and Compute, the focus
  staying on the button;
- the fault box heard as a dialog: its caption, its message, its OK button.

  tools/x-session.sh --private-home /usr/bin/python3 orca_speech_test.py PROGRAM ARTEFACT_DIR

The session needs a home of its own: Orca, speech-dispatcher and the bus
services that they start keep their settings there. Orca's and
speech-dispatcher's logs and the utterances stay in ARTEFACT_DIR.
"""
import os
import re
import shutil
import signal
import subprocess
import time
from contextlib import ExitStack

from orbisan_atspi import WINDOW_TITLE, TestFailure
from wayland_session_test import run_as_script

START_SECONDS = 30
# How long a step waits for what it expects before it counts as not heard,
# and how long Orca must stay silent before a step counts as finished.
HEARING_SECONDS = 5.0
QUIET_SECONDS = 0.5

MASS_MESSAGE = "Error out of range (2-99)."
DIAMETER_MESSAGE = "Error out of range (1-5)."
F_MESSAGE = "Error out of range (10000-90000)."
MESSAGES = (MASS_MESSAGE, DIAMETER_MESSAGE, F_MESSAGE)

# The line that Orca's speech module logs for each utterance, with the voice
# it chose after it.
SPEECH_LINE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?(?:\{.*\}|None)$")


class SpeechLog:
    """Orca's utterances, read from its debug file as Orca writes them."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.utterances = []
        self.last_heard = time.monotonic()

    def poll(self):
        try:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                data = log.read()
        except FileNotFoundError:
            return
        complete = data.rfind(b"\n") + 1
        self.offset += complete
        for line in data[:complete].decode("utf-8", "replace").splitlines():
            match = SPEECH_LINE.search(line)
            if match:
                self.utterances.append(match.group(1))
                self.last_heard = time.monotonic()

    def wait_for(self, utterance, seconds):
        """Where Orca said utterance among all it said, once it has."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.poll()
            if utterance in self.utterances:
                return self.utterances.index(utterance)
            time.sleep(0.1)
        raise TestFailure(f"Orca never said {utterance!r}; it said {self.utterances!r}")

    def heard_after(self, action, enough, since=None):
        """Runs action and returns what Orca said from then on (or from
        utterance number since): all of it, once what it said is
        enough(heard), or Orca has had HEARING_SECONDS to say it, and Orca
        has then fallen silent."""
        start = len(self.utterances) if since is None else since
        action()
        began = time.monotonic()
        while True:
            time.sleep(0.05)
            self.poll()
            now = time.monotonic()
            heard = self.utterances[start:]
            waited_enough = enough(heard) or now - began > HEARING_SECONDS
            if waited_enough and now - max(self.last_heard, began) >= QUIET_SECONDS:
                return heard
            if now - began > 4 * HEARING_SECONDS:
                return heard


def times_said(heard, text):
    """How many utterances carry text, alone or within more words."""
    return sum(text in utterance for utterance in heard)


def said_in_order(heard, expected):
    """Whether the expected utterances occur in heard in this order, each
    right after the one before."""
    expected = list(expected)
    if not expected:
        return True
    for start in range(len(heard) - len(expected) + 1):
        if heard[start:start + len(expected)] == expected:
            return True
    return False


def in_order(expected):
    return lambda heard: said_in_order(heard, expected)


class Report:
    """Every check's outcome; a failed check does not stop the run, so that
    one run shows every fault."""

    def __init__(self):
        self.passed = []
        self.failed = []

    def check(self, name, ok, heard):
        if ok:
            self.passed.append(name)
            print(f"ok      {name}")
        else:
            self.failed.append(name)
            print(f"FAILED  {name}\n        Orca said: {heard!r}")


def reading(label, text):
    """What Orca says when the focus enters a field whose text is selected."""
    return [f"{label} text.", f"{text} selected."]


class Keyboard:
    """Real key events, through the X server, into the focused window."""

    @staticmethod
    def press(*keys):
        return lambda: subprocess.run(["xdotool", "key", "--delay", "80", *keys], check=True)

    @staticmethod
    def type(text):
        return lambda: subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)


TAB = Keyboard.press("Tab")
BACK_TAB = Keyboard.press("shift+Tab")
RETURN = Keyboard.press("Return")
SPACE = Keyboard.press("space")
# Orca's where-am-I command in its desktop keyboard layout.
WHERE_AM_I = Keyboard.press("KP_Enter")
BACKSPACE = Keyboard.press("BackSpace")


def check_field_read(speech, report, action, label, text, message=None):
    """The field reached by action is read with its whole text, and with its
    message only while it stands rejected."""
    expected = reading(label, text) + ([message] if message else [])
    heard = speech.heard_after(action, in_order(expected))
    report.check(f"{label} read whole as {text!r}", said_in_order(heard, reading(label, text)), heard)
    if message:
        report.check(f"{label} read with its message while rejected", said_in_order(heard, expected), heard)
    else:
        report.check(f"{label} read without a message", not any(times_said(heard, m) for m in MESSAGES), heard)


def check_keystroke(speech, report, key, text, message, times_heard):
    """After one keystroke the field holds text; its message is heard
    times_heard times (once for a new rejection, not at all otherwise)."""
    heard = speech.heard_after(key, lambda heard: times_said(heard, message) >= times_heard)
    what = "heard once" if times_heard else "not heard"
    report.check(f"{text!r}: {message!r} {what}", times_said(heard, message) == times_heard, heard)


def check_where_am_i(speech, report, label, text, message=None):
    """Orca's where-am-I command reads the field with its message while the
    text is rejected, and without it once the text is accepted."""
    expected = [f"{label} text.", f"{text}."] + ([message] if message else [])
    heard = speech.heard_after(WHERE_AM_I, in_order(expected))
    state = "with its message" if message else "without a message"
    ok = said_in_order(heard, expected) and (message or not any(times_said(heard, m) for m in MESSAGES))
    report.check(f"where am I: {label} {text!r} {state}", ok, heard)


def check_rejections(speech, report):
    """In the mass field, then in the diameter field and back."""
    check_field_read(speech, report, TAB, "mass", "15")
    # Key, the text after it, how often the message is heard, and whether
    # where-am-I is asked then.
    steps = [
        (Keyboard.type("1"), "1", 1, False),     # rejected
        (Keyboard.type("5"), "15", 0, True),     # accepted
        (Keyboard.type("0"), "150", 1, False),   # rejected again
        (Keyboard.type("0"), "1500", 0, True),   # still rejected: no repeat
        (BACKSPACE, "150", 0, False),
        (BACKSPACE, "15", 0, True),              # accepted
    ]
    for key, text, times_heard, where_am_i in steps:
        check_keystroke(speech, report, key, f"mass {text}", MASS_MESSAGE, times_heard)
        if where_am_i:
            rejected = text != "15"
            check_where_am_i(speech, report, "mass", text, MASS_MESSAGE if rejected else None)

    check_field_read(speech, report, TAB, "diameter", "3.0")
    check_keystroke(speech, report, Keyboard.type("9"), "diameter 9", DIAMETER_MESSAGE, 1)
    check_keystroke(speech, report, Keyboard.type("."), "diameter 9.", DIAMETER_MESSAGE, 0)
    # Back to the accepted mass, then to the diameter left rejected.
    check_field_read(speech, report, BACK_TAB, "mass", "15")
    check_field_read(speech, report, TAB, "diameter", "9.", DIAMETER_MESSAGE)
    check_keystroke(speech, report, Keyboard.type("3"), "diameter 3", DIAMETER_MESSAGE, 0)


def check_button(speech, report, button, announcement, presses):
    """Tab reaches the button, and each key of presses presses it: each time
    the results are heard with their labels, the focus staying on the
    button, even when they are what they were."""
    heard = speech.heard_after(TAB, lambda heard: f"{button} push button." in heard)
    report.check(f"{button} reached by Tab", f"{button} push button." in heard, heard)
    for name, key in presses:
        heard = speech.heard_after(key, lambda heard: times_said(heard, announcement) > 0)
        report.check(f"{button} pressed with {name}: {announcement!r} heard once",
                     times_said(heard, announcement) == 1, heard)


def check_fault_box(speech, report, title):
    """An overflow typed key by key into F(e/d,a); then the box, and the
    field after it."""
    steps = [
        (Keyboard.type("1"), "1", 1),
        (Keyboard.type("e"), "1e", 0),
        (Keyboard.type("4"), "1e4", 0),   # 10000: accepted
        (Keyboard.type("0"), "1e40", 1),
    ]
    for key, text, times_heard in steps:
        check_keystroke(speech, report, key, f"F(e/d,a) {text}", F_MESSAGE, times_heard)
    box = [f"alert {title}.", "Floating point overflow.", "OK push button."]
    heard = speech.heard_after(Keyboard.type("0"), in_order(box))
    report.check("fault box heard as a dialog with caption, message and OK", said_in_order(heard, box), heard)
    # OK puts the focus back; the fault left the field in the window colour.
    after = ["F(e/d,a) text.", "1e400."]
    heard = speech.heard_after(RETURN, in_order(after))
    report.check("F(e/d,a) read whole as '1e400' after the box", said_in_order(heard, after), heard)
    report.check("F(e/d,a) without a message after the box", times_said(heard, F_MESSAGE) == 0, heard)
    # Rejected again under the message that still stands: the field turns silver.
    check_keystroke(speech, report, BACKSPACE, "F(e/d,a) 1e40 after the box", F_MESSAGE, 1)


def check_fields(speech, report, fields):
    for label, text in fields:
        check_field_read(speech, report, TAB, label, text)


def run_checks(speech, report, title):
    check_rejections(speech, report)
    check_fields(speech, report, [("e/d", "1.0"), ("tensile strength", "115000"), ("VLimit", "0")])
    check_button(speech, report, "Run", "VLimit 1517, Armor 3.00", [("Return", RETURN), ("Space", SPACE)])
    check_fields(speech, report, [("angle", "0"), ("Armor", "3.00"), ("BHN", "237"), ("Mean Dispersion", ".3")])
    heard = speech.heard_after(TAB, lambda heard: "Distance." in heard)
    report.check("Type reached by Tab", "Distance." in heard, heard)
    check_fields(speech, report, [("50% Zone", "0")])
    check_button(speech, report, "Compute", "Std. dev 0.376, 50% Zone 0.507", [("Return", RETURN)])
    # The last field, then round to the first.
    check_fields(speech, report, [("Std. dev", "0.376"), ("F(e/d,a)", "47000")])
    check_fault_box(speech, report, title)


def write_speech_settings(home):
    """speech-dispatcher's configuration for a machine without a sound card:
    the system's, with espeak-ng as the one output module and libao's null
    device as the audio output. Under its default audio output Orca stalls
    after its second utterance."""
    config = os.path.join(os.environ["XDG_CONFIG_HOME"], "speech-dispatcher")
    os.makedirs(config, exist_ok=True)
    with open("/etc/speech-dispatcher/speechd.conf") as system:
        settings = system.read()
    settings += ('\nAudioOutputMethod "libao"\n'
                 'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                 'DefaultModule espeak-ng\n')
    with open(os.path.join(config, "speechd.conf"), "w") as private:
        private.write(settings)
    with open(os.path.join(home, ".libao"), "w") as libao:
        libao.write("default_driver=null\n")
    return config


def write_orca_settings(home):
    """Orca's preferences folder, whose customizations file Orca runs at
    start-up: it makes the debug file line-buffered, so that each utterance
    can be read as soon as it is said."""
    prefs = os.path.join(home, "orca")
    os.makedirs(prefs, exist_ok=True)
    with open(os.path.join(prefs, "orca-customizations.py"), "w") as custom:
        custom.write("from orca import debug\n"
                     "if debug.debugFile:\n"
                     "    debug.debugFile.reconfigure(line_buffering=True)\n")
    return prefs


def wait_for_path(path, what, process):
    deadline = time.monotonic() + START_SECONDS
    while not os.path.exists(path):
        if process.poll() is not None:
            raise TestFailure(f"{what} ended at start-up with exit code {process.returncode}")
        if time.monotonic() > deadline:
            raise TestFailure(f"{what} did not create {path}")
        time.sleep(0.1)


def started(stack, command, log_path, env=None, stop=signal.SIGTERM):
    """A process that is ended with stop when the stack unwinds, whatever
    happens, and with SIGKILL if stop has not ended it soon."""
    log = stack.enter_context(open(log_path, "w"))
    process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env)
    stack.callback(end, process, stop)
    return process


def end(process, stop):
    if process.poll() is not None:
        return
    process.send_signal(stop)
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_speech_server(stack, home, artefacts):
    config = write_speech_settings(home)
    server = started(stack, ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config],
                     os.path.join(artefacts, "speech-dispatcher.log"))
    # Orca starts a server of its own unless it finds this one's socket.
    socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
    wait_for_path(socket, "speech-dispatcher", server)


def start_orca(stack, home, artefacts):
    debug_file = os.path.join(artefacts, "orca-debug.out")
    if os.path.exists(debug_file):
        os.remove(debug_file)
    # Role names and Orca's own words in English, whatever the desktop's language.
    env = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="")
    # Orca ignores SIGTERM while it waits for events.
    orca = started(stack, ["orca", "--user-prefs", write_orca_settings(home), "--debug-file", debug_file],
                   os.path.join(artefacts, "orca.log"), env, stop=signal.SIGKILL)
    speech = SpeechLog(debug_file)
    speech.wait_for("Screen reader on.", START_SECONDS)
    return orca, speech


def start_program(stack, program, artefacts, speech):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    started(stack, [program], os.path.join(artefacts, "orbisan.log"), env)
    found = subprocess.run(["timeout", str(START_SECONDS), "xdotool", "search", "--sync", "--onlyvisible",
                            "--name", f"^{re.escape(WINDOW_TITLE)}$"], capture_output=True, text=True)
    windows = found.stdout.split()
    if not windows:
        raise TestFailure(f"no window titled {WINDOW_TITLE!r}")
    # No window manager runs here to give the new window the focus.
    subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], check=True)
    return speech.wait_for(f"{WINDOW_TITLE} frame.", START_SECONDS)


def write_transcript(speech, path):
    speech.poll()
    with open(path, "w") as transcript:
        transcript.writelines(f"{utterance}\n" for utterance in speech.utterances)


def running_orcas():
    """Orca processes of this user: Orca refuses to start beside one."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm") as comm:
                name = comm.read().strip()
            owner = os.stat(f"/proc/{entry}").st_uid
        except OSError:
            continue
        if name == "orca" and owner == os.getuid():
            found.append(int(entry))
    return found


def private_home_for_orca():
    """The session's private home, once it is sure that an Orca of our own
    can start there and speak: the tools are installed and no other Orca
    runs for this user."""
    home = os.environ["HOME"]
    if not os.environ.get("XDG_CONFIG_HOME", "").startswith(home) or not os.environ.get("XDG_RUNTIME_DIR"):
        raise TestFailure("run this under tools/x-session.sh --private-home")
    for tool in ("orca", "speech-dispatcher", "xdotool"):
        if shutil.which(tool) is None:
            raise TestFailure(f"missing {tool}: run tools/install-deps.sh")
    if running_orcas():
        raise TestFailure(f"Orca already runs for this user (process {running_orcas()}), "
                          "and a second one would not start")
    return home


def main(program, artefacts):
    os.makedirs(artefacts, exist_ok=True)
    home = private_home_for_orca()
    report = Report()
    with ExitStack() as stack:
        start_speech_server(stack, home, artefacts)
        orca, speech = start_orca(stack, home, artefacts)
        stack.callback(write_transcript, speech, os.path.join(artefacts, "orca-speech.txt"))
        window_heard = start_program(stack, program, artefacts, speech)
        first = reading("F(e/d,a)", "47000")
        heard = speech.heard_after(lambda: None, in_order(first), since=window_heard)
        report.check("F(e/d,a) read whole as '47000' at start-up", said_in_order(heard, first), heard)
        run_checks(speech, report, os.path.basename(program))
        if orca.poll() is not None:
            raise TestFailure(f"Orca ended during the test with exit code {orca.returncode}")
    summary = f"{len(report.passed)} passed, {len(report.failed)} failed"
    if report.failed:
        raise TestFailure(f"{summary}: " + "; ".join(report.failed))
    print(f"Orca speech test passed: {summary}")


if __name__ == "__main__":
    run_as_script("Orca speech test", main)
