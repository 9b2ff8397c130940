#!/usr/bin/env python3
"""Starts the built zel on a private X server and checks what a window manager
and the user see of it beyond its form.

Usage: x11_hints_and_caps_lock.py ZEL LIBOCISIM DEMO_STATE

The hints a window manager goes by: the main window, a message box and the
error dialog each have a fixed size (minimum and maximum size alike in
WM_NORMAL_HINTS) and offer no maximise in their Motif hints; the two dialogs
are transient for the main window. Then Caps Lock, pressed on the server's
keyboard (XTEST): no warning for Database or Username, a warning below a
focused password field, gone when Caps Lock goes off and when the focus
leaves for Username.
"""

import re
import subprocess
import sys

import caps_lock_checks
import desktops
import screenshots
import window_checks
import window_modes_and_close as x11

MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 1, 2
MWM_FUNC_ALL, MWM_FUNC_MAXIMIZE = 0x1, 0x10
MWM_DECOR_ALL, MWM_DECOR_MAXIMIZE = 0x1, 0x40
# Inside the Database field, in the dialog's own coordinates.
DATABASE_AT = ("150", "40")
fail = window_checks.fail


def xprop(env, window, prop):
    done = subprocess.run(["xprop", "-id", str(window), prop], env=env, capture_output=True,
                          text=True, timeout=10)
    if done.returncode != 0:
        fail("xprop cannot read %s of window %s" % (prop, window))
    return done.stdout


def expect_fixed_and_unmaximisable(env, window, what):
    hints = xprop(env, window, "WM_NORMAL_HINTS")
    minimum = re.search(r"minimum size: (\d+) by (\d+)", hints)
    maximum = re.search(r"maximum size: (\d+) by (\d+)", hints)
    if not minimum or not maximum or minimum.groups() != maximum.groups():
        fail("%s: WM_NORMAL_HINTS give no fixed size:\n%s" % (what, hints))
    motif = xprop(env, window, "_MOTIF_WM_HINTS")
    values = [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", motif)]
    if len(values) < 3:
        fail("%s: no Motif hints:\n%s" % (what, motif))
    flags, functions, decorations = values[:3]
    if not flags & MWM_HINTS_FUNCTIONS or functions & (MWM_FUNC_ALL | MWM_FUNC_MAXIMIZE):
        fail("%s: the Motif hints allow maximising: %s" % (what, motif.strip()))
    if not flags & MWM_HINTS_DECORATIONS or decorations & (MWM_DECOR_ALL | MWM_DECOR_MAXIMIZE):
        fail("%s: the Motif hints ask for a maximise button: %s" % (what, motif.strip()))


def transient_for(env, window):
    found = re.search(r"window id # (0x[0-9a-f]+)", xprop(env, window, "WM_TRANSIENT_FOR"))
    return int(found.group(1), 16) if found else None


def dialogs_over(env, main):
    """The windows besides the main one that are on the screen."""
    code, out = x11.xdotool(env, "search", "--onlyvisible", "--name", ".")
    return [w for w in out.split() if w != main] if code == 0 else []


def expect_dialog(env, main, what):
    """A dialog over the main window with the hints; closed again with Escape."""
    dialog = desktops.poll("%s did not come up" % what, 15, lambda: dialogs_over(env, main))[0]
    expect_fixed_and_unmaximisable(env, dialog, what)
    if transient_for(env, dialog) != int(main):
        fail("%s: not transient for the main window (WM_TRANSIENT_FOR %s)"
             % (what, transient_for(env, dialog)))
    x11.run(env, "windowfocus", "--sync", dialog)
    x11.run(env, "key", "Escape")
    desktops.poll("%s: Escape did not close it" % what, 15, lambda: not dialogs_over(env, main))


def type_text(env, text):
    """Types through standard input, so that no typed text is in a command line."""
    done = subprocess.run(["xdotool", "type", "--file", "-"], input=text, env=env, text=True,
                          capture_output=True, timeout=30)
    if done.returncode != 0:
        fail("xdotool could not type: %s" % done.stderr)


def main():
    zel, sim, demo_state = desktops.zel_arguments(__doc__, ("Xvfb", "xdotool", "xprop"))

    with desktops.XServer("keyturn-hints-") as desktop:
        program = desktop.start_zel(zel, sim, demo_state)
        env = desktop.env
        main_window = x11.find_window(env)
        screen = desktop.screen
        x11.run(env, "mousemove", *x11.AWAY)

        def grab():
            return window_checks.read_xwd_area(screen, *x11.geometry_of(env, main_window))

        window_checks.expect_window(grab, window_checks.SIMPLE, False)
        expect_fixed_and_unmaximisable(env, main_window, "the main window")
        x11.run(env, "windowfocus", "--sync", main_window)

        # Alter User with every field empty: a message box asks for a username.
        x11.run(env, "key", "Return")
        expect_dialog(env, main_window, "the message box")

        # A wrong current password: the stand-in refuses the sign-in, and the
        # error dialog shows ORA-01017. Database has the focus after the box.
        x11.run(env, "windowfocus", "--sync", main_window)
        x11.run(env, "key", "shift+Tab")
        type_text(env, "DEMO\tSCOTT\twrong\tx\tx")
        x11.run(env, "key", "Return")
        expect_dialog(env, main_window, "the error dialog")

        # Caps Lock from Database, the first field, down the form and back.
        x11.run(env, "windowfocus", "--sync", main_window)
        x11.run(env, "mousemove", "--window", main_window, *DATABASE_AT, "click", "1",
                "mousemove", *x11.AWAY)
        warning = caps_lock_checks.Warning(grab)
        x11.run(env, "key", "Caps_Lock")
        warning.expect_none_for_a_while("Database")
        x11.run(env, "key", "Tab")
        warning.expect_none_for_a_while("Username")
        x11.run(env, "key", "Tab")
        warning.expect(caps_lock_checks.CURRENT_PASSWORD, "Current Password")
        left, top, _, _ = x11.geometry_of(env, main_window)
        screenshots.save_png(window_checks.read_xwd_area(screen, left, top, 379, 265),
                             "caps_lock_x11")
        x11.run(env, "key", "Caps_Lock")
        warning.expect(None, "Caps Lock off")
        x11.run(env, "key", "Caps_Lock")
        warning.expect(caps_lock_checks.CURRENT_PASSWORD, "Caps Lock on again")
        x11.run(env, "key", "shift+Tab")
        warning.expect(None, "back to Username")
        x11.run(env, "key", "Tab", "Tab")
        warning.expect(caps_lock_checks.NEW_PASSWORD, "on to New Password")
        x11.run(env, "key", "Caps_Lock")
        warning.expect(None, "Caps Lock off in New Password")

        x11.ask_to_close(desktop.display, main_window)
        window_checks.expect_closed_and_saved(program, desktop.config_home, "the window manager",
                                              expand=0, database="DEMO")
        print("zel on X11: fixed sizes, no maximise and transient dialogs in the hints; the "
              "Caps Lock warning for the password fields only, gone with Caps Lock and focus")
        return 0


if __name__ == "__main__":
    sys.exit(main())
