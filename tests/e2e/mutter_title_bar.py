#!/usr/bin/env python3
"""Starts the built zel on mutter, GNOME's compositor, and checks the title
bars of its windows and where its dialogs open.

Usage: mutter_title_bar.py ZEL LIBOCISIM DEMO_STATE

mutter draws no title bars for Wayland clients, so a client draws its own;
the one Qt 6.4 draws offers maximise and minimise, which a window of one
fixed size has no use for. mutter runs nested in a window on Xvfb: the X
server's screen shows what mutter draws, and its keyboard and pointer are
mutter's.

The main window is what differs from mutter's empty desktop; its client
area, of the known size, lies at the bottom of it, and the strip above is the
title bar. Right of the centred title, the strip shows one button: the close
button.

The message box (Alter User with every field empty) and the error dialog (an
alias the stand-in does not know; no password is typed) each open over the
main window, centred across it, and their title bars show one button too. A
dialog in the window's own grey shows no edge over the main window in a
screenshot, so the pointer finds it: put at the main window's centre, it
lands on the dialog, and where on the dialog mutter tells zel it is (zel's
protocol log, WAYLAND_DEBUG) gives the dialog's place; its size is the window
geometry zel gave it. The same probe of the main window alone must agree with
the screenshot.
"""

import json
import os
import re
import sys
import time
from collections import Counter

import desktops
import screenshots
import window_checks
import window_modes_and_close as x11

MAIN_TITLE = window_checks.MAIN_TITLE
# What opens each dialog from the main window, with the focus where the one
# before left it: every field empty and Database in focus; then Username, as
# the message box asked for it.
DIALOGS = (
    ("the message box", "Keyturn", "mutter_message_box", (("key", "Return"),)),
    ("the error dialog", "Keyturn - Oracle Error", "mutter_error_dialog",
     (("key", "shift+Tab"), ("type", "NOWHERE"), ("key", "Return"))),
)
# No letter or word of a title lies further from the next than this; a
# button lies further from the title's end.
TITLE_GAP = 12
# Columns closer than this belong to one glyph, drawn thin or smoothed.
GLYPH_GAP = 2
WAIT = 30
fail = window_checks.fail
MESSAGE = re.compile(r"^\[\s*[\d.]+\]\s+(?:-> )?(\w+)@(\d+)\.(\w+)\((.*)\)\s*$")


def crop(image, left, top, width, height):
    return window_checks.Image(width, height, [row[3 * left:3 * (left + width)]
                                               for row in image.rows[top:top + height]])


def bounds(image, background, leaving_out=None):
    """The smallest rectangle (left, top, width, height) that holds every pixel
    of `image` differing from `background`, outside the rectangle `leaving_out`."""
    def outside(x, y):
        if leaving_out is None:
            return True
        left, top, width, height = leaving_out
        return not (left <= x < left + width and top <= y < top + height)

    found = []
    for y in range(image.height):
        if image.rows[y] == background.rows[y]:
            continue
        xs = [x for x in range(image.width)
              if outside(x, y) and window_checks.differs(image.pixel(x, y),
                                                         background.pixel(x, y))]
        if xs:
            found.append((xs[0], xs[-1], y))
    if not found:
        return None
    left = min(f[0] for f in found)
    right = max(f[1] for f in found)
    return left, found[0][2], right - left + 1, found[-1][2] - found[0][2] + 1


def buttons_right_of_title(strip):
    """Where the title in `strip` ends, and the runs of columns right of it
    that show anything but the strip's own colour, each as (first, last): a
    button's glyph each. None where no title shows at the strip's middle."""
    # The glyphs sit across the strip's middle; its edges (an outline, the
    # frame's rounded corners) lie at the top and the bottom.
    rows = range(strip.height // 4, strip.height - strip.height // 4)
    inked = [0] * strip.width
    for y in rows:
        row = [strip.pixel(x, y) for x in range(strip.width)]
        # A row's commonest colour is the strip's there, whether the strip is
        # shaded from top to bottom or the row is an outline of one colour.
        colour = Counter(row).most_common(1)[0][0]
        for x, pixel in enumerate(row):
            if window_checks.differs(pixel, colour):
                inked[x] += 1
    # The window's sides run down the whole strip; no glyph does.
    left, right = 0, strip.width
    while left < right and inked[left] > len(rows) // 2:
        left += 1
    while right > left and inked[right - 1] > len(rows) // 2:
        right -= 1
    marked = [x for x in range(left, right) if inked[x]]
    middle = strip.width // 2
    near = [x for x in marked if abs(x - middle) < strip.width // 6]
    if not near:
        return None
    end = min(near, key=lambda x: abs(x - middle))
    for x in marked:
        if end < x <= end + TITLE_GAP:
            end = x
    runs = []
    for x in marked:
        if x <= end:
            continue
        if runs and x - runs[-1][1] <= GLYPH_GAP:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    return end, [tuple(run) for run in runs]


def title_bar_faults(what, strip, left):
    """What is wrong with the title bar `strip` of a window at column `left`."""
    found = buttons_right_of_title(strip)
    if found is None:
        return ["%s: no title shows in the middle of its title bar" % what]
    end, glyphs = found
    if len(glyphs) == 1:
        return []
    return ["%s: right of its title (which ends at column %d) its title bar shows %d buttons, "
            "not the close button alone: columns %s"
            % (what, left + end, len(glyphs),
               ", ".join("%d-%d" % (left + a, left + b) for a, b in glyphs))]


class Protocol:
    """zel's protocol log: to which of its windows, by title, the keyboard and
    the pointer went, and for the pointer where on the window it entered."""

    def __init__(self, path):
        self.path = path

    def read(self):
        surface_of, xdg_surface_of = {}, {}
        title, geometry = {}, {}
        keyboard, pointer = [], []
        with open(self.path, errors="replace") as f:
            for line in f:
                found = MESSAGE.match(line)
                if not found:
                    continue
                interface, number, message, arguments = found.groups()
                ids = re.findall(r"@(\d+)", arguments)
                if (interface, message) == ("xdg_wm_base", "get_xdg_surface"):
                    surface_of[ids[0]] = ids[1]
                elif (interface, message) == ("xdg_surface", "get_toplevel"):
                    xdg_surface_of[ids[0]] = number
                elif (interface, message) == ("xdg_toplevel", "set_title"):
                    surface = surface_of.get(xdg_surface_of.get(number))
                    title[surface] = (json.loads(arguments) if arguments.startswith('"')
                                      else arguments)
                elif (interface, message) == ("xdg_surface", "set_window_geometry"):
                    geometry[surface_of.get(number)] = tuple(
                        int(v) for v in arguments.split(","))
                elif (interface, message) == ("wl_keyboard", "enter") and ids:
                    keyboard.append(title.get(ids[0]))
                elif (interface, message) == ("wl_pointer", "enter") and ids:
                    x, y = (float(v) for v in arguments.split(",")[2:4])
                    pointer.append((title.get(ids[0]), geometry.get(ids[0]), x, y))
        return keyboard, pointer


class Session:
    """zel on a nested mutter, as the screen shows it and the protocol log tells it."""

    def __init__(self, desktop, program, protocol):
        self.desktop, self.program, self.protocol = desktop, program, protocol
        width, height = desktop.output[2:]
        # The corner of mutter's output: the pointer waits there, off every window.
        self.away = (width - 1, height - 1)

    def alive(self):
        if self.program is not None and self.program.poll() is not None:
            fail("zel ended with status %d" % self.program.returncode)
        return True

    def grab(self):
        self.alive()
        return window_checks.read_xwd_area(self.desktop.screen, *self.desktop.output)

    def settled(self, what):
        """The screen once two grabs a quarter of a second apart agree."""
        last = [self.grab()]

        def same():
            time.sleep(0.25)
            image = self.grab()
            agreed = image.rows == last[0].rows
            last[0] = image
            return image if agreed else None

        return desktops.poll("%s: the screen did not settle" % what, WAIT, same)

    def point(self, x, y):
        left, top = self.desktop.output[:2]
        x11.run(self.desktop.env, "mousemove", str(left + x), str(top + y))

    def focused(self, title, what):
        desktops.poll("%s did not take the keyboard" % what, WAIT,
                      lambda: self.alive() and self.protocol.read()[0][-1:] == [title])

    def keys(self, *steps):
        for step in steps:
            x11.run(self.desktop.env, *step)

    def probe(self, x, y):
        """Moves the pointer from the corner to (x, y) on mutter's output and
        back; the title of the window it landed on and that window's place
        (left, top, width, height) on the output."""
        before = len(self.protocol.read()[1])
        self.point(x, y)
        entered = desktops.poll("the pointer at %d,%d reached no window of zel" % (x, y), WAIT,
                                lambda: self.alive() and self.protocol.read()[1][before:])
        self.point(*self.away)
        title, geometry, at_x, at_y = entered[-1]
        if geometry is None:
            fail("zel gave the window %r no window geometry" % title)
        left, top, width, height = geometry
        return title, (x - round(at_x) + left, y - round(at_y) + top, width, height)


def centre(rectangle):
    left, top, width, height = rectangle
    return left + width // 2, top + height // 2


def main_window(session, desktop_alone):
    """The screen once the main window is mapped and drawn, the main window's
    place on it and the height of its title bar: a client area of the main
    window's size at the bottom, its form drawn, and a strip above it."""
    client_width, client_height = window_checks.SIMPLE

    def found_in(image):
        box = bounds(image, desktop_alone)
        if box is None:
            return None
        left, top, width, height = box
        # The frame's sides, taken to be as wide as its bottom edge.
        side = (width - client_width) // 2
        strip = height - client_height - side
        if side < 0 or strip <= 0:
            return None
        client = crop(image, left + side, top + strip, client_width, client_height)
        return (box, strip) if window_checks.painted(client) else None

    # mutter shows a window growing into place; the caret blinks in the form,
    # so only the window's place and its title bar are to settle.
    previous = [None]

    def settled():
        image = session.grab()
        found = found_in(image)
        if found is None:
            return None
        (left, top, width, _), strip = found
        seen = found, crop(image, left, top, width, strip).rows
        agreed = seen == previous[0]
        previous[0] = seen
        return (image, *found) if agreed else None

    deadline = time.monotonic() + WAIT
    found = settled()
    while found is None and time.monotonic() < deadline:
        time.sleep(0.1)
        found = settled()
    if found is None:
        image = session.grab()
        screenshots.save_png(image, "mutter_main")
        fail("no main window with a title bar above a drawn %dx%d client area settled; what "
             "differs from the empty desktop spans %s"
             % (client_width, client_height, bounds(image, desktop_alone)))
    return found


def main():
    arguments = desktops.zel_arguments(__doc__, desktops.NestedMutter.TOOLS + ("xdotool",))

    with desktops.NestedMutter("keyturn-mutter-") as desktop:
        env = desktop.env
        log_path = os.path.join(desktop.work, "protocol.log")
        with open(log_path, "w") as log:
            session = Session(desktop, None, Protocol(log_path))
            session.point(*session.away)
            desktops.poll("mutter drew no desktop", WAIT,
                          lambda: any(any(row) for row in session.grab().rows))
            desktop_alone = session.settled("mutter's empty desktop")
            session.program = desktop.start_zel(*arguments, stderr=log,
                                                WAYLAND_DEBUG="client")
        session.focused(MAIN_TITLE, "the main window")
        x11.run(env, "windowfocus", "--sync", desktop.window)
        faults = []

        image, main_box, strip = main_window(session, desktop_alone)
        screenshots.save_png(image, "mutter_main")
        left, top, width, _ = main_box
        faults += title_bar_faults("the main window", crop(image, left, top, width, strip), left)

        title, probed = session.probe(*centre(main_box))
        if title != MAIN_TITLE or probed != main_box:
            fail("the pointer at the main window's centre landed on %r at %s, but the screen "
                 "shows the main window at %s" % (title, probed, main_box))

        for what, title, shot, steps in DIALOGS:
            session.keys(*steps)
            session.focused(title, what)
            image = session.settled(what)
            screenshots.save_png(image, shot)
            under, dialog = session.probe(*centre(main_box))
            if under != title:
                faults.append("%s does not lie over the main window: at the main window's "
                              "centre the pointer is over %r; besides the main window, the "
                              "screen differs from the empty desktop at %s"
                              % (what, under, bounds(image, desktop_alone, main_box)))
            else:
                # Centred across: mutter halves the difference of the widths.
                # Up and down, desktops differ (mutter leaves a third of the
                # free height above a dialog, GNOME Shell hangs it from the
                # title bar), so the dialog need only lie within the main
                # window's height.
                (across, down), (main_x, main_y) = centre(dialog), centre(main_box)
                if (abs(across - main_x) > 2
                        or abs(down - main_y) > max(main_box[3] - dialog[3], 0) // 2 + 1):
                    faults.append("%s at %s is not centred over the main window at %s"
                                  % (what, dialog, main_box))
                faults += title_bar_faults(what, crop(image, dialog[0], dialog[1], dialog[2],
                                                      strip), dialog[0])
            session.keys(("key", "Escape"))
            session.focused(MAIN_TITLE, "the main window after %s" % what)

        if faults:
            fail("\n".join(faults))
        session.keys(("key", "Escape"))
        window_checks.expect_closed_and_saved(session.program, desktop.config_home, "Escape",
                                              expand=0, database="NOWHERE")
        print("zel on mutter: the close button alone in the title bars of the main window and "
              "its dialogs, which open centred over it")
        return 0


if __name__ == "__main__":
    sys.exit(main())
