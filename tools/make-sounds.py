#!/usr/bin/env python3
"""Makes the click sounds of qvdict as 16-bit mono PCM WAV files at 22050 Hz.

    tools/make-sounds.py              write resources/sounds/{0,2,6}.wav
    tools/make-sounds.py --out DIR    write them under DIR instead

    0.wav  a pop-up box opens: a soft two-note "pop", about 70 ms
    2.wav  the pen goes down on a button: a low, dull tick, about 30 ms
    6.wav  the pen comes up: a lighter, higher tick, about 25 ms

Each sound is a short sine (plus a little low-passed noise for the ticks) with a
smooth attack of about 1.5 ms, an exponential decay and a fade to silence at its
end, scaled so that its peak lies at -18 dBFS.  Standard library only; the noise
comes from a fixed seed, so the files come out the same on every run.
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK_DBFS = -18.0


def envelope(t, attack, decay, length):
    """Raised-cosine attack, exponential decay, and a 3 ms fade out at the end."""
    if t < attack:
        a = 0.5 - 0.5 * math.cos(math.pi * t / attack)
    else:
        a = math.exp(-(t - attack) / decay)
    fade = 0.003
    if t > length - fade:
        a *= max(0.0, (length - t) / fade)
    return a


def click(length, partials, attack, decay, noise=0.0, noise_cutoff=3000.0, glide=0.0, seed=1):
    """partials: (frequency in Hz, relative level, decay factor) triples.
    glide: relative change of every frequency over the first 20 ms (a slight bend)."""
    rng = random.Random(seed)
    n = int(length * RATE)
    out = []
    phases = [0.0] * len(partials)
    lp = 0.0
    alpha = 1.0 - math.exp(-2.0 * math.pi * noise_cutoff / RATE)
    for i in range(n):
        t = i / RATE
        bend = 1.0 + glide * min(1.0, t / 0.020)
        v = 0.0
        for k, (freq, level, dk) in enumerate(partials):
            phases[k] += 2.0 * math.pi * freq * bend / RATE
            v += level * math.sin(phases[k]) * envelope(t, attack, decay * dk, length)
        if noise:
            lp += alpha * (rng.uniform(-1.0, 1.0) - lp)
            v += noise * lp * envelope(t, attack * 0.5, decay * 0.4, length)
        out.append(v)
    peak = max(abs(v) for v in out) or 1.0
    scale = 10 ** (PEAK_DBFS / 20.0) / peak
    return [v * scale for v in out]


SOUNDS = {
    # a pop-up opens: two notes a fifth apart, the upper one dying first, bending up a little
    0: lambda: click(0.070, [(880.0, 1.0, 1.0), (1320.0, 0.55, 0.6)], attack=0.0015, decay=0.018,
                     glide=0.04, seed=10),
    # pen down: a low tick with a touch of soft noise
    2: lambda: click(0.030, [(1200.0, 1.0, 1.0), (2400.0, 0.25, 0.5)], attack=0.0012, decay=0.0055,
                     noise=0.5, noise_cutoff=2500.0, seed=2),
    # pen up: a higher, lighter tick
    6: lambda: click(0.025, [(1800.0, 1.0, 1.0), (3600.0, 0.2, 0.5)], attack=0.0010, decay=0.0040,
                     noise=0.35, noise_cutoff=3500.0, seed=6),
}


def write_wav(path, samples):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(root, "resources", "sounds"),
                    help="folder to write <n>.wav into (default: resources/sounds)")
    args = ap.parse_args()
    for number, make in SOUNDS.items():
        samples = make()
        write_wav(os.path.join(args.out, "%d.wav" % number), samples)
        peak = max(abs(v) for v in samples)
        print("%d.wav  %3d ms  peak %.1f dBFS" % (number, round(1000 * len(samples) / RATE),
                                                   20 * math.log10(peak)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
