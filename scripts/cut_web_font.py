#!/usr/bin/env python3
"""Build step of the browser build: cuts the game's font down to the characters its texts use.

The page downloads every byte of the font; the game draws only the characters of its own
texts (tables, templates, the strings of its code) and, with stb_truetype, only U+0020 to
U+00FF at all. This keeps those (plus all of printable ASCII, for numbers and typed text),
drops the hinting stb_truetype does not read, and writes OUT. When pyftsubset (Debian's
fonttools) is missing or fails, OUT is the whole font; bake_font --check-cut then checks OUT
with the game's own font check and falls back to the whole font itself.
  usage: cut_web_font.py FONT.ttf OUT.ttf SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

FIRST, LAST = 0x20, 0xFF  # what the game's text can draw (engine/render/font_check.h)
TEXT_FILES = (".csv", ".json", ".txt")
CODE_FILES = (".cpp", ".h")
CODE_FOLDERS = ("app", "engine", "foundation", "game", "pieces", "data", "screens", "services")


def files(root, endings):
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(endings):
                yield os.path.join(folder, name)


def characters(source):
    chars = {chr(c) for c in range(FIRST, 0x7F)}
    paths = list(files(os.path.join(source, "assets", "Resources"), TEXT_FILES))
    for folder in CODE_FOLDERS:
        paths += files(os.path.join(source, folder), CODE_FILES)
    for path in paths:
        with open(path, encoding="utf-8", errors="ignore") as f:
            chars.update(c for c in f.read() if FIRST <= ord(c) <= LAST)
    return "".join(sorted(chars))


def main():
    if len(sys.argv) != 4:
        print("usage: cut_web_font.py FONT.ttf OUT.ttf SOURCE_DIR", file=sys.stderr)
        return 2
    font, out, source = sys.argv[1:]
    tmp = out + ".tmp"
    if shutil.which("pyftsubset"):
        with tempfile.TemporaryDirectory() as scratch:
            text = os.path.join(scratch, "characters.txt")
            with open(text, "w", encoding="utf-8") as f:
                f.write(characters(source))
            cut = subprocess.run(["pyftsubset", font, "--text-file=" + text, "--output-file=" + tmp,
                                  "--no-hinting", "--notdef-outline", "--name-IDs=*", "--layout-features=*"],
                                 capture_output=True, text=True)
        if cut.returncode != 0:
            print("cut_web_font: pyftsubset failed, the browser gets the whole font: "
                  + (cut.stderr.strip().splitlines() or ["no message"])[-1], file=sys.stderr)
    else:
        print("cut_web_font: pyftsubset (Debian's fonttools) is not installed, the browser gets the whole font",
              file=sys.stderr)
    if not os.path.isfile(tmp):
        shutil.copyfile(font, tmp)
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
