#!/usr/bin/env python3
"""Synthesises the ground's own sound clips into resources/Audio as 16-bit mono WAV files.

The bat's knock and the cheer come from make_sounds.py beside this file, whose envelope and writer are shared; these are the rest of a match's sounds: the ball
breaking the stumps, the crowd's murmur between balls (a seamless loop), the roar at a wicket, the fielders'
appeal, the umpire's call and the tick before a delivery. Voices are a buzzing source through formant
resonators, as a throat and mouth shape a vowel; everything else is filtered noise and partials. Fixed seeds: the same bytes on every run.
    tools/make_ground_sounds.py [OUTPUT_FOLDER]
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sounds import RATE, envelope, write  # noqa: E402


class Resonator:
    """A two-pole band-pass at `freq` Hz with `width` Hz of bandwidth (a formant)."""

    def __init__(self, freq, width):
        self.set(freq, width)
        self.y1 = self.y2 = 0.0

    def set(self, freq, width):
        r = math.exp(-math.pi * width / RATE)
        self.a1 = 2 * r * math.cos(2 * math.pi * freq / RATE)
        self.a2 = -r * r
        self.gain = 1 - r

    def __call__(self, x):
        y = self.gain * x + self.a1 * self.y1 + self.a2 * self.y2
        self.y2, self.y1 = self.y1, y
        return y


def lerp(a, b, u):
    return a + (b - a) * u


def voice(rng, seconds, pitch, vowels, loudness, breath=0.05):
    """One voice: a glottal buzz at `pitch` (Hz, with a little drift) through three formants gliding along
    `vowels`, a list of (time share, (F1, F2, F3)); `loudness(t)` shapes it."""
    n = int(RATE * seconds)
    formants = [Resonator(f, w) for f, w in zip(vowels[0][1], (90, 110, 160))]
    phase = 0.0
    out = []
    drift = rng.uniform(0, 6.28)
    for i in range(n):
        t = i / RATE
        u = t / seconds
        # Where on the vowel path this moment is.
        for k in range(len(vowels) - 1):
            if vowels[k][0] <= u <= vowels[k + 1][0]:
                span = max(1e-6, vowels[k + 1][0] - vowels[k][0])
                w = (u - vowels[k][0]) / span
                shape = [lerp(a, b, w) for a, b in zip(vowels[k][1], vowels[k + 1][1])]
                break
        else:
            shape = vowels[-1][1]
        for r, f, bw in zip(formants, shape, (90, 110, 160)):
            r.set(f, bw)
        f0 = pitch(t) * (1 + 0.01 * math.sin(2 * math.pi * 5.2 * t + drift))
        phase += f0 / RATE
        phase -= math.floor(phase)
        # A buzz rich in harmonics (the glottis' pulses), with a breath of noise.
        source = (1.0 - 2.0 * phase) * 0.7 + (rng.random() * 2 - 1) * breath
        sample = formants[0](source) * 1.0 + formants[1](source) * 0.7 + formants[2](source) * 0.35
        out.append(sample * loudness(t))
    return out


def mix(parts, length):
    out = [0.0] * length
    for offset, gain, samples in parts:
        for i, s in enumerate(samples):
            if 0 <= offset + i < length:
                out[offset + i] += gain * s
    return out


def stumps_hit():
    """The ball into the stumps: a hollow wooden clatter of several knocks, the bails' light ticks after."""
    rng = random.Random(31)
    n = int(RATE * 0.6)
    hits = [(0.0, 1.0, 480), (0.018, 0.7, 610), (0.05, 0.5, 530), (0.16, 0.25, 1500), (0.23, 0.18, 1700),
            (0.31, 0.12, 1550)]
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for start, amp, f in hits:
            if t >= start:
                u = t - start
                s += amp * envelope(u, 0.0005, 0.03 if f < 1000 else 0.012) * (
                    math.sin(2 * math.pi * f * u) + 0.5 * math.sin(2 * math.pi * f * 2.7 * u))
                s += amp * (rng.random() * 2 - 1) * envelope(u, 0.0002, 0.004) * 0.8
        out.append(s)
    return out


def crowd_bed(rng, seconds, busy):
    """A stand full of people: a soft band of noise and many distant voices talking at once."""
    n = int(RATE * seconds)
    a = b = 0.0
    out = []
    for i in range(n):
        raw = rng.random() * 2 - 1
        a += 0.12 * (raw - a)
        b += 0.03 * (a - b)
        out.append((a - b) * 1.2)
    parts = []
    for _ in range(busy):
        length = rng.uniform(0.25, 0.7)
        start = rng.uniform(0, seconds - length)
        base = rng.uniform(110, 260)
        vowel_a = (rng.uniform(400, 800), rng.uniform(900, 1700), rng.uniform(2200, 2800))
        vowel_b = (rng.uniform(300, 700), rng.uniform(800, 2000), rng.uniform(2200, 2900))
        samples = voice(rng, length, lambda t, p=base: p * (1 + 0.1 * math.sin(9 * t)),
                        [(0.0, vowel_a), (1.0, vowel_b)], lambda t, L=length: math.sin(math.pi * t / L) ** 2)
        parts.append((int(start * RATE), 0.05, samples))
    talk = mix(parts, n)
    return [x + y for x, y in zip(out, talk)]


def crowd_murmur():
    """The murmur between balls, made to loop: its tail fades into its own start."""
    rng = random.Random(41)
    seconds, fade = 4.0, 0.6
    bed = crowd_bed(rng, seconds + fade, 60)
    n = int(RATE * seconds)
    f = len(bed) - n
    out = bed[:n]
    for i in range(f):
        w = i / f
        out[i] = out[i] * w + bed[n + i] * (1 - w)
    return out


def crowd_roar():
    """A wicket: a sudden roar of many voices rising in pitch, held, then falling away."""
    rng = random.Random(43)
    seconds = 3.0
    n = int(RATE * seconds)
    bed = crowd_bed(rng, seconds, 20)
    swell = [min(1.0, (i / RATE) / 0.15) * math.exp(-max(0.0, i / RATE - 0.9) / 1.0) for i in range(n)]
    out = [s * 2.2 * w for s, w in zip(bed, swell)]
    parts = []
    for _ in range(18):
        start = rng.uniform(0.0, 0.25)
        length = rng.uniform(1.2, 2.4)
        base = rng.uniform(160, 380)
        samples = voice(rng, length, lambda t, p=base: p * (1 + 0.18 * min(1.0, t / 0.3)),
                        [(0.0, (700, 1150, 2500)), (1.0, (650, 1050, 2450))],
                        lambda t, L=length: min(1.0, t / 0.08) * math.exp(-t / (0.6 * L)), breath=0.2)
        parts.append((int(start * RATE), 0.12, samples))
    shout = mix(parts, n)
    return [x + y for x, y in zip(out, shout)]


def appeal():
    """The fielders' appeal: a few voices shouting together, rising, on an open vowel."""
    rng = random.Random(47)
    seconds = 1.1
    n = int(RATE * seconds)
    parts = []
    for k in range(5):
        start = rng.uniform(0.0, 0.06)
        length = rng.uniform(0.75, 0.95)
        base = rng.uniform(170, 240)
        samples = voice(rng, length, lambda t, p=base: p * (1 + 0.35 * min(1.0, t / 0.35)),
                        [(0.0, (520, 1400, 2500)), (0.25, (760, 1250, 2550)), (1.0, (700, 1100, 2450))],
                        lambda t, L=length: min(1.0, t / 0.05) * (1.0 if t < 0.55 * L else
                                                                  math.exp(-(t - 0.55 * L) / 0.12)),
                        breath=0.15)
        parts.append((int(start * RATE), 0.3, samples))
    return mix(parts, n)


def umpire_out():
    """The umpire's call: one firm voice gliding from an open vowel to a rounded one, closed by a sharp stop."""
    rng = random.Random(53)
    length = 0.42
    samples = voice(rng, length, lambda t: 135 * (1 - 0.12 * t / length),
                    [(0.0, (730, 1090, 2440)), (0.45, (700, 1050, 2400)), (1.0, (320, 800, 2250))],
                    lambda t: min(1.0, t / 0.03) * (1.0 if t < length - 0.06 else (length - t) / 0.06))
    gap = int(RATE * 0.05)
    burst = []
    last = 0.0
    for i in range(int(RATE * 0.05)):
        raw = rng.random() * 2 - 1
        high = raw - last
        last = raw
        burst.append(high * envelope(i / RATE, 0.001, 0.012) * 0.6)
    return samples + [0.0] * gap + burst


def ready_tick():
    """The ball is coming: two soft, rising wooden-bell taps, short and quiet under the crowd."""
    n = int(RATE * 0.32)
    taps = [(0.0, 1.0, 988), (0.11, 0.85, 1319)]
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for start, amp, f in taps:
            if t >= start:
                u = t - start
                # A bell-like tap: the note and a quiet inharmonic partial, each dying away fast.
                s += amp * envelope(u, 0.002, 0.06) * (math.sin(2 * math.pi * f * u) +
                                                        0.25 * math.sin(2 * math.pi * f * 2.76 * u))
        out.append(s)
    return out


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "Audio")
    write(folder, "Ground/StumpsHit", stumps_hit())
    write(folder, "Crowd/Murmur", crowd_murmur())
    write(folder, "Crowd/Roar", crowd_roar())
    write(folder, "Ground/Appeal", appeal())
    write(folder, "Ground/UmpireOut", umpire_out())
    write(folder, "Ground/Ready", ready_tick())


if __name__ == "__main__":
    main()
