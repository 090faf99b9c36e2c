#!/usr/bin/env python3
"""Writes the browser build's app icons (web/icons/*.png) from the start-up screen's title art.

The art is the game's own start-up screen as the game draws it (the committed picture
docs/screenshots/startup-720x1280.png): a square around the title and the bottle of marbles
is cut out and scaled down. The maskable icon puts the same art, smaller, on the start-up
screen's backdrop colour, so that a launcher's round or rounded mask never cuts the title.
Only the standard library is used (PNG is read and written here with zlib). Run from the
repository root:

    python3 scripts/gen_web_icons.py
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screenshot_strip as png  # noqa: E402 (the PNG reader the screenshot strips use)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "docs", "screenshots", "startup-720x1280.png")
OUT = os.path.join(ROOT, "web", "icons")
# The square of the 720x1280 start-up screen holding the title and the bottle.
CROP = (0, 270, 720)  # left, top, side
BACKDROP = (0x2E, 0x23, 0x78)  # the start-up screen's backdrop
MASKABLE_ART = 0.78  # share of the maskable icon the art covers (the mask keeps the inner 80%)


def read_png(path):
    """Pixels of an 8-bit RGB or RGBA, non-interlaced PNG as rows of RGB tuples."""
    w, _, channels, rows = png.read_png(path)
    return [[tuple(line[x * channels:x * channels + 3]) for x in range(w)] for line in rows]


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def weights(source, target):
    """For each target pixel, the source pixels it averages and their shares (area filter)."""
    scale = source / target
    out = []
    for t in range(target):
        a, b = t * scale, (t + 1) * scale
        row = []
        for s in range(int(a), min(source, int(b) + 1)):
            share = min(b, s + 1) - max(a, s)
            if share > 1e-9:
                row.append((s, share / scale))
        out.append(row)
    return out


def scaled(rows, size):
    """The square picture `rows` shrunk to size x size."""
    side = len(rows)
    w = weights(side, size)
    across = [[tuple(sum(row[s][c] * k for s, k in w[x]) for c in range(3)) for x in range(size)] for row in rows]
    return [[tuple(min(255, int(sum(across[s][x][c] * k for s, k in w[y]) + 0.5)) for c in range(3))
             for x in range(size)] for y in range(size)]


def main():
    screen = read_png(SOURCE)
    left, top, side = CROP
    art = [row[left:left + side] for row in screen[top:top + side]]
    os.makedirs(OUT, exist_ok=True)
    for size in (192, 512):
        write_png(os.path.join(OUT, "icon-%d.png" % size), scaled(art, size))
    inner = round(512 * MASKABLE_ART)
    small, margin = scaled(art, inner), (512 - inner) // 2
    maskable = [[BACKDROP] * 512 for _ in range(512)]
    for y in range(inner):
        maskable[margin + y][margin:margin + inner] = small[y]
    write_png(os.path.join(OUT, "icon-maskable-512.png"), maskable)
    print("gen_web_icons: wrote icon-192.png, icon-512.png, icon-maskable-512.png to %s" % os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
