#!/usr/bin/env python3
"""Draws the program icon (resource 128) in 16 colours: 16x16 and 32x32 as XPM images, as the
window has always had them, and 48, 64, 128 and 256 pixels as PNG for high-density screens, the
About box at 2x and the desktop's menus (drawn at each size, never scaled up from a smaller one).

The picture is a globe seen from the front, with the meridians and parallels of a grid, and one
highlighted zone column. Every colour is one of the 16 colours of the classic 4-bit palette; the
pixels outside the globe are transparent. Run from anywhere; writes ../icons/128/*.xpm.
"""
import math
import os
import struct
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
            # The rim is 2.2 pixels wide at 32 pixels and below, and as wide in proportion above.
            rim = 2.2 * max(1.0, size / 32.0)
            if d > 1.0 - rim / radius:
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


def write_png(path, rows):
    """The same pixels as PNG (8-bit RGBA): the larger sizes decode in a fraction of the time an
    XPM of that size takes, which the window pays at every start."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for code in row:
            colour = PALETTE[code]
            if colour == "None":
                raw += b"\x00\x00\x00\x00"
            else:
                raw += bytes.fromhex(colour[1:]) + b"\xff"
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icons", "128")
    for size in (32, 16):
        write_xpm(os.path.join(folder, "%d.xpm" % size), "projkit_%d" % size, draw(size))
    for size in (256, 128, 64, 48):
        rows = draw(size)
        assert len({c for row in rows for c in row} - {"."}) <= 16
        write_png(os.path.join(folder, "%d.png" % size), rows)


if __name__ == "__main__":
    main()
