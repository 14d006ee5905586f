#!/usr/bin/python3
# Measures the game's sounds as the game decodes them and checks their levels. Run from the
# repository root after make_sounds.py:
#
#     /usr/bin/python3 tools/sound/check_sounds.py [--root assets/sound/android]
#
# Prints the length, peak and loudness of every file, the spread of the effects' loudness and the
# music's length, then one line per fault; exits with status 1 when there is any.
#
# Loudness is dsp.loudness_db: the decoded signal (channels averaged) through a second-order 300 Hz
# high-pass, then the RMS of its loudest 0.3 s window, in dB of full scale. The high-pass leaves out
# what a phone speaker hardly plays; the window takes a sound at its most noticeable moment, so a
# long tail neither helps nor hurts.
import argparse
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dsp  # noqa: E402

ALARM = "alarm.ogg"
ALARM_MIN_PEAK = -6.0       # dBFS: the danger alarm is the most noticeable effect
MAX_SPREAD = 3.0            # dB between the loudest and the quietest effect
MAX_PEAK = -1.0             # dBFS: no file comes near clipping once decoded
MUSIC = "bg.mp3"
MUSIC_MIN_SECONDS = 180.0   # the longest levels must not hear the tune come round again
MUSIC_MAX_BYTES = 4 << 20   # it ships in the package
MAX_SEAM_STEP = 4.0         # the jump from the last sample to the first, in the tune's typical steps


def decode(path, work):
    """The decoded file as a (channels, samples) float array in -1..1, decoded like the game's
    decoders do (the mp3 encoder's delay and padding are taken off)."""
    wav = os.path.join(work, "decoded.wav")
    if path.endswith(".ogg"):
        subprocess.run(["oggdec", "--quiet", "-o", wav, path], check=True)
    else:
        subprocess.run(["lame", "--quiet", "--decode", path, wav], check=True)
    with wave.open(wav, "rb") as w:
        channels, rate = w.getnchannels(), w.getframerate()
        pcm = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(np.float64) / 32768.0
    if rate != dsp.SR:
        raise ValueError("%s is at %d Hz, expected %d" % (path, rate, dsp.SR))
    return pcm.reshape(-1, channels).T


def measure(x):
    mono = x.mean(axis=0)
    return x.shape[1] / dsp.SR, dsp.peak_db(x), dsp.loudness_db(mono)


def seam_step(x):
    """How far the loop's jump from the last sample back to the first stands out: the jump divided by
    the 99th percentile of the sample-to-sample steps."""
    steps = np.abs(np.diff(x, axis=1))
    typical = max(float(np.percentile(steps, 99)), 1e-9)
    return float(np.max(np.abs(x[:, 0] - x[:, -1]))) / typical


def check(root):
    faults, effects = [], {}
    files = sorted(f for f in os.listdir(root) if f.endswith(".ogg"))
    with tempfile.TemporaryDirectory() as work:
        for name in files:
            seconds, peak, loud = measure(decode(os.path.join(root, name), work))
            effects[name] = loud
            print("%-22s %6.2f s  peak %6.1f dBFS  loudness %6.1f dB" % (name, seconds, peak, loud))
            if peak > MAX_PEAK:
                faults.append("%s: peak %.1f dBFS, at most %.1f" % (name, peak, MAX_PEAK))
            if name == ALARM and peak < ALARM_MIN_PEAK:
                faults.append("%s: peak %.1f dBFS, at least %.1f" % (name, peak, ALARM_MIN_PEAK))
        music_path = os.path.join(root, MUSIC)
        if os.path.isfile(music_path):
            x = decode(music_path, work)
            seconds, peak, loud = measure(x)
            size = os.path.getsize(music_path)
            seam = seam_step(x)
            print("%-22s %6.2f s  peak %6.1f dBFS  loudness %6.1f dB  %.2f MB  seam %.1f"
                  % (MUSIC, seconds, peak, loud, size / 1048576.0, seam))
            if seconds < MUSIC_MIN_SECONDS:
                faults.append("%s: %.1f s long, at least %.0f" % (MUSIC, seconds, MUSIC_MIN_SECONDS))
            if peak > MAX_PEAK:
                faults.append("%s: peak %.1f dBFS, at most %.1f" % (MUSIC, peak, MAX_PEAK))
            if size > MUSIC_MAX_BYTES:
                faults.append("%s: %d bytes, at most %d" % (MUSIC, size, MUSIC_MAX_BYTES))
            if seam > MAX_SEAM_STEP:
                faults.append("%s: the loop jumps %.1f typical steps from its end to its start, at most %.0f"
                              % (MUSIC, seam, MAX_SEAM_STEP))
        else:
            faults.append("%s: missing" % MUSIC)
    if effects:
        loudest, quietest = max(effects, key=effects.get), min(effects, key=effects.get)
        spread = effects[loudest] - effects[quietest]
        print("effects: loudness spread %.1f dB (%s %.1f to %s %.1f)"
              % (spread, quietest, effects[quietest], loudest, effects[loudest]))
        if spread > MAX_SPREAD:
            faults.append("effects: loudness spread %.1f dB, at most %.1f" % (spread, MAX_SPREAD))
        if ALARM in effects and loudest != ALARM:
            faults.append("%s: %.1f dB, quieter than %s (%.1f dB)"
                          % (ALARM, effects[ALARM], loudest, effects[loudest]))
    else:
        faults.append("%s: no effects found" % root)
    return faults


def main():
    parser = argparse.ArgumentParser(description="Measure and check the game's sounds.")
    parser.add_argument("--root", default=os.path.join("assets", "sound", "android"))
    args = parser.parse_args()
    faults = check(args.root)
    for f in faults:
        print(f)
    print("%d fault(s)" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
