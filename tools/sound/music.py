# Orb Volley's background tune: a cheerful 96-bar loop at 120 beats a minute (3 min 12 s), twelve
# sections of eight bars that never sound the same twice in a row, so even the longest level does not
# hear it come round again. Rendered circularly: every note tail and the reverb that runs past the
# last bar line lands back at the start, so the track loops without a seam.
import numpy as np

from dsp import (additive, env_adsr, env_exp, exp_glide, fft_filter, midi_hz, modal, noise,
                 reverb_ir, samples, sine, times)

BPM = 120
BEAT = 60.0 / BPM
BAR = 4 * BEAT
SECTION_BARS = 8
TAIL = 4.0

# chord name -> (bass note, chord voicing)
CHORDS = {
    "C": (36, [60, 64, 67]),
    "Am": (33, [60, 64, 69]),
    "F": (41, [60, 65, 69]),
    "G": (43, [59, 62, 67]),
    "Em": (40, [59, 64, 67]),
    "Dm": (38, [57, 62, 65]),
    "E": (40, [59, 64, 68]),
}

# one entry per bar; a pair splits the bar in two halves
VERSE = ["C", "Am", "F", "G", "C", "Am", ("F", "G"), "C"]
CHORUS = ["F", "G", "Em", "Am", "F", "G", "C", "C"]
BRIDGE = ["Am", "F", "C", "G", "Am", "F", "Dm", "G"]
MINOR = ["Am", "F", "C", "G", "Am", "F", ("Dm", "E"), "Am"]
ANSWER = ["F", "G", "Am", "Am", "F", "G", "C", ("Dm", "G")]
BREAK = ["Am", "Am", "Am", "Am", "F", "F", "G", "G"]

_N = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def _n(name):
    """'C6' or 'G#5' -> MIDI number."""
    sharp = name[1] == "#"
    return 12 * (int(name[2:] if sharp else name[1:]) + 1) + _N[name[0]] + sharp


def _bars(text):
    """Melody bars written as 'note@beat:length' words, one bar per line."""
    bars = []
    for line in text.strip().splitlines():
        notes = []
        for word in line.split():
            name, rest = word.split("@")
            at, length = rest.split(":")
            notes.append((float(at), _n(name), float(length)))
        bars.append(notes)
    return bars


MELODY_A = _bars("""
G5@0:.5 E5@.5:.5 G5@1:.5 C6@1.5:1 B5@2.5:.5 A5@3:.5 G5@3.5:.5
A5@0:1.5 E5@1.5:.5 A5@2:.5 C6@2.5:.5 B5@3:1
A5@0:.5 F5@.5:.5 A5@1:.5 C6@1.5:1 D6@2.5:.5 C6@3:.5 A5@3.5:.5
B5@0:1.5 G5@1.5:.5 A5@2:.5 B5@2.5:.5 D6@3:1
E6@0:.5 D6@.5:.5 C6@1:.5 G5@1.5:1 E5@2.5:.5 G5@3:.5 C6@3.5:.5
B5@0:.5 A5@.5:.5 E5@1:1 A5@2:.5 B5@2.5:.5 C6@3:1
A5@0:.5 C6@.5:.5 F6@1:1 D6@2:.5 B5@2.5:.5 G5@3:1
C6@0:1.5 G5@1.5:.5 E5@2:.5 G5@2.5:.5 C6@3:.75
""")

MELODY_B = _bars("""
C6@0:1 A5@1:.5 C6@1.5:.5 F6@2:1.5 E6@3.5:.5
D6@0:1 B5@1:.5 D6@1.5:.5 G6@2:1.5 F6@3.5:.5
E6@0:1 D6@1:.5 B5@1.5:.5 G5@2:1 B5@3:1
C6@0:1.5 B5@1.5:.5 A5@2:1 E5@3:1
F5@0:.5 A5@.5:.5 C6@1:.5 F6@1.5:1 E6@2.5:.5 D6@3:.5 C6@3.5:.5
D6@0:.5 B5@.5:.5 G5@1:.5 B5@1.5:.5 D6@2:1 F6@3:1
E6@0:1.5 G6@1.5:.5 E6@2:.5 C6@2.5:.5 D6@3:1
C6@0:2 G5@3:.5 A5@3.5:.5
""")

MELODY_C = _bars("""
E6@0:2 C6@2:1 A5@3:1
C6@0:2 A5@2:1 F5@3:1
G5@0:1 C6@1:1 E6@2:1.5 D6@3.5:.5
D6@0:3 B5@3:1
A5@0:1 C6@1:1 E6@2:1 A6@3:1
G6@0:1 F6@1:1 C6@2:1 A5@3:1
F5@0:1 A5@1:1 D6@2:1 F6@3:1
G6@0:1.5 F6@1.5:.5 D6@2:.5 B5@2.5:.5 G5@3:.5 B5@3.5:.5
""")

# the minor verse: the same bright voice, darker harmony
MELODY_D = _bars("""
A5@0:1 C6@1:.5 B5@1.5:.5 A5@2:1 E5@3:1
F5@0:.5 A5@.5:.5 C6@1:1 D6@2:.5 C6@2.5:.5 A5@3:1
G5@0:1 E5@1:.5 G5@1.5:.5 C6@2:1.5 B5@3.5:.5
D6@0:2 B5@2:1 G5@3:1
A5@0:.5 B5@.5:.5 C6@1:.5 E6@1.5:1 D6@2.5:.5 C6@3:1
A5@0:1 F5@1:1 A5@2:.5 C6@2.5:.5 F6@3:1
F5@0:1 A5@1:1 B5@2:.5 D6@2.5:.5 G#5@3:1
A5@0:3 E5@3:.5 G#5@3.5:.5
""")

# call and response, played on the flute
MELODY_E = _bars("""
C5@0:.5 F5@.5:.5 A5@1:1.5 G5@2.5:.5 F5@3:1
D5@0:.5 G5@.5:.5 B5@1:1.5 A5@2.5:.5 G5@3:1
E5@0:.5 A5@.5:.5 C6@1:1 B5@2:.5 A5@2.5:.5 E6@3:1
D6@0:.5 C6@.5:.5 B5@1:.5 A5@1.5:1.5 E5@3:1
F5@0:1 A5@1:.5 C6@1.5:.5 F6@2:1 E6@3:.5 D6@3.5:.5
D6@0:1 B5@1:.5 G5@1.5:.5 D6@2:1 G6@3:1
E6@0:1.5 D6@1.5:.5 C6@2:1 G5@3:1
A5@0:1 F5@1:1 G5@2:1 B5@3:1
""")

REST = [[] for _ in range(SECTION_BARS)]


class Section:
    """Eight bars: a style (how the band plays), chords, melody and a key shift in semitones."""

    def __init__(self, style, chords, melody, shift=0):
        self.style, self.chords, self.melody, self.shift = style, chords, melody, shift


# The whole tune. The middle third turns to A minor and a flute; after a drum break the theme and
# chorus come back a tone higher, the finale doubles the chorus with bells, and the bridge in C
# leads back to the top.
SECTIONS = [
    Section("verse", VERSE, MELODY_A),
    Section("chorus", CHORUS, MELODY_B),
    Section("verse bells", VERSE, MELODY_A),
    Section("bridge", BRIDGE, MELODY_C),
    Section("minor", MINOR, MELODY_D),
    Section("answer", ANSWER, MELODY_E),
    Section("minor bells", MINOR, MELODY_D),
    Section("break", BREAK, REST),
    Section("verse", VERSE, MELODY_A, 2),
    Section("chorus", CHORUS, MELODY_B, 2),
    Section("finale", CHORUS, MELODY_B, 2),
    Section("bridge", BRIDGE, MELODY_C),
]
BARS = SECTION_BARS * len(SECTIONS)
LOOP = BARS * BAR


class Mix:
    """A stereo buffer one loop long plus a tail, with a reverb send."""

    def __init__(self, only=None):
        self.only = only  # render a single part (drums, bass, keys, pad, bells, lead) to check the balance
        n = samples(LOOP + TAIL)
        self.dry = np.zeros((2, n))
        self.send = np.zeros((2, n))

    def add(self, x, at, gain=1.0, pan=0.0, verb=0.0, part=None):
        if self.only is not None and part != self.only:
            return
        if at < 0:  # a note played a hair early on the first beat belongs to the end of the loop
            at += LOOP
        s = samples(at)
        e = min(self.dry.shape[1], s + len(x))
        if s >= e:
            return
        angle = (pan + 1) * np.pi / 4
        left, right = np.cos(angle) * np.sqrt(2), np.sin(angle) * np.sqrt(2)
        part = gain * x[: e - s]
        self.dry[0, s:e] += left * part
        self.dry[1, s:e] += right * part
        if verb:
            self.send[0, s:e] += verb * left * part
            self.send[1, s:e] += verb * right * part

    def render(self, rng):
        loop = samples(LOOP)

        def fold(buf):
            out = buf[:, :loop].copy()
            out[:, : buf.shape[1] - loop] += buf[:, loop:]
            return out

        dry, send = fold(self.dry), fold(self.send)
        for ch in range(2):
            ir = reverb_ir(rng, 2.2, 0.45, bright=5500, predelay=0.018)
            spec = np.fft.rfft(send[ch]) * np.fft.rfft(ir, loop)  # circular: the tail wraps to the top
            dry[ch] += 0.5 * np.fft.irfft(spec, loop)
        return dry


# ---------------------------------------------------------------- instruments

def kick():
    d = 0.45
    body = sine(exp_glide(150, 47, d, 0.035), d) * env_exp(d, 0.001, 0.22)
    click = sine(exp_glide(1800, 600, d, 0.004), d) * env_exp(d, 0.0003, 0.004)
    return np.tanh(1.5 * (body + 0.3 * click)) / np.tanh(1.5)


def clap(rng):
    d = 0.3
    n = fft_filter(noise(rng, d), low=900, high=6000)
    t = times(d)
    env = np.zeros_like(t)
    for k, at in enumerate([0.0, 0.009, 0.018]):
        env += np.where(t >= at, np.exp(-(t - at) / (0.006 if k < 2 else 0.09)), 0.0)
    tone = sine(exp_glide(260, 190, d, 0.02), d) * env_exp(d, 0.001, 0.04)
    return 0.5 * n * env / 1.5 + 0.35 * tone


def rim(rng):
    d = 0.12
    return (modal([(1650, 0.6, 0.018), (820, 0.4, 0.03)], d)
            + 0.3 * fft_filter(noise(rng, d), low=2000, high=8000) * env_exp(d, 0.0002, 0.003))


def hat(rng, open_hat=False):
    d = 0.35 if open_hat else 0.08
    x = fft_filter(noise(rng, d), low=7000, high=15000)
    return x * env_exp(d, 0.0005, 0.12 if open_hat else 0.022)


def shaker(rng):
    d = 0.09
    return fft_filter(noise(rng, d), low=4500, high=11000) * env_adsr(d, 0.012, 0.02, 0.0, 0.04, hold=0.03)


def bass(note, length):
    d = length + 0.08
    f = float(midi_hz(note))
    parts = [(k, (1.0 / k) ** 1.1, 0.28 / k ** 0.8) for k in range(1, 14)]
    parts[0] = (1, 1.0, None)
    parts[1] = (2, 0.45, 0.5)
    x = additive(f, d, parts)
    return x * env_adsr(d, 0.004, 0.3, 0.7, 0.06, hold=length)


def epiano(note, length):
    d = length + 0.5
    f = float(midi_hz(note))
    t = times(d)
    index = 1.6 * np.exp(-t / 0.12) + 0.22
    x = np.sin(2 * np.pi * f * t + index * np.sin(2 * np.pi * f * t))
    tine = np.sin(2 * np.pi * f * 7.0 * t) * np.exp(-t / 0.02) * 0.12
    return (x + tine) * env_exp(d, 0.002, 0.9) * env_adsr(d, 0.001, 1.0, 1.0, 0.35, hold=length)


def pad(note, length, detune_cents):
    d = length + 0.8
    f = float(midi_hz(note)) * 2 ** (detune_cents / 1200)
    parts = [(k, (1.0 / k) ** 1.6, None) for k in range(1, 16)]
    x = additive(f, d, parts, ceiling=3200)
    t = times(d)
    x *= 1 + 0.08 * np.sin(2 * np.pi * 0.3 * t)
    return x * env_adsr(d, 0.45, 0.6, 0.8, 0.7, hold=length)


def lead(note, length):
    d = length + 0.25
    f0 = float(midi_hz(note))
    t = times(d)
    vib = 1 + 0.0045 * np.sin(2 * np.pi * 5.6 * t) * np.clip((t - 0.18) / 0.25, 0, 1)
    body = additive(f0 * vib, d, [(1, 1.0, None), (2, 0.38, None), (3, 0.16, 0.5), (4, 0.08, 0.25), (5, 0.04, 0.12)])
    mallet = (np.sin(2 * np.pi * f0 * 4.0 * t) * 0.22 + np.sin(2 * np.pi * f0 * 10.0 * t) * 0.05) * np.exp(-t / 0.035)
    return (body * env_adsr(d, 0.012, 0.25, 0.62, 0.16, hold=length) + mallet)


def flute(note, length, rng):
    d = length + 0.2
    f0 = float(midi_hz(note))
    t = times(d)
    vib = 1 + 0.006 * np.sin(2 * np.pi * 5.0 * t) * np.clip((t - 0.25) / 0.3, 0, 1)
    body = additive(f0 * vib, d, [(1, 1.0, None), (2, 0.22, None), (3, 0.07, None)])
    breath = fft_filter(noise(rng, d), low=f0 * 1.5, high=f0 * 6) * env_exp(d, 0.02, 0.08) * 0.12
    return (body + breath) * env_adsr(d, 0.04, 0.3, 0.8, 0.15, hold=length)


def glock(note):
    d = 0.9
    f = float(midi_hz(note))
    return modal([(f, 1.0, 0.45), (f * 2.756, 0.25, 0.12), (f * 5.404, 0.08, 0.05)], d) * env_exp(d, 0.001, 10)


# ---------------------------------------------------------------- arrangement

# Bass lines by style, as (beat, semitones over the root, beats long), for a bar of one chord.
BASS = {
    "drive": [(0, 0, 0.45), (0.75, 0, 0.2), (1.5, 7, 0.45), (2, 0, 0.45), (2.75, 0, 0.2), (3, 12, 0.45),
              (3.5, 7, 0.45)],
    "long": [(0, 0, 1.8), (2, 0, 1.8)],
    "minor": [(0, 0, 1.4), (1.5, 0, 0.4), (2, 7, 0.9), (3, 12, 0.9)],
    "answer": [(0, 0, 0.7), (1.5, 0, 0.4), (2.5, 7, 0.4), (3, 12, 0.8)],
    "riff": [(0, 0, 0.3), (0.5, 0, 0.2), (0.75, 12, 0.2), (1.5, 10, 0.4), (2, 0, 0.3), (2.75, 7, 0.2),
             (3, 5, 0.4), (3.5, 3, 0.4)],
}


def _bar_chords(chord):
    if isinstance(chord, tuple):
        return [(0.0, chord[0], 2.0), (2.0, chord[1], 2.0)]
    return [(0.0, chord, 4.0)]


def render(only=None):
    """The whole loop as a (2, samples) array; 'only' keeps a single part, to check the balance."""
    rng = np.random.default_rng(12032)
    mix = Mix(only)
    kick_s, clap_s, rim_s = kick(), clap(rng), rim(rng)
    hats = [hat(rng) for _ in range(4)]
    open_hat = hat(rng, True)
    shakers = [shaker(rng) for _ in range(4)]

    def at(bar, beat):
        return bar * BAR + beat * BEAT

    def human(amount=0.004):
        return float(rng.uniform(-amount, amount))

    for bar in range(BARS):
        section = SECTIONS[bar // SECTION_BARS]
        style, local, shift = section.style, bar % SECTION_BARS, section.shift
        breakdown = style == "bridge" and local < 4
        four = style in ("chorus", "finale")

        # drums: a light backbeat in the verses, four on the floor in the choruses, half time in the
        # minor verses, a syncopated kick under the flute, a busy break, only rim clicks to open the bridge
        if breakdown:
            if local == 0:
                mix.add(kick_s, at(bar, 0), 0.35, part="drums")
            for b in (1, 3):
                mix.add(rim_s, at(bar, b) + human(0.002), 0.5, pan=-0.15, verb=0.3, part="drums")
        elif style.startswith("minor"):
            for b in (0, 2.5):
                mix.add(kick_s, at(bar, b), 0.45, part="drums")
            mix.add(clap_s, at(bar, 2) + human(0.002), 0.7, pan=0.05, verb=0.35, part="drums")
            mix.add(rim_s, at(bar, 3.5) + human(0.002), 0.3, pan=-0.15, verb=0.2, part="drums")
        else:
            if four:
                kicks = [0, 1, 2, 3]
            elif style == "answer":
                kicks = [0, 1.5, 2.5]
            elif style == "break":
                kicks = [0, 0.75, 2, 2.5]
            else:
                kicks = [0, 2] + ([2.5] if local in (3, 7) else [])
            for b in kicks:
                mix.add(kick_s, at(bar, b), 0.45, part="drums")
            for b in (1, 3):
                mix.add(clap_s, at(bar, b) + human(0.002), 0.65, pan=0.05, verb=0.25, part="drums")
            if style == "break":
                for b in (0.5, 1.75, 2.25, 3.5):
                    mix.add(rim_s, at(bar, b) + human(0.002), 0.25, pan=-0.2, verb=0.15, part="drums")
        if bar == BARS - 1 or (style == "break" and local == 7):  # a rising clap roll into what follows
            for k, b in enumerate(np.arange(2.0, 4.0, 0.25)):
                mix.add(clap_s, at(bar, b), 0.15 + 0.07 * k, pan=0.05, verb=0.3, part="drums")
        steps = 16 if style == "break" else 8
        for step in range(steps):
            b = step * 4.0 / steps
            if four and step % 2:
                mix.add(open_hat, at(bar, b) + human(0.003), 0.14, pan=0.25, verb=0.1, part="drums")
            else:
                accent = 1.0 if step % 2 else 0.6
                quiet = 0.6 if breakdown or style == "break" else 1.0
                mix.add(hats[step % 4], at(bar, b) + human(0.003), 0.16 * accent * quiet, pan=0.25, part="drums")
        if not breakdown and not style.startswith("minor") and style != "break":
            for step in range(16):
                mix.add(shakers[step % 4], at(bar, step * 0.25) + human(0.003),
                        0.05 * (1.3 if step % 4 == 2 else 1.0), pan=-0.35, part="drums")

        # bass, keys, pad and bells follow the chords
        for start, name, length in _bar_chords(section.chords[local]):
            root, voicing = CHORDS[name]
            root += shift
            voicing = [n + shift for n in voicing]
            line = {"bridge": "long" if breakdown else "drive", "minor": "minor", "minor bells": "minor",
                    "answer": "answer", "break": "riff"}.get(style, "drive")
            for b, step, ln in BASS[line]:
                if b < length:
                    ln = min(ln, length - b)
                    mix.add(bass(root + step, ln * BEAT), at(bar, start + b) + human(0.002), 0.22, part="bass")

            if style in ("bridge", "answer"):      # held chords
                for k, note in enumerate(voicing):
                    mix.add(epiano(note, (length - 0.2) * BEAT), at(bar, start) + 0.006 * k, 0.14,
                            pan=-0.3, verb=0.35, part="keys")
            elif style.startswith("minor"):         # a plucked arpeggio in eighths
                arp = voicing + [voicing[1] + 12, voicing[2], voicing[1]]
                for step in range(int(length * 2)):
                    mix.add(epiano(arp[step % len(arp)] + 12, 0.3 * BEAT), at(bar, start + step * 0.5) + human(0.003),
                            0.1, pan=-0.35 if step % 2 else -0.15, verb=0.35, part="keys")
            else:
                if style.startswith("verse"):       # off-beat stabs
                    hits = {0.5: 0.35, 1.5: 0.35, 2.5: 0.35, 3.5: 0.35}
                elif style == "break":              # two short jabs a bar
                    hits = {1.5: 0.25, 3.5: 0.25}
                else:                               # a skipping pattern in the choruses
                    hits = {0: 1.3, 1.5: 0.8, 2.5: 0.4, 3: 0.8}
                for h, ln in hits.items():
                    if h >= length:
                        continue
                    for k, note in enumerate(voicing):
                        mix.add(epiano(note, ln * BEAT), at(bar, start + h) + human(0.003) + 0.004 * k,
                                0.16, pan=-0.3, verb=0.3, part="keys")
            pad_gain = {"chorus": 0.055, "finale": 0.06, "bridge": 0.055, "minor": 0.05, "minor bells": 0.05,
                        "answer": 0.04, "break": 0.035 if local >= 6 else 0.0}.get(style, 0.0)
            if pad_gain:
                for note in voicing + [voicing[0] - 12]:
                    for detune, pan in ((-7, -0.8), (7, 0.8)):
                        mix.add(pad(note, length * BEAT, detune), at(bar, start), pad_gain, pan=pan, verb=0.5,
                                part="pad")
            if style in ("verse bells", "minor bells"):  # bells sparkle over the repeats
                arp = voicing + [voicing[1] + 12]
                for step in range(int(length * 2)):
                    mix.add(glock(arp[step % 4] + 12), at(bar, start + step * 0.5 + 0.25) + human(0.003), 0.14,
                            pan=0.55 if step % 2 else 0.35, verb=0.5, part="bells")

        # melody: the bright lead, the flute in the answer, bells doubling it an octave up in the finale
        gain = 0.19 if style == "bridge" else 0.22
        for b, note, length in section.melody[local]:
            note += shift
            when = at(bar, b) + human(0.004)
            if style == "answer":
                mix.add(flute(note, length * BEAT * 0.95, rng), when, 0.3 * float(rng.uniform(0.9, 1.0)),
                        pan=0.15, verb=0.45, part="lead")
                continue
            mix.add(lead(note, length * BEAT * 0.92), when, gain * float(rng.uniform(0.9, 1.0)), pan=0.12,
                    verb=0.35, part="lead")
            if style == "finale":
                mix.add(glock(note + 12), when + 0.003, 0.11, pan=0.4, verb=0.5, part="bells")

    return mix.render(rng)
