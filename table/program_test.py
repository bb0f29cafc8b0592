# SPDX-License-Identifier: GPL-3.0-or-later
"""orbisan-table as a user runs it: through its arguments, standard streams
and exit status, files, pipes, a terminal and a full disk.

    python3 program_test.py [EMULATOR...] PROGRAM
"""
import os
import pty
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

PROGRAM = sys.argv[1:]
HEADER = "VLimit,Armor,BHN,Std. dev,50% Zone,status"
STARTUP = "1517,3.00,237,0.376,0.507,"
NO_RESULTS = ",,,,,,"

# Each case: a name, the arguments, standard input (None: /dev/null), the
# files it names (written to a scratch folder, which {dir} names), the
# standard output expected, a pattern the standard error must match in full
# ("" for silence), and the exit status.
CASES = [
    ("start-up case", [], "note\nfirst\n", {},
     f"note,{HEADER}\nfirst,{STARTUP}\n", "", 0),
    ("mass 16 at angle 60", [], "mass,angle\n16,60\n", {},
     f"mass,angle,{HEADER}\n16,60,2938,3.00,237,0.376,0.507,\n", "", 0),
    ("diameter before e/d", [], "diameter,e/d\n3.3,1.25\n", {},
     f"diameter,e/d,{HEADER}\n3.3,1.25,1957,4.13,237,0.376,0.507,\n", "", 0),
    ("e/d before diameter in the file, typed after it", [], "e/d,diameter\n1.25,3.3\n", {},
     f"e/d,diameter,{HEADER}\n1.25,3.3,1957,4.13,237,0.376,0.507,\n", "", 0),
    ("each dispersion type", [], "Type,Mean Dispersion\nDistance,.3\nMinutes,.3\nMils,.3\nMils,30\n", {},
     f"Type,Mean Dispersion,{HEADER}\nDistance,.3,{STARTUP}\nMinutes,.3,1517,3.00,237,0.109,0.148,\n"
     "Mils,.3,1517,3.00,237,0.369,0.498,\nMils,30,1517,3.00,237,36.924,49.809,\n", "", 0),
    ("rejected value among good rows", [], "mass,angle\n16,60\n100,0\n15,0\n", {},
     f"mass,angle,{HEADER}\n16,60,2938,3.00,237,0.376,0.507,\n100,0{NO_RESULTS}mass: Error out of range (2-99).\n"
     f"15,0,{STARTUP}\n", "", 1),
    ("the first rejection in tab order", [], 'angle,"F(e/d,a)"\n70,5\n', {},
     f'angle,"F(e/d,a)",{HEADER}\n70,5{NO_RESULTS}"F(e/d,a): Error out of range (10000-90000)."\n', "", 1),
    ("F(e/d,a) without its quotes", [], "F(e/d,a),mass\n47000,16\n", {},
     "", r'\(standard input\):1: the column name F\(e/d,a\) holds a comma: write it in quotes, "F\(e/d,a\)"\n', 2),
    ("hardness and its message", [], "tensile strength\n95000\n80000\n", {},
     f"tensile strength,{HEADER}\n95000,1517,3.00,197,0.376,0.507,\n"
     f"80000{NO_RESULTS}tensile strength: Error out of range (90000-273000).\n", "", 1),
    ("a number beyond the double range", [], '"F(e/d,a)"\n1e400\n47000\n', {},
     f'"F(e/d,a)",{HEADER}\n1e400{NO_RESULTS}Floating point overflow.\n47000,{STARTUP}\n', "", 1),
    ("a number beyond every range is only rejected", [], '"F(e/d,a)"\n1e6000\n', {},
     f'"F(e/d,a)",{HEADER}\n1e6000{NO_RESULTS}"F(e/d,a): Error out of range (10000-90000)."\n', "", 1),
    ("an unknown Type", [], "Type\nmils\n", {},
     f'Type,{HEADER}\nmils{NO_RESULTS}"Type: Error not Distance, Minutes or Mils."\n', "", 1),
    ("an empty angle is 0, an empty mass is rejected", [], "angle,mass\n,15\n0,\n", {},
     f"angle,mass,{HEADER}\n,15,{STARTUP}\n0,{NO_RESULTS}mass: Error out of range (2-99).\n", "", 1),
    ("the user's own columns are copied as they are", [], 'note,mass,"a, b"\n"say ""hi""",16,"x\ny"\n', {},
     f'note,mass,"a, b",{HEADER}\n"say ""hi""",16,"x\ny",1469,3.00,237,0.376,0.507,\n', "", 0),
    ("CRLF and a byte-order mark", [], "\ufeffmass,angle\r\n16,60\r\n", {},
     f"mass,angle,{HEADER}\n16,60,2938,3.00,237,0.376,0.507,\n", "", 0),
    ("name=value", ["mass=16", "angle=60"], None, {},
     f"mass,angle,{HEADER}\n16,60,2938,3.00,237,0.376,0.507,\n", "", 0),
    ("name=value rejected", ["mass=1"], None, {},
     f"mass,{HEADER}\n1{NO_RESULTS}mass: Error out of range (2-99).\n", "", 1),
    ("a sweep over the angle", ["--over", "angle=0:60:30", "mass=16"], None, {},
     f"mass,angle,{HEADER}\n16,0,1469,3.00,237,0.376,0.507,\n16,30,1696,3.00,237,0.376,0.507,\n"
     "16,60,2938,3.00,237,0.376,0.507,\n", "", 0),
    ("a sweep over e/d replaces the file's e/d", ["--over=e/d=1:5:2"], "diameter,e/d\n3.3,9\n", {},
     f"diameter,e/d,{HEADER}\n3.3,1,1750,3.30,237,0.376,0.507,\n3.3,3,3031,9.90,237,0.376,0.507,\n"
     "3.3,5,3913,16.50,237,0.376,0.507,\n", "", 0),
    ("a sweep past the field's range", ["--over", "angle=50:70:10"], "mass\n16\n", {},
     f"mass,angle,{HEADER}\n16,50,2285,3.00,237,0.376,0.507,\n16,60,2938,3.00,237,0.376,0.507,\n"
     f"16,70{NO_RESULTS}angle: Error out of range (0-60).\n", "", 1),
    ("files in turn, one header", ["{dir}/a.csv", "{dir}/b.csv"], None,
     {"a.csv": "mass\n16\n", "b.csv": "mass\n99\n"},
     f"mass,{HEADER}\n16,1469,3.00,237,0.376,0.507,\n99,590,3.00,237,0.376,0.507,\n", "", 0),
    ("a file with other columns", ["{dir}/a.csv", "{dir}/b.csv"], None,
     {"a.csv": "mass\n16\n", "b.csv": "angle\n60\n"},
     f"mass,{HEADER}\n16,1469,3.00,237,0.376,0.507,\n", r"\S*/b\.csv:1: the columns are not those of \S*/a\.csv\n", 2),
    ("a file that is missing", ["{dir}/none.csv", "{dir}/a.csv"], None, {"a.csv": "mass\n16\n"},
     f"mass,{HEADER}\n16,1469,3.00,237,0.376,0.507,\n",
     r"orbisan-table: cannot open \S*/none\.csv: No such file or directory\n", 2),
    ("a folder", ["{dir}"], None, {}, "", r"orbisan-table: cannot read \S*: Is a directory\n", 2),
    ("an unclosed quote", ["{dir}/q.csv"], None, {"q.csv": 'mass,note\n16,"open\n17,x\n'},
     f"mass,note,{HEADER}\n", r"\S*/q\.csv:2: a quoted field starts here and is never closed\n", 2),
    ("rows of another number of fields", ["{dir}/n.csv"], None, {"n.csv": "mass,angle\n16\n16,60\n1,2,3\n"},
     f"mass,angle,{HEADER}\n16,60,2938,3.00,237,0.376,0.507,\n",
     r"\S*/n\.csv:2: 1 field where the header has 2\n\S*/n\.csv:4: 3 fields where the header has 2\n", 2),
    ("an unknown column", ["{dir}/u.csv"], None, {"u.csv": "Mass\n16\n"},
     "", r'\S*/u\.csv:1: unknown column "Mass": did you mean "mass"\?\n', 2),
    ("a repeated column", ["{dir}/r.csv"], None, {"r.csv": "mass,angle,mass\n1,2,3\n"},
     "", r'\S*/r\.csv:1: column "mass" is named twice, as columns 1 and 3\n', 2),
    ("a result's name as a column", [], "mass,VLimit\n16,1\n", {},
     "", r'\(standard input\):1: column "VLimit" has the name of a result, which orbisan-table adds itself\n', 2),
    ("an empty file", ["{dir}/e.csv"], None, {"e.csv": ""},
     "", r"\S*/e\.csv:1: empty file: the first line must name the columns\n", 2),
    ("a NUL byte", [], "mass\n16\n1\x006\n17\n", {},
     f"mass,{HEADER}\n16,1469,3.00,237,0.376,0.507,\n17,1425,3.00,237,0.376,0.507,\n",
     r"\(standard input\):3: a NUL byte in field 1\n", 2),
    ("invalid UTF-8", ["{dir}/i.csv"], None, {"i.csv": b"mass,note\n16,\xff\n17,ok\n"},
     f"mass,note,{HEADER}\n17,ok,1425,3.00,237,0.376,0.507,\n", r"\S*/i\.csv:2: invalid UTF-8 in field 2\n", 2),
    ("a field of a megabyte", ["{dir}/m.csv"], None, {"m.csv": "mass,note\n16," + "x" * 1000000 + "\n17,ok\n"},
     f"mass,note,{HEADER}\n17,ok,1425,3.00,237,0.376,0.507,\n", r"\S*/m\.csv:2: field 2 is a megabyte or longer\n", 2),
    ("text after a closing quote", [], 'mass,note\n16,"a"b\n17,ok\n', {},
     f"mass,note,{HEADER}\n17,ok,1425,3.00,237,0.376,0.507,\n",
     r"\(standard input\):2: field 2 has text after its closing quote\n", 2),
    ("a file and a case at once", ["mass=16", "{dir}/a.csv"], None, {"a.csv": "mass\n16\n"},
     "", r"orbisan-table: give either files or NAME=VALUE cases, not both .*\n", 2),
    ("a misspelt name=value", ["dimeter=4"], None, {},
     "", r'orbisan-table: no input is named "dimeter" \(in dimeter=4\): did you mean "diameter"\? .*\n', 2),
    ("a name given twice", ["mass=16", "mass=17"], None, {}, "", r"orbisan-table: mass is given twice .*\n", 2),
    ("a swept name with a value", ["--over", "angle=0:60:1", "angle=30"], None, {},
     "", r"orbisan-table: angle takes the values of --over; give it no value of its own .*\n", 2),
    ("a bad range", ["--over", "angle=60:0:1", "mass=16"], None, {},
     "", r"orbisan-table: --over angle=60:0:1: the stop must not be below the start .*\n", 2),
    ("a sweep of something else", ["--over", "mass=2:99:1"], None, {},
     "", r"orbisan-table: --over takes angle=START:STOP:STEP or e/d=START:STOP:STEP, .*\n", 2),
    ("an unknown option", ["--verbose"], None, {}, "", r"orbisan-table: unknown option --verbose .*\n", 2),
    ("--version", ["--version"], None, {}, "orbisan-table 1.0.0\n", "", 0),
]


def run(arguments, text=None):
    """The program with text on its standard input, or /dev/null."""
    if text is None:
        return subprocess.run(PROGRAM + arguments, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    return subprocess.run(PROGRAM + arguments, input=text, capture_output=True, timeout=60)


def check_case(case, folder):
    name, arguments, stdin, files, stdout, stderr, status = case
    for file, text in files.items():
        with open(os.path.join(folder, file), "wb") as out:
            out.write(text if isinstance(text, bytes) else text.encode())
    arguments = [argument.replace("{dir}", folder) for argument in arguments]
    result = run(arguments, stdin.encode() if stdin is not None else None)
    problems = []
    if result.stdout.decode(errors="replace") != stdout:
        problems.append(f"standard output {result.stdout[:2000]!r}, not {stdout[:2000]!r}")
    if not re.fullmatch(stderr, result.stderr.decode(errors="replace"), re.DOTALL):
        problems.append(f"standard error {result.stderr[:2000]!r} does not match {stderr!r}")
    if result.returncode != status:
        problems.append(f"exit status {result.returncode}, not {status}")
    for file in files:
        os.remove(os.path.join(folder, file))
    return problems


def check_help():
    result = run(["--help"])
    text = result.stdout.decode()
    problems = []
    if result.returncode != 0 or not text.startswith("Usage: orbisan-table") or result.stderr:
        problems.append(f"--help: status {result.returncode}, {text[:80]!r}, {result.stderr!r}")
    return problems


def check_full_disk():
    with open("/dev/full", "wb") as full:
        result = subprocess.run(PROGRAM + ["mass=16"], stdout=full, stderr=subprocess.PIPE, timeout=60)
    if result.returncode != 2 or b"cannot write the output: No space left on device" not in result.stderr:
        return [f">/dev/full: status {result.returncode}, {result.stderr!r}"]
    return []


def check_reader_closes_early():
    # Far more rows than a pipe holds: the program must notice that nobody
    # reads them any more and say so, whatever SIGPIPE's disposition.
    process = subprocess.Popen(PROGRAM + ["--over", "angle=0:60:0.0001", "mass=16"], stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_DFL))
    first = process.stdout.readline()
    process.stdout.close()
    status = process.wait(timeout=60)
    stderr = process.stderr.read()
    if first != b"mass,angle," + HEADER.encode() + b"\n" or status != 2 or b"cannot write the output: Broken pipe" not in stderr:
        return [f"closed pipe: first line {first!r}, status {status}, {stderr!r}"]
    return []


def check_streaming():
    # A row's result must come out while the input is still open.
    process = subprocess.Popen(PROGRAM, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    process.stdin.write(b"mass,angle\n16,60\n")
    process.stdin.flush()
    seen = b""
    deadline = time.monotonic() + 30
    while seen.count(b"\n") < 2 and time.monotonic() < deadline:
        ready, _, _ = select.select([process.stdout], [], [], deadline - time.monotonic())
        if not ready:
            break
        seen += os.read(process.stdout.fileno(), 4096)
    process.stdin.write(b"99,0\n")
    process.stdin.close()
    rest = process.stdout.read()
    status = process.wait(timeout=30)
    stderr = process.stderr.read()
    expected = f"mass,angle,{HEADER}\n16,60,2938,3.00,237,0.376,0.507,\n".encode()
    if seen != expected or rest != b"99,0,590,3.00,237,0.376,0.507,\n" or status != 0 or stderr:
        return [f"streaming: before the input ended {seen!r}, after {rest!r}, status {status}, {stderr!r}"]
    return []


def check_terminal():
    # Standard input a terminal and no file named: a one-line hint at once,
    # never a wait for typing.
    leader, follower = pty.openpty()
    try:
        result = subprocess.run(PROGRAM, stdin=follower, capture_output=True, timeout=30)
    finally:
        os.close(leader)
        os.close(follower)
    lines = result.stderr.decode().splitlines()
    if result.returncode != 2 or result.stdout or len(lines) != 1 or "no input" not in lines[0]:
        return [f"terminal: status {result.returncode}, {result.stdout!r}, {result.stderr!r}"]
    return []


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for case in CASES:
            problems = check_case(case, folder)
            print(("FAIL " if problems else "ok   ") + case[0])
            for problem in problems:
                print("     " + problem)
            failures += bool(problems)
    for check in (check_help, check_full_disk, check_reader_closes_early, check_streaming, check_terminal):
        problems = check()
        print(("FAIL " if problems else "ok   ") + check.__name__)
        for problem in problems:
            print("     " + problem)
        failures += bool(problems)
    print(f"{len(CASES) + 5 - failures} of {len(CASES) + 5} passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
