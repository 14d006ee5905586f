#!/usr/bin/python3
# Builds every sound of Orb Volley into assets/sound/android/: the looping tune (bg.mp3) and the
# 35 effects (.ogg). Run from the repository root: /usr/bin/python3 tools/sound/make_sounds.py
# Same inputs, same bytes: all randomness is seeded and the encoders get fixed settings.
import argparse
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check_sounds  # noqa: E402
import dsp  # noqa: E402
import effects  # noqa: E402
import music  # noqa: E402
import speech  # noqa: E402

OUT = os.path.join("assets", "sound", "android")

# Loudness of every effect, in dB (see dsp.loudness_db: 300 Hz high-pass, loudest 0.3 s). All of them
# sit within 3 dB of each other; the danger alarm is the loudest, sounds that repeat a lot or stack a
# little under the common level, the big moments a little over it. check_sounds.py holds the bounds.
TARGET = -19.0
OFFSET = {
    "alarm": 1.5,           # the danger warning must cut through everything
    "bomb_explode": 0.5,
    "fireball_explode": 0.5,
    "bubble_burst": -0.75,  # many at once when a group bursts
    "hit_bubble": -0.75,    # every landing
    "shoot": -0.75,         # every shot
    "click": -0.75,
    "hit_wall": -0.75,
    "fuse_burning": -0.75,  # repeats once a second while the bomb waits
    "fire_burning": -0.75,  # likewise for the fire ball
}
CEILING = -1.5          # dBFS before encoding, leaving room for the codec's overshoot (lowered per sound
                        # when the decoded file still comes too close to full scale)
MUSIC_TARGET = -17.0    # the tune's loudness before its limiter (about -17.5 after it); the game plays it at half volume
MUSIC_KBPS = "112"      # a three-minute tune at 112 kbit/s is about 2.6 MB


def write_wav(path, x):
    data = np.asarray(x)
    channels = 1 if data.ndim == 1 else data.shape[0]
    frames = data if data.ndim == 1 else data.T.reshape(-1)
    pcm = np.clip(np.round(frames * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(dsp.SR)
        w.writeframes(pcm.tobytes())


def encode_ogg(wav_path, ogg_path):
    subprocess.run(["oggenc", "--quiet", "-q", "4", "-s", "1", "-o", ogg_path, wav_path], check=True)


def encode_mp3(wav_path, mp3_path):
    # CBR without any ID3 tag; the encoder's info frame stays, it carries no time or path
    subprocess.run(["lame", "--quiet", "-q", "2", "--cbr", "-b", MUSIC_KBPS, "-m", "j", wav_path, mp3_path],
                   check=True)


def stereo_limit(x, ceiling_db):
    peak = np.max(np.abs(x), axis=0)
    mono = np.where(np.abs(x[0]) >= np.abs(x[1]), x[0], x[1])
    limited = dsp.limit(mono, ceiling_db)
    gain = np.where(peak > 0, np.abs(limited) / np.maximum(peak, 1e-12), 1.0)
    return x * np.minimum(gain, 1.0)


def build_effects(names, work, report):
    signals = {}
    for name, fn in effects.EFFECTS.items():
        if names is None or name in names:
            signals[name] = fn()
    if names is None or set(names) & {"good", "nice", "cool", "excellent", "readyGo"}:
        for name, x in speech.spoken_effects().items():
            if names is None or name in names:
                signals[name] = x
    for name in sorted(signals):
        x = signals[name]
        target = TARGET + OFFSET.get(name, 0.0)
        wav, ogg = os.path.join(work, name + ".wav"), os.path.join(OUT, name + ".ogg")
        # the encoder shifts loudness and peaks a little: measure the decoded file and try again
        # with the target and ceiling moved by what it missed
        aim, ceiling = target, CEILING
        for _ in range(3):
            y = dsp.level(x, aim, ceiling)
            write_wav(wav, y)
            encode_ogg(wav, ogg)
            _, peak, loud = check_sounds.measure(check_sounds.decode(ogg, work))
            if abs(loud - target) <= 0.1 and peak <= check_sounds.MAX_PEAK - 0.2:
                break
            aim += target - loud
            ceiling -= max(0.0, peak - (check_sounds.MAX_PEAK - 0.3))
        report.append(f"{name + '.ogg':22s} {len(y) / dsp.SR:5.2f} s  loud {loud:6.1f} dB  peak {peak:5.1f} dBFS")


def build_music(work, report):
    x = music.render()
    gain = 10 ** ((MUSIC_TARGET - dsp.loudness_db((x[0] + x[1]) / 2)) / 20)
    y = stereo_limit(x * gain, -1.2)
    wav = os.path.join(work, "bg.wav")
    write_wav(wav, y)
    encode_mp3(wav, os.path.join(OUT, "bg.mp3"))
    report.append(f"{'bg.mp3':22s} {y.shape[1] / dsp.SR:5.2f} s  loud {dsp.loudness_db((y[0] + y[1]) / 2):6.1f} dB"
                  f"  peak {dsp.peak_db(y):5.1f} dBFS")


def main():
    parser = argparse.ArgumentParser(description="Build the game's music and sound effects.")
    parser.add_argument("names", nargs="*", help="only these sounds (file names without extension)")
    args = parser.parse_args()
    if not os.path.isdir("assets"):
        sys.exit("make_sounds: run from the repository root (no assets/ folder here)")
    os.makedirs(OUT, exist_ok=True)
    names = set(args.names) if args.names else None
    report = []
    with tempfile.TemporaryDirectory() as work:
        build_effects(names, work, report)
        if names is None or "bg" in names:
            build_music(work, report)
    print("\n".join(report))


if __name__ == "__main__":
    main()
