#!/usr/bin/env python3
"""Writes the game's sound effects and its music loop as 16-bit mono .wav files.

Every sound is synthesised from a fixed recipe and a fixed noise seed, so running this
again gives byte-identical files. Run from the repository root:

    python3 scripts/gen_sounds.py

It writes assets/Resources/Sounds/*.wav and the small audio test fixtures.
"""
import math
import os
import struct
import wave

RATE = 22050
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Noise:
    """A tiny linear congruential generator: the same noise on every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def envelope(t, attack, decay):
    """Quick linear attack, then exponential decay with time constant `decay`."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def click(freq, seed, length=0.06):
    """A glassy tick: a high partial pair plus a short noise transient."""
    noise = Noise(seed)
    out = []
    for i in range(int(RATE * length)):
        t = i / RATE
        tone = 0.6 * math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * freq * 2.7 * t)
        hiss = noise.next() * math.exp(-t / 0.003)
        out.append((tone * envelope(t, 0.001, 0.012) + 0.5 * hiss) * 0.8)
    return out


def pop(length=0.14):
    """A bubble pop: a sine sweeping down fast."""
    out = []
    phase = 0.0
    for i in range(int(RATE * length)):
        t = i / RATE
        freq = 300 + 700 * math.exp(-t / 0.025)
        phase += 2 * math.pi * freq / RATE
        out.append(math.sin(phase) * envelope(t, 0.002, 0.04) * 0.9)
    return out


def block_hit(length=0.18):
    """A dull knock on a block: low body tone and a filtered noise burst."""
    noise = Noise(7)
    out = []
    low = 0.0
    for i in range(int(RATE * length)):
        t = i / RATE
        low += 0.15 * (noise.next() - low)  # one-pole low-pass
        body = math.sin(2 * math.pi * 170 * t) * envelope(t, 0.002, 0.05)
        knock = low * 3.0 * math.exp(-t / 0.02)
        out.append((0.7 * body + 0.5 * knock) * 0.9)
    return out


def bottle_fill(length=0.5):
    """A bright three-note chime rising, for a bottle that is full."""
    notes = [(0.0, 784.0), (0.09, 987.8), (0.18, 1174.7)]
    out = []
    for i in range(int(RATE * length)):
        t = i / RATE
        v = 0.0
        for start, freq in notes:
            if t >= start:
                u = t - start
                e = envelope(u, 0.004, 0.12)
                v += (math.sin(2 * math.pi * freq * u) + 0.25 * math.sin(2 * math.pi * freq * 3 * u)) * e
        out.append(v * 0.35)
    return out


def ui_click(length=0.07):
    """A soft rounded tap for interface buttons."""
    out = []
    phase = 0.0
    for i in range(int(RATE * length)):
        t = i / RATE
        freq = 520 + 380 * math.exp(-t / 0.01)
        phase += 2 * math.pi * freq / RATE
        out.append(math.sin(phase) * envelope(t, 0.001, 0.018) * 0.7)
    return out


def coin_tick(length=0.09):
    """A small bright ding for each step of the coin count."""
    out = []
    for i in range(int(RATE * length)):
        t = i / RATE
        v = math.sin(2 * math.pi * 1975.5 * t) + 0.4 * math.sin(2 * math.pi * 2637.0 * t)
        out.append(v * envelope(t, 0.001, 0.02) * 0.3)
    return out


def notes(sequence, length, decay=0.18, gain=0.3):
    """Sine-and-octave notes (start seconds, frequency) that ring out and overlap."""
    out = []
    for i in range(int(RATE * length)):
        t = i / RATE
        v = 0.0
        for start, freq in sequence:
            if t >= start:
                u = t - start
                v += (math.sin(2 * math.pi * freq * u) + 0.3 * math.sin(2 * math.pi * freq * 2 * u)) * envelope(u, 0.005, decay)
        out.append(v * gain)
    return out


def pin_pull(length=0.24):
    """A soft swish for a pulled pin: band-passed noise and a faint tone, both rising."""
    noise = Noise(11)
    out = []
    low = band = 0.0
    phase = 0.0
    for i in range(int(RATE * length)):
        t = i / RATE
        # A state-variable filter whose centre sweeps up, so the air rises with the pin.
        centre = 500 + 2500 * (t / length)
        f = 2 * math.sin(math.pi * centre / RATE)
        high = noise.next() - low - 0.6 * band
        band += f * high
        low += f * band
        freq = 330 + 330 * (t / length)
        phase += 2 * math.pi * freq / RATE
        e = math.sin(math.pi * min(1.0, t / length)) ** 2  # swells in and out
        out.append((0.55 * band + 0.18 * math.sin(phase)) * e)
    return out


def multiply(length=0.3):
    """A bright rising blip-blip for a ball that multiplies in a block."""
    return notes([(0.0, 1318.5), (0.06, 1760.0)], length, 0.05, 0.3)


# ---- the music loop -------------------------------------------------------------------
# Eight bars at 80 beats a minute (24 s), one chord a bar: a slow pad, a soft bass note on
# each bar and a sparse plucked arpeggio over it. Every note that rings past the end of the
# loop is folded back onto its start, so the loop joins without a seam.

BPM = 80
BEAT = 60.0 / BPM
BARS = 8
LOOP_SECONDS = BARS * 4 * BEAT


def note_hz(name):
    """Frequency of a note such as "F3" or "C#4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]] + (1 if name[1] == "#" else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


# (bass, pad voicing, arpeggio notes) per bar.
CHORDS = [
    ("F2", ["F3", "A3", "C4", "E4"], ["A4", "C5", "E5", "F5"]),   # Fmaj7
    ("E2", ["E3", "G3", "B3", "D4"], ["G4", "B4", "D5", "E5"]),   # Em7
    ("D2", ["D3", "F3", "A3", "C4"], ["F4", "A4", "C5", "D5"]),   # Dm7
    ("C2", ["C3", "E3", "G3", "B3"], ["E4", "G4", "B4", "C5"]),   # Cmaj7
    ("F2", ["F3", "A3", "C4", "E4"], ["A4", "C5", "E5", "G5"]),   # Fmaj9
    ("E2", ["E3", "G3", "B3", "D4"], ["B4", "D5", "E5", "G5"]),   # Em7
    ("D2", ["D3", "F3", "A3", "E4"], ["F4", "A4", "E5", "D5"]),   # Dm9
    ("G2", ["D3", "G3", "C4", "D4"], ["G4", "C5", "D5", "G5"]),   # Gsus4
]
# Eighth-note steps of each bar that pluck, and which arpeggio note they take.
ARPEGGIO = [(0, 0), (2, 1), (3, 2), (5, 3), (6, 1)]


def add_tone(buf, start, length, partials, attack, release, level, decay=None):
    """Adds one note into `buf`: `partials` are (frequency, gain); the envelope rises over
    `attack`, then holds (or decays with time constant `decay`) and fades over `release`."""
    first = int(round(start * RATE))
    count = int(round((length + release) * RATE))
    hold_end = length
    steps = [(2 * math.pi * f / RATE, g) for f, g in partials]
    for i in range(count):
        t = i / RATE
        if t < attack:
            e = math.sin(0.5 * math.pi * t / attack) ** 2
        else:
            e = math.exp(-(t - attack) / decay) if decay else 1.0
        if t > hold_end:
            e *= math.cos(0.5 * math.pi * min(1.0, (t - hold_end) / release)) ** 2
        v = 0.0
        for step, g in steps:
            v += g * math.sin(step * i)
        buf[first + i] += v * e * level


def music():
    """The calm loop behind play, LOOP_SECONDS long, peaking at half of full scale."""
    loop = int(round(LOOP_SECONDS * RATE))
    buf = [0.0] * (loop + 4 * RATE)  # room for the tails that fold back
    bar = 4 * BEAT
    for b, (bass, pad, arp) in enumerate(CHORDS):
        t0 = b * bar
        for name in pad:
            f = note_hz(name)
            # Two voices a few cents apart beat slowly, which keeps the pad alive.
            add_tone(buf, t0, bar, [(f, 0.5), (f * 1.003, 0.5), (2 * f, 0.08)], 0.9, 1.3, 0.055)
        f = note_hz(bass)
        add_tone(buf, t0, bar * 0.85, [(f, 1.0), (2 * f, 0.25)], 0.04, 0.6, 0.2, decay=2.5)
        for step, which in ARPEGGIO:
            f = note_hz(arp[which])
            add_tone(buf, t0 + step * BEAT / 2, 0.9, [(f, 1.0), (2 * f, 0.2), (3 * f, 0.06)], 0.006, 0.5, 0.1,
                     decay=0.35)
    out = buf[:loop]
    for i, v in enumerate(buf[loop:]):
        out[i % loop] += v
    peak = max(abs(v) for v in out)
    return [v * 0.5 / peak for v in out]


def frames(samples):
    return b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames(samples))


def main():
    sounds = os.path.join(ROOT, "assets", "Resources", "Sounds")
    write(os.path.join(sounds, "BallClick1.wav"), click(2400, 1))
    write(os.path.join(sounds, "BallClick2.wav"), click(2900, 2))
    write(os.path.join(sounds, "BallClick3.wav"), click(3400, 3))
    write(os.path.join(sounds, "Pop.wav"), pop())
    write(os.path.join(sounds, "BlockHit.wav"), block_hit())
    write(os.path.join(sounds, "BottleFill.wav"), bottle_fill())
    write(os.path.join(sounds, "UiClick.wav"), ui_click())
    write(os.path.join(sounds, "CoinTick.wav"), coin_tick())
    # A rising major fanfare for a cleared level, a falling pair for a failed one.
    write(os.path.join(sounds, "LevelClear.wav"),
          notes([(0.0, 523.3), (0.1, 659.3), (0.2, 784.0), (0.3, 1046.5), (0.3, 784.0)], 1.0, 0.22, 0.22))
    write(os.path.join(sounds, "LevelFail.wav"), notes([(0.0, 392.0), (0.22, 311.1)], 0.8, 0.2, 0.3))
    # The gift box bursting open: a quick run up to a held major chord, brighter than a clear.
    write(os.path.join(sounds, "GiftFanfare.wav"),
          notes([(0.0, 392.0), (0.08, 523.3), (0.16, 659.3), (0.24, 784.0),
                 (0.36, 1046.5), (0.36, 784.0), (0.36, 659.3), (0.36, 523.3)], 1.4, 0.35, 0.16))
    write(os.path.join(sounds, "PinPull.wav"), pin_pull())
    write(os.path.join(sounds, "Multiply.wav"), multiply())
    write(os.path.join(sounds, "Music.wav"), music())

    # Test fixtures: a 0.1 s beep and the same file cut short inside its data chunk.
    fixtures = os.path.join(ROOT, "tests", "fixtures", "audio", "Resources", "Sounds")
    beep = [0.5 * math.sin(2 * math.pi * 440 * i / RATE) for i in range(RATE // 10)]
    write(os.path.join(fixtures, "Beep.wav"), beep)
    with open(os.path.join(fixtures, "Beep.wav"), "rb") as f:
        data = f.read()
    with open(os.path.join(fixtures, "Truncated.wav"), "wb") as f:
        f.write(data[:1000])


if __name__ == "__main__":
    main()
