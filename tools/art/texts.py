"""Lettered pictures (showText/): start words, praise words, combo, screen titles."""


import style
from gfx import Canvas, hexrgb

SS = 4

PALETTE = {
    "gold": (hexrgb("#fff7b8"), hexrgb("#ff9a10")),
    "green": (hexrgb("#e8ffb0"), hexrgb("#2ec43a")),
    "cyan": (hexrgb("#d8fbff"), hexrgb("#18a8f0")),
    "orange": (hexrgb("#fff0a0"), hexrgb("#ff5a12")),
    "pink": (hexrgb("#ffe0f4"), hexrgb("#f0309a")),
    "purple": (hexrgb("#f4e0ff"), hexrgb("#9a3cf0")),
    "white": (hexrgb("#ffffff"), hexrgb("#c8d4ff")),
}


def text_picture(txt, w, h, size, colour="gold", cy=None, outline_w=None, spacing=0):
    """Lettering centred in a w x h picture; shrinks the size until nothing is clipped."""
    top, bottom = PALETTE[colour]
    cy = h / 2.0 if cy is None else cy
    while True:
        c = Canvas(w, h, SS)
        ow = outline_w if outline_w is not None else max(2.5, size * 0.1)
        style.lettering(c, txt, size, w / 2.0, cy, top=top, bottom=bottom, outline=style.INK,
                        outline_w=ow, spacing=spacing, inner_outline=hexrgb("#ffffff") if size >= 40 else None)
        a = c.px[..., 3]
        edge = max(a[:SS].max(), a[-SS:].max(), a[:, :SS].max(), a[:, -SS:].max())
        if edge < 0.02 or size < 10:
            return c.image()
        size -= 2


# Popup titles carry the popup's red ribbon. The popups stretch their panel with the
# screen height but keep the title's top edge 100 units below the screen's top; on a
# 480 x 720 screen that is 5 px below the panel picture's top, where the ribbon
# straddles the panel's top edge.
RIBBON_W, RIBBON_H = 330, 56          # the band; its tails reach 30 px further out
TITLE_W, TITLE_H = 400, 76
RIBBON_CY = 32                        # the band's centre, from the picture's top


def ribbon_title(txt, w, size, colour="gold"):
    """A popup title: the lettering, sized as in a plain w x 60 title, on the ribbon."""
    c = Canvas(TITLE_W, TITLE_H, SS)
    style.ribbon(c, TITLE_W / 2.0, RIBBON_CY, RIBBON_W, RIBBON_H)
    pic = c.image()
    words = text_picture(txt, w, 60, size, colour)
    pic.alpha_composite(words, ((TITLE_W - w) // 2, RIBBON_CY - 30))
    return pic


def build():
    p = {}
    p["showText/Txt_Ready.png"] = text_picture("Ready?", 300, 100, 78, "gold")
    p["showText/Txt_Go.png"] = text_picture("Go!", 200, 120, 104, "green")
    p["showText/Txt_Good.png"] = text_picture("Good!", 240, 90, 70, "green")
    p["showText/Txt_Nice.png"] = text_picture("Nice!", 220, 90, 70, "cyan")
    p["showText/Txt_Great.png"] = text_picture("Great!", 260, 90, 70, "orange")
    p["showText/Txt_Excellent.png"] = text_picture("Excellent!", 310, 90, 64, "pink")
    p["showText/Txt_Combo.png"] = text_picture("Combo", 120, 46, 36, "purple")
    p["showText/Txt_Porgress.png"] = text_picture("Progress", 200, 44, 36, "white")
    p["showText/Txt_Title_Pause.png"] = ribbon_title("Paused", 300, 54, "gold")
    p["showText/Txt_Title_Complete.png"] = ribbon_title("Level Clear!", 380, 54, "gold")
    p["showText/Txt_Title_GameOver.png"] = ribbon_title("Game Over", 360, 54, "orange")
    p["showText/Txt_Title_Controls.png"] = ribbon_title("Controls", 320, 54, "gold")
    p["showText/Txt_Title_Options.png"] = ribbon_title("Options", 300, 54, "gold")
    p["showText/Txt_Title_Help.png"] = text_picture("Help", 240, 60, 54, "gold")
    p["showText/Txt_Title_Shop.png"] = text_picture("Shop", 240, 60, 54, "gold")
    # the level list title leaves its lower part free for the coin counter that overlaps it
    p["showText/Txt_Title_Level.png"] = text_picture("Levels", 300, 96, 54, "gold", cy=31)
    return p
