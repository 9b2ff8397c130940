"""Starts what the end-to-end tests run zel on, and zel itself, and ends them
again: a private X server, a headless sway, or a mutter nested on an X server.

Each desktop lives in a folder of its own, which also holds zel's settings,
runtime folder and home, so that nothing of the machine's own desktop or of
the user running the tests is read or written. Use one as a context manager:
leaving it, however the test ends, ends zel, the servers and the folder.
"""

import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import window_checks

SKIP = 77
NOBODY = 65534
fail = window_checks.fail


def zel_arguments(usage, tools):
    """A test's command line: zel, the stand-in client and the demo state. Ends
    the test with 2 and `usage` when they are not all given, and with SKIP,
    after saying which, when one of `tools` is not installed."""
    if len(sys.argv) != 4:
        print(usage, file=sys.stderr)
        sys.exit(2)
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing:
        print("SKIP: %s not installed (scripts/install-deps test brings them)"
              % ", ".join(missing), file=sys.stderr)
        sys.exit(SKIP)
    return sys.argv[1:]


def poll(what, timeout, check):
    """check()'s first true answer within `timeout` seconds, or a failure saying `what`."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.05)
    fail(what)


class Desktop:
    """The folder and the environment shared by a desktop's servers and zel."""

    platform = None

    def __init__(self, prefix):
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.as_user = []
        self.runtime = os.path.join(self.work, "runtime")
        self.config_home = os.path.join(self.work, "config")
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "XDG_RUNTIME_DIR",
                                   "XDG_CONFIG_HOME", "HOME")}
        self.env.update(XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=self.config_home,
                        HOME=self.work)
        self.servers = []
        self.logs = []
        self.program = None

    def __enter__(self):
        try:
            os.mkdir(self.runtime, 0o700)
            self.begin()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *_):
        self.stop()

    def begin(self):
        """Starts the servers; they are ready to take clients when it returns."""

    def log(self, name):
        log = open(os.path.join(self.work, name), "w")
        self.logs.append(log)
        return log

    def serve(self, command, **kwargs):
        """Starts a server, in a process group of its own, so that stop() ends
        whatever it started in turn."""
        server = self.start(command, start_new_session=True, **kwargs)
        self.servers.append(server)
        return server

    def start(self, command, **kwargs):
        return subprocess.Popen(self.as_user + list(command), env=self.env, **kwargs)

    def run(self, *command, timeout=10):
        done = subprocess.run(self.as_user + list(command), env=self.env, capture_output=True,
                              timeout=timeout)
        if done.returncode != 0:
            fail("%s failed: %s" % (" ".join(command), done.stderr.decode(errors="replace")))
        return done.stdout

    def own(self, path):
        """Hands `path` to the user the desktop runs as."""
        if self.as_user:
            os.chown(path, NOBODY, NOBODY)

    def zel_environment(self):
        return dict(self.env)

    def start_zel(self, zel, sim, demo_state, stderr=None, **env):
        """zel over the stand-in client, with a copy of the stand-in's state and
        settings of its own; `env` adds to its environment."""
        def copy(source):
            target = os.path.join(self.work, os.path.basename(source))
            shutil.copy(source, target)
            self.own(target)
            return target

        if self.as_user:
            # The build may lie where that user cannot read.
            zel, sim = copy(zel), copy(sim)
        environment = self.zel_environment()
        environment.update(QT_QPA_PLATFORM=self.platform, OCISIM_STATE=copy(demo_state),
                           ZEL_OCI_LIBRARY=sim, **env)
        self.program = subprocess.Popen(self.as_user + [zel], env=environment, stderr=stderr)
        return self.program

    def stop(self):
        window_checks.end(self.program)
        for server in reversed(self.servers):
            if server.poll() is None:
                try:
                    os.killpg(server.pid, signal.SIGTERM)
                    server.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(server.pid, signal.SIGKILL)
                    server.wait()
                except ProcessLookupError:
                    server.wait()
        for log in self.logs:
            log.close()
        shutil.rmtree(self.work, ignore_errors=True)


class XServer(Desktop):
    """Xvfb, which keeps its screen as a file (`screen`) the tests read, and no
    window manager."""

    platform = "xcb"
    TOOLS = ("Xvfb",)
    SIZE = "1280x1024x24"

    def begin(self):
        read_end, write_end = os.pipe()
        try:
            self.serve(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.SIZE,
                        "-nolisten", "tcp", "-fbdir", self.work],
                       pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        with os.fdopen(read_end) as announced:
            display = announced.readline().strip()
        if not display:
            fail("Xvfb announced no display")
        self.display = ":" + display
        self.env["DISPLAY"] = self.display
        self.screen = os.path.join(self.work, "Xvfb_screen0")


class Sway(Desktop):
    """A headless sway with a virtual keyboard on its seat.

    sway refuses to run as root, so as root the compositor, zel and the tools
    run as nobody, in a folder nobody owns, with copies of zel and the
    stand-in client there."""

    platform = "wayland"
    TOOLS = ("sway", "swaymsg", "grim", "wtype")
    # Long enough for the whole test: the keyboard's life on the seat.
    KEYBOARD_HOLD_MS = "60000"

    def begin(self):
        if os.geteuid() == 0:
            self.as_user = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY,
                            "--clear-groups"]
        config = os.path.join(self.work, "sway.conf")
        with open(config, "w") as f:
            f.write("xwayland disable\n")
        for path in (self.work, self.runtime, config):
            self.own(path)
        self.env.update(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                        WLR_RENDERER="pixman")
        log = self.log("sway.log")
        sway = self.serve(["sway", "-c", config], stdout=log, stderr=log)

        def sockets():
            if sway.poll() is not None:
                log.flush()
                with open(log.name) as f:
                    fail("sway ended with status %d:\n%s" % (sway.returncode, f.read()))
            ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
            wayland = [p for p in glob.glob(os.path.join(self.runtime, "wayland-*"))
                       if not p.endswith(".lock")]
            return (ipc[0], os.path.basename(wayland[0])) if ipc and wayland else None

        ipc, display = poll("sway made no sockets", 10, sockets)
        self.env.update(SWAYSOCK=ipc, WAYLAND_DISPLAY=display)
        poll("sway answers no requests", 10,
             lambda: subprocess.run(self.as_user + ["swaymsg", "-t", "get_version"],
                                    env=self.env, capture_output=True).returncode == 0)
        # A virtual keyboard that stays on the seat, so that Qt binds a
        # keyboard as it starts and keeps it between the keys sent below.
        self.serve(["wtype", "-s", self.KEYBOARD_HOLD_MS])
        poll("the virtual keyboard did not join the seat", 10, self.seat_has_keyboard)

    def seat_has_keyboard(self):
        seats = json.loads(self.run("swaymsg", "-r", "-t", "get_seats"))
        return any(seat["capabilities"] & 2 for seat in seats)  # WL_SEAT_CAPABILITY_KEYBOARD


class NestedMutter(XServer):
    """mutter as a Wayland compositor in a window of its own on Xvfb, with a
    D-Bus session bus of its own. The X server's keyboard and pointer reach
    zel through that window (`window`, at `output` on the X screen), and the
    X server's screen shows what mutter draws there."""

    platform = "wayland"
    TOOLS = ("Xvfb", "xwininfo", "dbus-run-session", "mutter")
    WAYLAND_DISPLAY = "wayland-keyturn"

    def begin(self):
        super().begin()
        log = self.log("mutter.log")
        mutter = self.serve(["dbus-run-session", "--", "mutter", "--nested", "--wayland",
                             "--no-x11", "--wayland-display", self.WAYLAND_DISPLAY],
                            stdout=log, stderr=log)

        def running():
            if mutter.poll() is not None:
                log.flush()
                with open(log.name) as f:
                    fail("mutter ended with status %d:\n%s" % (mutter.returncode, f.read()))
            return True

        def window():
            # mutter's is the only window on this X server.
            running()
            children = self.run("xwininfo", "-root", "-children").decode()
            found = re.search(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", children,
                              re.MULTILINE)
            return found.groups() if found else None

        # Starting the compositor and the GL renderer it draws with takes long
        # on a loaded machine.
        poll("mutter made no Wayland socket", 30,
             lambda: running() and os.path.exists(os.path.join(self.runtime,
                                                               self.WAYLAND_DISPLAY)))
        self.window, width, height, left, top = poll(
            "mutter's window did not come up on the X server", 30, window)
        self.output = (int(left), int(top), int(width), int(height))

    def zel_environment(self):
        # zel is mutter's client alone: the X server is only mutter's screen.
        environment = {key: value for key, value in self.env.items() if key != "DISPLAY"}
        environment["WAYLAND_DISPLAY"] = self.WAYLAND_DISPLAY
        return environment
