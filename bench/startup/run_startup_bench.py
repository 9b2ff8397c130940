#!/usr/bin/env python3
"""Compares Keyturn's start-up with a minimal Qt program showing an empty dialog.

Usage: run_startup_bench.py BUILD_DIR [RUNS]

Starts bench/startup/startup_keyturn and startup_empty_dialog in turn, RUNS
times each (default 30, interleaved so that a busy moment of the machine falls
on all of them alike), on the offscreen platform unless QT_QPA_PLATFORM says
otherwise. For each run it takes the time from just before the process starts
to the moment the first frame of its window has been drawn whole, and the
process's peak resident memory. It prints the medians with their quartile
spread, and Keyturn's ratio to each yardstick; the goal is 1.2 at most
against the empty dialog.
The second yardstick, "dialog + label", is the same minimal program with one
static text: the first text drawn loads the fonts, a cost an empty dialog never
has and any dialog with text cannot avoid.
Keyturn runs over the stand-in client, with its settings in a scratch folder.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

GOAL = 1.2


def run_once(command, env):
    program = command[0]
    started = time.time_ns()
    child = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True)
    output = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    shown = [int(line.split()[1]) for line in output.splitlines() if line.startswith("shown ")]
    if child.returncode != 0 or not shown:
        raise SystemExit("%s did not show its window (status %d)" % (program, child.returncode))
    return (shown[0] - started) / 1e6, usage.ru_maxrss


def median_and_spread(values):
    """The median and the distance between the first and third quartiles."""
    values = sorted(values)
    if len(values) < 2:
        return values[0], 0.0
    first, _, third = statistics.quantiles(values, n=4)
    return statistics.median(values), third - first


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 30
    here = os.path.join(build, "bench", "startup")
    empty = os.path.join(here, "startup_empty_dialog")
    programs = {
        "keyturn": [os.path.join(here, "startup_keyturn")],
        "empty dialog": [empty],
        "dialog + label": [empty, "--label"],
    }
    with tempfile.TemporaryDirectory(prefix="keyturn-startup-") as scratch:
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                   XDG_RUNTIME_DIR=scratch)
        env.setdefault("QT_QPA_PLATFORM", "offscreen")
        sim = os.path.join(build, "sim", "libocisim.so")
        if os.path.exists(sim):
            env["ZEL_OCI_LIBRARY"] = sim
        samples = {name: [] for name in programs}
        for name, program in programs.items():  # warm the file cache
            run_once(program, env)
        for _ in range(runs):
            for name, program in programs.items():
                samples[name].append(run_once(program, env))

    summary = {name: (median_and_spread(s[0] for s in runs_),
                      median_and_spread(s[1] for s in runs_))
               for name, runs_ in samples.items()}
    print("platform %s, %d runs each: medians (quartile spread)" % (env["QT_QPA_PLATFORM"], runs))
    print("%-26s %18s %22s" % ("", "first frame (ms)", "peak RSS (KiB)"))
    for name, ((shown, shown_spread), (rss, rss_spread)) in summary.items():
        print("%-26s %10.1f (%5.1f) %14d (%5d)" % (name, shown, shown_spread, rss, rss_spread))
    k_time, k_rss = summary["keyturn"][0][0], summary["keyturn"][1][0]
    for name in ("empty dialog", "dialog + label"):
        time_ratio = k_time / summary[name][0][0]
        rss_ratio = k_rss / summary[name][1][0]
        verdict = "met" if time_ratio <= GOAL and rss_ratio <= GOAL else "not met"
        print("%-26s %18.2f %22.2f   goal <= %.1f: %s" % (
            "keyturn / " + name, time_ratio, rss_ratio, GOAL, verdict))
    return 0


if __name__ == "__main__":
    sys.exit(main())
