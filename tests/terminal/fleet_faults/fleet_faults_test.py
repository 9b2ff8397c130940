#!/usr/bin/env python3
"""keyturn on a fleet whose client misbehaves: however a run is ended, hung or flooded,
every database is accounted for, no process of keyturn is left behind, and no change
is made that is not reported.

Usage: fleet_faults_test.py CASE..., each a test's name without its "test_".
"""

import os
import re
import resource
import signal
import sys
import termios
import threading
import time
import unittest

from fleet import (ADMIN_PASSWORD, LOCK, Fleet, Keyturn, Terminal, alive, blocks,
                   closes_and_blocks, forks_and_blocks, json_objects, kill_session, lines_of,
                   locked_pages, processes_left, screen, session_processes, sleeps, writes)

# What the lines and objects are told by, loosely, one place each.
NOT_STARTED = "not started"
INTERRUPTED = "interrupted"
UNCERTAIN = "may or may not"
TIMED_OUT = "no answer within"
NOT_LOCKED = "not locked"
SUMMARY = re.compile(r"^\d+ (changed|ready to change)\b.*\bfailed\b", re.M)
PROGRESS = re.compile(r"\d+/\d+ done")
STARTED, INTERRUPTED_FIELD, UNCERTAIN_FIELD = "started", "interrupted", "uncertain"

# Seconds a loaded machine may add to what should take none.
MARGIN = 10
# How long a slow database takes to answer: long enough to be caught in it, and to
# outlive by far the grace that processes_left gives the processes of a run that ended.
SLOW = 12
# keyturn's whole parent memory, whatever a child sends it.
MEMORY_BOUND_KIB = 200 * 1024

# --jobs 2: DONE has changed, SENT waits with its change sent, ATTACHING waits for its
# attach, and the two LATER have not been started when the run is ended.
INTERRUPTED_RUN = ["DONE", "SENT", "ATTACHING", "LATER1", "LATER2"]
INTERRUPTED_MISBEHAVING = {"SENT": sleeps(SLOW, at="change"), "ATTACHING": sleeps(SLOW)}


class FleetFaults(unittest.TestCase):
    def fleet(self, aliases, misbehaving=None, **kwargs):
        fleet = Fleet(aliases, misbehaving, **kwargs)
        self.addCleanup(fleet.remove)
        return fleet

    def keyturn(self, fleet, args, stdin_text=ADMIN_PASSWORD + "\n", **kwargs):
        run = Keyturn(fleet, [*args, "--passwords-from-stdin"], stdin_text, **kwargs)
        self.addCleanup(kill_session, run.process.pid)
        return run

    def terminal(self, fleet, args, **kwargs):
        terminal = Terminal(fleet, args, **kwargs)
        self.addCleanup(terminal.close)
        return terminal

    def let_leftovers_end(self, session, seconds=SLOW + MARGIN):
        """Whatever keyturn left behind goes on to its end, to see what it does there."""
        deadline = time.monotonic() + seconds
        while session_processes(session) and time.monotonic() < deadline:
            time.sleep(0.1)

    def assert_no_process_left(self, session):
        with self.subTest("no process of keyturn left"):
            self.assertEqual(processes_left(session), [])

    # The interrupted run, as a text and as JSON.

    def assert_every_database_said(self, text):
        said = {alias: " ".join(lines_of(alias, text)) for alias in INTERRUPTED_RUN}
        with self.subTest("every database accounted for", said=said):
            self.assertIn("changed", said["DONE"])
            self.assertIn(UNCERTAIN, said["SENT"])
            self.assertIn(INTERRUPTED, said["ATTACHING"])
            self.assertNotIn(UNCERTAIN, said["ATTACHING"])
            for alias in ("LATER1", "LATER2"):
                self.assertIn(NOT_STARTED, said[alias])
        with self.subTest("the summary"):
            self.assertRegex(text, SUMMARY)

    def assert_every_object(self, text):
        objects = {o.get("alias"): o for o in json_objects(text)}
        with self.subTest("one object per database", objects=objects):
            self.assertEqual(len(json_objects(text)), len(INTERRUPTED_RUN))
            self.assertEqual(sorted(objects), sorted(INTERRUPTED_RUN))
            self.assertTrue(objects["DONE"]["changed"])
            for alias, uncertain in (("SENT", True), ("ATTACHING", False)):
                self.assertFalse(objects[alias]["ok"], alias)
                self.assertIs(objects[alias].get(INTERRUPTED_FIELD), True, alias)
                self.assertIs(objects[alias].get(UNCERTAIN_FIELD), uncertain, alias)
            for alias in ("LATER1", "LATER2"):
                self.assertIs(objects[alias].get(STARTED), False, alias)

    def assert_interrupted_honestly(self, ended_by):
        for output in ("lines", "--json"):
            with self.subTest(output=output):
                fleet = self.fleet(INTERRUPTED_RUN, INTERRUPTED_MISBEHAVING)
                run = self.keyturn(fleet, LOCK + ["-d", ",".join(INTERRUPTED_RUN), "--jobs", "2"]
                                   + (["--json"] if output == "--json" else []))
                fleet.misbehaving_pid("SENT")
                fleet.misbehaving_pid("ATTACHING")
                run.signal(ended_by)
                status = run.wait(MARGIN)
                self.assert_no_process_left(run.process.pid)
                self.let_leftovers_end(run.process.pid)
                with self.subTest("the conventional status"):
                    self.assertEqual(status, 128 + ended_by)
                if output == "--json":
                    self.assert_every_object(run.out.text)
                else:
                    self.assert_every_database_said(run.out.text + run.err.text)
                with self.subTest("no change made after keyturn ended"):
                    self.assertEqual(fleet.changed(), ["DONE"])

    def test_sigterm_mid_run(self):
        self.assert_interrupted_honestly(signal.SIGTERM)

    def test_sigint_mid_run(self):
        self.assert_interrupted_honestly(signal.SIGINT)

    def test_sighup_mid_run(self):
        self.assert_interrupted_honestly(signal.SIGHUP)

    def test_sigkill_to_keyturn_ends_its_children(self):
        # As subprocess.run(timeout=...) ends keyturn: SIGKILL to it alone.
        fleet = self.fleet(["SENT", "SILENT"], {"SENT": sleeps(SLOW, at="change"),
                                                "SILENT": blocks()})
        timeout = 3
        run = self.keyturn(fleet, LOCK + ["-d", "SENT,SILENT", "--timeout", str(timeout)])
        children = [fleet.misbehaving_pid(alias) for alias in ("SENT", "SILENT")]
        silent_since = time.monotonic()
        run.process.kill()
        run.wait(MARGIN)
        self.assert_no_process_left(run.process.pid)
        with self.subTest("the silent database's child does not outlive its --timeout"):
            deadline = silent_since + timeout + MARGIN
            while alive(children[1]) and time.monotonic() < deadline:
                time.sleep(0.05)
            self.assertFalse(alive(children[1]))
        self.let_leftovers_end(run.process.pid)
        with self.subTest("no change made after keyturn ended"):
            self.assertEqual(fleet.changed(), [])

    def test_ctrl_c_mid_run_on_a_terminal(self):
        fleet = self.fleet(INTERRUPTED_RUN, INTERRUPTED_MISBEHAVING)
        terminal = self.terminal(fleet, LOCK + ["-d", ",".join(INTERRUPTED_RUN), "--jobs", "2"])
        terminal.expect(b"Administrator password for SYSTEM: ")
        terminal.type(ADMIN_PASSWORD.encode() + b"\n")
        fleet.misbehaving_pid("SENT")
        fleet.misbehaving_pid("ATTACHING")
        terminal.type(b"\x03")
        status = terminal.finish(MARGIN)
        self.assert_no_process_left(terminal.process.pid)
        self.let_leftovers_end(terminal.process.pid)
        with self.subTest("the conventional status"):
            self.assertEqual(status, 128 + signal.SIGINT)
        with self.subTest("the terminal as it was"):
            self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode)
        self.assert_every_database_said("\n".join(screen(terminal.output)))
        with self.subTest("no change made after keyturn ended"):
            self.assertEqual(fleet.changed(), ["DONE"])

    def test_ctrl_c_at_each_prompt_of_a_fleet_run(self):
        prompts = [b"Administrator password for SYSTEM: ", b"New password for SCOTT: ",
                   b"Repeat the new password: "]
        answers = [ADMIN_PASSWORD.encode(), b"Fleet-Pass-1", b"Fleet-Pass-1"]
        for at, prompt in enumerate(prompts):
            with self.subTest(prompt=prompt):
                # A database marks its attach, so that a contact shows.
                fleet = self.fleet(["DB1", "DB2"], {"DB1": sleeps(0), "DB2": sleeps(0)})
                terminal = self.terminal(fleet, ["alter", "SCOTT", "-d", "DB1,DB2", "--dba",
                                                 "SYSTEM", "--password", "--jobs", "2"])
                for earlier, answer in zip(prompts[:at], answers[:at]):
                    terminal.expect(earlier)
                    terminal.type(answer + b"\n")
                terminal.expect(prompt)
                terminal.type(b"half\x03")
                self.assertEqual(terminal.finish(MARGIN), 128 + signal.SIGINT)
                self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode)
                self.assertTrue(termios.tcgetattr(terminal.slave)[3] & termios.ECHO)
                self.assertFalse(any(os.path.exists(fleet.mark(a)) for a in ("DB1", "DB2")),
                                 "a database was contacted")
                self.assertEqual(fleet.changed(), [])

    # --timeout against clients that would defeat it.

    def assert_timeout_holds(self, holder):
        timeout = 6
        fast = ["FAST1", "FAST2", "FAST3"]
        fleet = self.fleet(["HOLDER", *fast], dict({alias: sleeps(1) for alias in fast},
                                                   HOLDER=holder))
        run = self.keyturn(fleet, LOCK + ["-d", ",".join(["HOLDER", *fast]), "--jobs", "4",
                                          "--timeout", str(timeout)])
        status = run.wait(timeout + MARGIN)
        with self.subTest("the run ends within its timeout"):
            self.assertEqual(status, 1, "still running %.0f s after its timeout" % MARGIN
                             if status is None else run.err.text)
        with self.subTest("the others' lines are printed as they finish"):
            printed = {line.split(":")[0]: at for at, line in run.out.lines}
            for alias in fast:
                self.assertLess(printed.get(alias, float("inf")), timeout, alias)
        with self.subTest("the holder is reported"):
            self.assertIn(TIMED_OUT, " ".join(lines_of("HOLDER", run.err.text)))
        self.assert_no_process_left(run.process.pid)
        self.let_leftovers_end(run.process.pid)
        with self.subTest("the others changed, the holder not"):
            self.assertEqual(fleet.changed(), fast)

    def test_timeout_holds_when_a_client_closes_its_descriptors(self):
        self.assert_timeout_holds(closes_and_blocks())

    def test_timeout_holds_when_a_grandchild_keeps_the_pipe_open(self):
        self.assert_timeout_holds(forks_and_blocks(grandchild_seconds=3 * MARGIN))

    # Messages from a child that the parent must not trust.

    def assert_one_database_fails(self, *message):
        aliases = ["BAD", "GOOD1", "GOOD2"]
        fleet = self.fleet(aliases, {"BAD": writes(*message)})
        run = self.keyturn(fleet, LOCK + ["-d", ",".join(aliases), "--jobs", "1"])
        peak = watch_memory(run.process.pid, MEMORY_BOUND_KIB)
        status = run.wait(3 * MARGIN)
        with self.subTest("the parent's memory stays bounded"):
            children = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
            self.assertLess(max(peak(), children), MEMORY_BOUND_KIB)
        with self.subTest("the bad database fails with a line, the others go on"):
            self.assertEqual(status, 1, run.err.text)
            self.assertTrue(lines_of("BAD", run.err.text), run.err.text)
            self.assertEqual([line.split(":")[0] for line in run.out.text.splitlines()],
                             ["GOOD1", "GOOD2", "2 changed, 1 failed"])
        self.assert_no_process_left(run.process.pid)
        self.let_leftovers_end(run.process.pid)
        with self.subTest("the others changed"):
            self.assertEqual(fleet.changed(), ["GOOD1", "GOOD2"])

    def test_a_report_of_the_wrong_shape(self):
        self.assert_one_database_fails('{"report":5}\n')

    def test_a_finished_message_without_its_fields(self):
        self.assert_one_database_fails('{"finished":{}}\n')

    def test_garbage(self):
        self.assert_one_database_fails("\x01garbage{[\"\n", "not json at all\n")

    def test_an_unknown_message(self):
        self.assert_one_database_fails('{"hello":{"kind":1}}\n')

    def test_a_message_of_a_gibibyte(self):
        self.assert_one_database_fails('{"report":{"kind":1,"text":"', ("x", 1 << 30),
                                       '","code":0}}\n')

    def test_a_low_descriptor_limit_makes_databases_wait_not_fail(self):
        aliases = ["DB%03d" % i for i in range(100)]
        fleet = self.fleet(aliases, answer_delay_ms=300)
        limit = (64, 64)
        run = self.keyturn(fleet, LOCK + ["-d", ",".join(aliases), "--jobs", "200"],
                           limits=[(resource.RLIMIT_NOFILE, limit)])
        status = run.wait(6 * MARGIN)
        self.assertEqual(status, 0, "".join(run.err.text.splitlines(True)[:3]))
        self.assertEqual(run.out.text.splitlines()[-1], "100 changed, 0 failed")
        self.assertEqual(fleet.changed(), aliases)

    def test_each_child_locks_its_secrets(self):
        # The pages that hold the passwords in the parent hold the child's copies too, at
        # the same addresses: locked in the parent, they must be locked in the child again.
        if os.geteuid() != 0:
            self.skipTest("the hardened processes' memory maps are readable by root only")
        fleet = self.fleet(["HELD"], {"HELD": blocks()})
        run = self.keyturn(fleet, ["alter", "SCOTT", "-d", "HELD", "--dba", "SYSTEM",
                                   "--password"], "%s\nHeld-Pass-1\nHeld-Pass-1\n" % ADMIN_PASSWORD)
        child = fleet.misbehaving_pid("HELD")
        in_parent = locked_pages(run.process.pid)
        self.assertTrue(in_parent, "the parent locks no page")
        self.assertEqual(in_parent - locked_pages(child), set(),
                         "pages locked in the parent and not in its child")

    # Oracle 7 has no account locking.

    ORA7_LOCK = ["alter", "SCOTT", "--dba", "SYSTEM", "--password", "--lock"]
    ORA7_INPUT = "%s\nSeven-Pass-1\nSeven-Pass-1\n" % ADMIN_PASSWORD

    def test_ora7_password_and_lock_fails_saying_what_was_done(self):
        fleet = self.fleet(["ORA7"])
        run = self.keyturn(fleet, self.ORA7_LOCK + ["-d", "ORA7"], self.ORA7_INPUT)
        self.assertEqual(run.wait(MARGIN), 1, run.out.text)
        self.assertIn(NOT_LOCKED, " ".join(lines_of("ORA7", run.err.text)))
        self.assertEqual(fleet.changed(), ["ORA7"])
        self.assertFalse(fleet.scott("ORA7")["locked"])
        run = self.keyturn(fleet, self.ORA7_LOCK + ["-d", "ORA7", "--json"], self.ORA7_INPUT)
        self.assertEqual(run.wait(MARGIN), 1)
        [outcome] = json_objects(run.out.text)
        self.assertIs(outcome["ok"], False)
        self.assertIs(outcome["password"], True)
        self.assertIsNot(outcome["locked"], True)

    def test_ora7_dry_run_says_it_would_not_lock(self):
        fleet = self.fleet(["DEMO", "ORA7"])
        run = self.keyturn(fleet, self.ORA7_LOCK + ["-d", "DEMO,ORA7", "--dry-run"],
                           self.ORA7_INPUT)
        self.assertEqual(run.wait(MARGIN), 1, run.out.text)
        self.assertIn(NOT_LOCKED, " ".join(lines_of("ORA7", run.out.text + run.err.text)))
        self.assertRegex(run.out.text, r"\b1 failed")
        self.assertEqual(fleet.changed(), [])

    # The progress line.

    PROGRESS_RUN = ["DB%d" % i for i in range(6)]

    def progress_fleet(self):
        return self.fleet(self.PROGRESS_RUN, {alias: sleeps(0.3 * (i + 1))
                                              for i, alias in enumerate(self.PROGRESS_RUN)})

    def test_one_progress_line_on_a_terminal(self):
        args = LOCK + ["-d", ",".join(self.PROGRESS_RUN), "--jobs", "3"]
        prompt = b"Administrator password for SYSTEM: "
        terminal = self.terminal(self.progress_fleet(), args)
        terminal.expect(prompt)
        terminal.type(ADMIN_PASSWORD.encode() + b"\n")
        self.assertEqual(terminal.finish(3 * MARGIN), 0, terminal.output)
        drawn = terminal.output.split(prompt, 1)[1]
        shown = set(PROGRESS.findall(drawn.decode(errors="replace")))
        self.assertGreater(len(shown), 1, "no progress line redrawn: %r" % drawn)
        # Erased before each database's line and the summary: the screen keeps those alone.
        lines = [line for line in screen(drawn) if line]
        self.assertEqual(sorted(line.split(":")[0] for line in lines[:-1]), self.PROGRESS_RUN)
        self.assertEqual(lines[-1], "6 changed, 0 failed")
        # On standard error: standard output, a pipe here, gets none of it.
        out = os.pipe()
        terminal = self.terminal(self.progress_fleet(), args, stdout=out[1])
        os.close(out[1])
        terminal.expect(prompt)
        terminal.type(ADMIN_PASSWORD.encode() + b"\n")
        self.assertEqual(terminal.finish(3 * MARGIN), 0, terminal.output)
        with os.fdopen(out[0], "rb") as piped:
            self.assertNotIn(b"\r", piped.read())
        self.assertRegex(terminal.output.decode(errors="replace"), PROGRESS)

    def test_no_progress_line_off_a_terminal(self):
        run = self.keyturn(self.progress_fleet(),
                           LOCK + ["-d", ",".join(self.PROGRESS_RUN), "--jobs", "3"])
        self.assertEqual(run.wait(3 * MARGIN), 0, run.err.text)
        self.assertNotRegex(run.err.text, PROGRESS)
        self.assertNotIn("\r", run.out.text + run.err.text)

    # The fixture itself.

    def test_the_fixture_misbehaves_only_where_told(self):
        fleet = self.fleet(["SLOW", "PLAIN"], {"SLOW": sleeps(1, at="change")})
        run = self.keyturn(fleet, LOCK + ["-d", "SLOW,PLAIN", "--jobs", "2", "--json"])
        self.assertEqual(run.wait(MARGIN), 0, run.err.text)
        self.assertGreater(fleet.misbehaving_pid("SLOW"), 0)
        [(plain_at, plain), (slow_at, slow)] = run.out.lines
        self.assertIn('"alias":"PLAIN"', plain)
        self.assertIn('"alias":"SLOW"', slow)
        self.assertGreaterEqual(slow_at - plain_at, 0.5)
        self.assertFalse(os.path.exists(fleet.mark("PLAIN")))
        self.assertEqual(fleet.changed(), ["PLAIN", "SLOW"])


def watch_memory(pid, bound_kib):
    """Samples `pid`'s resident memory until it ends, and ends its session once the
    memory passes `bound_kib`, before it can take the machine's; gives the peak seen."""
    peak = [0]

    def sample():
        while True:
            try:
                with open("/proc/%d/status" % pid) as status:
                    rss = [int(line.split()[1]) for line in status if line.startswith("VmRSS:")]
            except OSError:
                return
            if not rss:
                return
            peak[0] = max(peak[0], rss[0])
            if rss[0] > bound_kib:
                kill_session(pid)
                return
            time.sleep(0.01)

    threading.Thread(target=sample, daemon=True).start()
    return lambda: peak[0]


if __name__ == "__main__":
    names = ["test_" + case for case in sys.argv[1:]]
    suite = unittest.TestSuite(FleetFaults(name) for name in names) if names else \
        unittest.defaultTestLoader.loadTestsFromTestCase(FleetFaults)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
