"""A fleet of stand-in databases behind the misbehaving client, and keyturn run over it.

The environment names the programs: KEYTURN, MISBEHAVING (the misbehaving client
library) and DEMO_STATE (the demo database's state, whose DEMO each database copies).
"""

import fcntl
import json
import os
import re
import resource
import select
import shutil
import signal
import subprocess
import tempfile
import termios
import threading
import time

KEYTURN = os.environ["KEYTURN"]
MISBEHAVING = os.environ["MISBEHAVING"]
DEMO_STATE = os.environ["DEMO_STATE"]

ADMIN_PASSWORD = "manager"  # the demo administrator's published password
LOCK = ["alter", "SCOTT", "--dba", "SYSTEM", "--lock"]


# What a database's misbehaviour is, as OCIMISBEHAVE takes it (sim/misbehaving/README.md).
def sleeps(seconds, at="attach"):
    return {"at": at, "do": "sleep", "seconds": seconds}


def blocks(at="attach"):
    return {"at": at, "do": "block"}


def closes_and_blocks(at="attach"):
    return {"at": at, "do": "close", "then": "block"}


def forks_and_blocks(grandchild_seconds, at="attach"):
    return {"at": at, "do": "fork", "seconds": grandchild_seconds, "then": "block"}


def writes(*pieces, then="exit", at="attach"):
    """Writes each piece, a text or (text, times), to the child's pipe; then ends."""
    listed = [{"text": p} if isinstance(p, str) else {"text": p[0], "times": p[1]}
              for p in pieces]
    return {"at": at, "do": "write", "write": listed, "then": then}


class Fleet:
    """Stand-in databases, each a copy of the demo's DEMO with SCOTT and SYSTEM, some of
    them misbehaving; ORA7 is the demo's own Oracle 7 database."""

    def __init__(self, aliases, misbehaving=None, answer_delay_ms=0):
        self.folder = tempfile.mkdtemp(prefix="keyturn-fleet-")
        os.chmod(self.folder, 0o755)
        self.aliases = list(aliases)
        with open(DEMO_STATE) as demo:
            state = json.load(demo)
        demo = state["databases"]["DEMO"]
        template = dict(demo, accounts={name: demo["accounts"][name]
                                        for name in ("SCOTT", "SYSTEM")})
        if answer_delay_ms:
            template["answer_delay_ms"] = answer_delay_ms
        databases = {}
        for alias in self.aliases:
            databases[alias] = state["databases"][alias] if alias == "ORA7" else template
        state["databases"] = databases
        self.state = os.path.join(self.folder, "state.json")
        with open(self.state, "w") as out:
            json.dump(state, out)
        self.before = self.databases()
        rules = {}
        for alias, rule in (misbehaving or {}).items():
            rules[alias] = dict(rule, mark=self.mark(alias))
        self.env = dict(os.environ, ZEL_OCI_LIBRARY=MISBEHAVING, OCISIM_STATE=self.state,
                        OCIMISBEHAVE=json.dumps(rules))
        self.env.pop("OCISIM_LOG", None)

    def mark(self, alias):
        return os.path.join(self.folder, alias + ".pid")

    def misbehaving_pid(self, alias, timeout=20):
        """The PID of the process that began misbehaving for `alias`, once it has."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                with open(self.mark(alias)) as marked:
                    return int(marked.read())
            except FileNotFoundError:
                time.sleep(0.02)
        raise AssertionError("%s never began to misbehave" % alias)

    def databases(self):
        with open(self.state) as state:
            return json.load(state)["databases"]

    def scott(self, alias):
        return self.databases()[alias]["accounts"]["SCOTT"]

    def changed(self):
        now = self.databases()
        return sorted(alias for alias in self.aliases
                      if now[alias]["accounts"]["SCOTT"] != self.before[alias]["accounts"]["SCOTT"])

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def default_signals(limits=()):
    """For the started program: the signals a test sends act as on a login shell's
    foreground job, whatever the test's own parent ignored or blocked."""
    def prepare():
        for ended_by in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            signal.signal(ended_by, signal.SIG_DFL)
        signal.pthread_sigmask(signal.SIG_SETMASK, [])
        for limit, value in limits:
            resource.setrlimit(limit, value)
    return prepare


class Lines:
    """What a stream of the program says, a line at a time, each with when it came."""

    def __init__(self, stream, started):
        self.lines = []
        self.data = b""
        self._thread = threading.Thread(target=self._read, args=(stream, started), daemon=True)
        self._thread.start()

    def _read(self, stream, started):
        for line in iter(stream.readline, b""):
            self.data += line
            self.lines.append((time.monotonic() - started, line.decode(errors="replace")))
        stream.close()

    def join(self, timeout):
        self._thread.join(timeout)

    @property
    def text(self):
        return self.data.decode(errors="replace")


class Keyturn:
    """keyturn started in a session of its own, so that every process it leaves, however
    far removed, is found by the session's id."""

    def __init__(self, fleet, args, stdin_text="", limits=()):
        self.started = time.monotonic()
        self.process = subprocess.Popen(
            [KEYTURN, *args], env=fleet.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, start_new_session=True, preexec_fn=default_signals(limits))
        self.out = Lines(self.process.stdout, self.started)
        self.err = Lines(self.process.stderr, self.started)
        self.process.stdin.write(stdin_text.encode())
        self.process.stdin.close()
        self.status = None
        self.took = None

    def wait(self, timeout):
        """The exit status as a shell shows it (128 + n for an end by signal n); None
        when keyturn has not ended within `timeout` seconds, and then it is killed."""
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            kill_session(self.process.pid)
            self.process.wait()
            return None
        self.took = time.monotonic() - self.started
        # What keyturn wrote is in the pipes by now; a process it left behind may hold
        # them open, so their end is not waited for.
        self.out.join(1)
        self.err.join(1)
        self.status = 128 - code if code < 0 else code
        return self.status

    def signal(self, number):
        os.kill(self.process.pid, number)


def session_processes(session):
    """The live processes of `session`: keyturn's, its children, and theirs."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if fields[0] != "Z" and int(fields[3]) == session:
            found.append(int(name))
    return found


def processes_left(session, grace=4):
    """The processes of `session` still alive after `grace` seconds."""
    deadline = time.monotonic() + grace
    while True:
        left = session_processes(session)
        if not left or time.monotonic() >= deadline:
            return left
        time.sleep(0.05)


def kill_session(session):
    for pid in session_processes(session):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def locked_pages(pid):
    """The addresses of the pages `pid` has locked in memory."""
    page = os.sysconf("SC_PAGE_SIZE")
    pages = set()
    with open("/proc/%d/smaps" % pid) as smaps:
        for line in smaps:
            mapping = re.match(r"([0-9a-f]+)-([0-9a-f]+) ", line)
            if mapping:
                start, end = (int(address, 16) for address in mapping.groups())
            elif line.startswith("VmFlags:") and "lo" in line.split()[1:]:
                pages.update(range(start, end, page))
    return pages


def json_objects(text):
    return [json.loads(line) for line in text.splitlines() if line.strip()]


def lines_of(alias, text):
    return [line for line in text.splitlines() if line.startswith(alias + ":")]


class Terminal:
    """keyturn on a new pseudo-terminal that is its controlling terminal, in a session of
    its own."""

    def __init__(self, fleet, args, stdout=None):
        self.master, self.slave = os.openpty()
        self.mode = termios.tcgetattr(self.slave)
        self.output = b""
        slave = self.slave
        prepare = default_signals()

        def take_terminal():
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            prepare()

        self.process = subprocess.Popen(
            [KEYTURN, *args], env=fleet.env, stdin=slave,
            stdout=slave if stdout is None else stdout, stderr=slave, preexec_fn=take_terminal)

    def read(self, wait):
        ready, _, _ = select.select([self.master], [], [], wait)
        if not ready:
            return False
        try:
            chunk = os.read(self.master, 65536)
        except OSError:  # the program is gone and the terminal hung up
            return False
        self.output += chunk
        return bool(chunk)

    def expect(self, text, timeout=20):
        deadline = time.monotonic() + timeout
        while text not in self.output:
            left = deadline - time.monotonic()
            if left <= 0 or not self.read(left) and self.process.poll() is not None:
                raise AssertionError("no %r in %r" % (text, self.output))

    def type(self, text):
        os.write(self.master, text)

    def finish(self, timeout=20):
        """The exit status as a shell shows it, once keyturn ends and all it wrote is read."""
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            kill_session(self.process.pid)
            self.process.wait()
            return None
        while self.read(0.1):
            pass
        return 128 - code if code < 0 else code

    def close(self):
        kill_session(self.process.pid)
        self.process.wait()
        os.close(self.master)
        os.close(self.slave)


def screen(output):
    """The lines a terminal shows once it has drawn `output`: carriage returns, backspaces
    and erasures (CSI K) act, other control sequences are dropped."""
    shown = [""]
    column = 0
    for token in re.findall(rb"\x1b\[[0-9;?]*[A-Za-z]|.", output, re.S):
        line = shown[-1]
        if token == b"\n":
            shown.append("")
            column = 0
        elif token == b"\r":
            column = 0
        elif token == b"\b":
            column = max(0, column - 1)
        elif token.startswith(b"\x1b["):
            if token.endswith(b"K"):
                how = token[2:-1] or b"0"
                shown[-1] = line[:column] if how == b"0" else (
                    " " * column if how == b"1" else "")
        elif token >= b" ":
            text = token.decode(errors="replace")
            shown[-1] = line[:column].ljust(column) + text + line[column + 1:]
            column += 1
    return [line.rstrip() for line in shown]
