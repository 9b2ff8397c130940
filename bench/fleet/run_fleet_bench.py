#!/usr/bin/env python3
"""keyturn on a fleet of stand-in databases: wall time and peak memory.

Usage: run_fleet_bench.py BUILD

Each database is a copy of the demo's DEMO, holding only the two accounts the run
uses, whose server takes 200 ms to answer an attach. The stand-in's store is a
folder with one file per database, so that, as at a real fleet, a change to one
database waits for no other. keyturn locks SCOTT on
64 of them with --jobs 1, 16 and 64, beside one database alone (the floor for
--jobs 64) and with one more database that never answers under --timeout 2. Memory is the peak, over the run, of the proportional
set size (Pss) of keyturn and its children together, sampled every 20 ms: the
children share the parent's pages until they write to them.
"""

import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import threading
import time

DELAY_MS = 200
FLEET = 64


def pss_kib(pid):
    try:
        with open("/proc/%d/smaps_rollup" % pid) as rollup:
            for line in rollup:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as listed:
            return [int(child) for child in listed.read().split()]
    except OSError:
        return []


def run(keyturn, env, aliases, jobs, timeout=60, extra=()):
    args = [keyturn, "alter", "SCOTT", "-d", ",".join(aliases), "--dba", "SYSTEM", "--lock",
            "--jobs", str(jobs), "--timeout", str(timeout), "--passwords-from-stdin", *extra]
    peak = [0]
    start = time.monotonic()
    process = subprocess.Popen(args, env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)

    def sample():
        while process.poll() is None:
            total = pss_kib(process.pid) + sum(pss_kib(child) for child in children(process.pid))
            peak[0] = max(peak[0], total)
            time.sleep(0.02)

    sampler = threading.Thread(target=sample)
    sampler.start()
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    process.communicate(b"manager\n")  # the demo administrator's published password
    elapsed = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    sampler.join()
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return elapsed, peak[0], cpu, process.returncode


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    keyturn = os.path.join(build, "src/terminal/keyturn")
    folder = tempfile.mkdtemp(prefix="keyturn-fleet-")
    try:
        with open(os.path.join(root, "sim/demo_state.json")) as demo:
            state = json.load(demo)
        demo = state["databases"]["DEMO"]
        template = dict(demo, answer_delay_ms=DELAY_MS,
                        accounts={name: demo["accounts"][name] for name in ("SCOTT", "SYSTEM")})
        fleet = ["DB%02d" % i for i in range(FLEET)]
        for name in fleet:
            state["databases"][name] = template
        state["databases"]["SILENT"] = dict(template, stops_answering_at="OCIServerAttach")
        store = os.path.join(folder, "store")
        env = dict(os.environ, OCISIM_STATE=store,
                   ZEL_OCI_LIBRARY=os.path.join(build, "sim/libocisim.so"))
        env.pop("OCISIM_LOG", None)

        def fresh():
            shutil.rmtree(store, ignore_errors=True)
            os.makedirs(os.path.join(store, "databases"))
            for name, database in state["databases"].items():
                with open(os.path.join(store, "databases", name + ".json"), "w") as out:
                    json.dump(database, out)
            with open(os.path.join(store, "store.json"), "w") as out:
                json.dump({key: value for key, value in state.items() if key != "databases"}, out)

        print("load average before: %.1f on %d cores" % (os.getloadavg()[0], os.cpu_count()))
        print("%-46s %7s %9s %7s %7s" % ("case", "time s", "peak MiB", "CPU s", "status"))
        results = {}
        cases = [("one database", fleet[:1], 1, 60),
                 ("64 databases, --jobs 1", fleet, 1, 60),
                 ("64 databases, --jobs 16", fleet, 16, 60),
                 ("64 databases, --jobs 64", fleet, 64, 60),
                 ("64 + 1 silent, --jobs 16 --timeout 2", fleet + ["SILENT"], 16, 2),
                 # No change is written: keyturn's own cost.
                 ("one database, --dry-run", fleet[:1], 1, 60, ["--dry-run"]),
                 ("64 databases, --jobs 64, --dry-run", fleet, 64, 60, ["--dry-run"])]
        for name, aliases, jobs, timeout, *extra in cases:
            fresh()
            elapsed, peak, cpu, status = run(keyturn, env, aliases, jobs, timeout,
                                             extra[0] if extra else ())
            results[name] = elapsed
            print("%-46s %7.2f %9.1f %7.2f %7d" % (name, elapsed, peak / 1024, cpu, status))
        ideal16 = (FLEET / 16) * DELAY_MS / 1000
        print()
        print("--jobs 16: %.2f x the ideal %.1f s (goal: at most 1.25)"
              % (results["64 databases, --jobs 16"] / ideal16, ideal16))
        print("--jobs 64: %.2f x one database (goal: at most 1.25)"
              % (results["64 databases, --jobs 64"] / results["one database"]))
        print("--jobs 64 --dry-run: %.2f x one database's dry run"
              % (results["64 databases, --jobs 64, --dry-run"] / results["one database, --dry-run"]))
        print("one silent database under --timeout 2 adds %.2f s (goal: at most 2.5)"
              % (results["64 + 1 silent, --jobs 16 --timeout 2"]
                 - results["64 databases, --jobs 16"]))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
