#!/usr/bin/env python3
"""Writes the frame strips of the end of a level to docs/screenshots/:

  clear-strip-720x1280.png, clear-strip-1080x2400.png  the last frames of level 1 and the clear
      screen coming in over it (every 5th frame, from 0.4 s before the screen opens)
  coins-strip-720x1280.png  the paid coins flying into the HUD's counter after continue
      (every 5th frame until the last coin lands, from half a second after the press: the
      tool's --then waits that long to see whether an ad follows)
  gift-open-strip-720x1280.png  the gift box bursting open after the video: the flash, the
      confetti, the lid flying off and the won skin springing up (every 5th frame from half a
      second after the video closes, the moment the box bursts), on a store whose gift meter
      the first clear of level 1 has half filled, so the second fills it

Every frame is rendered by the game itself (`marblefall screenshot`, each run on a fresh
store) and shrunk; the PNG reading and writing is scripts/screenshot_strip.py's (zlib alone).

    python3 scripts/end_screen_strips.py [path/to/marblefall]
"""
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screenshot_strip as png  # noqa: E402

ROOT = png.ROOT
OUT = png.OUT
GAP = 8
BACKGROUND = b"\x30\x33\x3a"

# name: (window, shrink, tiles per row, arguments before --frames, frames)
STRIPS = {
    # The clear screen opens 59 frames after the decision of level 1.
    "clear-strip-720x1280.png": ("720x1280", 4, 12, ["--level", "1", "--pulls", "1"], range(35, 95, 5)),
    "clear-strip-1080x2400.png": ("1080x2400", 6, 12, ["--level", "1", "--pulls", "1"], range(35, 95, 5)),
    # After continue: eleven coins paid by ten coins, the last one landing 1.4 s after the press.
    "coins-strip-720x1280.png": ("720x1280", 4, 12, ["--level", "1", "--pulls", "1", "--then", "next"],
                                 range(0, 60, 5)),
    "gift-open-strip-720x1280.png": ("720x1280", 4, 12, ["--level", "1", "--pulls", "1", "--then", "gift"],
                                     range(0, 60, 5)),
}
GIFT_STRIPS = {"gift-open-strip-720x1280.png"}  # played on a store one clear short of the gift


def shot(binary, window, args, frames, path, store=None):
    extra = []
    if store:
        # Each frame on its own copy of the store, so every run starts from the same meter.
        copy = path + ".store"
        shutil.copytree(store, copy)
        extra = ["--data-dir", copy]
    subprocess.run([binary, "screenshot", *args, *extra, "--frames", str(frames), "--window", window, "--out", path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def one_clear_short(binary, store):
    """A store on which the next clear of level 1 fills the first gift's meter."""
    subprocess.run([binary, "autoplay", "--headless", "--level", "1", "--pulls", "1", "--then", "next",
                    "--data-dir", store], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def strip(binary, name, window, factor, per_row, args, frames):
    with tempfile.TemporaryDirectory() as tmp:
        store = None
        if name in GIFT_STRIPS:
            store = os.path.join(tmp, "store")
            one_clear_short(binary, store)
        paths = [os.path.join(tmp, "frame-%d.png" % f) for f in frames]
        with ThreadPoolExecutor(max_workers=4) as pool:
            list(pool.map(lambda p: shot(binary, window, args, *p, store=store), zip(frames, paths)))
        png.SHRINK = factor
        tiles = [png.shrink(*png.read_png(p)) for p in paths]
    tw, th = tiles[0][0], tiles[0][1]
    rows_n = (len(tiles) + per_row - 1) // per_row
    W, H = per_row * tw + (per_row + 1) * GAP, rows_n * th + (rows_n + 1) * GAP
    canvas = [bytearray(BACKGROUND * W) for _ in range(H)]
    for i, (w, h, rows) in enumerate(tiles):
        ox, oy = GAP + (i % per_row) * (tw + GAP), GAP + (i // per_row) * (th + GAP)
        for y in range(h):
            canvas[oy + y][ox * 3:(ox + w) * 3] = rows[y]
    out = os.path.join(OUT, name)
    png.write_png(out, W, H, canvas)
    print("wrote", os.path.relpath(out, ROOT))


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "marblefall")
    only = sys.argv[2:]  # strip names to write; all when none
    for name, (window, factor, per_row, args, frames) in STRIPS.items():
        if not only or name in only:
            strip(binary, name, window, factor, per_row, args, list(frames))


if __name__ == "__main__":
    main()
