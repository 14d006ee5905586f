# Particle sprites of Orb Volley: small soft white shapes that the effects tint with their colours.
# Drawn with numpy at four times the final size and averaged down, so edges stay smooth.
import numpy as np
from PIL import Image

SUPER = 4


def grid(size):
    """Pixel-centre coordinates in -1..1 over a supersampled square."""
    n = size * SUPER
    c = (np.arange(n) + 0.5) / n * 2 - 1
    return np.meshgrid(c, c)


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0, 1)
    return t * t * (3 - 2 * t)


def to_image(alpha, rgb=(1.0, 1.0, 1.0)):
    """White (or lightly tinted) sprite from a supersampled alpha map; colour stays full where alpha fades,
    so additive and alpha blending both keep clean edges."""
    a = np.clip(alpha, 0, 1)
    n = a.shape[0] // SUPER
    a = a.reshape(n, SUPER, n, SUPER).mean(axis=(1, 3))
    if np.ndim(rgb[0]) == 0:
        planes = [np.full_like(a, c) for c in rgb]
    else:
        planes = [np.asarray(c).reshape(n, SUPER, n, SUPER).mean(axis=(1, 3)) for c in rgb]
    out = np.stack(planes + [a], axis=-1)
    return Image.fromarray(np.round(out * 255).astype(np.uint8), "RGBA")


def _value_noise(rng, size, cells):
    """Smooth random field in 0..1 (bilinear value noise), for cloudy and flame shapes."""
    n = size * SUPER
    g = rng.random((cells + 1, cells + 1))
    g[:, -1] = g[:, 0]
    g[-1, :] = g[0, :]
    c = np.linspace(0, cells, n, endpoint=False)
    i = c.astype(int)
    f = c - i
    f = f * f * (3 - 2 * f)
    gy0, gy1 = g[i], g[i + 1]
    top = gy0[:, i] * (1 - f) + gy0[:, i + 1] * f
    bottom = gy1[:, i] * (1 - f) + gy1[:, i + 1] * f
    return top * (1 - f[:, None]) + bottom * f[:, None]


def air(size=64):
    """A soft cloudy puff."""
    rng = np.random.default_rng(64001)
    x, y = grid(size)
    r = np.hypot(x, y)
    lumps = 0.6 * _value_noise(rng, size, 4) + 0.4 * _value_noise(rng, size, 8)
    body = 1 - smoothstep(0.35, 0.95, r + 0.35 * (lumps - 0.5))
    alpha = body * (0.75 + 0.25 * lumps)
    shade = 0.88 + 0.12 * smoothstep(0.9, -0.6, y + 0.3 * x)  # a touch lighter on top
    return to_image(alpha, (shade, shade, np.minimum(shade + 0.04, 1.0)))


def fire(size=64):
    """A glowing flame blob: hot dense core, wispy edges."""
    rng = np.random.default_rng(64002)
    x, y = grid(size)
    r = np.hypot(x * 1.05, y)
    wisps = _value_noise(rng, size, 5) * 0.6 + _value_noise(rng, size, 10) * 0.4
    edge = 1 - smoothstep(0.2, 0.98, r + 0.3 * (wisps - 0.5))
    core = np.exp(-(r / 0.35) ** 2)
    alpha = np.clip(0.75 * edge ** 1.3 + 0.5 * core, 0, 1)
    return to_image(alpha)


def snow(size=32):
    """A bright droplet with a faint six-armed flake around it."""
    x, y = grid(size)
    r = np.hypot(x, y)
    theta = np.arctan2(y, x)
    core = 1 - smoothstep(0.18, 0.42, r)
    halo = np.exp(-(r / 0.55) ** 2) * 0.45
    arms = np.abs(np.cos(3 * theta)) ** 40 * (1 - smoothstep(0.35, 0.95, r)) * 0.8
    alpha = np.clip(core + halo + arms, 0, 1)
    return to_image(alpha)


def twinkle(size=32):
    """A four-pointed sparkle with a glowing centre."""
    x, y = grid(size)
    r = np.hypot(x, y)
    ax, ay = np.abs(x), np.abs(y)
    rays = np.exp(-(ax / 0.07) ** 2) * (1 - smoothstep(0.2, 1.0, ay)) + \
        np.exp(-(ay / 0.07) ** 2) * (1 - smoothstep(0.2, 1.0, ax))
    diag = np.exp(-(np.abs(x - y) / 0.08) ** 2) + np.exp(-(np.abs(x + y) / 0.08) ** 2)
    diag *= (1 - smoothstep(0.1, 0.55, r)) * 0.5
    glow = np.exp(-(r / 0.3) ** 2)
    alpha = np.clip(rays + diag + glow, 0, 1)
    return to_image(alpha)


def star_shape(x, y, points=5, outer=0.92, inner=0.42, rotation=np.pi / 2):
    """Signed-ish distance to a regular star outline (negative inside), from its polygon edges."""
    theta = np.arctan2(y, x) - rotation
    sector = 2 * np.pi / points
    a = np.mod(theta + sector / 2, sector) - sector / 2
    r = np.hypot(x, y)
    px, py = r * np.cos(a), np.abs(r * np.sin(a))
    # edge from the tip (outer, 0) to the notch (inner at half a sector)
    tx, ty = outer, 0.0
    nx, ny = inner * np.cos(sector / 2), inner * np.sin(sector / 2)
    ex, ey = nx - tx, ny - ty
    length = np.hypot(ex, ey)
    # outward normal of the edge
    ox, oy = ey / length, -ex / length
    if ox * (0 - tx) + oy * (0 - ty) > 0:
        ox, oy = -ox, -oy
    return (px - tx) * ox + (py - ty) * oy


def star(size=64):
    """A plump five-pointed star with a soft glow, lighter in the middle."""
    x, y = grid(size)
    y = y + 0.06
    d = star_shape(x, -y, outer=0.86, inner=0.42)
    body = 1 - smoothstep(-0.02, 0.03, d)
    glow = np.exp(-np.maximum(d, 0) / 0.08) * 0.35
    alpha = np.clip(body + glow * (1 - body), 0, 1)
    shade = 0.86 + 0.14 * smoothstep(0.0, -0.25, d)  # a bevel: brighter towards the centre
    return to_image(alpha, (np.ones_like(shade), shade ** 0.5, shade))


TEXTURES = {
    "air.png": air,
    "fire.png": fire,
    "snow.png": snow,
    "stars.png": twinkle,
    "stars2.png": star,
}
