"""Screen mock-ups: the pictures placed the way the game's screens place them, to
judge sizes and composition without running the game."""

import math
import os

from PIL import Image

import ui

W, H = 480, 720


class Screen:
    def __init__(self, h=H):
        self.h = h
        self.im = Image.new("RGBA", (W, h), (0, 0, 0, 255))

    def put(self, img, x, y, anchor=(0.5, 0.5), sx=1.0, sy=None, rot=0.0, opacity=1.0):
        """Place img with its anchor at (x, y), y measured upwards; rot clockwise degrees."""
        sy = sx if sy is None else sy
        w, h = img.size
        nw, nh = max(1, int(round(w * abs(sx)))), max(1, int(round(h * abs(sy))))
        im = img.resize((nw, nh), Image.LANCZOS) if (nw, nh) != (w, h) else img
        ax, ay = anchor[0] * nw, (1 - anchor[1]) * nh
        if rot:
            pad = int(math.hypot(nw, nh)) + 4
            big = Image.new("RGBA", (2 * pad, 2 * pad), (0, 0, 0, 0))
            big.alpha_composite(im, (int(pad - ax), int(pad - ay)))
            im = big.rotate(-rot, resample=Image.BICUBIC)
            ax = ay = pad
        if opacity < 1:
            a = im.getchannel("A").point(lambda v: int(v * opacity))
            im = im.copy()
            im.putalpha(a)
        px, py = int(round(x - ax)), int(round(self.h - y - ay))
        layer = Image.new("RGBA", self.im.size, (0, 0, 0, 0))
        layer.paste(im, (px, py), im)
        self.im = Image.alpha_composite(self.im, layer)


class BMFont:
    def __init__(self, path):
        self.chars = {}
        folder = os.path.dirname(path)
        for line in open(path):
            parts = line.split()
            if not parts:
                continue
            kv = {}
            for p in parts[1:]:
                if "=" in p:
                    k, v = p.split("=", 1)
                    kv[k] = v.strip('"')
            if parts[0] == "common":
                self.line_h = int(kv["lineHeight"])
            elif parts[0] == "page":
                self.page = Image.open(os.path.join(folder, kv["file"])).convert("RGBA")
            elif parts[0] == "char":
                self.chars[int(kv["id"])] = {k: int(v) for k, v in kv.items()}

    def text_width(self, s):
        return sum(self.chars.get(ord(ch), self.chars[32])["xadvance"] for ch in s)

    def wrap(self, text, width):
        out = []
        for para in text.split("\n"):
            line = ""
            for word in para.split(" "):
                cand = word if not line else line + " " + word
                if width and self.text_width(cand) > width and line:
                    out.append(line)
                    line = word
                else:
                    line = cand
            out.append(line)
        return out

    def render(self, text, width=0):
        lines = self.wrap(text, width)
        w = max(1, max(self.text_width(ln) for ln in lines))
        if width:
            w = max(w, 1)
        im = Image.new("RGBA", (w + 8, self.line_h * len(lines)), (0, 0, 0, 0))
        for i, ln in enumerate(lines):
            x = 0
            for ch in ln:
                g = self.chars.get(ord(ch))
                if g is None:
                    continue
                if g["width"] > 0:
                    glyph = self.page.crop((g["x"], g["y"], g["x"] + g["width"], g["y"] + g["height"]))
                    gy = i * self.line_h + g["yoffset"]
                    if gy < 0:                       # a glyph taller than the line box
                        glyph, gy = glyph.crop((0, -gy, glyph.size[0], glyph.size[1])), 0
                    im.alpha_composite(glyph, (max(0, x + g["xoffset"]), gy))
                x += g["xadvance"]
        return im.crop((0, 0, w, im.size[1]))


def charmap(strip, text, cw, ch, first):
    im = Image.new("RGBA", (cw * len(text), ch), (0, 0, 0, 0))
    for i, c in enumerate(text):
        k = ord(c) - first
        im.alpha_composite(strip.crop((k * cw, 0, k * cw + cw, ch)), (i * cw, 0))
    return im


def fmt_score(v):
    return "%d" % v if v <= 999 else "%d,%03d" % (v // 1000, v % 1000)


def game_screen(p, root, h=H, drop=0):
    """The playing screen with a full board hanging from the ceiling line; drop moves
    the board (and the ceiling strip with it) down by that many units."""
    s = Screen(h)
    s.put(p["GameMain_BG.png"], 240, 0, (0.5, 0), 1, h / 720.0)
    T = h
    ceiling = T - 62
    # board: a sample level, every cell of the top rows filled
    layout = [
        "RBYGPCORB",
        "kYYBBwYcR",
        "GGPRxROOc",
        "sWIDrfRYB",
        "dYlPGGLtO",
        "RBRPmP2Y ",
        "OO33mBBGG",
    ]
    pics = dict(p)
    key = {"R": "Bubble/Bubble_Red.png", "B": "Bubble/Bubble_Blue.png", "Y": "Bubble/Bubble_Yellow.png",
           "G": "Bubble/Bubble_Green.png", "P": "Bubble/Bubble_Purple.png", "C": "Bubble/Bubble_Cyan.png",
           "O": "Bubble/Bubble_Orange.png", "k": "Bubble/Bubble_Key.png", "w": "Bubble/Wall_Wood.png",
           "c": "Bubble/Bubble_Coin.png", "x": "Bubble/Bubble_Box.png", "s": "Bubble/Wall_Stone.png",
           "W": "Bubble/Wall_Rise.png", "I": "Bubble/Wall_Iron.png", "D": "Bubble/Wall_Diamond.png",
           "r": "Prop/Bubble_Rainbow.png", "f": "Bubble/Wall_Fall.png", "d": "Bubble/Bubble_Dye_Red.png",
           "l": "Bubble/Bubble_Split_Cyan.png", "L": "Bubble/Bubble_Laser_L.png", "t": "Bubble/Wall_Death.png",
           "m": "Bubble/Bubble_Mystery.png", "2": "Bubble/Bubble_Red_Blue.png", "3": "Bubble/Bubble_Shadow.png",
           ".": None, " ": None}
    for r, row in enumerate(layout):
        for col, ch in enumerate(row):
            path = key.get(ch)
            if not path:
                continue
            x = 38.5 + col * 47 + (23.5 if r % 2 else 0)
            y = ceiling - 23.5 - r * 41 - drop
            dx = -20 if ch == "L" else 0
            s.put(pics[path], x + dx, y)
    s.put(p["GameMain_Top.png"], 240, ceiling - drop, (0.5, 0), 1.06, 1)
    s.put(p["Prop/Bubble_Bomb.png"], 240, 126 + 170)
    # danger line
    dl = 211
    s.put(p["GameMain_Line.png"], 240, dl)
    lw = p["GameMain_Line_left.png"].size[0]
    s.put(p["GameMain_Line_left.png"], lw / 2 + 2, dl)
    s.put(p["GameMain_Line_Right.png"], W - lw / 2 - 2, dl)
    # launcher
    s.put(p["GameMain_Tower.png"], 240, 124 - 5)
    aim = p["GameMain_Aim.png"]
    s.put(p["GameMain_Launcher.png"], 240, 126, rot=-25)
    ah = aim.size[1]
    ang = math.radians(-25)
    s.put(aim, 240 + math.sin(ang) * (ah / 2 + 20), 126 + math.cos(ang) * (ah / 2 + 20), rot=-25)
    # frame
    top, bot, mid = p["GameMainTop.png"], p["GameMainButtom.png"], p["GameMain.png"]
    gap = h - bot.size[1] - top.size[1]
    s.put(mid, 240, bot.size[1] + gap / 2, sx=1, sy=gap / float(mid.size[1]))
    s.put(top, 240, h - top.size[1] / 2)
    for name, (x0, y0, x1, y1) in ui.PLATES.items():
        s.put(p[name], (x0 + x1) / 2, h - (y0 + y1) / 2)
    s.put(bot, 240, bot.size[1] / 2)
    s.put(p["Bubble/Bubble_Green.png"], 240, 126)
    # items
    s.put(p["GameMain_Wave.png"], 240 - 170, 100)
    s.put(p["swap.png"], 240 - 84, 96)
    s.put(p["Bubble/Bubble_Purple.png"], 240 - 84, 96)
    s.put(p["GameMain_FireBall.png"], 240 + 63, 97)
    strip = p["SelectLevel/scoreFnt.png"]
    for (x, y, bh, off), txt in (((70, 100, p["GameMain_Wave.png"].size[1], 5), ".3"),
                                 ((303, 97, p["GameMain_FireBall.png"].size[1], 10), ".12")):
        lab = charmap(strip, txt, 12, 19, 44)
        s.put(lab, x, y - bh / 2 - 19 / 2 + off, sx=0.8)
    sel = BMFont(os.path.join(root, "Fnt/SelectFnt.fnt"))
    sc = sel.render("12340")
    sy_ = T - (sc.size[1] / 2 + 97)
    s.put(sc, 240, sy_)
    gold = sel.render("100")
    s.put(gold, 240 - 96, sy_ + 12.5, sx=0.8)
    lev = sel.render("12")
    s.put(lev, 240 - 96 - 85, sy_ + 12.5 + 1, sx=0.8)
    pw = p["Btn_Pause.png"].size[0]
    s.put(p["Btn_Pause.png"], W - pw / 2 - 7, T - 105)
    sbx, sby = W - pw / 2 - 7 - 67, T - 105 + 2
    s.put(p["GameMain_Star_Base.png"], sbx, sby, rot=10)
    prog = p["GameMain_Star_Progress.png"]
    pct = 0.62
    cut = prog.crop((int(prog.size[0] * (1 - pct)), 0, prog.size[0], prog.size[1]))
    # fills from the right end
    tmp = Image.new("RGBA", prog.size, (0, 0, 0, 0))
    tmp.paste(cut, (prog.size[0] - cut.size[0], 0))
    s.put(tmp, sbx, sby, rot=10)
    dim, lit = p["SelectLevel/Star_Dim.png"], p["SelectLevel/Star_Light.png"]
    for dx, dy, rr, on in ((30, -7, 0, True), (-2, -6, -3, True), (0, 6, 3, True),
                           (-45, -6, -5, False), (-45, 9.5, 0, False), (-39, 24, 5, False)):
        s.put(lit if on else dim, sbx + dx, sby + dy, sx=0.2, rot=rr)
    pbar = p["GameMain_Progress_Progress.png"]
    pct = 0.45
    cut = pbar.crop((0, 0, int(pbar.size[0] * pct), pbar.size[1]))
    tmp = Image.new("RGBA", pbar.size, (0, 0, 0, 0))
    tmp.paste(cut, (0, 0))
    s.put(tmp, W - pw / 2 - 7 - 52, 105 + 15, rot=-15)
    # texts
    s.put(p["showText/Txt_Combo.png"], 180, 330)
    cl = charmap(p["comboFnt.png"], "/4", 82, 90, 47)
    s.put(cl, 180 + p["showText/Txt_Combo.png"].size[0] + 5, 330, sx=0.2)
    s.put(p["showText/Txt_Great.png"], 240, dl + 100)
    sct = charmap(strip, "300", 12, 19, 44)
    s.put(sct, 330, 470, sx=0.6)
    return s.im


def menu_screen(p, h=H):
    s = Screen(h)
    hf = h / 720.0
    s.put(p["MainScene_BG.jpg"].convert("RGBA"), 240, 0, (0.5, 0), 1, hf)
    s.put(p["Main/MainScene_Logo.png"], 240, h - 160, sx=0.835)
    P = (240, h / 2.0)
    C = (240, h / 2.0)
    items = [("buttom/Btn_Play.png", 0, 0), ("buttom/Btn_Help.png", -160, -110 * hf),
             ("buttom/Btn_Shop.png", -60, -190 * hf), ("buttom/Btn_Music_On.png", 65, -160),
             ("buttom/Btn_Sound_Off.png", 170, -80)]
    for path, dx, dy in items:
        x, y = P[0] + dx, P[1] + dy
        x, y = C[0] + 0.835 * (x - C[0]), C[1] + 0.835 * (y - C[1])
        s.put(p[path], x, y, sx=0.835)
    return s.im


def level_screen(p, root, h=H):
    s = Screen(h)
    hf = h / 720.0
    s.put(p["MainScene_BG.jpg"].convert("RGBA"), 240, h / 2, sx=1, sy=hf)
    done = p["SelectLevel/Level_Done.png"]
    bw, bh = done.size
    view_h = (h / 10.0 - 4) * 6
    ty = 0.25 * h - 25
    gfnt = BMFont(os.path.join(root, "Fnt/gameFnt.fnt"))
    strip = p["SelectLevel/scoreFnt.png"]
    dim, lit = p["SelectLevel/Star_Dim.png"], p["SelectLevel/Star_Light.png"]
    sw, sh = dim.size
    pw = p["SelectLevel/Level_Play.png"].size[0]
    unlock = 5
    sub = Screen(int(view_h))
    sub.im = Image.new("RGBA", (bw + 20, int(view_h)), (0, 0, 0, 0))
    # show levels 1..6 from the bottom of the view upwards: level L in the second row from the bottom
    for idx in range(0, 7):
        level = unlock + 1 - idx
        if level < 1:
            continue
        y0 = 81 * (idx)
        kind = "lock" if level > unlock else ("play" if level == unlock else "done")
        bg = {"lock": "SelectLevel/Level_Lock.png", "play": "SelectLevel/Level_Play.png",
              "done": "SelectLevel/Level_Done.png"}[kind]
        sub.put(p[bg], 0, y0, (0, 0))
        if kind != "lock":
            sub.put(gfnt.render(str(level)), 62.5, y0 + 55, sx=0.5)
        if kind == "play":
            sub.put(charmap(strip, "0", 12, 19, 44), 140.5, y0 + 32, (0, 0))
            sub.put(charmap(strip, "0", 12, 19, 44), 260.5, y0 + 32, (0, 0))
        if kind == "done":
            # level 4 shows the widest scores a field must hold (eight glyphs)
            score, best = (1234567, 1298765) if level == 4 else (23450 + level * 111, 31210 + level * 7)
            sub.put(charmap(strip, fmt_score(score), 12, 19, 44), 155.5, y0 + 38)
            sub.put(charmap(strip, fmt_score(best), 12, 19, 44), 275.5, y0 + 38)
        cx, cy = pw - 85, y0 + 10 + sh / 2.0
        stars = (level % 3) + 1 if kind == "done" else 0
        for i, dx in enumerate((-(sw / 2.0 - 5), 0, sw / 2.0 - 5)):
            sub.put(dim, cx + dx, cy, sx=0.5)
            if i < stars:
                sub.put(lit, cx + dx, cy, sx=0.5)
    s.im.alpha_composite(sub.im.crop((0, 0, W, int(view_h))), (10, int(h - ty - view_h)))
    shade = p["SelectLevel/Shade.png"]
    s.put(shade, 240, ty)
    s.put(shade, 240, ty + (h / 10.0 - 3) * 6)
    title = p["showText/Txt_Title_Level.png"]
    th = title.size[1]
    tx, tyy = 240, h - (th - 20)
    s.put(title, tx, tyy)
    plate = p["SelectLevel/common_life_base.png"]
    pbw = plate.size[0]
    s.put(plate, tx + 50, tyy - (th - 45))
    coin = p["shop/Shop_Coin.png"]
    cw = coin.size[0]
    s.put(coin, tx - (pbw / 2.0 - 37 - cw / 2.0), tyy - (th - 45), sx=0.7)
    sel = BMFont(os.path.join(root, "Fnt/SelectFnt.fnt"))
    s.put(sel.render("1250"), tx + 60, tyy - (th - 38))
    back = p["SelectLevel/Btn_Back.png"]
    s.put(back, back.size[0] / 2 + 30, 0.25 * h - 70 * hf)
    return s.im


def popup(p, root, kind, h=H):
    s = Screen(h)
    s.im = game_screen(p, root, h)
    dark = Image.new("RGBA", s.im.size, (0, 0, 20, 110))
    s.im = Image.alpha_composite(s.im, dark)
    ox, oy = 240, h / 2.0
    hf = h / 720.0
    s.put(p["popup_bg.png"], ox, oy, sx=1, sy=hf)
    tname = {"pause": "Txt_Title_Pause", "win": "Txt_Title_Complete", "fail": "Txt_Title_GameOver"}[kind]
    title = p["showText/%s.png" % tname]
    th = title.size[1]
    tpos = (0, h / 2 - th / 2 - 100)
    s.put(title, ox + tpos[0], oy + tpos[1])
    if kind == "pause":
        s.put(p["buttom/Btn_Resume.png"], ox + 120, oy + 85)
        s.put(p["buttom/Btn_Back.png"], ox - 120, oy + 85)
        s.put(p["buttom/Btn_Music_On.png"], ox - 70, oy - 55)
        s.put(p["buttom/Btn_Sound_Off.png"], ox + 100, oy - 55)
    elif kind == "win":
        dim, lit = p["SelectLevel/Star_Dim.png"], p["SelectLevel/Star_Light.png"]
        sw = dim.size[0]
        cx, cy = tpos[0], tpos[1] - (th / 2 + 40)
        for i, dx in enumerate((-(sw / 2 + 36), 0, sw / 2 + 36)):
            s.put(dim, ox + cx + dx, oy + cy)
            if i < 2:
                s.put(lit, ox + cx + dx + 1.5, oy + cy + 1)
        ph = p["showText/Txt_Porgress.png"].size[1]
        P = h / 2 - th - 120 - ph / 2 - 40
        s.put(p["buttom/Btn_Restart.png"], ox, oy + P - 100)
        s.put(p["buttom/Btn_Back.png"], ox - 120, oy - 85)
        s.put(p["buttom/Btn_Next.png"], ox + 120, oy - 85)
    else:
        ph = p["showText/Txt_Porgress.png"].size[1]
        cap_y = h / 2 - th - 120
        s.put(p["showText/Txt_Porgress.png"], ox, oy + cap_y)
        lab = charmap(p["SelectLevel/scoreFnt.png"], "37/", 12, 19, 44)
        vy = cap_y - (ph / 2 + 19 / 2 + 20)
        s.put(lab, ox, oy + vy, (0, 0))
        s.put(p["buttom/Btn_Restart.png"], ox, oy + vy - 100)
        s.put(p["buttom/Btn_Back.png"], ox - 120, oy - 85)
        s.put(p["buttom/Btn_Shop.png"], ox + 120, oy - 85)
    return s.im


def shop_screen(p, root, h=H, video=False):
    s = Screen(h)
    hf = h / 720.0
    s.put(p["MainScene_BG.jpg"].convert("RGBA"), 240, h / 2, sx=1, sy=hf)
    topb = p["shop/Shop_Top.png"]
    tb = (240, h - topb.size[1] / 2)
    s.put(topb, *tb)
    title = p["showText/Txt_Title_Shop.png"]
    s.put(title, tb[0], tb[1] - (title.size[1] + 10))
    fnt = BMFont(os.path.join(root, "shop/shopFnt.fnt"))
    coin, fire, wave = p["shop/Shop_Coin.png"], p["shop/Shop_Fire.png"], p["shop/Shop_Wave.png"]
    cpos = (tb[0] - 120, tb[1] - (coin.size[1] + 120))
    fpos = (cpos[0] + fire.size[0] / 2 + 100, cpos[1])
    wpos = (fpos[0] + wave.size[0] / 2 + 100, fpos[1])
    for icon, pos, txt in ((coin, cpos, "*250"), (fire, fpos, "*7"), (wave, wpos, "*12")):
        s.put(icon, *pos)
        lab = fnt.render(txt)
        lw, lh = lab.size
        iw, ih = icon.size
        s.put(lab, pos[0] - iw / 2 + lw / 2 + 50 - 0.34 * lw, pos[1] - ih / 2 + lh / 2 + 6, sx=0.34)
    ban = p["shop/Shop_Banner.png"]
    bw, bh = ban.size
    bpos = (fpos[0], fpos[1] - 80)
    for i, (icon, q, img) in enumerate(((fire, 5, "shop/Shop_Item_2.png"), (fire, 10, "shop/Shop_Item_3.png"),
                                        (wave, 5, "shop/Shop_Item_1.png"), (wave, 10, "shop/Shop_Item_2.png"))):
        if i:
            bpos = (bpos[0], bpos[1] + 10 - bh)
        s.put(ban, *bpos)
        iw, ih = icon.size
        ipos = (bpos[0] - bw / 2 + iw / 2 + 30, bpos[1] + 5)
        s.put(icon, *ipos)
        lab = fnt.render("*%d" % q)
        lw, lh = lab.size
        d = 15 if q == 5 else 25
        s.put(lab, ipos[0] + iw / 2 - lw / 2 + 0.55 * lw + d, ipos[1] + ih / 2 - lh / 2 - 6, sx=0.55)
        b = p[img]
        s.put(b, bpos[0] + bw / 2 - b.size[0] / 2 - 27, bpos[1] + 5)
    back = p["SelectLevel/Btn_Back.png"]
    by = 0.25 * h - 60 * hf
    s.put(back, back.size[0] / 2 + 30, by)
    fr = p["shop/Shop_GetFree.png"]
    s.put(fr, W - fr.size[0] / 2 - 50, by)
    if video:
        dark = Image.new("RGBA", s.im.size, (0, 0, 20, 110))
        s.im = Image.alpha_composite(s.im, dark)
        pan = p["shop/pay_bg.png"]
        pw_, ph_ = pan.size
        c = (240, h / 2)
        s.put(pan, c[0], c[1], sx=1, sy=hf)
        s.put(p["shop/pay_cancel_down.png"], c[0] + 175, c[1] + 159)
        s.put(p["shop/Shop_GetFreeNo.png"], c[0], c[1] - 80)
        tf = BMFont(os.path.join(root, "Help/title.fnt"))
        msg = tf.render("Not enough coins! Watch a short video to get free coins.", pw_ + 150)
        s.put(msg, c[0] - (pw_ / 2 - 70), c[1] + 20, (0, 0), sx=0.5)
    return s.im


HELP_ROWS = [
    ("Bubble/Bubble_Key.png", 1.4, -1, (10, -11), (80, 15), "Key Bubble",
     "Free the key bubble to win the level: burst the bubbles it hangs from or drop it."),
    ("GameMain_Control.png", 2.2, 50, (7, 10), (80, 35), "Controls",
     "Touch above the launcher to aim and lift your finger to shoot. Bounce shots off the walls. "
     "Tap the bubble beside the launcher to swap shots. Tap again while a shot flies to speed it up."),
    ("Bubble/Bubble_Coin.png", 1.4, -1, (10, -11), (80, 15), "Coin Bubble",
     "Hit or drop it to collect 10 coins. Your shot flies on."),
    ("Prop/Bubble_Fire.png", 2.8, 85, (-5, 10), (80, 63), "Fire Ball",
     "Turns the shot on the launcher into a fire ball. It explodes where it hits and clears every bubble "
     "close by, except stone, iron and diamond walls. Buy more fire balls in the shop with your coins."),
    ("Bubble/Bubble_Laser_L.png", 2.6, 64, (-30, 26), (100, 40), "Left Laser",
     "Hit it and its beam sweeps to the left: every bubble to its left in its row and in all rows below "
     "it is cleared. An iron or diamond wall in its own row stops the beam."),
]


# the last entries of the list, seen when it is scrolled to its end
HELP_END_ROWS = [
    ("Bubble/Wall_Fall.png", 1.7, 10, (10, 0), (80, 20), "Falling Wall",
     "Touch it and it pops, pulling the whole board down towards the line for a moment. Your shot flies on."),
    ("Bubble/Wall_Rise.png", 1.7, 10, (10, 0), (80, 20), "Rising Wall",
     "Touch it and it pops, lifting the whole board up and away from the line for a moment. Your shot flies on."),
    ("Bubble/Wall_Death.png", 1.4, -1, (10, -11), (80, 15), "Death Wall",
     "Never land a bubble against it, or the level is lost! Blast it or make it fall instead."),
    ("GameMain_Wave.png", 1.4, -1, (10, 5), (80, 6), "Wave",
     "Tap the wave button to push the board back up for a few seconds. Get more waves in the shop."),
]


def help_screen(p, root, h=H, rows=HELP_ROWS):
    s = Screen(h)
    hf = h / 720.0
    s.put(p["MainScene_BG.jpg"].convert("RGBA"), 240, h / 2, sx=1, sy=hf)
    bw, bh = p["SelectLevel/Level_Done.png"].size
    view_h = (bh - 22) * 6
    ty = 0.25 * h - 25
    tf = BMFont(os.path.join(root, "Help/title.fnt"))
    inf = BMFont(os.path.join(root, "Help/info.fnt"))
    ban = p["Banner.png"]
    sub = Screen(int(view_h))
    sub.im = Image.new("RGBA", (W, int(view_h)), (0, 0, 0, 0))
    y_top = view_h
    for pic, sc, e, (px, py), (tx, tyo), title, text in rows:
        rh = bh + e
        y0 = y_top - rh
        sub.put(ban, 0, y0, (0, 0), 1, sc)
        img = p[pic]
        iw, ih = img.size
        ppos = (iw / 2 + px, y0 + ih / 2 + py)
        sub.put(img, ppos[0], ppos[1], (0, 0))
        tl = tf.render(title, ban.size[0] + 120)
        lh = tl.size[1]
        tpos = (ppos[0] + tx, ppos[1] + lh / 2 + tyo)
        sub.put(tl, tpos[0], tpos[1], (0, 0), 0.5)
        xl = inf.render(text, ban.size[0] + 120)
        xh = xl.size[1]
        sub.put(xl, tpos[0], tpos[1] - xh / 2, (0, 0), 0.5)
        y_top = y0
    s.im.alpha_composite(sub.im, (10, int(h - ty - view_h)))
    shade = p["SelectLevel/Shade.png"]
    s.put(shade, 240, ty)
    s.put(shade, 240, ty + (bh - 20) * 6)
    title = p["showText/Txt_Title_Help.png"]
    s.put(title, 240, h - title.size[1])
    back = p["SelectLevel/Btn_Back.png"]
    s.put(back, back.size[0] / 2 + 30, 0.25 * h - 70 * hf)
    return s.im


def loading_screen(p, root, h=H):
    s = Screen(h)
    s.put(p["MainScene_BG.jpg"].convert("RGBA"), 240, h / 2, sx=1, sy=h / 720.0)
    s.put(BMFont(os.path.join(root, "Help/info.fnt")).render("LOADING..."), 240, h / 2)
    return s.im


def write_all(pics, root, out):
    os.makedirs(out, exist_ok=True)
    shots = [("game", game_screen(pics, root)), ("menu", menu_screen(pics)),
             ("levels", level_screen(pics, root)), ("pause", popup(pics, root, "pause")),
             ("win", popup(pics, root, "win")), ("fail", popup(pics, root, "fail")),
             ("shop", shop_screen(pics, root)), ("video", shop_screen(pics, root, video=True)),
             ("help", help_screen(pics, root)), ("loading", loading_screen(pics, root)),
             ("help_end", help_screen(pics, root, rows=HELP_END_ROWS)),
             ("game_tall", game_screen(pics, root, 853)),
             # the board after it has come down by two rows: the ceiling strip shows under the bar
             ("game_lowered", game_screen(pics, root, drop=82)),
             # a 9:16 phone: the popups stretch their panel but not their titles
             ("pause_tall", popup(pics, root, "pause", 853)), ("win_tall", popup(pics, root, "win", 853)),
             ("fail_tall", popup(pics, root, "fail", 853))]
    for name, im in shots:
        im.convert("RGB").save(os.path.join(out, "%s.png" % name))
    # all screens side by side at half size
    small = [im.resize((im.size[0] // 2, im.size[1] // 2), Image.LANCZOS) for _, im in shots[:10]]
    board = Image.new("RGB", (5 * 244, 2 * 364), (30, 30, 40))
    for i, im in enumerate(small):
        board.paste(im.convert("RGB"), ((i % 5) * 244 + 2, (i // 5) * 364 + 2))
    board.save(os.path.join(out, "all.png"))
    print("wrote mock-ups to %s" % out)
