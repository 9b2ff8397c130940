#!/usr/bin/env python3
"""Starts the built zel on a private X server and drives it from outside.

Usage: window_modes_and_close.py ZEL LIBOCISIM DEMO_STATE

Finds the window "Keyturn v1.0.4", checks its size in simple mode, clicks the
mode toggle and checks the advanced size, then asks the window to close the
way a window manager does (a WM_DELETE_WINDOW client message) and checks that
the settings file holds the mode. Without a window manager no frame is
reported, so the sizes are those of the client area.
"""

import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
TITLE = "^Keyturn v1\\.0\\.4$"
SIMPLE = (385, 290)
ADVANCED = (385, 490)
# Inside the "Advanced >>" label, in the dialog's own coordinates.
TOGGLE = (25, 245)


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def start_x_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        display = announced.readline().strip()
    if not display:
        server.kill()
        fail("Xvfb announced no display")
    return server, ":" + display


def xdotool(env, *args, timeout=10):
    done = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                          timeout=timeout)
    return done.returncode, done.stdout


def find_window(env):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        code, out = xdotool(env, "search", "--onlyvisible", "--name", TITLE)
        if code == 0 and out.split():
            return out.split()[0]
        time.sleep(0.1)
    fail("no window named Keyturn v1.0.4 came up")


def size_of(env, window):
    code, out = xdotool(env, "getwindowgeometry", "--shell", window)
    if code != 0:
        fail("xdotool cannot read the window's geometry")
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def expect_size(env, window, wanted, mode):
    deadline = time.monotonic() + 10
    size = size_of(env, window)
    while size != wanted and time.monotonic() < deadline:
        time.sleep(0.1)
        size = size_of(env, window)
    if size != wanted:
        fail("%s mode: the window is %dx%d, not %dx%d" % (mode, *size, *wanted))


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


def ask_to_close(display_name, window):
    """Sends WM_DELETE_WINDOW, as a window manager's close box does."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        fail("cannot open the X display to close the window")
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = int(window)
    event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.client.data[1] = 0  # CurrentTime
    if not x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event)):
        fail("XSendEvent refused the close request")
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    zel, sim, demo_state = sys.argv[1:]
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("Xvfb and xdotool are needed", file=sys.stderr)
        return SKIP

    work = tempfile.mkdtemp(prefix="keyturn-e2e-")
    server, display = start_x_server()
    program = None
    try:
        shutil.copy(demo_state, os.path.join(work, "state.json"))
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_RUNTIME_DIR=runtime,
                   OCISIM_STATE=os.path.join(work, "state.json"), ZEL_OCI_LIBRARY=sim)
        env.pop("WAYLAND_DISPLAY", None)
        program = subprocess.Popen([zel], env=env)

        window = find_window(env)
        expect_size(env, window, SIMPLE, "simple")

        code, _ = xdotool(env, "mousemove", "--window", window, str(TOGGLE[0]), str(TOGGLE[1]),
                          "click", "1")
        if code != 0:
            fail("xdotool could not click the mode toggle")
        expect_size(env, window, ADVANCED, "advanced")

        ask_to_close(display, window)
        try:
            status = program.wait(timeout=15)
        except subprocess.TimeoutExpired:
            fail("zel did not end after the window manager's close")
        if status != 0:
            fail("zel ended with status %d" % status)

        settings = os.path.join(work, "config", "Tarnwick", "zel.conf")
        if not os.path.exists(settings):
            fail("no settings file at " + settings)
        with open(settings) as f:
            content = f.read()
        if "expand=1" not in content.split():
            fail("the settings do not hold expand=1:\n" + content)
        print("zel: %dx%d simple, %dx%d advanced, closed by WM_DELETE_WINDOW, expand saved"
              % (*SIMPLE, *ADVANCED))
        return 0
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
