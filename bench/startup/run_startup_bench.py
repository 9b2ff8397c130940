#!/usr/bin/env python3
"""Compares Keyturn's start-up with plain Qt programs.

Usage: run_startup_bench.py BUILD_DIR [RUNS]

Starts the programs of bench/startup in turn, RUNS times each (default 20,
interleaved so that a busy moment of the machine falls on all of them alike),
on the offscreen platform unless QT_QPA_PLATFORM says otherwise. For each run
it takes the time from just before the process starts to the moment the first
frame of its window has been drawn whole, and the process's resident memory a
second after that, when whatever was put off until after the first frame is
done. It prints the medians with their quartile spread, and Keyturn's ratios to
the floors, the same controls built by hand in plain Qt: over the stand-in
client against the floor that loads and initialises the same client, as every
program of this kind must, and without a client against the floor without one.
The goal is 1.05 at most for both.
The empty dialog and the dialog with one static text show what Qt itself costs:
the first text drawn loads the fonts, which an empty dialog never does.
Keyturn runs with its settings in a scratch folder.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

GOAL = 1.05
FLOOR = "hand-built controls"
CLIENT_FLOOR = "hand-built controls, stand-in client"


def run_once(program_and_env, env):
    command, own_env = program_and_env
    env = dict(env, **own_env)
    program = command[0]
    started = time.time_ns()
    child = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True)
    output = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    said = dict(line.split() for line in output.splitlines()
                if line.startswith(("shown ", "resident ")))
    if child.returncode != 0 or "shown" not in said or "resident" not in said:
        raise SystemExit("%s did not show its window (status %d)" % (program, child.returncode))
    return (int(said["shown"]) - started) / 1e6, int(said["resident"])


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
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 20
    here = os.path.join(build, "bench", "startup")
    keyturn = [os.path.join(here, "startup_keyturn")]
    hand_built = os.path.join(here, "startup_hand_built")
    empty = os.path.join(here, "startup_empty_dialog")
    sim = os.path.join(build, "sim", "libocisim.so")
    with tempfile.TemporaryDirectory(prefix="keyturn-startup-") as scratch:
        programs = {
            "keyturn, stand-in client": (keyturn, {"ZEL_OCI_LIBRARY": sim}),
            "keyturn, no client": (keyturn, {"ZEL_OCI_LIBRARY": os.path.join(scratch, "none.so"),
                                             "LD_LIBRARY_PATH": "", "ORACLE_HOME": ""}),
            CLIENT_FLOOR: ([hand_built, "--client"], {"ZEL_OCI_LIBRARY": sim}),
            FLOOR: ([hand_built], {}),
            "empty dialog": ([empty], {}),
            "dialog + label": ([empty, "--label"], {}),
        }
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                   XDG_RUNTIME_DIR=scratch)
        env.setdefault("QT_QPA_PLATFORM", "offscreen")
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
    print("%-36s %18s %22s" % ("", "first frame (ms)", "resident at 1 s (KiB)"))
    for name, ((shown, shown_spread), (rss, rss_spread)) in summary.items():
        print("%-36s %10.1f (%5.1f) %14d (%5d)" % (name, shown, shown_spread, rss, rss_spread))
    for name, floor in (("keyturn, stand-in client", CLIENT_FLOOR), ("keyturn, no client", FLOOR)):
        time_ratio = summary[name][0][0] / summary[floor][0][0]
        rss_ratio = summary[name][1][0] / summary[floor][1][0]
        verdict = "met" if time_ratio <= GOAL and rss_ratio <= GOAL else "not met"
        print("%-36s %18.2f %22.2f   goal <= %.2f: %s" % (
            name + " / its floor", time_ratio, rss_ratio, GOAL, verdict))
    return 0


if __name__ == "__main__":
    sys.exit(main())
