#!/usr/bin/python3
# Builds Orb Volley's particle effects (assets/particle/*.plist and their sprites) and the spinning
# coin sheet (assets/coin/coin_action.plist and .png). Run from the repository root:
#   /usr/bin/python3 tools/particles/make_particles.py
# Everything is drawn from fixed seeds, so the same sources give the same bytes.
import io
import os
import plistlib
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import coin  # noqa: E402
import textures  # noqa: E402

PARTICLE_DIR = os.path.join("assets", "particle")
COIN_DIR = os.path.join("assets", "coin")

ADDITIVE = (770, 1)     # GL_SRC_ALPHA, GL_ONE
NORMAL = (770, 771)     # GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA

# Every effect starts from these values; the emitter sends maxParticles / particleLifespan particles
# a second for 'duration' seconds (-1: for ever), so a burst of N particles needs
# maxParticles = N * particleLifespan / duration.
BASE = {
    "maxParticles": 50,
    "angle": 90.0, "angleVariance": 180.0,
    "duration": 0.1,
    "blendFuncSource": ADDITIVE[0], "blendFuncDestination": ADDITIVE[1],
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceAlpha": 0.0,
    "startParticleSize": 20.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": -1.0, "finishParticleSizeVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "emitterType": 0,
    "particleLifespan": 0.5, "particleLifespanVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0,
    "speed": 0.0, "speedVariance": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "textureFileName": "",
}


def colour(prefix, r, g, b, a):
    return {prefix + "Red": r, prefix + "Green": g, prefix + "Blue": b, prefix + "Alpha": a}


def effect(texture, blend, **values):
    d = dict(BASE)
    d["textureFileName"] = texture
    d["blendFuncSource"], d["blendFuncDestination"] = blend
    for k, v in values.items():
        if k not in d:
            raise KeyError("unknown particle key " + k)
        d[k] = v
    return d


def burst_count(d):
    return d["maxParticles"] * d["duration"] / d["particleLifespan"]


# Sizes are in design units (a bubble is 47 wide) before the scale each effect is shown at.
EFFECTS = {
    # a coin or shadow bubble, or a thrown-off bubble, dissolving into a little cloud (scale 1 or 0.8)
    "air.plist": effect(
        "air.png", NORMAL,
        maxParticles=70, duration=0.12, particleLifespan=0.5, particleLifespanVariance=0.12,
        speed=75.0, speedVariance=30.0, radialAcceleration=-90.0, radialAccelVariance=20.0,
        gravityy=20.0,
        sourcePositionVariancex=8.0, sourcePositionVariancey=8.0,
        startParticleSize=30.0, startParticleSizeVariance=8.0,
        finishParticleSize=46.0, finishParticleSizeVariance=10.0,
        rotationStartVariance=180.0, rotationEnd=0.0, rotationEndVariance=90.0,
        **colour("startColor", 0.93, 0.95, 0.98, 0.85), **colour("startColorVariance", 0.04, 0.04, 0.02, 0.1),
        **colour("finishColor", 0.82, 0.86, 0.92, 0.0),
    ),
    # sparks spitting from the fuse of a bomb shot, for as long as it waits (scale 0.4)
    "bomb_burning.plist": effect(
        "stars.png", ADDITIVE,
        maxParticles=45, duration=-1.0, particleLifespan=0.35, particleLifespanVariance=0.15,
        angle=80.0, angleVariance=40.0, speed=150.0, speedVariance=60.0,
        gravityy=-260.0,
        sourcePositionVariancex=2.0, sourcePositionVariancey=2.0,
        startParticleSize=32.0, startParticleSizeVariance=10.0,
        finishParticleSize=6.0, finishParticleSizeVariance=3.0,
        rotationStartVariance=180.0, rotationEndVariance=180.0,
        **colour("startColor", 1.0, 0.9, 0.5, 1.0), **colour("startColorVariance", 0.0, 0.1, 0.25, 0.0),
        **colour("finishColor", 1.0, 0.35, 0.05, 0.0), **colour("finishColorVariance", 0.0, 0.1, 0.05, 0.0),
    ),
    # a bomb or a fire ball blowing up: a fireball as wide as the blast, rising as it fades (scale 1)
    "bombExplosion.plist": effect(
        "fire.png", ADDITIVE,
        maxParticles=210, duration=0.2, particleLifespan=0.6, particleLifespanVariance=0.2,
        speed=220.0, speedVariance=80.0, radialAcceleration=-270.0, radialAccelVariance=40.0,
        gravityy=70.0,
        sourcePositionVariancex=14.0, sourcePositionVariancey=14.0,
        startParticleSize=60.0, startParticleSizeVariance=20.0,
        finishParticleSize=100.0, finishParticleSizeVariance=24.0,
        rotationStartVariance=180.0, rotationEndVariance=180.0,
        **colour("startColor", 1.0, 0.55, 0.15, 0.5), **colour("startColorVariance", 0.0, 0.15, 0.1, 0.1),
        **colour("finishColor", 0.95, 0.3, 0.04, 0.0), **colour("finishColorVariance", 0.05, 0.08, 0.02, 0.0),
    ),
    # an ordinary bubble bursting: a splash of light droplets that drop away (scale 0.65)
    "burst.plist": effect(
        "snow.png", ADDITIVE,
        maxParticles=64, duration=0.14, particleLifespan=0.5, particleLifespanVariance=0.15,
        speed=190.0, speedVariance=60.0, radialAcceleration=-120.0, radialAccelVariance=30.0,
        gravityy=-320.0,
        sourcePositionVariancex=10.0, sourcePositionVariancey=10.0,
        startParticleSize=30.0, startParticleSizeVariance=10.0,
        finishParticleSize=10.0, finishParticleSizeVariance=4.0,
        rotationStartVariance=180.0, rotationEndVariance=180.0,
        **colour("startColor", 1.0, 1.0, 1.0, 0.95), **colour("startColorVariance", 0.05, 0.05, 0.0, 0.05),
        **colour("finishColor", 0.7, 0.88, 1.0, 0.0),
    ),
    # a burst of flame that licks upwards
    "fireExplosion.plist": effect(
        "fire.png", ADDITIVE,
        maxParticles=200, duration=0.25, particleLifespan=0.7, particleLifespanVariance=0.2,
        speed=140.0, speedVariance=60.0, radialAcceleration=-120.0, radialAccelVariance=30.0,
        gravityy=220.0,
        sourcePositionVariancex=18.0, sourcePositionVariancey=10.0,
        startParticleSize=56.0, startParticleSizeVariance=16.0,
        finishParticleSize=20.0, finishParticleSizeVariance=10.0,
        rotationStartVariance=180.0, rotationEndVariance=180.0,
        **colour("startColor", 1.0, 0.55, 0.15, 0.6), **colour("startColorVariance", 0.0, 0.15, 0.1, 0.1),
        **colour("finishColor", 0.9, 0.22, 0.02, 0.0), **colour("finishColorVariance", 0.05, 0.05, 0.0, 0.0),
    ),
    # the key freed: golden stars flung out, spinning and falling (scale 1)
    "keyExplosion.plist": effect(
        "stars2.png", ADDITIVE,
        maxParticles=130, duration=0.3, particleLifespan=0.9, particleLifespanVariance=0.2,
        speed=230.0, speedVariance=80.0, radialAcceleration=-90.0, radialAccelVariance=30.0,
        gravityy=-260.0,
        sourcePositionVariancex=10.0, sourcePositionVariancey=10.0,
        startParticleSize=34.0, startParticleSizeVariance=10.0,
        finishParticleSize=14.0, finishParticleSizeVariance=6.0,
        rotationStartVariance=180.0, rotationEnd=360.0, rotationEndVariance=180.0,
        **colour("startColor", 1.0, 0.82, 0.22, 1.0), **colour("startColorVariance", 0.0, 0.08, 0.12, 0.0),
        **colour("finishColor", 1.0, 0.55, 0.08, 0.0), **colour("finishColorVariance", 0.0, 0.1, 0.05, 0.0),
    ),
    # twinkles bursting from behind each star earned on the level-complete popup (scale 1)
    "stars.plist": effect(
        "stars.png", ADDITIVE,
        maxParticles=70, duration=0.3, particleLifespan=0.8, particleLifespanVariance=0.2,
        speed=120.0, speedVariance=50.0, radialAcceleration=-70.0, radialAccelVariance=20.0,
        gravityy=-40.0,
        sourcePositionVariancex=20.0, sourcePositionVariancey=20.0,
        startParticleSize=30.0, startParticleSizeVariance=10.0,
        finishParticleSize=6.0, finishParticleSizeVariance=3.0,
        rotationStartVariance=90.0, rotationEnd=180.0, rotationEndVariance=90.0,
        **colour("startColor", 1.0, 0.96, 0.65, 1.0), **colour("startColorVariance", 0.0, 0.04, 0.3, 0.0),
        **colour("finishColor", 1.0, 0.8, 0.3, 0.0),
    ),
}


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True)
    return out.getvalue()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def coin_plist(frames, size):
    def rect(x, y, w, h):
        return "{{%d,%d},{%d,%d}}" % (x, y, w, h)

    entries = {}
    for name, (x, y, w, h) in frames.items():
        entries[name] = {
            "frame": rect(x, y, w, h),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": rect(0, 0, w, h),
            "sourceSize": "{%d,%d}" % (w, h),
        }
    return {
        "frames": entries,
        "metadata": {
            "format": 2,
            "realTextureFileName": "coin_action.png",
            "textureFileName": "coin_action.png",
            "size": "{%d,%d}" % size,
        },
    }


def main():
    if not os.path.isdir("assets"):
        sys.exit("make_particles: run from the repository root (no assets/ folder here)")
    os.makedirs(PARTICLE_DIR, exist_ok=True)
    os.makedirs(COIN_DIR, exist_ok=True)
    for name, draw in textures.TEXTURES.items():
        write(os.path.join(PARTICLE_DIR, name), png_bytes(draw()))
    for name, d in EFFECTS.items():
        write(os.path.join(PARTICLE_DIR, name), plistlib.dumps(d, fmt=plistlib.FMT_XML, sort_keys=True))
        if d["duration"] > 0:
            print("%-20s %3.0f particles over %.2f s, each living %.2f s" % (
                name, burst_count(d), d["duration"], d["particleLifespan"]))
        else:
            print("%-20s continuous, %d particles a second" % (name, d["maxParticles"] / d["particleLifespan"]))
    page, frames = coin.sheet()
    write(os.path.join(COIN_DIR, "coin_action.png"), png_bytes(page))
    write(os.path.join(COIN_DIR, "coin_action.plist"),
          plistlib.dumps(coin_plist(frames, page.size), fmt=plistlib.FMT_XML, sort_keys=True))
    print("coin_action.png      %d frames on a %dx%d page" % (len(frames), page.size[0], page.size[1]))


if __name__ == "__main__":
    main()
