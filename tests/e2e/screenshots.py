"""Screenshots the end-to-end tests keep for a person to look at: written as
PNG into the folder named by KEYTURN_SCREENSHOT_DIR, and not at all without it."""

import os
import struct
import zlib


def folder():
    return os.environ.get("KEYTURN_SCREENSHOT_DIR")


def save_png(image, name):
    """Writes a window_checks.Image as `name`.png; returns the path or None."""
    target = folder()
    if not target:
        return None
    os.makedirs(target, exist_ok=True)
    path = os.path.join(target, name + ".png")

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + bytes(row) for row in image.rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))
    return path
