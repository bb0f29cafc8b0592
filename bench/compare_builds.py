#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sets the benchmark figures of the portable build beside the native ones.

  compare_builds.py NATIVE.json PORTABLE.json

Each file is Google Benchmark's JSON output (--benchmark_out) of the same
benchmark program built with ORBISAN_EXTENDED=native and =portable. With
repetitions, the medians are compared. Prints one line per benchmark and the
goals: a keystroke within 3 x native, a 1 MB text within 100 ms.
"""
import json
import sys


def medians(path):
    with open(path, encoding="utf-8") as source:
        runs = json.load(source)["benchmarks"]
    figures = {}
    has_aggregates = any(run.get("aggregate_name") == "median" for run in runs)
    for run in runs:
        if has_aggregates and run.get("aggregate_name") != "median":
            continue
        name = run.get("run_name", run["name"])
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[run.get("time_unit", "ns")]
        figures[name] = run["cpu_time"] * scale
    return figures


def readable(nanoseconds):
    for unit, size in (("ms", 1e6), ("us", 1e3)):
        if nanoseconds >= size:
            return f"{nanoseconds / size:.3g} {unit}"
    return f"{nanoseconds:.3g} ns"


def main(native_path, portable_path):
    native, portable = medians(native_path), medians(portable_path)
    print(f"{'benchmark':58} {'native':>10} {'portable':>10} {'ratio':>6}")
    verdicts = []
    for name, native_ns in native.items():
        if name not in portable:
            continue
        portable_ns = portable[name]
        ratio = portable_ns / native_ns
        print(f"{name:58} {readable(native_ns):>10} {readable(portable_ns):>10} {ratio:6.2f}")
        if "keystroke" in name:
            verdicts.append(f"keystroke: portable {ratio:.2f} x native (goal: at most 3)")
        if "1 MB" in name:
            verdicts.append(f"{name.split('/', 1)[1]}: portable {readable(portable_ns)} (goal: at most 100 ms)")
    for verdict in verdicts:
        print(verdict)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
