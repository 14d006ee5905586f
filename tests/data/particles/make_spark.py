#!/usr/bin/python3
"""Draws spark.png, the particle image of the particle-effect tests: a 16 x 16 white dot whose
alpha falls off towards its rim. Run it from anywhere: /usr/bin/python3 tests/data/particles/make_spark.py"""

import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 16

image = Image.new("RGBA", (SIZE, SIZE))
centre = (SIZE - 1) / 2
for y in range(SIZE):
    for x in range(SIZE):
        d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5 / (SIZE / 2)
        alpha = max(0.0, min(1.0, 1.5 * (1.0 - d)))
        image.putpixel((x, y), (255, 255, 255, round(255 * alpha)))
image.save(os.path.join(HERE, "spark.png"))
