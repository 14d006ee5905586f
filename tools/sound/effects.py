# The synthesised sound effects of Orb Volley, one function per file under sound/android/.
# Each returns a mono float signal at 44.1 kHz; levels are matched afterwards by make_sounds.py.
import numpy as np

from dsp import (additive, crackle, env_adsr, env_exp, exp_glide, fade, fft_filter, midi_hz, modal, noise,
                 place, samples, segment, sine, soft_clip, square_partials, svf, times, with_reverb)


def _rng(name):
    # one fixed seed per effect, so that changing one effect never changes another
    return np.random.default_rng(sum((i + 1) * ord(c) for i, c in enumerate(name)) + 7919)


def _bell(freq, seconds, decay, bright=1.0):
    """A small glockenspiel-like bar: fundamental plus the bar's inharmonic overtones."""
    modes = [(freq, 1.0, decay), (freq * 2.756, 0.35 * bright, decay * 0.45),
             (freq * 5.404, 0.12 * bright, decay * 0.22), (freq * 2.0, 0.12, decay * 0.6)]
    x = modal(modes, seconds)
    return x * env_exp(seconds, 0.002, 10.0)


def _chime_notes(notes, gap, seconds, decay=0.35, bright=1.0, gains=None):
    buf = np.zeros(samples(seconds))
    for i, n in enumerate(notes):
        g = 1.0 if gains is None else gains[i]
        place(buf, _bell(float(midi_hz(n)), seconds - i * gap, decay, bright), i * gap, g)
    return buf


def _tone(freq, seconds, partials, env):
    return additive(freq, seconds, partials) * env


def _thump(f_from, f_to, seconds, glide, decay, drive=0.0):
    """A pitched knock falling from f_from to f_to; drive adds overtones so small speakers carry it."""
    x = sine(exp_glide(f_from, f_to, seconds, glide), seconds) * env_exp(seconds, 0.001, decay)
    return soft_clip(x, drive) if drive > 0 else x


# ---------------------------------------------------------------- bubbles and shots

def bubble_burst():
    """A bright, rounded pop: a quick upward blip with a tiny wet click, then a droplet."""
    rng = _rng("bubble_burst")
    d = 0.16
    blip = sine(segment([(0, 420), (0.022, 1150), (d, 1250)], d), d) * env_exp(d, 0.0015, 0.028)
    click = fft_filter(noise(rng, d), low=2500, high=9000) * env_exp(d, 0.0003, 0.003)
    drop = np.zeros(samples(d))
    place(drop, sine(segment([(0, 1500), (0.03, 2300)], 0.05), 0.05) * env_exp(0.05, 0.001, 0.012), 0.03)
    return fade(blip + 0.35 * click + 0.3 * drop, 0.0005, 0.01)


def hit_bubble():
    """The shot settling against bubbles: a soft glassy tock with a little body."""
    rng = _rng("hit_bubble")
    d = 0.14
    body = _thump(380, 210, d, 0.012, 0.03)
    glass = modal([(1720, 0.5, 0.035), (2630, 0.3, 0.025), (4100, 0.12, 0.015)], d)
    tick = fft_filter(noise(rng, d), low=1500, high=7000) * env_exp(d, 0.0002, 0.002)
    return fade(body + 0.6 * glass + 0.25 * tick, 0.0003, 0.01)


def hit_wall():
    """A light tap of a bubble glancing off the side wall."""
    rng = _rng("hit_wall")
    d = 0.1
    tap = _thump(900, 520, d, 0.006, 0.018)
    ring = modal([(2100, 0.4, 0.02), (3350, 0.2, 0.012)], d)
    tick = fft_filter(noise(rng, d), low=2000, high=8000) * env_exp(d, 0.0002, 0.0015)
    return fade(tap + ring + 0.3 * tick, 0.0003, 0.008)


def shoot():
    """Firing a bubble: a short airy fwip with a soft push underneath."""
    rng = _rng("shoot")
    d = 0.24
    push = _thump(520, 170, d, 0.03, 0.045)
    air = svf(noise(rng, d), segment([(0, 1200), (0.06, 3800), (d, 2500)], d), q=1.2, mode="band")
    air *= env_adsr(d, 0.012, 0.05, 0.0, 0.05, hold=0.1)
    return fade(0.9 * push + 0.55 * air, 0.0005, 0.03)


def steel_shoot():
    """Launching the heavy steel ball: a solid chunk and a metallic shing that rings off."""
    rng = _rng("steel_shoot")
    d = 0.65
    chunk = _thump(330, 110, d, 0.03, 0.06, drive=2.5)
    shing = modal([(1870, 0.5, 0.28), (2950, 0.4, 0.22), (4410, 0.3, 0.16), (6180, 0.18, 0.1),
                   (2963, 0.25, 0.3)], d)
    swish = svf(noise(rng, d), segment([(0, 2000), (0.15, 6500), (d, 4000)], d), q=1.0, mode="band")
    swish *= env_adsr(d, 0.02, 0.08, 0.0, 0.1, hold=0.15)
    return fade(chunk + 0.35 * shing + 0.4 * swish, 0.0005, 0.05)


def bomb_shoot():
    """Lobbing a bomb: a deep hollow thoomp and a hiss of the fuse."""
    rng = _rng("bomb_shoot")
    d = 0.5
    thoomp = _thump(300, 90, d, 0.04, 0.08, drive=2.5)
    hollow = modal([(310, 0.4, 0.06), (520, 0.2, 0.04)], d)
    hiss = fft_filter(noise(rng, d), low=4000, high=11000) * env_adsr(d, 0.05, 0.1, 0.4, 0.2)
    return fade(thoomp + 0.5 * hollow + 0.12 * hiss, 0.0005, 0.05)


def fireball_shoot():
    """Firing a fire ball: a flaming whoosh that rises and rushes away, with a warm thump."""
    rng = _rng("fireball_shoot")
    d = 0.62
    roar = svf(noise(rng, d), segment([(0, 500), (0.18, 2600), (d, 900)], d), q=0.9, mode="band")
    roar *= env_adsr(d, 0.06, 0.15, 0.35, 0.3, hold=0.3)
    low = fft_filter(noise(rng, d), high=300) * env_exp(d, 0.02, 0.15)
    crack = crackle(rng, d, 40, sharp=2500) * env_exp(d, 0.05, 0.25)
    thump = _thump(260, 90, d, 0.03, 0.07, drive=2.0)
    return fade(0.8 * roar + 0.9 * low + 0.4 * crack + 0.5 * thump, 0.002, 0.08)


def bumper():
    """A springy boing."""
    d = 0.55
    t = times(d)
    f = 260 * (1 + 0.22 * np.sin(2 * np.pi * 16 * t) * np.exp(-t / 0.18)) * (1 + 0.15 * np.exp(-t / 0.05))
    x = additive(f, d, [(1, 1.0, None), (2, 0.3, 0.1), (3, 0.12, 0.05)]) * env_exp(d, 0.002, 0.16)
    return fade(x, 0.0005, 0.05)


# ---------------------------------------------------------------- walls

def hit_wood():
    """Wood knock: a hollow block struck once, resonances dying quickly."""
    rng = _rng("hit_wood")
    d = 0.26
    block = modal([(560, 1.0, 0.055), (1230, 0.55, 0.03), (2010, 0.3, 0.018), (3160, 0.15, 0.01)], d)
    body = _thump(240, 160, d, 0.01, 0.03)
    strike = fft_filter(noise(rng, d), low=800, high=6000) * env_exp(d, 0.0002, 0.003)
    return fade(block + 0.6 * body + 0.4 * strike, 0.0003, 0.02)


def hit_stone():
    """Stone thud: a dull heavy hit with grit crumbling off."""
    rng = _rng("hit_stone")
    d = 0.34
    thud = _thump(260, 95, d, 0.02, 0.06, drive=2.5)
    dull = modal([(380, 0.6, 0.04), (610, 0.4, 0.03), (930, 0.25, 0.02)], d)
    grit = fft_filter(noise(rng, d), low=400, high=3200) * env_exp(d, 0.001, 0.03)
    crumbs = crackle(rng, d, 90, click_len=0.003, sharp=1500) * env_exp(d, 0.02, 0.07)
    # the stone's ring and grit carry it on a small speaker; the low thud under them stays modest
    return fade(0.6 * thud + 0.8 * dull + 0.6 * grit + 0.5 * crumbs, 0.0003, 0.04)


def hit_iron():
    """Iron clang: a struck plate with beating inharmonic partials."""
    rng = _rng("hit_iron")
    d = 0.95
    f = 412.0
    plate = modal([(f, 0.8, 0.5), (f * 1.006, 0.5, 0.45), (f * 2.32, 0.6, 0.35), (f * 2.335, 0.35, 0.3),
                   (f * 4.25, 0.35, 0.2), (f * 6.63, 0.2, 0.12), (f * 9.1, 0.1, 0.07)], d)
    strike = fft_filter(noise(rng, d), low=1500, high=9000) * env_exp(d, 0.0002, 0.004)
    knock = _thump(300, 150, d, 0.008, 0.02)
    return fade(0.7 * plate + 0.4 * strike + 0.5 * knock, 0.0003, 0.1)


def quick_move():
    """The board sliding fast: a broad whoosh swept through the air."""
    rng = _rng("quick_move")
    d = 0.62
    sweep = segment([(0, 400), (0.3, 2600), (d, 700)], d)
    air = svf(noise(rng, d), sweep, q=1.6, mode="band") * env_adsr(d, 0.18, 0.2, 0.3, 0.25, hold=0.32)
    hum = additive(segment([(0, 110), (0.3, 180), (d, 130)], d), d, [(1, 1.0, None), (2, 0.4, None)])
    hum *= env_adsr(d, 0.15, 0.2, 0.4, 0.25, hold=0.3)
    return fade(air + 0.25 * hum, 0.005, 0.06)


# ---------------------------------------------------------------- specials

def hit_air():
    """A soft puff of air: a bubble dissolving into nothing."""
    rng = _rng("hit_air")
    d = 0.34
    puff = svf(noise(rng, d), segment([(0, 1500), (d, 350)], d), q=0.7, mode="low")
    puff = fft_filter(puff, low=150, high=2500, order=1) * env_exp(d, 0.012, 0.07)
    breath = fft_filter(noise(rng, d), low=1500, high=5000) * env_exp(d, 0.006, 0.03)
    pop = _thump(420, 220, d, 0.01, 0.02)
    return fade(puff + 0.15 * breath + 0.2 * pop, 0.001, 0.05)


def hit_coin():
    """A coin bubble popping: one bright metallic ting."""
    rng = _rng("hit_coin")
    d = 0.45
    f = 2093.0
    ting = modal([(f, 1.0, 0.22), (f * 2.01, 0.45, 0.12), (f * 2.97, 0.25, 0.07), (f * 1.003, 0.5, 0.2)], d)
    tick = fft_filter(noise(rng, d), low=3000, high=10000) * env_exp(d, 0.0002, 0.002)
    return fade(0.8 * ting + 0.3 * tick, 0.0003, 0.05)


def get_coin():
    """A coin arriving in the purse: the classic two-note pickup chime."""
    d = 0.5
    buf = np.zeros(samples(d))
    tone = square_partials(9, 1.2)
    n1 = _tone(987.77, 0.09, tone, env_adsr(0.09, 0.002, 0.05, 0.7, 0.01))
    n2 = _tone(1318.5, d - 0.075, tone, env_exp(d - 0.075, 0.002, 0.12))
    n2 += 0.4 * sine(2637.0, d - 0.075) * env_exp(d - 0.075, 0.002, 0.1)
    place(buf, n1, 0.0)
    place(buf, n2, 0.075)
    return fade(fft_filter(buf, high=9000, order=1), 0.0005, 0.05)


def combo():
    """A combo: a quick rising arpeggio of chimes with a shimmer."""
    rng = _rng("combo")
    d = 0.85
    x = _chime_notes([84, 88, 91, 96], 0.055, d, decay=0.25, gains=[0.8, 0.85, 0.9, 1.0])
    shimmer = fft_filter(noise(rng, d), low=6000, high=12000) * env_adsr(d, 0.15, 0.1, 0.3, 0.4, hold=0.25)
    return fade(with_reverb(x + 0.04 * shimmer, rng, 0.25, 0.2)[: samples(d)], 0.0005, 0.1)


def light_star():
    """A star lighting up: a short twinkle of high bells."""
    rng = _rng("light_star")
    d = 0.8
    notes = [91, 96, 100, 103, 108]
    x = _chime_notes(notes, 0.04, d, decay=0.18, bright=0.7)
    return fade(with_reverb(x, rng, 0.35, 0.25)[: samples(d)], 0.0005, 0.1)


def hit_key():
    """The key is freed: a key turning in a lock, then a bright run of magic chimes."""
    rng = _rng("hit_key")
    d = 1.4
    buf = np.zeros(samples(d))
    for at, f in [(0.0, 2900.0), (0.07, 2300.0)]:
        click = modal([(f, 0.6, 0.02), (f * 1.7, 0.3, 0.012)], 0.08)
        click += fft_filter(noise(rng, 0.08), low=2000, high=9000) * env_exp(0.08, 0.0002, 0.002)
        place(buf, click, at)
    run = _chime_notes([79, 84, 88, 91, 96, 100, 103, 108], 0.05, d - 0.14, decay=0.35, bright=0.8)
    place(buf, run, 0.14, 0.9)
    glow = additive(523.25, d, [(1, 1.0, None), (2, 0.5, None), (3, 0.25, None), (4, 0.12, None)])
    glow *= env_adsr(d, 0.25, 0.3, 0.5, 0.6, hold=0.7) * 0.18
    buf += glow
    return fade(with_reverb(buf, rng, 0.3, 0.35)[: samples(d)], 0.0005, 0.15)


def laser():
    """A laser beam: a falling zap with a crackling electric edge."""
    rng = _rng("laser")
    d = 0.55
    f = exp_glide(2400, 180, d, 0.11)
    t = times(d)
    f = f * (1 + 0.03 * np.sin(2 * np.pi * 38 * t))
    zap = additive(f, d, [(1, 1.0, None), (2, 0.5, None), (3, 0.33, None), (4, 0.2, None), (5, 0.15, None)])
    zap *= env_adsr(d, 0.003, 0.12, 0.35, 0.2, hold=0.3)
    buzz = additive(exp_glide(900, 120, d, 0.2), d, [(1, 1.0, None), (3, 0.4, None), (5, 0.2, None)])
    buzz *= env_adsr(d, 0.01, 0.1, 0.3, 0.2, hold=0.3) * (0.6 + 0.4 * np.sign(np.sin(2 * np.pi * 60 * t)))
    sizzle = fft_filter(noise(rng, d), low=5000, high=12000) * env_exp(d, 0.002, 0.12)
    return fade(0.6 * zap + 0.2 * buzz + 0.12 * sizzle, 0.0005, 0.06)


def dye():
    """A dye bubble spilling its colour: a quick gurgle of blobs and a wet splash."""
    rng = _rng("dye")
    d = 0.55
    buf = np.zeros(samples(d))
    for i, (at, f0) in enumerate([(0.0, 300), (0.06, 420), (0.11, 360), (0.17, 520), (0.24, 640)]):
        blob = sine(segment([(0, f0), (0.04, f0 * 2.1)], 0.09), 0.09) * env_exp(0.09, 0.002, 0.022)
        place(buf, blob, at, 0.9 - 0.1 * i)
    splash = svf(noise(rng, d), segment([(0, 3000), (d, 800)], d), q=0.9, mode="band")
    splash *= env_adsr(d, 0.01, 0.08, 0.15, 0.2, hold=0.2)
    return fade(buf + 0.3 * splash, 0.0005, 0.05)


def split():
    """A split bubble passing its colour on: one tone that forks into two, with a pop."""
    d = 0.55
    up = sine(segment([(0, 620), (0.05, 620), (0.35, 1240)], d), d)
    down = sine(segment([(0, 620), (0.05, 620), (0.35, 310)], d), d)
    env = env_adsr(d, 0.005, 0.1, 0.5, 0.18, hold=0.34)
    pop = _thump(600, 1100, d, 0.02, 0.025)
    x = (0.5 * up + 0.5 * down) * env + 0.4 * pop
    return fade(x + 0.15 * additive(segment([(0, 1240), (0.05, 1240), (0.35, 2480)], d), d,
                                    [(1, 1.0, None)]) * env, 0.0005, 0.05)


# ---------------------------------------------------------------- fire and bombs

def _fire_bed(rng, d, bright):
    roar = fft_filter(noise(rng, d), low=120, high=bright, order=2)
    t = times(d)
    flicker = 0.75 + 0.25 * np.sin(2 * np.pi * 5.3 * t) * np.sin(2 * np.pi * 2.1 * t + 1.0)
    flicker *= 1 + 0.3 * fft_filter(noise(rng, d), high=12)
    return roar * flicker


def fire_burning():
    """A fire ball waiting to fly: a steady roaring flame with crackles (repeats about once a second)."""
    rng = _rng("fire_burning")
    d = 1.0
    bed = _fire_bed(rng, d, 1800)
    crack = crackle(rng, d, 55, click_len=0.0025, sharp=2200)
    x = bed + 1.8 * crack
    return fade(x * env_adsr(d, 0.08, 0.2, 1.0, 0.2), 0.01, 0.12)


def fuse_burning():
    """A bomb's fuse: a bright fizzing sizzle with sparks (repeats about once a second)."""
    rng = _rng("fuse_burning")
    d = 1.0
    t = times(d)
    fizz = fft_filter(noise(rng, d), low=3500, high=9500, order=2)
    sputter = np.clip(0.6 + 0.7 * fft_filter(noise(rng, d), high=40) * 6, 0.15, 1.6)
    sparks = crackle(rng, d, 70, click_len=0.0012, sharp=5000)
    x = fizz * sputter + 2.0 * sparks + 0.25 * fft_filter(noise(rng, d), low=600, high=2000)
    x *= 1 + 0.1 * np.sin(2 * np.pi * 9 * t)
    return fade(x * env_adsr(d, 0.05, 0.2, 1.0, 0.2), 0.01, 0.12)


def bomb_explode():
    """A bomb going off: a deep boom, a blast of rushing air and debris raining down."""
    rng = _rng("bomb_explode")
    d = 1.5
    boom = _thump(160, 48, d, 0.1, 0.3, drive=3.0)
    punch = _thump(420, 140, d, 0.03, 0.08, drive=2.0)
    blast = svf(noise(rng, d), exp_glide(6500, 250, d, 0.22), q=0.8, mode="low")
    blast *= env_exp(d, 0.003, 0.3)
    rumble = fft_filter(noise(rng, d), low=60, high=700) * env_exp(d, 0.02, 0.45)
    crack = fft_filter(noise(rng, d), low=1200, high=8000) * env_exp(d, 0.0005, 0.015)
    debris = crackle(rng, d, 70, click_len=0.004, sharp=1800) * segment([(0, 0), (0.1, 1), (0.8, 0.4), (d, 0)], d)
    x = 0.7 * boom + 0.5 * punch + 1.6 * blast + 1.2 * rumble + 0.7 * crack + 0.6 * debris
    return fade(soft_clip(x, 1.6), 0.0005, 0.15)


def fireball_explode():
    """A fire ball bursting: a whoomp of flame that flares up and crackles away."""
    rng = _rng("fireball_explode")
    d = 1.3
    whoomp = _thump(220, 70, d, 0.06, 0.16, drive=2.5)
    flame = svf(noise(rng, d), segment([(0, 600), (0.08, 3200), (0.5, 1400), (d, 500)], d), q=0.8, mode="low")
    flame *= segment([(0, 0), (0.03, 1), (0.25, 0.6), (d, 0)], d) ** 1.5
    crack = crackle(rng, d, 120, click_len=0.003, sharp=2500) * segment([(0, 0.2), (0.1, 1), (d, 0)], d)
    x = 0.9 * whoomp + 1.2 * flame + 0.9 * crack
    return fade(soft_clip(x, 1.3), 0.001, 0.15)


# ---------------------------------------------------------------- interface and warnings

def click():
    """A button press: a crisp, soft tick."""
    rng = _rng("click")
    d = 0.07
    tick = modal([(1650, 0.8, 0.012), (3300, 0.3, 0.006), (2480, 0.2, 0.008)], d)
    body = _thump(700, 400, d, 0.004, 0.01)
    snap = fft_filter(noise(rng, d), low=2500, high=9000) * env_exp(d, 0.0002, 0.0012)
    return fade(tick + 0.5 * body + 0.3 * snap, 0.0002, 0.01)


def level_click():
    """Choosing a level: a round, friendly blip."""
    d = 0.2
    f = segment([(0, 660), (0.035, 990), (d, 990)], d)
    x = additive(f, d, [(1, 1.0, None), (2, 0.25, 0.04), (3, 0.1, 0.02)]) * env_exp(d, 0.002, 0.05)
    return fade(x, 0.0005, 0.03)


def alarm():
    """Danger near the line: a two-tone warning, each tone a hard bell-like strike over a buzz,
    so it cuts through everything else (repeats once a second)."""
    d = 0.5
    buf = np.zeros(samples(d))
    tone = square_partials(11, 1.3)
    for at, f in [(0.0, 987.77), (0.2, 783.99)]:
        buzz = _tone(f, 0.18, tone, env_adsr(0.18, 0.003, 0.04, 1.0, 0.03))
        strike = modal([(f, 1.0, 0.05), (f * 2.0, 0.6, 0.035), (f * 3.01, 0.45, 0.025), (f * 4.2, 0.3, 0.018)], 0.18)
        place(buf, 0.15 * buzz + strike, at)
    return fade(fft_filter(buf, high=7000, order=1), 0.0005, 0.03)


# ---------------------------------------------------------------- jingles

def _brass(freq, seconds, vibrato=0.0, bright=1.0):
    t = times(seconds)
    f = freq * (1 + vibrato * np.sin(2 * np.pi * 5.2 * t) * np.clip((t - 0.15) / 0.2, 0, 1))
    return additive(f, seconds, [(k, (1.0 / k) ** (1.2 / bright), None) for k in range(1, 12)])


def win():
    """Level complete: a bright, happy fanfare ending on a shining major chord."""
    rng = _rng("win")
    d = 2.9
    buf = np.zeros(samples(d))
    beat = 0.13

    def lead(freq, seconds):
        env = env_adsr(seconds, 0.008, 0.15, 0.6, 0.08)
        x = _brass(freq, seconds, vibrato=0.006) * env
        return fft_filter(x, high=5000, order=1)

    phrase = [(0, 67, 1), (1, 72, 1), (2, 76, 1), (3, 79, 2), (5, 76, 1), (6, 79, 5)]
    for step, n, length in phrase:
        place(buf, lead(float(midi_hz(n)), length * beat + 0.05), step * beat, 0.5)
    chord_at = 6 * beat
    for n in [60, 64, 67, 72]:
        s = d - chord_at
        env = env_adsr(s, 0.02, 0.4, 0.55, 0.9)
        x = _brass(float(midi_hz(n)), s, vibrato=0.003, bright=0.7) * env
        place(buf, fft_filter(x, high=3500, order=1), chord_at, 0.22)
    place(buf, _chime_notes([84, 88, 91, 96, 100], 0.06, d - chord_at, decay=0.5, bright=0.7), chord_at, 0.35)
    place(buf, _thump(200, 80, 0.4, 0.03, 0.1, drive=2.0), chord_at, 0.4)
    x = with_reverb(buf, rng, 0.22, 0.4)[: samples(d)]
    return fade(x, 0.001, 0.4)


def lose():
    """Game over: a gentle, slightly comic falling phrase, the last note drooping away."""
    rng = _rng("lose")
    d = 2.7
    buf = np.zeros(samples(d))
    notes = [(0.0, 67, 0.36), (0.4, 66, 0.36), (0.8, 65, 0.36), (1.2, 64, 1.4)]
    for i, (at, n, length) in enumerate(notes):
        t = times(length)
        f = float(midi_hz(n)) * np.ones_like(t)
        if i == 3:
            f *= 2 ** (-np.clip(t - 0.5, 0, None) * 0.35 / 12 * 2)
            f *= 1 + 0.012 * np.sin(2 * np.pi * 5.0 * t) * np.clip((t - 0.2) / 0.2, 0, 1)
        x = additive(f, length, [(k, (1.0 / k) ** 1.1, None) for k in range(1, 10)])
        env = env_adsr(length, 0.02, 0.2, 0.7, 0.25 if i < 3 else 0.6)
        wah = svf(x * env, 500 + 1300 * env_adsr(length, 0.06, 0.15, 0.35, 0.2), q=2.0, mode="low")
        place(buf, wah, at, 0.5)
        root = additive(float(midi_hz(n - 12)), length, [(1, 1.0, None), (2, 0.3, None)]) * env
        place(buf, root, at, 0.15)
    x = with_reverb(buf, rng, 0.2, 0.35)[: samples(d)]
    return fade(x, 0.001, 0.35)


EFFECTS = {
    "alarm": alarm,
    "bomb_explode": bomb_explode,
    "bomb_shoot": bomb_shoot,
    "bubble_burst": bubble_burst,
    "bumper": bumper,
    "click": click,
    "combo": combo,
    "dye": dye,
    "fire_burning": fire_burning,
    "fireball_explode": fireball_explode,
    "fireball_shoot": fireball_shoot,
    "fuse_burning": fuse_burning,
    "getCoin": get_coin,
    "hit_air": hit_air,
    "hit_bubble": hit_bubble,
    "hit_coin": hit_coin,
    "hit_iron": hit_iron,
    "hit_key": hit_key,
    "hit_stone": hit_stone,
    "hit_wall": hit_wall,
    "hit_wood": hit_wood,
    "laser": laser,
    "level_click": level_click,
    "light_star": light_star,
    "lose": lose,
    "quick_move": quick_move,
    "shoot": shoot,
    "split": split,
    "steel_shoot": steel_shoot,
    "win": win,
}
