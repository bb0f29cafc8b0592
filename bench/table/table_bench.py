# SPDX-License-Identifier: GPL-3.0-or-later
"""orbisan-table's speed and memory on files of random valid cases, beside
awk computing the same formulas in plain doubles on the same files in the
same run (the script a user would otherwise write).

    table_bench.py TABLE TABLE_CASES WORK_DIR [--rows 1000000,10000000] [--runs 3]

Files of cases are written once into WORK_DIR and kept for the next run.
Each file is read by orbisan-table and by awk in turn, RUNS times; the
median of each is reported: rows per second of processor time (user and
system, one core: both run on one thread), rows per second of wall time,
and the most resident memory. For the first file, the rows where awk's
texts differ from orbisan-table's are counted too.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def cases_file(generator, work, rows):
    path = os.path.join(work, f"cases-{rows}.csv")
    if not os.path.exists(path):
        with tempfile.NamedTemporaryFile(dir=work, delete=False) as partial:
            subprocess.run([generator, str(rows)], stdout=partial, check=True)
        os.replace(partial.name, path)
    return path


def measure(command, path, output):
    """Processor seconds, wall seconds, the most resident KiB and the status.
    GNU time starts the command: a child of this process would count the
    memory of the Python process it was forked from."""
    with open(path, "rb") as cases, tempfile.NamedTemporaryFile(mode="r") as report:
        status = subprocess.run(["/usr/bin/time", "-f", "%U %S %e %M", "-o", report.name, "--"] + command,
                                stdin=cases, stdout=output, env=dict(os.environ, LC_ALL="C")).returncode
        user, system, wall, resident = report.read().split()[-4:]
    return float(user) + float(system), float(wall), int(resident), status


def differing_rows(table, awk, path):
    """Rows whose five result texts differ between the two."""
    with tempfile.TemporaryFile() as ours, tempfile.TemporaryFile() as theirs:
        measure(table, path, ours)
        measure(awk, path, theirs)
        ours.seek(0)
        theirs.seek(0)
        count = 0
        for mine, other in zip(ours, theirs):
            if mine.split(b",")[-6:] != other.split(b",")[-6:]:
                count += 1
        return count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("table")
    parser.add_argument("generator")
    parser.add_argument("work")
    parser.add_argument("--rows", default="1000000,10000000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--awk", default="awk")
    options = parser.parse_args()
    os.makedirs(options.work, exist_ok=True)
    table = [options.table]
    awk = [options.awk, "-f", os.path.join(HERE, "table.awk")]
    awk_name = os.path.basename(os.path.realpath(subprocess.run(
        ["sh", "-c", f"command -v {options.awk}"], capture_output=True, text=True).stdout.strip()))
    failed = False
    for index, rows in enumerate(int(r) for r in options.rows.split(",")):
        path = cases_file(options.generator, options.work, rows)
        figures = {"orbisan-table": [], awk_name: []}
        with open(os.devnull, "wb") as null:
            for _ in range(options.runs):
                for name, command in (("orbisan-table", table), (awk_name, awk)):
                    cpu, wall, resident, status = measure(command, path, null)
                    if status != 0:
                        print(f"{name} ended with status {status} on {path}", file=sys.stderr)
                        failed = True
                    figures[name].append((cpu, wall, resident))
        print(f"-- {rows} rows, {os.path.getsize(path) / 1e6:.0f} MB, median of {options.runs} runs")
        rates = {}
        for name, runs in figures.items():
            cpu = statistics.median(run[0] for run in runs)
            wall = statistics.median(run[1] for run in runs)
            resident = max(run[2] for run in runs)
            rates[name] = rows / cpu
            print(f"{name:>14}: {rows / cpu / 1e6:6.2f} M rows/s of processor time ({cpu:7.2f} s),"
                  f" {rows / wall / 1e6:6.2f} M rows/s of wall time, at most {resident * 1024 / 1e6:5.1f} MB resident")
        print(f"{'':>14}  orbisan-table is {rates['orbisan-table'] / rates[awk_name]:.1f} times as fast as {awk_name}")
        if index == 0:
            print(f"{'':>14}  {awk_name}'s texts differ from the window's in"
                  f" {differing_rows(table, awk, path)} of {rows} rows")
    print("(goals: at least 1 M rows/s on one core, at least as fast as awk, at most 8 MB resident at 10^7 rows)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
