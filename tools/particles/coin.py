# The spinning gold coin that flies to the coin counter: eight frames of a coin turning about its
# vertical axis, rendered as a shaded disc of some thickness and packed into one sheet.
import numpy as np
from PIL import Image

SUPER = 4
FRAME = 40
FRAMES = 8

GOLD_LIGHT = np.array([1.00, 0.95, 0.62])
GOLD = np.array([0.98, 0.76, 0.20])
GOLD_DARK = np.array([0.72, 0.45, 0.06])
OUTLINE = np.array([0.45, 0.26, 0.03])
LIGHT = np.array([-0.45, 0.55, 0.70])
LIGHT = LIGHT / np.linalg.norm(LIGHT)


def _mix(a, b, t):
    t = np.clip(t, 0, 1)[..., None]
    return a * (1 - t) + b * t


def _tone(level):
    """Gold colour for a light level 0..1 (dark, mid, light)."""
    level = np.clip(level, 0, 1)
    low = _mix(GOLD_DARK, GOLD, level / 0.6)
    high = _mix(GOLD, GOLD_LIGHT, (level - 0.6) / 0.4)
    return np.where((level < 0.6)[..., None], low, high)


def _star(u, v, outer, inner):
    """Distance to a five-pointed star (negative inside), point up."""
    theta = np.arctan2(u, v)
    sector = 2 * np.pi / 5
    a = np.mod(theta + sector / 2, sector) - sector / 2
    r = np.hypot(u, v)
    px, py = r * np.cos(a), np.abs(r * np.sin(a))
    nx, ny = inner * np.cos(sector / 2), inner * np.sin(sector / 2)
    ex, ey = nx - outer, ny
    length = np.hypot(ex, ey)
    ox, oy = ey / length, -ex / length
    if ox * -outer > 0:
        ox, oy = -ox, -oy
    return (px - outer) * ox + py * oy


def _face(u, v, facing, glint):
    """Colour of the coin face at face coordinates (u, v) in -1..1 (radius 1)."""
    r = np.hypot(u, v)
    # light on a flat face, plus a bevelled rim and a raised star
    level = 0.45 + 0.2 * facing
    nx, ny = np.where(r > 0, u / np.maximum(r, 1e-6), 0), np.where(r > 0, v / np.maximum(r, 1e-6), 0)
    slope = nx * LIGHT[0] + ny * LIGHT[1]
    rim_outer = (r > 0.86)
    rim_inner = (r > 0.76) & (r <= 0.86)
    level = np.where(rim_outer, 0.62 + 0.45 * slope, level)
    level = np.where(rim_inner, 0.5 - 0.35 * slope, level)
    d = _star(u, v, 0.58, 0.26)
    inside = d < 0
    # star bevel: each facet lit by the direction from the centre
    level = np.where(inside, 0.86 + 0.3 * slope * np.clip(-d / 0.12, 0, 1), level)
    level = np.where(np.abs(d) < 0.04, 0.2, level)  # a dark line around the raised star
    # a soft diagonal glint that slides across as the coin turns
    band = np.exp(-((u * 0.7 + v * 0.7 - glint) / 0.22) ** 2)
    colour = _tone(level)
    return _mix(colour, np.ones(3), 0.55 * band * (r < 0.97))


def _frame(index):
    n = FRAME * SUPER
    c = (np.arange(n) + 0.5) / n * 2 - 1
    x, y = np.meshgrid(c, -c)
    radius, thick = 0.86, 0.16
    theta = 2 * np.pi * index / FRAMES
    cos, sin = np.cos(theta), np.sin(theta)
    squash = max(abs(cos), 0.0)
    front = cos >= 0
    shift = thick / 2 * sin * (1 if front else -1)
    # visible face: an ellipse whose centre leans towards the side the coin turns to
    a = radius * max(squash, 1e-3)
    face_u = (x - shift) / a
    face_v = y / radius
    on_face = face_u ** 2 + face_v ** 2 <= 1
    # edge: the band swept between the two faces
    half = a * np.sqrt(np.clip(1 - (y / radius) ** 2, 0, 1))
    lo, hi = -abs(thick / 2 * sin), abs(thick / 2 * sin)
    on_edge = (np.abs(y) <= radius) & (x >= lo - half) & (x <= hi + half) & ~on_face
    rgb = np.zeros((n, n, 3))
    alpha = np.zeros((n, n))
    facing = abs(cos) * 0.6 + 0.4 * (LIGHT[2])
    glint = -1.4 + 2.8 * (index / FRAMES)
    u = face_u if front else -face_u
    face = _face(u * 1.0, face_v, facing, glint)
    rgb[on_face] = face[on_face]
    alpha[on_face] = 1
    # the edge: reeded gold, darker towards the bottom and the far side
    ridge = 0.5 + 0.5 * np.cos(y * np.pi * 26)
    edge_level = 0.42 + 0.25 * (y / radius) + 0.12 * ridge
    edge = _tone(edge_level)
    rgb[on_edge] = edge[on_edge]
    alpha[on_edge] = 1
    # dark outline around the silhouette so the coin reads on any background
    solid = alpha > 0
    grown = solid.copy()
    w = SUPER + 1
    for dy in range(-w, w + 1):
        for dx in range(-w, w + 1):
            if dx * dx + dy * dy <= w * w:
                grown |= np.roll(np.roll(solid, dy, 0), dx, 1)
    ring = grown & ~solid
    rgb[ring] = OUTLINE
    alpha[ring] = 1
    # inner line where face meets edge
    return rgb, alpha


def _downsample(rgb, alpha):
    n = alpha.shape[0] // SUPER
    pre = rgb * alpha[..., None]
    pre = pre.reshape(n, SUPER, n, SUPER, 3).mean(axis=(1, 3))
    a = alpha.reshape(n, SUPER, n, SUPER).mean(axis=(1, 3))
    colour = np.where(a[..., None] > 0, pre / np.maximum(a[..., None], 1e-6), 0)
    out = np.concatenate([colour, a[..., None]], axis=-1)
    return Image.fromarray(np.round(np.clip(out, 0, 1) * 255).astype(np.uint8), "RGBA")


def sheet():
    """The sheet picture and the frame rectangles, name -> (x, y, w, h)."""
    cols, gap = 4, 2
    rows = (FRAMES + cols - 1) // cols
    page = Image.new("RGBA", (cols * (FRAME + gap), rows * (FRAME + gap)), (0, 0, 0, 0))
    frames = {}
    for i in range(FRAMES):
        img = _downsample(*_frame(i))
        x = (i % cols) * (FRAME + gap) + gap // 2
        y = (i // cols) * (FRAME + gap) + gap // 2
        page.paste(img, (x, y))
        frames["coin_%02d.png" % (i + 1)] = (x, y, FRAME, FRAME)
    return page, frames
