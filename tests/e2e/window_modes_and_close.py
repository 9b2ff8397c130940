#!/usr/bin/env python3
"""Starts the built zel on a private X server and drives it from outside.

Usage: window_modes_and_close.py ZEL LIBOCISIM DEMO_STATE

Finds the window "Keyturn v<version>" and reads its pixels from the server's
screen: in simple mode its client area ends above the administrator group.
Types an alias, clicks the mode toggle (advanced, the group shows), presses
Ctrl+M (simple again), then asks the window to close the way a window manager
does (a WM_DELETE_WINDOW client message) and checks that the settings file
holds the mode and the alias. There is no window manager, so no frame: the
window is its client area.
"""

import ctypes
import subprocess
import sys
import time

import desktops
import window_checks

TITLE = "^" + window_checks.MAIN_TITLE.replace(".", "\\.") + "$"
# Inside the "Advanced >>" label, in the dialog's own coordinates.
TOGGLE = (25, 245)
# A corner of the screen, far from the window.
AWAY = ("1279", "1023")
fail = window_checks.fail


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
    fail("no window named %s came up" % window_checks.MAIN_TITLE)


def geometry_of(env, window):
    code, out = xdotool(env, "getwindowgeometry", "--shell", window)
    if code != 0:
        fail("xdotool cannot read the window's geometry")
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def run(env, *args):
    code, _ = xdotool(env, *args)
    if code != 0:
        fail("xdotool %s failed" % " ".join(args))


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
    zel, sim, demo_state = desktops.zel_arguments(__doc__, ("Xvfb", "xdotool"))

    with desktops.XServer("keyturn-e2e-") as desktop:
        program = desktop.start_zel(zel, sim, demo_state)
        env = desktop.env
        window = find_window(env)
        # The server draws the pointer into its screen: it is kept off the window.
        run(env, "mousemove", *AWAY)

        def grab():
            return window_checks.read_xwd_area(desktop.screen, *geometry_of(env, window))

        window_checks.expect_window(grab, window_checks.SIMPLE, False)

        # The caret starts in Database, which is empty.
        run(env, "windowfocus", "--sync", window)
        run(env, "type", "DEMO")
        run(env, "mousemove", "--window", window, str(TOGGLE[0]), str(TOGGLE[1]), "click", "1",
            "mousemove", *AWAY)
        window_checks.expect_window(grab, window_checks.ADVANCED, True)
        run(env, "key", "ctrl+m")
        window_checks.expect_window(grab, window_checks.SIMPLE, False)

        ask_to_close(desktop.display, window)
        window_checks.expect_closed_and_saved(program, desktop.config_home, "the window manager",
                                              expand=0, database="DEMO")
        print("zel: %dx%d simple without the administrator group, %dx%d advanced by a click, "
              "simple by Ctrl+M, closed by WM_DELETE_WINDOW, settings saved"
              % (*window_checks.SIMPLE, *window_checks.ADVANCED))
        return 0


if __name__ == "__main__":
    sys.exit(main())
