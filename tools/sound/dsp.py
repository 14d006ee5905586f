# Small synthesis toolkit for Orb Volley's sounds: oscillators, envelopes, filters, reverb, levels.
# Everything works on float64 numpy arrays at 44.1 kHz; randomness always comes from a passed-in generator.
import numpy as np

SR = 44100


def samples(seconds):
    return int(round(seconds * SR))


def times(seconds):
    return np.arange(samples(seconds)) / SR


def midi_hz(note):
    return 440.0 * 2.0 ** ((np.asarray(note, dtype=float) - 69.0) / 12.0)


# ---------------------------------------------------------------- oscillators

def phase_of(freq, n):
    """Running phase (radians) of a tone whose frequency may change per sample."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    return 2.0 * np.pi * np.cumsum(f) / SR


def sine(freq, seconds, phase0=0.0):
    n = samples(seconds)
    return np.sin(phase_of(freq, n) + phase0)


def additive(freq, seconds, partials, ceiling=16000.0):
    """Sum of harmonics (ratio, amplitude, decay-seconds or None) over a possibly gliding base frequency."""
    n = samples(seconds)
    ph = phase_of(freq, n)
    t = np.arange(n) / SR
    f0 = float(np.max(np.broadcast_to(np.asarray(freq, dtype=float), (n,))))
    out = np.zeros(n)
    for ratio, amp, decay in partials:
        if f0 * ratio >= ceiling:
            continue
        part = amp * np.sin(ratio * ph)
        if decay is not None:
            part *= np.exp(-t / decay)
        out += part
    return out


def square_partials(count, rolloff=1.0):
    return [(k, (1.0 / k) ** rolloff, None) for k in range(1, count + 1, 2)]


def modal(modes, seconds, strike=None):
    """Struck-object resonances: modes are (frequency, amplitude, decay seconds)."""
    t = times(seconds)
    out = np.zeros_like(t)
    for f, a, d in modes:
        if f < SR / 2 - 500:
            out += a * np.sin(2 * np.pi * f * t) * np.exp(-t / d)
    if strike is not None:
        out = np.convolve(out, strike)[: len(t)]
    return out


# ---------------------------------------------------------------- envelopes

def env_exp(seconds, attack, decay):
    """Fast linear rise then exponential fall with time constant decay."""
    t = times(seconds)
    rise = np.clip(t / max(attack, 1e-6), 0.0, 1.0)
    fall = np.exp(-np.maximum(t - attack, 0.0) / decay)
    return rise * fall


def env_adsr(seconds, a, d, s, r, hold=None):
    """Attack, decay towards sustain level s, held until 'hold' seconds (default: seconds - r), then a
    release that eases out to silence in r seconds."""
    t = times(seconds)
    hold = seconds - r if hold is None else hold

    def level(at):
        rise = np.minimum(at / max(a, 1e-6), 1.0)
        return np.where(at < a, rise, s + (1 - s) * np.exp(-(at - a) / max(d, 1e-6)))

    release = float(level(np.array(hold))) * np.clip(1 - (t - hold) / max(r, 1e-6), 0.0, 1.0) ** 2
    return np.where(t < hold, level(t), release)


def fade(x, fade_in=0.002, fade_out=0.01):
    """Short ramps at both ends, so no sound starts or stops with a click."""
    x = x.copy()
    a, b = samples(fade_in), samples(fade_out)
    if a > 0:
        x[:a] *= np.linspace(0, 1, a)
    if b > 0:
        x[-b:] *= np.linspace(1, 0, b) ** 2
    return x


def segment(points, seconds):
    """Piecewise-linear curve through (time, value) points, held flat after the last one."""
    t = times(seconds)
    xs, ys = zip(*points)
    return np.interp(t, xs, ys)


def exp_glide(f_from, f_to, seconds, glide):
    """Frequency moving exponentially from f_from to f_to with time constant glide."""
    t = times(seconds)
    return f_to + (f_from - f_to) * np.exp(-t / glide)


# ---------------------------------------------------------------- noise and filters

def noise(rng, seconds):
    return rng.standard_normal(samples(seconds))


def fft_filter(x, low=None, high=None, order=2, gain_curve=None):
    """Zero-phase filter with Butterworth-shaped magnitude: high-pass above 'low', low-pass below 'high'."""
    n = len(x)
    size = 1 << (int(np.ceil(np.log2(max(n, 2)))) + 1)
    spec = np.fft.rfft(x, size)
    f = np.fft.rfftfreq(size, 1.0 / SR)
    mag = np.ones_like(f)
    if high is not None:
        mag /= np.sqrt(1 + (f / high) ** (2 * order))
    if low is not None:
        with np.errstate(divide="ignore"):
            mag /= np.sqrt(1 + (low / np.maximum(f, 1e-3)) ** (2 * order))
    if gain_curve is not None:
        mag *= gain_curve(f)
    return np.fft.irfft(spec * mag, size)[:n]


def svf(x, cutoff, q=0.7, mode="low"):
    """Time-varying state-variable filter (trapezoidal); cutoff may be an array per sample."""
    n = len(x)
    fc = np.broadcast_to(np.asarray(cutoff, dtype=float), (n,))
    g_all = np.tan(np.pi * np.clip(fc, 10.0, SR * 0.45) / SR)
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = np.empty(n)
    low_mode, band_mode = mode == "low", mode == "band"
    for i in range(n):
        g = g_all[i]
        a1 = 1.0 / (1.0 + g * (g + k))
        v3 = x[i] - ic2
        v1 = a1 * ic1 + g * a1 * v3
        v2 = ic2 + g * v1
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if low_mode:
            out[i] = v2
        elif band_mode:
            out[i] = v1
        else:
            out[i] = x[i] - k * v1 - v2
    return out


def crackle(rng, seconds, rate, click_len=0.002, sharp=3000.0):
    """Random sparse clicks (a Poisson stream of tiny decaying bursts) for fire, fuse and debris."""
    n = samples(seconds)
    out = np.zeros(n)
    count = rng.poisson(rate * seconds)
    starts = rng.integers(0, max(n - 1, 1), count)
    amps = rng.uniform(0.2, 1.0, count) * rng.choice([-1.0, 1.0], count)
    m = max(samples(click_len), 4)
    shape = np.exp(-np.arange(m) / (m / 4.0))
    for s, a in zip(starts, amps):
        e = min(n, s + m)
        out[s:e] += a * shape[: e - s] * rng.standard_normal(e - s)
    return fft_filter(out, low=sharp * 0.3, high=sharp * 3)


# ---------------------------------------------------------------- space

def reverb_ir(rng, seconds, decay, bright=6000.0, predelay=0.01):
    n = samples(seconds)
    t = np.arange(n) / SR
    ir = rng.standard_normal(n) * np.exp(-t / decay)
    ir = fft_filter(ir, low=200, high=bright, order=1)
    d = samples(predelay)
    ir = np.concatenate([np.zeros(d), ir])
    return ir / np.sqrt(np.sum(ir ** 2))


def convolve(x, ir):
    n = len(x) + len(ir) - 1
    size = 1 << int(np.ceil(np.log2(n)))
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:n]


def with_reverb(x, rng, mix=0.2, decay=0.25, length=None, bright=6000.0):
    """Dry signal plus a synthetic room tail; the result is longer than x by the tail."""
    length = length if length is not None else decay * 5
    wet = convolve(x, reverb_ir(rng, length, decay, bright))
    dry = np.concatenate([x, np.zeros(len(wet) - len(x))])
    return dry + mix * wet


def place(buf, x, at_seconds, gain=1.0):
    """Mix x into buf starting at a time, growing nothing: what does not fit is cut."""
    s = samples(at_seconds)
    if s >= len(buf):
        return buf
    e = min(len(buf), s + len(x))
    buf[s:e] += gain * x[: e - s]
    return buf


def soft_clip(x, drive=1.0):
    return np.tanh(drive * x) / np.tanh(drive)


# ---------------------------------------------------------------- levels

HIGH_PASS = 300.0     # Hz: what a phone speaker hardly plays does not count towards loudness
WINDOW = 0.3          # seconds: the loudest stretch of a sound is what the player notices


def loudness_db(x, window=WINDOW):
    """Loudness of a sound: the signal through a 300 Hz high-pass (second order), then the RMS of its
    loudest 0.3 s window (the whole sound when shorter), in dB of full scale."""
    p = fft_filter(x, low=HIGH_PASS, order=2) ** 2
    m = min(samples(window), len(p))
    c = np.concatenate([[0.0], np.cumsum(p)])
    means = (c[m:] - c[:-m]) / m
    return 10 * np.log10(max(float(np.max(means)), 1e-12))


def peak_db(x):
    return 20 * np.log10(max(float(np.max(np.abs(x))), 1e-12))


def limit(x, ceiling_db=-1.5, lookahead=0.003, release=0.05):
    """Look-ahead peak limiter: the output never exceeds the ceiling, transients are held down smoothly."""
    thr = 10 ** (ceiling_db / 20)
    a = np.abs(x)
    need = np.minimum(1.0, thr / np.maximum(a, 1e-12))
    if need.min() >= 1.0:
        return x
    w = max(samples(lookahead), 1)
    padded = np.concatenate([np.ones(w), need, np.ones(w)])
    view = np.lib.stride_tricks.sliding_window_view(padded, 2 * w + 1)
    g = view.min(axis=1)
    # release: let the gain recover slowly (running minimum with exponential recovery)
    r = np.exp(-1.0 / (release * SR))
    g2 = np.empty_like(g)
    s = 1.0
    for i in range(len(g)):
        s = min(g[i], 1.0 - (1.0 - s) * r)
        g2[i] = s
    kernel = np.ones(w) / w
    smooth = np.convolve(np.concatenate([np.ones(w), g2]), kernel, mode="full")[w: w + len(g2)]
    y = x * np.minimum(smooth, 1.0)
    return np.clip(y, -thr, thr)


def level(x, target_db, ceiling_db=-1.5):
    """Scale to a loudness target while keeping peaks under the ceiling: the limiter takes a little
    loudness off peaky sounds, so the gain is corrected until the limited sound meets the target."""
    gain = 10 ** ((target_db - loudness_db(x)) / 20)
    for _ in range(6):
        y = limit(x * gain, ceiling_db)
        miss = target_db - loudness_db(y)
        if abs(miss) < 0.05:
            break
        gain *= 10 ** (miss / 20)
    return y
