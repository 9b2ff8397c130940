#!/usr/bin/env python3
"""Starts the built zel on a private headless weston, which offers text input but no
seat, and checks that it draws its dialog and goes on running.

Usage: seatless_weston.py ZEL LIBOCISIM DEMO_STATE

Qt's Wayland input method asks the compositor's first seat for the text input of the
empty Database field that has the focus, and so ended zel with SIGSEGV there at its
first frame. zel logs its Wayland requests (WAYLAND_DEBUG), so the test knows when a
frame was committed.
"""

import glob
import os
import re
import signal
import time

import desktops
import window_checks

fail = window_checks.fail
SETTLE_SECONDS = 1


class HeadlessWeston(desktops.Desktop):
    """weston's headless back end: outputs without pixels shown, and no input devices."""

    platform = "wayland"
    TOOLS = ("weston",)

    def begin(self):
        log = self.log("weston.log")
        socket = "wayland-keyturn"
        weston = self.serve(["weston", "--backend=headless-backend.so", "--socket=" + socket,
                             "--idle-time=0", "--no-config"], stdout=log, stderr=log)

        def listening():
            if weston.poll() is not None:
                log.flush()
                with open(log.name) as f:
                    fail("weston ended with status %d:\n%s" % (weston.returncode, f.read()))
            return glob.glob(os.path.join(self.runtime, socket))

        desktops.poll("weston made no socket", 10, listening)
        self.env["WAYLAND_DISPLAY"] = socket


def frame_committed(log_path):
    """Whether zel has attached a buffer to a surface and committed it."""
    with open(log_path, errors="replace") as f:
        return re.search(r"wl_surface@\d+\.attach\(wl_buffer@\d+.*?wl_surface@\d+\.commit\(\)",
                         f.read(), re.S) is not None


def main():
    zel, sim, demo_state = desktops.zel_arguments(__doc__, HeadlessWeston.TOOLS)
    with HeadlessWeston("keyturn-weston-") as desktop:
        log_path = os.path.join(desktop.work, "zel.log")
        with open(log_path, "w") as log:
            program = desktop.start_zel(zel, sim, demo_state, stderr=log,
                                        WAYLAND_DEBUG="client")

            def drawn():
                if program.poll() is not None:
                    fail("zel ended with status %d before it drew its dialog" % program.returncode)
                return frame_committed(log_path)

            desktops.poll("zel drew no frame", 20, drawn)
            time.sleep(SETTLE_SECONDS)
            if program.poll() is not None:
                fail("zel ended with status %d after its first frame" % program.returncode)
            program.send_signal(signal.SIGTERM)
            program.wait(timeout=10)


if __name__ == "__main__":
    main()
