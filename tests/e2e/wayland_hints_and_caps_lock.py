#!/usr/bin/env python3
"""Starts the built zel on a private headless sway and checks what the
compositor is told of its windows, and the Caps Lock warning.

Usage: wayland_hints_and_caps_lock.py ZEL LIBOCISIM DEMO_STATE

The sizes and parents: sway floats the main window, as it does a toplevel
whose minimum and maximum size are one; and zel's own protocol log
(WAYLAND_DEBUG) shows that the main window, a message box and the error
dialog each ask for one fixed size, the two dialogs with the main window as
their parent. sway 1.7 keeps a toplevel's parent to itself, so the log is
where it shows. No password is typed while the log is written.

Then Caps Lock, as a virtual keyboard (wtype) reports it locked: no warning in
Database or Username, a warning below a focused password field that moves
with the focus to the next one, gone when the lock goes off and when the
focus leaves. Each wtype is a keyboard of its own whose locks go with it, so
each step is a wtype that locks Caps Lock, types its keys and holds on until
the step's check is done.
"""

import json
import os
import re
import subprocess
import sys

import caps_lock_checks
import desktops
import screenshots
import wayland_modes_and_close as wayland
import window_checks

MAIN_TITLE = window_checks.MAIN_TITLE
# Longer than any step of the Caps Lock checks waits.
HOLD_MS = "60000"
SHIFT_TAB = ("-M", "shift", "-k", "Tab", "-m", "shift")
fail = window_checks.fail
REQUEST = re.compile(r"-> xdg_toplevel@(\d+)\.(\w+)\((.*)\)")


def toplevels(log_path):
    """Every xdg_toplevel zel made, in order: its title, sizes and parent."""
    made, current = [], {}
    with open(log_path, errors="replace") as f:
        for line in f:
            found = REQUEST.search(line)
            if not found:
                continue
            number, request, arguments = found.groups()
            entry = current.setdefault(number, {"id": number})
            if request == "set_title":
                entry["title"] = json.loads(arguments) if arguments.startswith('"') else arguments
            elif request in ("set_min_size", "set_max_size"):
                entry[request] = tuple(int(v) for v in arguments.split(","))
            elif request == "set_parent":
                parent = re.search(r"xdg_toplevel@(\d+)", arguments)
                entry["parent"] = parent.group(1) if parent else None
            elif request == "destroy":
                made.append(current.pop(number))
    return made + list(current.values())


def expect_fixed(entry, what):
    minimum, maximum = entry.get("set_min_size"), entry.get("set_max_size")
    if not minimum or minimum != maximum or 0 in minimum:
        fail("%s asks for no fixed size: minimum %s, maximum %s" % (what, minimum, maximum))


def expect_dialog_of_main(log_path, title, what):
    made = toplevels(log_path)
    mains = [entry for entry in made if entry.get("title") == MAIN_TITLE]
    dialogs = [entry for entry in made if entry.get("title") == title]
    if not mains or not dialogs:
        fail("the protocol log holds no %s" % (what if mains else "main window"))
    expect_fixed(dialogs[-1], what)
    if dialogs[-1].get("parent") != mains[-1]["id"]:
        fail("%s has the parent %s, not the main window" % (what, dialogs[-1].get("parent")))


def nodes_of(session, pid):
    """The windows of process `pid` in sway's tree."""
    found = []

    def walk(node):
        if node.get("pid") == pid:
            found.append(node)
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            walk(child)

    walk(json.loads(session.run("swaymsg", "-r", "-t", "get_tree")))
    return found


def windows_of(session, pid):
    """The windows of `pid`: title, kind of node and focus."""
    return [(node.get("name"), node.get("type"), node.get("focused"))
            for node in nodes_of(session, pid)]


def grab_window(session, pid, title):
    """The content of the window of `pid` named `title`, as grim takes it."""
    named = [node for node in nodes_of(session, pid) if node.get("name") == title]
    if not named:
        fail("no window %s" % title)
    node, content = named[0], named[0]["window_rect"]
    geometry = "%d,%d %dx%d" % (node["rect"]["x"] + content["x"], node["rect"]["y"] + content["y"],
                                content["width"], content["height"])
    return window_checks.read_ppm(session.run("grim", "-t", "ppm", "-g", geometry, "-"))


def end_after_close(session, program, log_path):
    """Waits for zel to end once sway closed its window. Qt 6.4 now and then
    hangs at exit on Wayland, its main thread waiting for its Wayland event
    thread (see e2e.wayland_modes_and_close, which checks closing); that is
    noted and zel ended here, as this test is about what came before."""
    try:
        status = program.wait(timeout=15)
    except subprocess.TimeoutExpired:
        if wayland.view(session, program.pid):
            fail("zel's window is still there 15 s after sway closed it")
        print("note: zel's window closed, but zel still ran 15 s later; ended it",
              file=sys.stderr)
        return
    if status != 0:
        with open(log_path, errors="replace") as f:
            said = [line for line in f if not line.startswith("[")]
        fail("zel ended with status %d:\n%s" % (status, "".join(said[-80:])))


def main():
    arguments = desktops.zel_arguments(__doc__, desktops.Sway.TOOLS)

    with desktops.Sway("keyturn-wayland-hints-") as session:
        log_path = os.path.join(session.work, "protocol.log")
        with open(log_path, "w") as log:
            program = session.start_zel(*arguments, stderr=log, WAYLAND_DEBUG="client")

        def focused(title):
            def check():
                if program.poll() is not None:
                    fail("zel ended with status %d" % program.returncode)
                return any(name == title and focus
                           for name, _, focus in windows_of(session, program.pid))
            return check

        desktops.poll("the main window did not come up with the focus", 15, focused(MAIN_TITLE))
        if (MAIN_TITLE, "floating_con", True) not in windows_of(session, program.pid):
            fail("sway does not float the main window: %s" % windows_of(session, program.pid))
        made = [entry for entry in toplevels(log_path) if entry.get("title") == MAIN_TITLE]
        if not made:
            fail("the protocol log holds no main window")
        expect_fixed(made[-1], "the main window")

        def grab():
            return grab_window(session, program.pid, MAIN_TITLE)

        window_checks.expect_window(grab, window_checks.SIMPLE, False)

        # Alter User with every field empty: a message box asks for a username.
        def check_dialog_run_by_return(title, what):
            """Return runs Alter User, whose dialog is checked and closed with Escape."""
            session.run("wtype", "-k", "Return")
            desktops.poll("%s did not come up" % what, 15, focused(title))
            expect_dialog_of_main(log_path, title, what)
            session.run("wtype", "-k", "Escape")
            desktops.poll("%s did not close" % what, 15, focused(MAIN_TITLE))

        check_dialog_run_by_return("Keyturn", "the message box")

        # An alias the stand-in does not know, in advanced mode with no
        # administrator account: the error dialog, with no password typed.
        session.run("wtype", *SHIFT_TAB)
        session.run("wtype", "NOWHERE\tSCOTT")
        session.run("wtype", "-M", "ctrl", "m", "-m", "ctrl")
        window_checks.expect_window(grab, window_checks.ADVANCED, True)
        check_dialog_run_by_return("Keyturn - Oracle Error", "the error dialog")
        session.run("wtype", "-M", "ctrl", "m", "-m", "ctrl")
        window_checks.expect_window(grab, window_checks.SIMPLE, False)

        # Caps Lock from Database down the form and back. Each step is a
        # wtype that locks Caps Lock, types its keys and holds on until the
        # step's check is done; a wtype without the lock turns it off.
        session.run("wtype", *SHIFT_TAB)
        warning = caps_lock_checks.Warning(grab)

        def step(*keys):
            # Ended with the desktop, so that a failed check leaves none holding on.
            return session.serve(["wtype", *keys, "-s", HOLD_MS])

        def stop(*held):
            for process in held:
                process.terminate()
                process.wait(timeout=10)

        locked = step("-M", "capslock")
        warning.expect_none_for_a_while("Database")
        stop(locked)
        locked = step("-M", "capslock", "-k", "Tab")
        warning.expect_none_for_a_while("Username")
        stop(locked)
        locked = step("-M", "capslock", "-k", "Tab")
        warning.expect(caps_lock_checks.CURRENT_PASSWORD, "Current Password", timeout=10)
        screenshots.save_png(grab(), "caps_lock_wayland")
        unlocked = step("-m", "capslock")
        warning.expect(None, "Caps Lock off", timeout=10)
        stop(unlocked, locked)
        locked = step("-M", "capslock")
        warning.expect(caps_lock_checks.CURRENT_PASSWORD, "Caps Lock on again", timeout=10)
        stop(locked)
        locked = step("-M", "capslock", "-k", "Tab")
        warning.expect(caps_lock_checks.NEW_PASSWORD, "on to New Password", timeout=10)
        stop(locked)
        locked = step("-M", "capslock", *SHIFT_TAB, *SHIFT_TAB)
        warning.expect(None, "back to Username", timeout=10)
        warning.expect_none_for_a_while("back to Username")
        stop(locked)
        locked = step("-M", "capslock", *SHIFT_TAB)
        warning.expect_none_for_a_while("back to Database")
        stop(locked)

        session.run("swaymsg", "[pid=%d] kill" % program.pid)
        end_after_close(session, program, log_path)
        print("zel on sway: fixed sizes and the main window as the dialogs' parent; the Caps "
              "Lock warning for the password fields only, gone with the lock and the focus")
        return 0


if __name__ == "__main__":
    sys.exit(main())
