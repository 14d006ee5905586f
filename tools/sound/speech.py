# The spoken praise words and the start call of Orb Volley: espeak-ng speaks, sox brightens and
# adds a little room, and a soft sparkle of bells is laid under each word.
import os
import subprocess
import tempfile

import numpy as np

from dsp import SR, fade, fft_filter, midi_hz, modal, place, samples, with_reverb

VOICE = "en-us"


def _speak(text, pitch, speed, work, name, cents=100, amp=170):
    """Speak text into a float signal at 44.1 kHz, pitched up and brightened."""
    wav = os.path.join(work, name + ".wav")
    raw = os.path.join(work, name + ".raw")
    subprocess.run(["espeak-ng", "-v", VOICE, "-p", str(pitch), "-s", str(speed), "-a", str(amp),
                    "-g", "2", "-w", wav, text], check=True)
    subprocess.run(["sox", "-R", "-V1", wav, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", raw,
                    "rate", "-v", str(SR), "highpass", "140", "pitch", str(cents), "equalizer", "3000", "1.2q", "4",
                    "treble", "2", "6000"], check=True)
    x = np.fromfile(raw, dtype="<f4").astype(np.float64)
    # trim the synthesiser's leading and trailing silence
    above = np.nonzero(np.abs(x) > 0.01 * np.max(np.abs(x)))[0]
    x = x[max(above[0] - samples(0.005), 0): above[-1] + samples(0.03)]
    return fade(x / np.max(np.abs(x)), 0.003, 0.02)


def _sparkle(notes, gap, seconds, decay=0.3):
    buf = np.zeros(samples(seconds))
    for i, n in enumerate(notes):
        f = float(midi_hz(n))
        bell = modal([(f, 1.0, decay), (f * 2.756, 0.3, decay * 0.4), (f * 2.0, 0.15, decay * 0.5)],
                     seconds - i * gap)
        place(buf, bell, i * gap, 1.0 - 0.08 * i)
    return fft_filter(buf, low=1500)


def _dress(voice, sparkle, rng, sparkle_gain=0.08, room=0.1):
    total = max(len(voice), len(sparkle))
    buf = np.zeros(total)
    buf[: len(voice)] += voice
    buf[: len(sparkle)] += sparkle_gain * sparkle
    out = with_reverb(buf, rng, room, 0.18, length=0.8, bright=7000)
    return fade(out[: total + samples(0.25)], 0.001, 0.12)


def spoken_effects():
    """Returns name -> signal for the five spoken effects."""
    rng = np.random.default_rng(20240611)
    out = {}
    with tempfile.TemporaryDirectory() as work:
        words = {
            "good": ("Good!", 62, 150, [84, 91, 96]),
            "nice": ("Nice!", 64, 150, [86, 91, 98]),
            "cool": ("Great!", 66, 150, [84, 88, 91, 96]),
            "excellent": ("Excellent!", 68, 145, [84, 88, 91, 96, 100, 103]),
        }
        for name, (text, pitch, speed, notes) in words.items():
            voice = _speak(text, pitch, speed, work, name)
            out[name] = _dress(voice, _sparkle(notes, 0.045, max(len(voice) / SR, 0.6)), rng)
        ready = _speak("Ready", 58, 140, work, "ready", cents=80)
        go = _speak("Go!", 72, 140, work, "go", cents=140)
        gap = samples(0.3)
        voice = np.zeros(len(ready) + gap + len(go))
        voice[: len(ready)] += 0.85 * ready
        voice[len(ready) + gap:] += go
        sparkle = np.zeros(len(voice))
        place(sparkle, _sparkle([84, 88, 91, 96, 100], 0.04, 0.7), (len(ready) + gap) / SR)
        out["readyGo"] = _dress(voice, sparkle, rng, sparkle_gain=0.1)
    return out
