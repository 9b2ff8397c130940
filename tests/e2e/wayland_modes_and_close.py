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

import json
import shutil
import subprocess
import sys

import desktops
import window_checks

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
          % ("still mapped" if view(session, program.pid) else "gone"), file=sys.stderr)
    if shutil.which("gdb"):
        trace = subprocess.run(["gdb", "-p", str(program.pid), "-batch", "-ex",
                                "thread apply all bt 30"],
                               capture_output=True, text=True, timeout=60)
        print(trace.stdout[-8000:], file=sys.stderr)


def view(session, pid):
    """The window of process `pid`: its content's place on the output."""
    def walk(node):
        if node.get("pid") == pid:
            return node
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            found = walk(child)
            if found:
                return found
        return None

    node = walk(json.loads(session.run("swaymsg", "-r", "-t", "get_tree")))
    if node is None:
        return None
    content = node["window_rect"]
    return (node["rect"]["x"] + content["x"], node["rect"]["y"] + content["y"],
            content["width"], content["height"], node.get("focused", False))


def grab(session, pid):
    left, top, width, height, _ = view(session, pid)
    return window_checks.read_ppm(
        session.run("grim", "-t", "ppm", "-g", "%d,%d %dx%d" % (left, top, width, height), "-"))


def main():
    arguments = desktops.zel_arguments(__doc__, desktops.Sway.TOOLS)

    with desktops.Sway("keyturn-wayland-") as session:
        program = session.start_zel(*arguments)

        def focused_window():
            if program.poll() is not None:
                fail("zel ended with status %d" % program.returncode)
            shown = view(session, program.pid)
            return shown is not None and shown[4]

        desktops.poll("no window of zel came up and took the focus", 15, focused_window)

        def grab_main():
            return grab(session, program.pid)

        window_checks.expect_window(grab_main, window_checks.SIMPLE, False)
        # The caret starts in Database, which is empty.
        session.run("wtype", "DEMO")
        session.run("wtype", "-M", "ctrl", "m", "-m", "ctrl")
        window_checks.expect_window(grab_main, window_checks.ADVANCED, True)
        session.run("wtype", "-M", "ctrl", "m", "-m", "ctrl")
        window_checks.expect_window(grab_main, window_checks.SIMPLE, False)

        session.run("swaymsg", "[pid=%d] kill" % program.pid)
        report_if_slow_to_end(session, program)
        window_checks.expect_closed_and_saved(program, session.config_home, "sway", expand=0,
                                              database="DEMO")
        print("zel on sway: %dx%d simple without the administrator group, %dx%d advanced and "
              "back by Ctrl+M, closed by sway, settings saved"
              % (*window_checks.SIMPLE, *window_checks.ADVANCED))
        return 0


if __name__ == "__main__":
    sys.exit(main())
