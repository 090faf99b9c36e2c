#!/usr/bin/env python3
"""Writes docs/screenshots/levels-1-10.png, levels-11-30.png and levels-31-60.png: every
level at its start, ten to a row (the last strip: the levels being made, as far as their
templates run).

Each level is rendered by the game itself (`marblefall screenshot` at 720x1280) and shrunk
to a quarter; the PNG reading and writing is done here with zlib alone.

    python3 scripts/screenshot_strip.py [path/to/marblefall]
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "docs", "screenshots")
STRIPS = {"levels-1-10.png": range(1, 11), "levels-11-30.png": range(11, 31), "levels-31-60.png": range(31, 61)}
TEMPLATES = os.path.join(ROOT, "assets", "Resources", "Prefabs", "Level")
SHRINK = 4
PER_ROW = 10
GAP = 8


def read_png(path):
    """RGB rows of an 8-bit, non-interlaced RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, w, h, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * channels
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, channels, rows


def shrink(w, h, channels, rows):
    """Box-filters by SHRINK; returns RGB rows."""
    sw, sh = w // SHRINK, h // SHRINK
    out = []
    for y in range(sh):
        line = bytearray(sw * 3)
        src = rows[y * SHRINK:(y + 1) * SHRINK]
        for x in range(sw):
            for k in range(3):
                total = 0
                for r in src:
                    base = x * SHRINK * channels + k
                    total += sum(r[base + j * channels] for j in range(SHRINK))
                line[x * 3 + k] = total // (SHRINK * SHRINK)
        out.append(line)
    return sw, sh, out


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def strip(binary, name, levels):
    tiles = []
    with tempfile.TemporaryDirectory() as tmp:
        for n in levels:
            if not os.path.exists(os.path.join(TEMPLATES, "Level %d.json" % n)):
                break
            shot = os.path.join(tmp, "level-%d.png" % n)
            # A store of its own: the pictures show a new player's start and leave the real one alone.
            subprocess.run([binary, "screenshot", "--level", str(n), "--out", shot,
                            "--data-dir", os.path.join(tmp, "store")], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            tiles.append(shrink(*read_png(shot)))
    if not tiles:
        return
    tw, th = tiles[0][0], tiles[0][1]
    rows_n = (len(tiles) + PER_ROW - 1) // PER_ROW
    W, H = PER_ROW * tw + (PER_ROW + 1) * GAP, rows_n * th + (rows_n + 1) * GAP
    canvas = [bytearray(b"\x30\x33\x3a" * W) for _ in range(H)]
    for i, (w, h, rows) in enumerate(tiles):
        ox, oy = GAP + (i % PER_ROW) * (tw + GAP), GAP + (i // PER_ROW) * (th + GAP)
        for y in range(h):
            canvas[oy + y][ox * 3:(ox + w) * 3] = rows[y]
    out = os.path.join(OUT, name)
    write_png(out, W, H, canvas)
    print("wrote", os.path.relpath(out, ROOT))


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "marblefall")
    for name, levels in STRIPS.items():
        strip(binary, name, levels)


if __name__ == "__main__":
    main()
