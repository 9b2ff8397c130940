#!/usr/bin/env python3
"""The built keyturn as a person or a script meets it.

Usage: keyturn_program_test.py SUITE, with KEYTURN, OCISIM, DEMO_STATE and MAN_PAGE
in the environment (the program, the stand-in client, the demo database's state and
the manual page's source).

TerminalPrompts runs keyturn on a pseudo-terminal that is its controlling terminal,
as a login shell's would be: nothing typed is echoed, the terminal's mode is restored
however the typing ends, Ctrl+Z and `fg` under a job-control shell ask again without
echo, the pages holding the passwords are locked, and no typed password shows in the
process's arguments or environment. Program checks what keyturn links and how it
behaves without a terminal or a client library, where the alias listing still reads
the files, with standard input that never ends, with standard output closed, and
where no memory may be locked; ManualPage that the page renders cleanly and names
every option.
"""

import fcntl
import os
import re
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

KEYTURN = os.environ["KEYTURN"]
OCISIM = os.environ["OCISIM"]
DEMO_STATE = os.environ["DEMO_STATE"]
MAN_PAGE = os.environ["MAN_PAGE"]

PASSWD_PROMPTS = [b"Current password for SCOTT: ", b"New password for SCOTT: ",
                  b"Repeat the new password: "]
PASSWD_ANSWERS = [b"tiger", b"Lion-Typed-2", b"Lion-Typed-2"]
ALTER_PROMPTS = [b"Administrator password for SYSTEM: ", b"New password for SCOTT: ",
                 b"Repeat the new password: "]
ALTER_ANSWERS = [b"manager", b"Bear-Typed-3", b"Bear-Typed-3"]
COMMANDS = {
    "passwd": (["passwd", "-d", "DEMO", "SCOTT"], PASSWD_PROMPTS, PASSWD_ANSWERS),
    "alter": (["alter", "SCOTT", "-d", "DEMO", "--dba", "SYSTEM", "--password"],
              ALTER_PROMPTS, ALTER_ANSWERS),
}


def skip_without_root(test, reason):
    """Skips a case that only root can make, saying why. Where the tests run as root, as
    CI runs them, every case can be made, so a skip there is a failure. (CI=true alone
    does not make one: contributors set it for their own runs of .ci/run.)"""
    if os.geteuid() == 0:
        test.fail("cannot run, though this run is root's: " + reason)
    test.skipTest(reason)


def may_lock_memory_beyond_its_limit():
    """Whether this process holds CAP_IPC_LOCK, which no RLIMIT_MEMLOCK binds."""
    with open("/proc/self/status") as status:
        effective = [line.split()[1] for line in status if line.startswith("CapEff:")]
    return bool(int(effective[0], 16) & (1 << 14))


class Database:
    """The demo database in a folder of its own, and the environment that names it."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="keyturn-")
        self.state = os.path.join(self.folder, "state.json")
        shutil.copy(DEMO_STATE, self.state)
        self.env = dict(os.environ, ZEL_OCI_LIBRARY=OCISIM, OCISIM_STATE=self.state)

    def read(self):
        with open(self.state, "rb") as state:
            return state.read()

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def job_shell(reports, orders, command):
    """What a job-control shell does for one foreground job, as far as Ctrl+Z goes.

    The job runs in a process group of its own that owns the terminal; started as the
    session's leader instead, it would be in an orphaned group, where the kernel drops
    the stop of Ctrl+Z. When the job stops, the shell takes the terminal back, writes
    "stopped" to `reports` and waits for a byte on `orders`; then, like bash before
    `fg`, it sets the terminal to its own mode again and continues the job in the
    foreground. It ends with the job's exit status.
    """
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    shell_mode = termios.tcgetattr(0)
    job = os.fork()
    if job == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(0, os.getpid())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        os.execv(command[0], command)
    try:
        os.setpgid(job, job)
    except PermissionError:
        pass  # the job has already made its group itself and gone on to exec
    while True:
        _, status = os.waitpid(job, os.WUNTRACED)
        if not os.WIFSTOPPED(status):
            sys.exit(os.waitstatus_to_exitcode(status) & 0xFF)
        os.tcsetpgrp(0, os.getpgrp())
        os.write(reports, b"stopped\n")
        os.read(orders, 1)
        termios.tcsetattr(0, termios.TCSANOW, shell_mode)
        os.tcsetpgrp(0, job)
        os.killpg(job, signal.SIGCONT)


class Terminal:
    """keyturn started on a new pseudo-terminal that is its controlling terminal, or with
    `job_control` as the one job of a shell on it."""

    def __init__(self, args, env, stdout=None, stderr=None, job_control=False):
        self.master, self.slave = os.openpty()
        self.mode = termios.tcgetattr(self.slave)
        self.output = b""
        slave = self.slave
        command = [KEYTURN, *args]
        self.reports = self.orders = None
        if job_control:
            self.reports, reports = os.pipe()
            orders, self.orders = os.pipe()
            command = [sys.executable, __file__, "job-shell", str(reports), str(orders), *command]

        def take_terminal():
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen(
            command, env=env, stdin=slave, stdout=slave if stdout is None else stdout,
            stderr=slave if stderr is None else stderr, preexec_fn=take_terminal,
            pass_fds=() if not job_control else (reports, orders))
        if job_control:
            os.close(reports)
            os.close(orders)

    def stopped(self, timeout=10):
        ready, _, _ = select.select([self.reports], [], [], timeout)
        return bool(ready) and os.read(self.reports, 100) == b"stopped\n"

    def fg(self):
        os.write(self.orders, b"f")

    def expect(self, text, timeout=10):
        deadline = time.monotonic() + timeout
        while text not in self.output:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("no %r in %r" % (text, self.output))
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    self.output += os.read(self.master, 4096)
                except OSError:  # the program is gone and the terminal hung up
                    raise AssertionError("no %r in %r" % (text, self.output))

    def type(self, text):
        os.write(self.master, text)

    def echoes(self):
        return bool(termios.tcgetattr(self.slave)[3] & termios.ECHO)

    def finish(self):
        status = self.process.wait(timeout=20)
        while select.select([self.master], [], [], 0.1)[0]:
            try:
                chunk = os.read(self.master, 4096)
            except OSError:
                break
            if not chunk:
                break
            self.output += chunk
        return status

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.master)
        os.close(self.slave)
        for end in (self.reports, self.orders):
            if end is not None:
                os.close(end)


class TerminalPrompts(unittest.TestCase):
    def setUp(self):
        self.database = Database()
        self.addCleanup(self.database.remove)

    def start(self, args, **kwargs):
        terminal = Terminal(args, self.database.env, **kwargs)
        self.addCleanup(terminal.close)
        return terminal

    def test_asks_without_echo_and_changes_the_password(self):
        for name, (args, prompts, answers) in COMMANDS.items():
            with self.subTest(name):
                terminal = self.start(args)
                for prompt, answer in zip(prompts, answers):
                    terminal.expect(prompt)
                    self.assertFalse(terminal.echoes(), prompt)
                    terminal.type(answer + b"\n")
                self.assertEqual(terminal.finish(), 0, terminal.output)
                self.assertIn(b"DEMO: contacting the database...", terminal.output)
                self.assertRegex(terminal.output, rb"DEMO: (Password|User SCOTT changed)")
                for answer in answers:
                    self.assertNotIn(answer, terminal.output)
                self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode)

    def test_restores_the_terminal_when_interrupted_at_each_prompt(self):
        for name, (args, prompts, answers) in COMMANDS.items():
            for at in range(len(prompts)):
                for how in ("Ctrl+C", "SIGTERM", "SIGUSR1", "SIGALRM"):
                    with self.subTest(command=name, prompt=prompts[at], by=how):
                        before = self.database.read()
                        terminal = self.start(args)
                        for prompt, answer in zip(prompts[:at], answers[:at]):
                            terminal.expect(prompt)
                            terminal.type(answer + b"\n")
                        terminal.expect(prompts[at])
                        terminal.type(b"half")
                        if how == "Ctrl+C":
                            terminal.type(b"\x03")
                            ended_by = signal.SIGINT
                        else:
                            time.sleep(0.05)  # lets "half" reach the terminal first
                            ended_by = getattr(signal, how)
                            terminal.process.send_signal(ended_by)
                        self.assertEqual(terminal.finish(), -ended_by)
                        self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode)
                        self.assertNotIn(b"half", terminal.output)
                        self.assertEqual(self.database.read(), before)

    def test_ctrl_z_gives_the_terminal_back_and_fg_asks_again_without_echo(self):
        for name, (args, prompts, answers) in COMMANDS.items():
            for at in range(len(prompts)):
                with self.subTest(command=name, prompt=prompts[at]):
                    # Each run changes the password it is asked for.
                    self.database = Database()
                    self.addCleanup(self.database.remove)
                    terminal = self.start(args, job_control=True)
                    for prompt, answer in zip(prompts[:at], answers[:at]):
                        terminal.expect(prompt)
                        terminal.type(answer + b"\n")
                    terminal.expect(prompts[at])
                    terminal.type(b"half")
                    terminal.type(b"\x1a")
                    self.assertTrue(terminal.stopped(), terminal.output)
                    self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode)
                    terminal.output = b""
                    terminal.fg()
                    terminal.expect(prompts[at])
                    self.assertFalse(terminal.echoes())
                    for answer, prompt in zip(answers[at:], prompts[at + 1:] + [None]):
                        terminal.type(answer + b"\n")
                        if prompt is not None:
                            terminal.expect(prompt)
                    self.assertEqual(terminal.finish(), 0, terminal.output)
                    self.assertNotIn(b"half", terminal.output)
                    self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode)

    def test_no_password_shows_in_the_arguments_or_the_environment(self):
        terminal = self.start(COMMANDS["passwd"][0])
        for prompt, answer in zip(PASSWD_PROMPTS[:2], PASSWD_ANSWERS[:2]):
            terminal.expect(prompt)
            terminal.type(answer + b"\n")
        terminal.expect(PASSWD_PROMPTS[2])
        proc = "/proc/%d/" % terminal.process.pid
        for name in ("cmdline", "environ"):
            try:
                with open(proc + name, "rb") as shown:
                    text = shown.read()
            except PermissionError:
                skip_without_root(self, "the hardened process's %s is readable by root only"
                                  % name)
            for answer in PASSWD_ANSWERS:
                self.assertNotIn(answer, text, name)
        with open(proc + "limits") as limits:
            core = [line for line in limits if line.startswith("Max core file size")]
        self.assertEqual(core[0].split()[4:6], ["0", "0"], "the process is not hardened")
        with open(proc + "status") as status:
            locked = [line.split()[1] for line in status if line.startswith("VmLck:")]
        self.assertGreater(int(locked[0]), 0, "no page is locked")
        with open(proc + "smaps") as smaps:
            flags = [line.split()[1:] for line in smaps if line.startswith("VmFlags:")]
        self.assertTrue(any("lo" in mapping and "dd" in mapping for mapping in flags),
                        "no locked page is kept out of core dumps")
        terminal.type(PASSWD_ANSWERS[2] + b"\n")
        self.assertEqual(terminal.finish(), 0, terminal.output)

    def test_no_progress_line_when_the_errors_are_not_a_terminal(self):
        terminal = self.start(COMMANDS["passwd"][0], stderr=subprocess.PIPE)
        for prompt, answer in zip(PASSWD_PROMPTS, PASSWD_ANSWERS):
            terminal.expect(prompt)
            terminal.type(answer + b"\n")
        self.assertEqual(terminal.finish(), 0, terminal.output)
        self.assertEqual(terminal.process.stderr.read(), b"")
        self.assertIn(b"DEMO: Password successfully changed", terminal.output)
        self.assertNotIn(b"contacting", terminal.output)


class Program(unittest.TestCase):
    def test_links_no_qt_and_starts_without_a_display(self):
        needed = subprocess.run(["readelf", "-d", KEYTURN], capture_output=True, text=True,
                                check=True).stdout
        self.assertNotRegex(needed, r"(?i)NEEDED.*qt")
        # Whatever the libraries it needs bring along, none of them is Qt either.
        loaded = subprocess.run(["ldd", KEYTURN], capture_output=True, text=True,
                                check=True).stdout
        self.assertNotRegex(loaded, r"(?i)libqt")
        version = subprocess.run([KEYTURN, "--version"], env={"PATH": "/usr/bin:/bin"},
                                 capture_output=True, text=True)
        self.assertEqual(version.returncode, 0, version.stderr)
        self.assertRegex(version.stdout, r"^keyturn \d+\.\d+\.\d+\n$")

    def test_without_a_terminal_asks_for_the_passwords_on_standard_input(self):
        database = Database()
        self.addCleanup(database.remove)
        before = database.read()
        ran = subprocess.run([KEYTURN, *COMMANDS["passwd"][0]], env=database.env,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             start_new_session=True)
        self.assertEqual(ran.returncode, 2)
        self.assertEqual(ran.stdout, "")
        self.assertIn("--passwords-from-stdin", ran.stderr)
        self.assertEqual(database.read(), before)

    def test_an_endless_standard_input_is_refused_after_one_long_line(self):
        database = Database()
        self.addCleanup(database.remove)
        before = database.read()
        out = tempfile.TemporaryFile()
        err = tempfile.TemporaryFile()
        ran = subprocess.Popen([KEYTURN, *COMMANDS["passwd"][0], "--passwords-from-stdin"],
                               env=database.env, stdin=subprocess.PIPE, stdout=out, stderr=err,
                               bufsize=0)
        written = 0

        def feed():  # like < /dev/zero, 1 GiB of it
            nonlocal written
            chunk = bytes(1 << 20)
            try:
                while written < 1 << 30:
                    written += os.write(ran.stdin.fileno(), chunk)
            except BrokenPipeError:
                pass

        feeder = threading.Thread(target=feed)
        feeder.start()
        self.assertEqual(ran.wait(timeout=20), 2)
        feeder.join(timeout=20)
        ran.stdin.close()
        out.seek(0)
        err.seek(0)
        self.assertEqual(out.read(), b"")
        self.assertEqual(err.read(),
                         b"keyturn: error: the current password (line 1 of 3) is longer than 4096 bytes\n"
                         b"Run 'keyturn passwd --help' for more.\n")
        self.assertLess(written, 1 << 30)
        self.assertEqual(database.read(), before)

    def test_a_closed_standard_output_fails_the_run_and_says_so(self):
        for options in ([], ["--json"]):
            with self.subTest(options=options):
                database = Database()
                self.addCleanup(database.remove)
                before = database.read()
                reader, writer = os.pipe()
                os.close(reader)
                ran = subprocess.run([KEYTURN, *COMMANDS["passwd"][0], "--passwords-from-stdin",
                                      *options], env=database.env, input=b"tiger\nlion\nlion\n",
                                     stdout=writer, stderr=subprocess.PIPE)
                os.close(writer)
                self.assertEqual(ran.returncode, 1)
                self.assertEqual(ran.stderr, b"keyturn: error: standard output could not be written\n")
                self.assertNotEqual(database.read(), before, "the password was not changed")

    def test_works_where_no_memory_may_be_locked(self):
        # Root may lock any amount, so the run is an unprivileged user's, on copies in a
        # folder that user can enter: nobody's when root runs the test, else the user's own.
        as_nobody = os.geteuid() == 0
        if not as_nobody and may_lock_memory_beyond_its_limit():
            skip_without_root(self, "this user may lock any amount of memory (CAP_IPC_LOCK), "
                              "and only root can switch to one who may not")
        database = Database()
        self.addCleanup(database.remove)
        folder = database.folder
        for program in (KEYTURN, OCISIM):
            shutil.copy(program, folder)
        os.chmod(folder, 0o777)
        os.chmod(database.state, 0o666)
        env = dict(database.env, ZEL_OCI_LIBRARY=os.path.join(folder, os.path.basename(OCISIM)))

        def no_locked_memory():
            resource.setrlimit(resource.RLIMIT_MEMLOCK, (0, 0))

        switch = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        if not as_nobody:
            switch = []
        ran = subprocess.run([*switch, os.path.join(folder, os.path.basename(KEYTURN)),
                              *COMMANDS["passwd"][0], "--passwords-from-stdin"],
                             env=env, input="tiger\nlion\nlion\n", capture_output=True,
                             text=True, preexec_fn=no_locked_memory, cwd=folder)
        self.assertEqual(ran.returncode, 0, ran.stderr)
        self.assertEqual(ran.stdout, "DEMO: Password successfully changed\n")

    def test_a_missing_client_is_said_once_before_any_prompt(self):
        env = dict(os.environ, ZEL_OCI_LIBRARY="/nonexistent/libclntsh.so", LD_LIBRARY_PATH="",
                   ORACLE_HOME="")
        ran = subprocess.run([KEYTURN, "passwd", "SCOTT", "-d", "DEMO,ORA7",
                              "--passwords-from-stdin"], env=env, input="tiger\nlion\nlion\n",
                             capture_output=True, text=True)
        self.assertEqual(ran.returncode, 1)
        self.assertEqual(ran.stdout, "")
        self.assertTrue(ran.stderr.startswith(
            "keyturn: error: The Oracle client library could not be loaded: tried "
            "/nonexistent/libclntsh.so"), ran.stderr)
        self.assertEqual(ran.stderr.count("could not be loaded"), 1, ran.stderr)
        self.assertNotIn("DEMO", ran.stderr)
        # On a terminal: the message, and not one prompt before it.
        for args in (COMMANDS["passwd"][0], COMMANDS["alter"][0]):
            with self.subTest(args[0]):
                terminal = Terminal(args, env)
                self.addCleanup(terminal.close)
                self.assertEqual(terminal.finish(), 1, terminal.output)
                self.assertIn(b"could not be loaded", terminal.output)
                self.assertNotIn(b"password", terminal.output.lower().split(b"could not")[0])
                self.assertNotIn(b"DEMO:", terminal.output)

    def test_lists_the_aliases_without_a_client_library(self):
        folder = tempfile.mkdtemp(prefix="keyturn-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        with open(os.path.join(folder, "tnsnames.ora"), "w") as names:
            names.write("SALES = (X = 1)\n")
        env = dict(os.environ, ZEL_OCI_LIBRARY="/nonexistent/libclntsh.so", LD_LIBRARY_PATH="",
                   ORACLE_HOME="", TNS_ADMIN=folder, HOME=folder)
        ran = subprocess.run([KEYTURN, "aliases"], env=env, stdin=subprocess.DEVNULL,
                             capture_output=True, text=True)
        self.assertEqual((ran.returncode, ran.stdout, ran.stderr), (0, "SALES\n", ""))


class ManualPage(unittest.TestCase):
    def test_renders_without_warnings(self):
        checked = subprocess.run(["groff", "-man", "-ww", "-z", MAN_PAGE], capture_output=True,
                                 text=True)
        self.assertEqual(checked.returncode, 0)
        self.assertEqual(checked.stderr, "")
        shown = subprocess.run(["man", "-l", MAN_PAGE], env=dict(os.environ, MANWIDTH="80",
                                                                 MAN_KEEP_FORMATTING=""),
                               capture_output=True, text=True)
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertEqual(shown.stderr, "")
        self.assertIn("keyturn passwd", shown.stdout)

    def test_names_every_option_of_every_command(self):
        with open(MAN_PAGE) as page:
            # In roff source an option's dashes are written \-.
            source = page.read().replace("\\-", "-")
        for command in ("passwd", "alter", "aliases"):
            shown = subprocess.run([KEYTURN, command, "--help"], capture_output=True,
                                   text=True, check=True).stdout
            for option in set(re.findall(r"(?<![\w-])--?[a-z][a-z-]*", shown)):
                self.assertIn(option, source, "keyturn %s %s" % (command, option))


if __name__ == "__main__":
    if sys.argv[1] == "job-shell":
        job_shell(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:])
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(globals()[sys.argv[1]])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
