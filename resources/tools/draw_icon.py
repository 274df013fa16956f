#!/usr/bin/env python3
"""Draws the program icon (resource 128) in 16 colours: 16x16 and 32x32 as XPM images, as the
window has always had them, and 48, 64, 128 and 256 pixels as PNG for high-density screens, the
About box at 2x and the desktop's menus (drawn at each size, never scaled up from a smaller one).

The picture is a globe seen from the front, with the meridians and parallels of a grid, and one
highlighted zone column. Every colour is one of the 16 colours of the classic 4-bit palette; the
pixels outside the globe are transparent. Run from anywhere; writes ../icons/128/*.xpm.

With --web FOLDER it draws the same globe for the web page instead, into FOLDER: icon-192.png
and icon-512.png (the sizes phones ask for), icon-maskable-512.png (the globe inside the middle
of a navy square, for launchers that cut icons to their own shape) and favicon.ico (16 and 32).
"""
import math
import os
import struct
import sys
import zlib

# The 16-colour palette (4 bits per pixel), each with its one-character XPM code.
PALETTE = {
    ".": "None",       # transparent: the mask, not one of the 16 colours
    "k": "#000000",    # black
    "n": "#000080",    # navy
    "b": "#0000FF",    # blue
    "t": "#008080",    # teal
    "a": "#00FFFF",    # aqua
    "g": "#008000",    # green
    "l": "#00FF00",    # lime
    "y": "#FFFF00",    # yellow
    "r": "#FF0000",    # red
    "w": "#FFFFFF",    # white
    "s": "#C0C0C0",    # silver
}


def draw(size):
    centre = (size - 1) / 2.0
    radius = size / 2.0 - 0.5
    # The rim is 2.2 pixels wide at 32 pixels and below, and as wide in proportion above.
    rim = 2.2 * max(1.0, size / 32.0) / radius
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx = (x - centre) / radius
            dy = (y - centre) / radius
            d = math.hypot(dx, dy)
            if d > 1.0:
                row.append(".")
                continue
            if d > 1.0 - rim:
                row.append("n")  # the globe's rim
                continue
            # Longitude and latitude of the point on the visible hemisphere.
            lon = math.degrees(math.asin(max(-1.0, min(1.0, dx / math.sqrt(max(1e-9, 1 - dy * dy))))))
            lat = math.degrees(math.asin(max(-1.0, min(1.0, -dy))))
            grid_step = 30 if size >= 32 else 45
            near_meridian = abs((lon + 90) % grid_step - grid_step / 2) > grid_step / 2 - (4 if size >= 32 else 6)
            near_parallel = abs((lat + 90) % grid_step - grid_step / 2) > grid_step / 2 - (4 if size >= 32 else 6)
            in_zone = 0 <= lon < grid_step and -60 < lat < 60
            land = math.sin(math.radians(lon * 2.0)) + math.cos(math.radians(lat * 3.0)) > 1.1
            if in_zone and (near_meridian or near_parallel):
                row.append("r")
            elif in_zone:
                row.append("y")
            elif near_meridian or near_parallel:
                row.append("w")
            elif land:
                row.append("g" if dx + dy > 0 else "l")
            else:
                row.append("b" if dx + dy > 0.3 else "t" if dx + dy > -0.6 else "a")
        rows.append("".join(row))
    return rows


def write_xpm(path, name, rows):
    used = sorted({c for row in rows for c in row})
    with open(path, "w", encoding="ascii") as out:
        out.write("/* XPM */\n")
        out.write("static const char* const %s[] = {\n" % name)
        out.write('"%d %d %d 1",\n' % (len(rows[0]), len(rows), len(used)))
        for code in used:
            out.write('"%s c %s",\n' % (code, PALETTE[code]))
        out.write(",\n".join('"%s"' % row for row in rows))
        out.write("};\n")
    colours = [c for c in used if PALETTE[c] != "None"]
    assert len(colours) <= 16, colours


def rgba(code):
    colour = PALETTE[code]
    if colour == "None":
        return (0, 0, 0, 0)
    return (int(colour[1:3], 16), int(colour[3:5], 16), int(colour[5:7], 16), 255)


def png(size, rows, background=None, margin=0):
    """A PNG image of size x size: the drawn rows in the middle, on a background colour code
    (transparent without one) with margin pixels on each side."""
    pixels = [[rgba(background) if background else (0, 0, 0, 0)] * size for _ in range(size)]
    for y, row in enumerate(rows):
        for x, code in enumerate(row):
            if code != ".":
                pixels[margin + y][margin + x] = rgba(code)
    raw = b"".join(b"\0" + bytes(c for p in line for c in p) for line in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico(images):
    """An ICO file of PNG images, as (size, bytes) pairs."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def write_png(path, rows):
    """The same pixels as PNG (8-bit RGBA): the larger sizes decode in a fraction of the time an
    XPM of that size takes, which the window pays at every start."""
    with open(path, "wb") as out:
        out.write(png(len(rows), rows))


def write_web(folder):
    for size in (192, 512):
        with open(os.path.join(folder, "icon-%d.png" % size), "wb") as out:
            out.write(png(size, draw(size)))
    # A maskable icon's launcher may keep only the middle circle of 80% of its width: the globe
    # takes 70%, on a square of the rim's navy.
    globe = round(512 * 0.7)
    margin = (512 - globe) // 2
    with open(os.path.join(folder, "icon-maskable-512.png"), "wb") as out:
        out.write(png(512, draw(globe), background="n", margin=margin))
    with open(os.path.join(folder, "favicon.ico"), "wb") as out:
        out.write(ico([(size, png(size, draw(size))) for size in (16, 32)]))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--web":
        write_web(sys.argv[2])
        return
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icons", "128")
    for size in (32, 16):
        write_xpm(os.path.join(folder, "%d.xpm" % size), "projkit_%d" % size, draw(size))
    for size in (256, 128, 64, 48):
        rows = draw(size)
        assert len({c for row in rows for c in row} - {"."}) <= 16
        write_png(os.path.join(folder, "%d.png" % size), rows)


if __name__ == "__main__":
    main()
