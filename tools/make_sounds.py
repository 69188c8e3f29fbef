#!/usr/bin/env python3
"""Synthesises the game's sound clips into resources/Audio as 16-bit mono WAV files.

Each clip is made from sine partials and filtered noise with fixed seeds, so running this again gives the
same bytes. Run it after changing a recipe and commit the .wav files it writes:
    tools/make_sounds.py [OUTPUT_FOLDER]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def envelope(t, attack, decay):
    """Fast rise over `attack` seconds, then an exponential fall with time constant `decay`."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def click():
    """A short, soft UI tick: a high partial with a quick pitch drop and a breath of noise."""
    rng = random.Random(7)
    n = int(RATE * 0.07)
    out = []
    for i in range(n):
        t = i / RATE
        f = 2600 - 900 * min(1.0, t / 0.02)
        tone = math.sin(2 * math.pi * f * t) * envelope(t, 0.001, 0.012)
        noise = (rng.random() * 2 - 1) * envelope(t, 0.0005, 0.004) * 0.3
        out.append(0.55 * tone + noise)
    return out


def bat_knock():
    """Willow on leather: a woody body of inharmonic partials and a sharp noisy crack at contact."""
    rng = random.Random(11)
    n = int(RATE * 0.35)
    partials = [(620, 1.0, 0.05), (1130, 0.6, 0.035), (1790, 0.35, 0.02), (2950, 0.2, 0.012)]
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        body = sum(a * math.sin(2 * math.pi * f * t) * envelope(t, 0.0008, d) for f, a, d in partials)
        raw = rng.random() * 2 - 1
        low += 0.5 * (raw - low)
        crack = (raw - low) * envelope(t, 0.0003, 0.006)
        out.append(0.45 * body + 0.6 * crack)
    return out


def crowd_cheer():
    """A crowd's roar swelling and fading: band-limited noise under a slow swell, with voices rising in it."""
    rng = random.Random(23)
    seconds = 2.6
    n = int(RATE * seconds)
    voices = [(rng.uniform(180, 420), rng.uniform(0.2, 1.2), rng.uniform(0.6, 1.4)) for _ in range(14)]
    out = []
    a = b = 0.0
    for i in range(n):
        t = i / RATE
        raw = rng.random() * 2 - 1
        # Two one-pole filters make a soft band of noise around the pitch of many voices.
        a += 0.18 * (raw - a)
        b += 0.04 * (a - b)
        band = a - b
        swell = math.sin(math.pi * min(1.0, t / seconds)) ** 1.5
        tones = 0.0
        for f, start, length in voices:
            if start <= t < start + length:
                u = (t - start) / length
                wobble = 1 + 0.03 * math.sin(2 * math.pi * 5.5 * t + f)
                tones += math.sin(2 * math.pi * f * (1 + 0.25 * u) * wobble * t) * math.sin(math.pi * u) * 0.08
        out.append(swell * (1.6 * band + tones))
    return out


def menu_music():
    """The menu's music, a quiet loop: four soft chords (C, A minor, F, G) under a plucked arpeggio. Each chord
    swells in and out, so the end meets the start without a click."""
    chords = [(261.63, 329.63, 392.00), (220.00, 261.63, 329.63), (174.61, 220.00, 261.63), (196.00, 246.94, 293.66)]
    chord_seconds = 3.0
    step = chord_seconds / 8
    n = int(RATE * chord_seconds * len(chords))
    out = []
    for i in range(n):
        t = i / RATE
        c = int(t // chord_seconds)
        u = (t - c * chord_seconds) / chord_seconds
        notes = chords[c]
        swell = math.sin(math.pi * u) ** 0.6
        pad = sum(math.sin(2 * math.pi * f * t) + 0.25 * math.sin(2 * math.pi * 2 * f * t) for f in notes)
        k = int((t - c * chord_seconds) // step)
        since = t - c * chord_seconds - k * step
        f = notes[k % 3] * (2 if k % 6 >= 3 else 1)
        pluck = math.sin(2 * math.pi * f * t) * envelope(since, 0.004, 0.18)
        out.append(0.10 * swell * pad + 0.35 * pluck * min(1.0, u * 20, (1 - u) * 20))
    return out


def write(folder, name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 * 32767 / peak
    path = os.path.join(folder, name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * scale))) for s in samples))
    print(f"wrote {path} ({len(samples) / RATE:.2f} s)")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "Audio")
    write(folder, "UI/Click", click())
    write(folder, "Ground/BatKnock", bat_knock())
    write(folder, "Crowd/Cheer", crowd_cheer())
    write(folder, "Music/Menu", menu_music())


if __name__ == "__main__":
    main()
