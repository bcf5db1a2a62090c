#!/usr/bin/env python3
"""Synthesizes the game's seven sound effects into content/sounds/.

Mono, 22050 Hz, 16-bit PCM, each normalised to a peak of -6 dBFS. Every sound starts and ends
on silence through short raised-cosine fades, so none of them clicks when cut in or out. The
noise in two of them comes from fixed seeds: a rerun writes byte-identical files.

    python3 tools/generate_sounds.py [--out DIR]
"""

import argparse
import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050
PEAK = 10 ** (-6 / 20)  # -6 dBFS leaves headroom when effects overlap


def seconds(n):
    return int(round(n * RATE))


def smooth(t):
    """0..1 -> 0..1 along a raised cosine."""
    return 0.5 - 0.5 * math.cos(math.pi * min(max(t, 0.0), 1.0))


def envelope(i, length, attack, release, decay=None):
    """Raised-cosine attack and release, with an optional exponential decay between them."""
    t = i / RATE
    total = length / RATE
    level = smooth(t / attack) if attack > 0 else 1.0
    if release > 0:
        level *= smooth((total - t) / release)
    if decay:
        level *= math.exp(-t / decay)
    return level


def tone(duration, freq, amp=1.0, attack=0.004, release=0.02, decay=None, partials=((1, 1.0),),
         vibrato=(0.0, 0.0)):
    """A note built from harmonics; freq may be a number or a function of time (a glide).
    The phase is accumulated, so glides stay smooth."""
    length = seconds(duration)
    out = [0.0] * length
    phase = 0.0
    depth, speed = vibrato
    for i in range(length):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        if depth:
            f *= 1.0 + depth * math.sin(math.tau * speed * t)
        value = 0.0
        for k, a in partials:
            if f * k < RATE / 2:  # drop harmonics that would fold back as aliases
                value += a * math.sin(phase * k)
        out[i] = amp * value * envelope(i, length, attack, release, decay)
        phase += math.tau * f / RATE
    return out


def noise_burst(duration, rng, amp=1.0, smoothing=0.5):
    """A windowed burst of one-pole low-passed noise: the body of a click."""
    length = seconds(duration)
    out = []
    last = 0.0
    for i in range(length):
        last += (rng.uniform(-1.0, 1.0) - last) * smoothing
        window = math.sin(math.pi * i / (length - 1)) if length > 1 else 0.0
        out.append(amp * last * window)
    return out


def mix_into(buffer, start_seconds, samples):
    start = seconds(start_seconds)
    need = start + len(samples)
    if len(buffer) < need:
        buffer.extend([0.0] * (need - len(buffer)))
    for i, s in enumerate(samples):
        buffer[start + i] += s


def finish(samples, fade_in=0.002, fade_out=0.008):
    """Guards both ends with a short fade and scales the peak to PEAK."""
    length = len(samples)
    for i in range(length):
        t = i / RATE
        samples[i] *= smooth(t / fade_in) * smooth((length - 1 - i) / RATE / fade_out)
    peak = max(abs(s) for s in samples) or 1.0
    return [s * PEAK / peak for s in samples]


# --- the effects ---

def button_letter():
    # A soft pluck: a slight downward pitch bend reads as "tap" rather than "beep".
    s = tone(0.08, lambda t: 1180 - 1500 * t, attack=0.0015, release=0.012, decay=0.018,
             partials=((1, 1.0), (2, 0.25), (3, 0.08)))
    return finish(s)


def blip_pair(first, second):
    out = []
    timbre = ((1, 1.0), (2, 0.15))
    mix_into(out, 0.0, tone(0.095, first, attack=0.004, release=0.03, partials=timbre))
    mix_into(out, 0.08, tone(0.13, second, attack=0.004, release=0.06, decay=0.09,
                             partials=timbre))
    return finish(out)


def light_up():
    return blip_pair(660.0, 990.0)


def light_down():
    return blip_pair(990.0, 660.0)


def light_switch():
    rng = random.Random(3)
    out = []
    mix_into(out, 0.0, noise_burst(0.006, rng, amp=1.0, smoothing=0.6))
    mix_into(out, 0.004, tone(0.09, 1480.0, amp=0.45, attack=0.002, release=0.03, decay=0.03,
                              partials=((1, 1.0), (2, 0.2))))
    return finish(out)


def win():
    # C major arpeggio up to the octave; the notes ring on under each other, the top one longest.
    notes = [523.25, 659.25, 783.99, 1046.50]
    timbre = ((1, 1.0), (2, 0.3), (3, 0.12), (4, 0.05))
    out = []
    for n, f in enumerate(notes):
        start = n * 0.11
        last = n == len(notes) - 1
        length = 1.15 - start
        mix_into(out, start, tone(length, f, amp=0.8 if last else 0.6, attack=0.006, release=0.25,
                                  decay=0.45 if last else 0.22, partials=timbre))
    # A quiet octave shimmer over the final note.
    mix_into(out, 0.33, tone(0.8, 2093.0, amp=0.12, attack=0.05, release=0.3, decay=0.3,
                             vibrato=(0.004, 6.0)))
    return finish(out)


def lose():
    # A buzzy (band-limited sawtooth) tone sliding down an octave, with a wobble.
    saw = tuple((k, 1.0 / k) for k in range(1, 10))
    glide = lambda t: 196.0 * 2 ** (-t / 0.5)
    s = tone(0.55, glide, attack=0.015, release=0.18, partials=saw, vibrato=(0.02, 7.0))
    return finish(s)


def use():
    # A sparkle: quick high pings from a pentatonic set, rising and thinning out.
    rng = random.Random(11)
    scale = [1567.98, 1760.0, 2093.0, 2349.3, 2637.0, 3136.0, 3520.0]
    out = [0.0] * seconds(0.4)
    count = 12
    for n in range(count):
        start = 0.26 * n / count + rng.uniform(0.0, 0.015)
        pick = min(len(scale) - 1, int(n * len(scale) / count) + rng.randint(0, 1))
        amp = 0.9 - 0.45 * n / count
        mix_into(out, start, tone(0.12, scale[pick], amp=amp, attack=0.002, release=0.04,
                                  decay=0.03, partials=((1, 1.0), (2, 0.1))))
    return finish(out[:seconds(0.4)], fade_out=0.03)


SOUNDS = {
    "Button Letter": button_letter,
    "Light Up": light_up,
    "Light Down": light_down,
    "Light Switch": light_switch,
    "Win": win,
    "Lose": lose,
    "Use": use,
}


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * 32767)))))
                      for s in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    repo = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=repo / "content" / "sounds",
                        help="folder to write the sounds to (default: %(default)s)")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        path = args.out / f"{name}.wav"
        samples = make()
        write_wav(path, samples)
        print(f"{path.name:18} {len(samples) / RATE:5.2f} s  {path.stat().st_size / 1024:5.1f} KB")


if __name__ == "__main__":
    main()
