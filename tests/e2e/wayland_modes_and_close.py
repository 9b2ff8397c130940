#!/usr/bin/env python3
"""Starts the built zel on a private headless sway and drives it from outside.

Usage: wayland_modes_and_close.py ZEL LIBOCISIM DEMO_STATE

sway refuses to run as root, so as root the compositor, zel and the tools run
as nobody, in a folder nobody owns, with copies of zel and the stand-in client
there. sway draws the window's title bar and border itself and tells Qt of no
frame. grim takes the screenshots; wtype is the keyboard, as the headless seat
has none of its own and no pointer either.

The window shows in simple mode with no pixel of the administrator group,
Ctrl+M switches to advanced mode (the group shows) and back, an alias is typed
and sway's kill closes the window, after which the settings hold the mode and
the alias.
"""

import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import window_checks

SKIP = 77
NOBODY = 65534
TOOLS = ("sway", "swaymsg", "grim", "wtype")
# Long enough for the whole test: the keyboard's life on the seat.
KEYBOARD_HOLD_MS = "60000"
fail = window_checks.fail


def report_if_slow_to_end(session, program):
    """zel ends within seconds of sway's close request, as it bounds its own
    teardown (Qt's Wayland platform can hang there). If it still runs after
    10 s, says what state it is in before the check of its end fails."""
    try:
        program.wait(timeout=10)
        return
    except subprocess.TimeoutExpired:
        pass
    print("note: zel still runs 10 s after the close request; its window is %s"
          % ("still mapped" if session.view(program.pid) else "gone"), file=sys.stderr)
    if shutil.which("gdb"):
        trace = subprocess.run(["gdb", "-p", str(program.pid), "-batch", "-ex",
                                "thread apply all bt 30"],
                               capture_output=True, text=True, timeout=60)
        print(trace.stdout[-8000:], file=sys.stderr)


def poll(what, timeout, check):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.05)
    fail(what)


class Session:
    """A headless sway and the environment its clients share."""

    def __init__(self, work):
        self.work = work
        self.as_user = []
        if os.geteuid() == 0:
            self.as_user = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY,
                            "--clear-groups"]
        self.runtime = os.path.join(work, "runtime")
        os.mkdir(self.runtime, 0o700)
        config = os.path.join(work, "sway.conf")
        with open(config, "w") as f:
            f.write("xwayland disable\n")
        if os.geteuid() == 0:
            for path in (work, self.runtime, config):
                os.chown(path, NOBODY, NOBODY)
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "XDG_RUNTIME_DIR",
                                   "HOME")}
        self.env.update(XDG_RUNTIME_DIR=self.runtime, HOME=work, WLR_BACKENDS="headless",
                        WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        self.log = open(os.path.join(work, "sway.log"), "w")
        self.sway = self.start(["sway", "-c", config], stdout=self.log, stderr=self.log)
        self.keyboard = None

    def start(self, command, **kwargs):
        return subprocess.Popen(self.as_user + command, env=self.env, **kwargs)

    def run(self, *command, timeout=10):
        done = subprocess.run(self.as_user + list(command), env=self.env, capture_output=True,
                              timeout=timeout)
        if done.returncode != 0:
            fail("%s failed: %s" % (" ".join(command), done.stderr.decode(errors="replace")))
        return done.stdout

    def wait_until_ready(self):
        def sockets():
            if self.sway.poll() is not None:
                self.log.flush()
                with open(self.log.name) as f:
                    fail("sway ended with status %d:\n%s" % (self.sway.returncode, f.read()))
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
        self.keyboard = self.start(["wtype", "-s", KEYBOARD_HOLD_MS])
        poll("the virtual keyboard did not join the seat", 10, self.seat_has_keyboard)

    def seat_has_keyboard(self):
        seats = json.loads(self.run("swaymsg", "-r", "-t", "get_seats"))
        return any(seat["capabilities"] & 2 for seat in seats)  # WL_SEAT_CAPABILITY_KEYBOARD

    def view(self, pid):
        """The window of process `pid`: its content's place on the output."""
        def walk(node):
            if node.get("pid") == pid:
                return node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = walk(child)
                if found:
                    return found
            return None

        node = walk(json.loads(self.run("swaymsg", "-r", "-t", "get_tree")))
        if node is None:
            return None
        content = node["window_rect"]
        return (node["rect"]["x"] + content["x"], node["rect"]["y"] + content["y"],
                content["width"], content["height"], node.get("focused", False))

    def grab(self, pid):
        left, top, width, height, _ = self.view(pid)
        return window_checks.read_ppm(
            self.run("grim", "-t", "ppm", "-g", "%d,%d %dx%d" % (left, top, width, height), "-"))

    def stop(self):
        for process in (self.keyboard, self.sway):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.log.close()


def copy_for_user(source, folder):
    """A copy nobody can read wherever the build lies."""
    target = os.path.join(folder, os.path.basename(source))
    shutil.copy(source, target)
    if os.geteuid() == 0:
        os.chown(target, NOBODY, NOBODY)
    return target


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("SKIP: %s not installed (scripts/install-deps brings them)" % ", ".join(missing),
              file=sys.stderr)
        return SKIP

    work = tempfile.mkdtemp(prefix="keyturn-wayland-")
    session = None
    program = None
    try:
        session = Session(work)
        session.wait_until_ready()

        zel = copy_for_user(sys.argv[1], work)
        sim = copy_for_user(sys.argv[2], work)
        state = copy_for_user(sys.argv[3], work)
        config_home = os.path.join(work, "config")
        env = dict(session.env, QT_QPA_PLATFORM="wayland", OCISIM_STATE=state,
                   ZEL_OCI_LIBRARY=sim, XDG_CONFIG_HOME=config_home)
        program = subprocess.Popen(session.as_user + [zel], env=env)

        def focused_window():
            if program.poll() is not None:
                fail("zel ended with status %d" % program.returncode)
            view = session.view(program.pid)
            return view is not None and view[4]

        poll("no window of zel came up and took the focus", 15, focused_window)

        def grab():
            return session.grab(program.pid)

        window_checks.expect_window(grab, window_checks.SIMPLE, False)
        # The caret starts in Database, which is empty.
        session.run("wtype", "DEMO")
        session.run("wtype", "-M", "ctrl", "m", "-m", "ctrl")
        window_checks.expect_window(grab, window_checks.ADVANCED, True)
        session.run("wtype", "-M", "ctrl", "m", "-m", "ctrl")
        window_checks.expect_window(grab, window_checks.SIMPLE, False)

        session.run("swaymsg", "[pid=%d] kill" % program.pid)
        report_if_slow_to_end(session, program)
        window_checks.expect_closed_and_saved(program, config_home, "sway", expand=0,
                                              database="DEMO")
        print("zel on sway: %dx%d simple without the administrator group, %dx%d advanced and "
              "back by Ctrl+M, closed by sway, settings saved"
              % (*window_checks.SIMPLE, *window_checks.ADVANCED))
        return 0
    finally:
        window_checks.end(program)
        if session is not None:
            session.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
