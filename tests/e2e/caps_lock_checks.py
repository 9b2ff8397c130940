"""What the end-to-end tests check of the Caps Lock warning on any desktop:
where the fields are, and whether the balloon shows below the one in focus.

The balloon is a window of its own over the dialog: below a field's lower
edge, the rows it covers differ from what the dialog alone shows there.
"""

import time

import window_checks

# Client rows of the fields, the same in both modes: top, bottom (exclusive).
DATABASE = (29, 52)
USERNAME = (67, 89)
CURRENT_PASSWORD = (111, 133)
NEW_PASSWORD = (153, 176)
FIELDS = (DATABASE, USERNAME, CURRENT_PASSWORD, NEW_PASSWORD)
# The rows just below a field hold only the next field's label, whatever has
# the focus; the balloon's stem and its first rows reach into them.
BALLOON_ROWS = 12
BALLOON_COLUMNS = (21, 200)


def rows_below(image, field):
    """The pixels of the rows just below `field`, where its balloon would be."""
    top = field[1] + 2
    left, right = BALLOON_COLUMNS
    return [bytes(image.rows[y][3 * left:3 * right]) for y in range(top, top + BALLOON_ROWS)]


class Warning:
    """Watches the rows below each field against how they look without a balloon."""

    def __init__(self, grab):
        self.grab = grab
        plain = grab()
        self.plain = {field: rows_below(plain, field) for field in FIELDS}

    def shown_below(self, image):
        return [field for field in FIELDS if rows_below(image, field) != self.plain[field]]

    def expect(self, field, what, timeout=5):
        """Polls until the balloon shows below `field` and below no field
        above it (those further down it may cover), or, with `field` None,
        until it shows nowhere; returns the last image."""
        wanted = [field] if field else []

        def seen(image):
            return [f for f in self.shown_below(image) if not field or f[0] <= field[0]]

        deadline = time.monotonic() + timeout
        image = self.grab()
        while seen(image) != wanted:
            if time.monotonic() >= deadline:
                window_checks.fail("%s: the Caps Lock warning shows below %s, not %s"
                                   % (what, seen(image) or "no field", wanted or "none"))
            time.sleep(0.05)
            image = self.grab()
        return image

    def expect_none_for_a_while(self, what, seconds=1.0):
        """Checks for a time that no balloon comes up."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            shown = self.shown_below(self.grab())
            if shown:
                window_checks.fail("%s: a Caps Lock warning shows below %s" % (what, shown))
            time.sleep(0.05)
