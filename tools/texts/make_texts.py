#!/usr/bin/python3
# Writes Orb Volley's help texts and the free-coins message to assets/Help/messages_en.json.
# Run from the repository root: /usr/bin/python3 tools/texts/make_texts.py
import json
import os
import re
import sys

# In the order of the help list, then the free-coins dialog. The help rows are narrow, so every
# text is one to three short sentences; titles are one to three words.
TEXTS = [
    ("KeyTitle", "Key"),
    ("KeyText", "Free the key to win: hit it, make it fall, or catch it in a blast or a laser beam."),
    ("Controls", "Controls"),
    ("ControlsText", "Drag above the launcher and let go to shoot, or turn it with Left and Right (Shift: finer) "
                     "and shoot with Space or Up; on a pad the stick aims, A shoots and X swaps. Tab swaps in the "
                     "next bubble, and Controls lists every key. The gear button's options add an aim guide, a "
                     "slower creep, volumes, fewer effects and fullscreen (F11 or Alt+Enter)."),
    ("GoldTitle", "Coin Bubble"),
    ("GoldText", "Hit it, drop it or blast it to collect 10 coins. Your shot flies on through it."),
    ("BoxTitle", "Treasure Box"),
    ("BoxText", "Hit it, drop it or blast it to collect 20 coins. Your shot flies on through it."),
    ("RainbowTitle", "Rainbow"),
    ("RainbowText", "The rainbow matches every color. Land it next to two or more bubbles of one color and they "
                    "all burst."),
    ("BombTitle", "Bomb"),
    ("BombText", "Blasts every bubble within two cells of where it hits; only stone, iron and diamond walls "
                 "survive. A bomb on the board goes off when it is hit or falls."),
    ("SteelTitle", "Steel Ball"),
    ("SteelText", "Smashes the bubbles in its path on its way up. Only a diamond wall can stop it."),
    ("FireballTitle", "Fire Ball"),
    ("FireballText", "Tap the fire button (F, or LB on a pad) to turn the bubble on the launcher into a fire ball. It blasts every "
                     "bubble within two cells of where it hits, except stone, iron and diamond walls. Get more "
                     "fire balls in the shop."),
    ("AirTitle", "Shadow Bubble"),
    ("AirText", "A ghostly bubble that pops as soon as your shot touches it. The shot flies on."),
    ("FissionTitle", "Split Bubble"),
    ("FissionText", "Land a shot next to it and it passes its color on to the plain bubbles it touches, your "
                    "shot included. Then it turns plain too; nothing bursts until your next shot."),
    ("StainingTitle", "Dye Bubble"),
    ("StainingText", "A shot landing next to it is dyed its color, and so are the plain bubbles around it."),
    ("TwoColorTitle", "Two-Color Bubble"),
    ("TwoColorText", "Half one color, half another: it matches both. Land one between a bubble of each of its "
                     "colors and all three burst."),
    ("MysteriousTitle", "Mystery Bubble"),
    ("MysteriousText", "It has no color and never matches. Make it fall, or blast it away."),
    ("LifeTitle", "Left Laser"),
    ("LifeText", "Hit it or make it fall and it fires to the left, sweeping away its own column and everything "
                 "left of it, in its row and in every row below."),
    ("RightTitle", "Right Laser"),
    ("RightText", "Hit it or make it fall and it fires to the right, sweeping away its own column and "
                  "everything right of it, in its row and in every row below."),
    ("WoodTitle", "Wooden Wall"),
    ("WoodText", "It never matches. Bombs, fire balls and lasers break it, or make it fall."),
    ("StoneTitle", "Stone Wall"),
    ("StoneText", "Bombs and fire balls cannot hurt it, but lasers sweep it away. Or make it fall."),
    ("MetalTitle", "Iron Wall"),
    ("MetalText", "Bombs and fire balls cannot hurt it. It blocks a laser in the laser's own row, but a beam "
                  "from higher up breaks it, and so does the steel ball."),
    ("DiamondTitle", "Diamond Wall"),
    ("DiamondText", "The toughest wall: bombs and fire balls cannot hurt it, it blocks a laser in the laser's "
                    "own row, and it even stops the steel ball. Clear what holds it up to make it fall."),
    ("DescentsTitle", "Falling Wall"),
    ("DescentsText", "Touch it and it pops, pulling the whole board down towards the line for a moment. Your "
                     "shot flies on."),
    ("AscentsTitle", "Rising Wall"),
    ("AscentsText", "Touch it and it pops, lifting the whole board up and away from the line for a moment. "
                    "Your shot flies on."),
    ("DeathTitle", "Death Wall"),
    ("DeathText", "Never land a bubble against it, or the level is lost! Blast it or make it fall instead."),
    ("WaveTitle", "Wave"),
    ("WaveText", "Tap the wave button (W, or RB on a pad) to push the board back up for a few seconds. Get more waves in the shop."),
    ("moreCoins", "Watch a short video and get free coins!"),
]

OUT = os.path.join("assets", "Help", "messages_en.json")


def check(texts):
    """The texts must fit the help rows and print with a plain font."""
    keys = [k for k, _ in texts]
    problems = []
    if len(keys) != 47 or len(set(keys)) != 47:
        problems.append("expected 47 distinct keys, found %d" % len(set(keys)))
    for key, value in texts:
        if not all(32 <= ord(c) < 127 for c in value):
            problems.append(key + ": non-ASCII character")
        if key.endswith("Title") or key == "Controls":
            if not 1 <= len(value.split()) <= 3:
                problems.append(key + ": titles take one to three words")
        elif key != "moreCoins":
            sentences = len(re.findall(r"[.!?](\s|$)", value))
            if not 1 <= sentences <= 3:
                problems.append(key + ": %d sentences" % sentences)
    return problems


def main():
    if not os.path.isdir("assets"):
        sys.exit("make_texts: run from the repository root (no assets/ folder here)")
    problems = check(TEXTS)
    if problems:
        sys.exit("make_texts: " + "; ".join(problems))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    text = json.dumps(dict(TEXTS), indent=2, ensure_ascii=True) + "\n"
    with open(OUT, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    chars = sorted(set("".join(v for _, v in TEXTS)))
    print("%s: %d keys; characters used: %s" % (OUT, len(TEXTS), "".join(chars)))


if __name__ == "__main__":
    main()
