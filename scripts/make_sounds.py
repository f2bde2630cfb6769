#!/usr/bin/env python3
"""Writes the game's sounds into assets/sounds/ as 16-bit mono WAV files at 22050 Hz.

Every sound is synthesised here from sine and triangle tones and filtered noise: short, soft and
round (quick but not clicking attacks, smooth decays, no harsh highs), and pitched to C major so
that taps, mounts and coins sound like one family. The game plays the coin faster and higher
step by step along the C major pentatonic scale while the income counts up, and the engine loop
faster with the throttle, so those two are made to be re-pitched: the coin is short and bright,
the engine loop holds whole cycles of every component so that it repeats without a seam.

The crowd is a dozen voices: harmonic buzzes through vowel formants ("ah" rising for a cheer,
"oo" falling for a boo), each starting at its own moment, with claps on the cheer.

Deterministic: the noise comes from seeded generators, so the same script writes the same files.
Standard library only. Run it from anywhere:
    python3 scripts/make_sounds.py
"""

import math
import os
import random
import struct
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
RATE = 22050
TWO_PI = 2.0 * math.pi

# C major, in Hz.
NOTE = {
    "C2": 65.41, "G2": 98.00, "C3": 130.81, "G3": 196.00,
    "C4": 261.63, "E4": 329.63, "G4": 392.00,
    "C5": 523.25, "E5": 659.26, "G5": 783.99, "A5": 880.00,
    "C6": 1046.50, "E6": 1318.51, "G6": 1567.98,
}


def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


# --- oscillators -------------------------------------------------------------------------------


def sine_phase(phase):
    return math.sin(TWO_PI * phase)


def triangle_phase(phase):
    p = phase % 1.0
    return 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p


def glide(start, end, seconds, shape=1.0):
    """Frequencies from `start` to `end` over `seconds` (shape > 1 bends late, < 1 early)."""
    n = frames(seconds)
    return [start + (end - start) * (i / max(1, n - 1)) ** shape for i in range(n)]


def oscillate(freqs, wave_fn, phase=0.0):
    """One oscillator following a list of per-sample frequencies."""
    out = []
    for f in freqs:
        out.append(wave_fn(phase))
        phase += f / RATE
    return out


def tone(freq, seconds, wave_fn=sine_phase):
    return oscillate([freq] * frames(seconds), wave_fn)


# --- envelopes ---------------------------------------------------------------------------------


def decay_env(seconds, attack, tau):
    """A soft attack of `attack` seconds, then an exponential decay with time constant `tau`."""
    n = frames(seconds)
    a = max(1, frames(attack))
    env = []
    for i in range(n):
        if i < a:
            env.append(math.sin(0.5 * math.pi * i / a) ** 2)
        else:
            env.append(math.exp(-(i - a) / (tau * RATE)))
    return env


def hump_env(seconds, peak_at=0.5):
    """Rises smoothly from silence to 1 at `peak_at` (fraction) and back to silence."""
    n = frames(seconds)
    peak = max(1, int(n * peak_at))
    env = []
    for i in range(n):
        if i < peak:
            env.append(math.sin(0.5 * math.pi * i / peak) ** 2)
        else:
            env.append(math.cos(0.5 * math.pi * (i - peak) / max(1, n - peak)) ** 2)
    return env


def swell_env(seconds, rise, fall):
    n = frames(seconds)
    r = max(1, frames(rise))
    f = max(1, frames(fall))
    env = []
    for i in range(n):
        value = 1.0
        if i < r:
            value = math.sin(0.5 * math.pi * i / r) ** 2
        if i > n - f:
            value *= math.cos(0.5 * math.pi * (i - (n - f)) / f) ** 2
        env.append(value)
    return env


def apply(signal, env):
    return [s * e for s, e in zip(signal, env)]


def gain(signal, amount):
    return [s * amount for s in signal]


def mix(length_seconds, *parts):
    """Adds (offset seconds, signal) pairs into one buffer `length_seconds` long."""
    out = [0.0] * frames(length_seconds)
    for offset, signal in parts:
        start = frames(offset)
        for i, s in enumerate(signal):
            if 0 <= start + i < len(out):
                out[start + i] += s
    return out


# --- noise and filters -------------------------------------------------------------------------


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(frames(seconds))]


def lowpass(signal, cutoff, passes=1):
    """One-pole low-pass, `passes` times over (each pass softens the slope further)."""
    k = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
    for _ in range(passes):
        out, y = [], 0.0
        for s in signal:
            y += k * (s - y)
            out.append(y)
        signal = out
    return signal


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [s - l for s, l in zip(signal, low)]


def bandpass(signal, centres, q):
    """A two-pole band-pass (constant peak gain) whose centre may follow a per-sample list."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(signal):
        f = centres[i] if isinstance(centres, list) else centres
        w = TWO_PI * min(f, 0.45 * RATE) / RATE
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        b0, b2 = alpha / a0, -alpha / a0
        a1, a2 = -2.0 * math.cos(w) / a0, (1.0 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


# --- finishing ---------------------------------------------------------------------------------


def normalise(signal, peak):
    loudest = max(abs(s) for s in signal) or 1.0
    return [s * peak / loudest for s in signal]


def fade_edges(signal, fade_in=0.002, fade_out=0.01):
    out = list(signal)
    a, b = frames(fade_in), frames(fade_out)
    for i in range(min(a, len(out))):
        out[i] *= i / a
    for i in range(min(b, len(out))):
        out[len(out) - 1 - i] *= i / b
    return out


def write(name, signal, peak, edges=True):
    signal = normalise(signal, peak)
    if edges:
        signal = fade_edges(signal)
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767)))))
                    for s in signal)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data)
    return len(data)


# --- building blocks ---------------------------------------------------------------------------


def bell(freq, seconds, tau, attack=0.003, brightness=0.25):
    """A round struck tone: the fundamental and a quieter octave that fades faster."""
    body = tone(freq, seconds)
    octave = tone(2.0 * freq, seconds)
    env = decay_env(seconds, attack, tau)
    env2 = decay_env(seconds, attack, tau * 0.4)
    return [b * e + brightness * o * e2 for b, o, e, e2 in zip(body, octave, env, env2)]


def soft_note(freq, seconds, attack=0.01, tau=0.2):
    """A mellow triangle note, its edges rounded off by a gentle low-pass."""
    return lowpass(apply(tone(freq, seconds, triangle_phase), decay_env(seconds, attack, tau)),
                   freq * 4.0)


def thump(start_freq, end_freq, seconds, tau):
    """A low sine whose pitch falls quickly: the body of a knock or a bump."""
    body = oscillate(glide(start_freq, end_freq, seconds, 0.3), sine_phase)
    return apply(body, decay_env(seconds, 0.002, tau))


def burst(seconds, cutoff, tau, rng):
    return apply(lowpass(noise(seconds, rng), cutoff, 2), decay_env(seconds, 0.001, tau))


def voice(f0_start, f0_end, seconds, formants, rng, vibrato=5.0):
    """One voice of the crowd: a harmonic buzz with a little vibrato through vowel formants."""
    n = frames(seconds)
    depth = rng.uniform(0.01, 0.025)
    rate = rng.uniform(vibrato * 0.8, vibrato * 1.2)
    freqs = [
        (f0_start + (f0_end - f0_start) * i / max(1, n - 1)) *
        (1.0 + depth * math.sin(TWO_PI * rate * i / RATE)) for i in range(n)
    ]
    buzz = [0.0] * n
    for harmonic in range(1, 12):
        partial = oscillate([f * harmonic for f in freqs], sine_phase, rng.random())
        for i in range(n):
            if freqs[i] * harmonic < 4000.0:
                buzz[i] += partial[i] / harmonic
    shaped = [0.0] * n
    for centre, q, level in formants:
        band = bandpass(buzz, centre, q)
        for i in range(n):
            shaped[i] += level * band[i]
    breath = bandpass(noise(seconds, rng), formants[0][0], 2.0)
    return [s + 0.15 * b for s, b in zip(shaped, breath)]


# --- the sounds --------------------------------------------------------------------------------


def make_tap():
    seconds = 0.09
    body = oscillate(glide(NOTE["C6"] * 1.05, NOTE["C6"], seconds, 0.3), sine_phase)
    fifth = tone(NOTE["G5"], seconds, triangle_phase)
    env = decay_env(seconds, 0.002, 0.022)
    return write("tap", [(b + 0.25 * f) * e for b, f, e in zip(body, fifth, env)], 0.45)


def make_select():
    seconds = 0.3
    return write("select",
                 mix(seconds, (0.0, bell(NOTE["G5"], 0.14, 0.05)),
                     (0.08, bell(NOTE["C6"], 0.22, 0.07))), 0.45)


def make_upgrade(rng):
    seconds = 0.8
    notes = ["C5", "E5", "G5", "C6"]
    parts = [(0.07 * i, bell(NOTE[n], 0.5, 0.12 + 0.05 * i)) for i, n in enumerate(notes)]
    sparkle = apply(highpass(noise(0.5, rng), 3000.0), decay_env(0.5, 0.05, 0.12))
    parts.append((0.25, gain(lowpass(sparkle, 6000.0), 0.12)))
    return write("upgrade", mix(seconds, *parts), 0.55)


def make_arm(rng):
    seconds = 0.55
    motor = oscillate(glide(NOTE["C3"], NOTE["G3"], seconds, 0.7), triangle_phase)
    whirr = bandpass(noise(seconds, rng), glide(900.0, 1400.0, seconds), 6.0)
    env = hump_env(seconds, 0.35)
    return write("arm", apply([0.6 * m + 0.8 * w for m, w in zip(motor, whirr)], env), 0.3)


def make_mount(rng):
    seconds = 0.26
    return write("mount",
                 mix(seconds, (0.0, thump(NOTE["C3"] * 2.0, NOTE["C3"], 0.2, 0.05)),
                     (0.0, gain(burst(0.04, 1800.0, 0.008, rng), 0.6)),
                     (0.015, gain(bell(NOTE["G5"], 0.2, 0.04), 0.18))), 0.55)


def make_ride(rng):
    seconds = 0.7
    n = frames(seconds)
    rumble = lowpass(noise(seconds, rng), 450.0, 2)
    hum = tone(NOTE["C3"], seconds, triangle_phase)
    # The rollers of the line ticking past, nine a second.
    ticks = [0.0] * n
    for k in range(int(seconds * 9.0)):
        click = apply(bandpass(noise(0.02, rng), 900.0, 3.0), decay_env(0.02, 0.001, 0.004))
        at = frames(k / 9.0 + 0.03)
        for i, c in enumerate(click):
            if at + i < n:
                ticks[at + i] += c
    body = [2.5 * r + 0.3 * h + 0.8 * t for r, h, t in zip(rumble, hum, ticks)]
    return write("ride", apply(body, swell_env(seconds, 0.15, 0.35)), 0.28)


def make_load(rng):
    seconds = 0.42
    clank = bandpass(noise(0.12, rng), 1900.0, 8.0)
    clank = apply(clank, decay_env(0.12, 0.001, 0.03))
    return write("load",
                 mix(seconds, (0.0, thump(NOTE["G2"] * 1.6, NOTE["G2"], 0.2, 0.06)),
                     (0.13, thump(NOTE["C3"] * 1.6, NOTE["C3"], 0.22, 0.06)),
                     (0.13, gain(clank, 1.2)), (0.14, gain(bell(NOTE["C6"], 0.2, 0.05), 0.1))),
                 0.55)


# The engine's partials: strong low ones for the body, a few quiet higher ones so that a phone's
# small speaker, which hardly plays below 300 Hz, still carries it.
ENGINE_HARMONICS = ((1, 1.0), (2, 0.6), (3, 0.4), (4, 0.3), (6, 0.18), (8, 0.1), (10, 0.06))


def engine_voice(freqs, rng, seconds):
    """The truck engine: harmonics of the firing tone, pulsed, with a little exhaust noise."""
    n = frames(seconds)
    body = [0.0] * n
    for harmonic, level in ENGINE_HARMONICS:
        partial = oscillate([f * harmonic for f in freqs], sine_phase)
        for i in range(n):
            body[i] += level * partial[i]
    pulse = oscillate([f / 3.0 for f in freqs], sine_phase)
    exhaust = lowpass(noise(seconds, rng), 400.0, 2)
    return [b * (0.75 + 0.25 * p) + 2.0 * x for b, p, x in zip(body, pulse, exhaust)]


def make_truck_start(rng):
    seconds = 0.75
    n = frames(seconds)
    # The starter turns over faster and faster, then the engine catches and settles.
    crank_rate = glide(9.0, 22.0, 0.45)
    crank = [0.5 + 0.5 * math.sin(TWO_PI * p) for p in
             [sum(crank_rate[:i]) / RATE for i in range(len(crank_rate))]]
    crank += [1.0] * (n - len(crank))
    freqs = glide(NOTE["C2"] * 0.7, NOTE["C2"] * 1.25, 0.5, 0.8)
    freqs += glide(NOTE["C2"] * 1.25, NOTE["C2"], seconds - 0.5)
    freqs = (freqs + [NOTE["C2"]] * n)[:n]
    body = engine_voice(freqs, rng, seconds)
    return write("truck_start", apply(apply(body, crank), swell_env(seconds, 0.05, 0.2)), 0.5)


def make_engine(rng):
    # 33 cycles of C2 in exactly 11125 samples, the pulse at a third of that (11 cycles): every
    # component returns to its starting phase at the loop point.
    n = 11125
    freq = 33.0 * RATE / n
    seconds = n / RATE
    n_frames = frames(seconds)
    assert n_frames == n
    body = [0.0] * n
    for harmonic, level in ENGINE_HARMONICS:
        partial = oscillate([freq * harmonic] * n, sine_phase)
        for i in range(n):
            body[i] += level * partial[i]
    pulse = oscillate([freq / 3.0] * n, sine_phase)
    # Exhaust noise filtered round the loop twice, so that its end flows into its start.
    raw = noise(seconds, rng)
    exhaust = lowpass(raw + raw, 400.0, 1)[n:]
    exhaust = lowpass(exhaust + exhaust, 400.0, 1)[n:]
    loop = [b * (0.75 + 0.25 * p) + 2.0 * x for b, p, x in zip(body, pulse, exhaust)]
    return write("engine", loop, 0.4, edges=False)


def make_swipe(rng):
    seconds = 0.28
    centre = glide(500.0, 2000.0, seconds * 0.6) + glide(2000.0, 900.0, seconds * 0.4)
    centre = (centre + [900.0] * frames(seconds))[:frames(seconds)]
    whoosh = bandpass(noise(seconds, rng), centre, 1.5)
    return write("swipe", apply(lowpass(whoosh, 3000.0), hump_env(seconds, 0.4)), 0.3)


def make_hit(rng):
    seconds = 0.45
    crackles = [0.0] * frames(0.25)
    for _ in range(6):
        at = rng.randrange(0, len(crackles) - frames(0.02))
        click = burst(0.02, 2500.0, 0.004, rng)
        for i, s in enumerate(click):
            crackles[at + i] += s * rng.uniform(0.3, 0.7)
    return write("hit",
                 mix(seconds, (0.0, thump(NOTE["G2"] * 1.5, NOTE["C2"] * 0.85, 0.4, 0.12)),
                     (0.0, gain(burst(0.2, 2200.0, 0.05, rng), 0.9)),
                     (0.02, gain(crackles, 0.8))), 0.7)


def make_repair(rng):
    seconds = 0.62
    parts = [(0.05 * i, gain(burst(0.03, 3500.0, 0.005, rng), 0.5)) for i in range(3)]
    for i, n in enumerate(["G5", "C6", "E6"]):
        parts.append((0.16 + 0.08 * i, gain(bell(NOTE[n], 0.4, 0.1, attack=0.008), 0.45)))
    return write("repair", mix(seconds, *parts), 0.5)


def crowd(seconds, count, f0_range, glide_by, formants, rng):
    out = [0.0] * frames(seconds)
    for _ in range(count):
        start = rng.uniform(0.0, 0.25)
        length = rng.uniform(0.55, seconds - start - 0.05)
        f0 = rng.uniform(*f0_range)
        one = voice(f0, f0 * glide_by, length, formants, rng)
        one = apply(one, swell_env(length, rng.uniform(0.05, 0.15), length * 0.5))
        at = frames(start)
        level = rng.uniform(0.6, 1.0)
        for i, s in enumerate(one):
            if at + i < len(out):
                out[at + i] += level * s
    return out


def make_cheer(rng):
    seconds = 1.3
    # "Aah" rising into "yeah": open vowel formants, voices gliding up.
    formants = [(800.0, 5.0, 1.0), (1250.0, 6.0, 0.6), (2600.0, 8.0, 0.15)]
    voices = crowd(seconds, 12, (220.0, 380.0), 1.25, formants, rng)
    claps = [0.0] * frames(seconds)
    for _ in range(16):
        at = rng.randrange(frames(0.15), frames(seconds - 0.2))
        clap = apply(bandpass(noise(0.03, rng), 1500.0, 1.2), decay_env(0.03, 0.001, 0.006))
        for i, s in enumerate(clap):
            claps[at + i] += s * rng.uniform(0.4, 0.8)
    body = [v + 4.0 * c for v, c in zip(voices, claps)]
    return write("cheer", apply(lowpass(body, 5000.0), swell_env(seconds, 0.12, 0.6)), 0.5)


def make_boo(rng):
    seconds = 1.1
    # "Ooh" falling: closed, dark formants, low voices gliding down.
    formants = [(320.0, 5.0, 1.0), (800.0, 6.0, 0.35)]
    voices = crowd(seconds, 10, (110.0, 170.0), 0.85, formants, rng)
    return write("boo", apply(lowpass(voices, 2000.0), swell_env(seconds, 0.15, 0.5)), 0.45)


def make_sold(rng):
    seconds = 0.6
    drawer = gain(apply(bandpass(noise(0.05, rng), 2500.0, 3.0), decay_env(0.05, 0.001, 0.01)),
                  0.8)
    return write("sold",
                 mix(seconds, (0.0, drawer), (0.04, bell(NOTE["C6"], 0.5, 0.16)),
                     (0.1, bell(NOTE["G6"], 0.45, 0.14, brightness=0.15))), 0.5)


def make_coin():
    seconds = 0.12
    body = tone(NOTE["C6"], seconds)
    shine = tone(2.0 * NOTE["C6"], seconds, triangle_phase)
    env = decay_env(seconds, 0.002, 0.03)
    env2 = decay_env(seconds, 0.002, 0.012)
    return write("coin", [b * e + 0.2 * s * e2 for b, s, e, e2 in zip(body, shine, env, env2)],
                 0.4)


def make_success():
    seconds = 1.1
    parts = [(0.11 * i, soft_note(NOTE[n], 0.3, tau=0.12)) for i, n in enumerate(["C5", "E5",
                                                                                 "G5"])]
    chord = ["C5", "E5", "G5", "C6"]
    for n in chord:
        held = soft_note(NOTE[n], 0.75, attack=0.02, tau=0.35)
        parts.append((0.33, gain(held, 0.5)))
    parts.append((0.33, gain(bell(NOTE["C6"], 0.7, 0.3), 0.4)))
    return write("success", mix(seconds, *parts), 0.55)


def make_fail():
    seconds = 0.95
    parts = []
    for i, (n, length) in enumerate((("G4", 0.25), ("E4", 0.25), ("C4", 0.45))):
        freqs = glide(NOTE[n], NOTE[n] * 0.97, length)
        note = oscillate(freqs, triangle_phase)
        note = lowpass(apply(note, swell_env(length, 0.03, length * 0.6)), 900.0)
        parts.append((0.24 * i, note))
    return write("fail", mix(seconds, *parts), 0.45)


# Each sound with the seed of its noise (None: no noise in it).
SOUNDS = [
    (make_tap, None), (make_select, None), (make_upgrade, 3), (make_arm, 4), (make_mount, 5),
    (make_ride, 6), (make_load, 7), (make_truck_start, 8), (make_engine, 9), (make_swipe, 10),
    (make_hit, 11), (make_repair, 12), (make_cheer, 13), (make_boo, 14), (make_sold, 15),
    (make_coin, None), (make_success, None), (make_fail, None),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    total = 0
    for make, seed in SOUNDS:
        total += make() if seed is None else make(random.Random(seed))
    print(f"make_sounds: wrote {total // 1024} KB of samples into {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
