"""What the end-to-end tests check of zel's main window, whatever desktop it
runs on: its pixels, and that closing it saves the settings.

The window's client area is what counts: in simple mode it must end above the
"Database Administrator" group, so the rows below the buttons show nothing but
the window's background; in advanced mode the group's title shows there. Each
group box shown draws its frame's top line through its title, clear of the
first item below.
"""

import os
import struct
import subprocess
import sys
import time

# The main window's caption names the version that was built, which the tests'
# registration passes on.
MAIN_TITLE = "Keyturn v" + os.environ["KEYTURN_VERSION"]
SIMPLE = (379, 265)
ADVANCED = (379, 465)
# Client coordinates of the form, the same in either mode: the buttons' lowest
# row in simple mode, the group's first row and the "Advanced >>" label.
BELOW_BUTTONS = 254
GROUP_TOP = 265
TOGGLE = (11, 239, 60, 252)  # left, top, right, bottom (exclusive)
BACKGROUND_AT = (2, 2)       # left of the "User Account" group, above it
TOLERANCE = 8
# Each group box's first row and the first row of the item below its title.
GROUPS = (("User Account", 11, 29), ("Database Administrator", GROUP_TOP, 283))
LINE_COLUMNS = range(200, 340)  # right of either title: only the top line crosses there
TITLE_COLUMNS = range(16, 80)   # where both titles begin


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


class Image:
    """Rows of RGB triplets, the client area only."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        row = self.rows[y]
        return row[3 * x], row[3 * x + 1], row[3 * x + 2]


def read_ppm(data):
    """A binary PPM (P6, maximum 255), as grim writes it."""
    fields, end = [], 0
    while len(fields) < 4:
        while data[end:end + 1].isspace():
            end += 1
        start = end
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[start:end])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    offset = end + 1
    return Image(width, height, [data[offset + y * width * 3:offset + (y + 1) * width * 3]
                                 for y in range(height)])


def read_xwd_area(path, left, top, width, height):
    """The given part of an X window dump, as Xvfb keeps its screen in -fbdir."""
    with open(path, "rb") as f:
        header = struct.unpack(">25I", f.read(100))
        header_size, byte_order, bits_per_pixel, bytes_per_line = (
            header[0], header[7], header[11], header[12])
        masks, colours = header[14:17], header[19]
        if bits_per_pixel != 32:
            raise ValueError("expected 32 bits a pixel, not %d" % bits_per_pixel)
        shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
        unpack = "<%dI" if byte_order == 0 else ">%dI"
        rows = []
        for y in range(top, top + height):
            f.seek(header_size + colours * 12 + y * bytes_per_line + left * 4)
            values = struct.unpack(unpack % width, f.read(width * 4))
            rows.append(bytes(channel for value in values
                              for channel in ((value & masks[0]) >> shifts[0],
                                              (value & masks[1]) >> shifts[1],
                                              (value & masks[2]) >> shifts[2])))
    return Image(width, height, rows)


def differs(a, b):
    return max(abs(x - y) for x, y in zip(a, b)) > TOLERANCE


def painted(image):
    """Whether the window has been drawn: the mode toggle's text is there."""
    background = image.pixel(*BACKGROUND_AT)
    left, top, right, bottom = TOGGLE
    if image.height < bottom:
        return False
    return any(differs(image.pixel(x, y), background)
               for y in range(top, bottom) for x in range(left, right))


def rows_below_buttons_drawn_on(image):
    """The rows below the buttons that hold anything but the background."""
    background = image.pixel(*BACKGROUND_AT)
    return [y for y in range(BELOW_BUTTONS, image.height)
            if any(differs(image.pixel(x, y), background) for x in range(image.width))]


def expect_titles_on_frames(image):
    """The frame's top line of each group box the window shows runs within the
    rows of its title, and a row stays clear between it and the item below."""
    background = image.pixel(*BACKGROUND_AT)
    for title, top, below in GROUPS:
        if below > image.height:
            continue
        rows = range(top, below)
        line = [y for y in rows
                if all(differs(image.pixel(x, y), background) for x in LINE_COLUMNS)]
        ink = [y for y in rows if y not in line
               and any(differs(image.pixel(x, y), background) for x in TITLE_COLUMNS)]
        if not ink:
            fail("the title %s is not drawn on rows %d to %d" % (title, top, below - 1))
        if not line:
            fail("no frame line of %s runs through its title (rows %d to %d) above row %d"
                 % (title, ink[0], ink[-1], below))
        if line[0] < ink[0] or line[-1] > ink[-1]:
            fail("the frame's top line of %s lies on rows %d to %d, its title on rows %d to %d"
                 % (title, line[0], line[-1], ink[0], ink[-1]))
        if line[-1] >= below - 1:
            fail("the frame's top line of %s touches the item below it at row %d"
                 % (title, below))


def expect_window(grab, size, advanced, timeout=5):
    """Polls grab() for a drawn client area of `size`, then checks the rows
    below the buttons: plain in simple mode, the group's title in advanced."""
    mode = "advanced" if advanced else "simple"
    deadline = time.monotonic() + timeout
    image = grab()
    while time.monotonic() < deadline:
        if (image.width, image.height) == size and painted(image):
            drawn = rows_below_buttons_drawn_on(image)
            if (advanced and any(y >= GROUP_TOP for y in drawn)) or (not advanced and not drawn):
                expect_titles_on_frames(image)
                return
        time.sleep(0.05)
        image = grab()
    drawn = rows_below_buttons_drawn_on(image) if painted(image) else []
    if not advanced and drawn:
        fail("simple mode: rows %d to %d of the %dx%d client area show the administrator group"
             % (drawn[0], drawn[-1], image.width, image.height))
    if (image.width, image.height) != size:
        fail("%s mode: the client area is %dx%d, not %dx%d"
             % (mode, image.width, image.height, *size))
    if not painted(image):
        fail("%s mode: the window was not drawn" % mode)
    fail("advanced mode: the administrator group's title is not shown from row %d on"
         % GROUP_TOP)


def expect_closed_and_saved(program, config_home, closer, **settings):
    """zel ends well once `closer` has closed its window, and its settings
    file then holds each entry=value of `settings`."""
    try:
        status = program.wait(timeout=15)
    except subprocess.TimeoutExpired:
        fail("zel did not end after %s closed its window" % closer)
    if status != 0:
        fail("zel ended with status %d" % status)
    path = os.path.join(config_home, "Tarnwick", "zel.conf")
    try:
        with open(path) as f:
            lines = f.read().split()
    except OSError as error:
        fail("no settings at %s: %s" % (path, error))
    for entry, value in settings.items():
        if "%s=%s" % (entry, value) not in lines:
            fail("the settings do not hold %s=%s:\n%s" % (entry, value, "\n".join(lines)))


def end(program):
    """Ends zel if a failed check left it running."""
    if program is not None and program.poll() is None:
        program.kill()
        program.wait()
