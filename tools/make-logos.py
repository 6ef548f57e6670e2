#!/usr/bin/python3
"""Draws the two start-up logos with Pillow (800 x 600, shown stretched over
the whole screen before the loading screen).

logo1.png: the studio mark, shown first: three stacked cubes over "KPLW".
logo2.png: the game's title, which shows through as logo 1 fades: a row of
cubes in the six cube colours under "QUILLMERE".

Needs Debian's Pillow (tools/install-deps.sh); run with /usr/bin/python3.
Usage: make-logos.py [--check]
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artfiles  # noqa: E402
import palette  # noqa: E402

WIDTH, HEIGHT = 800, 600


def cube(draw, cx, cy, size, colour):
    """An isometric cube with its top, left and right faces shaded apart."""
    h = size // 2
    top = [(cx, cy - size), (cx + size, cy - h), (cx, cy), (cx - size, cy - h)]
    left = [(cx - size, cy - h), (cx, cy), (cx, cy + size), (cx - size, cy + h)]
    right = [(cx + size, cy - h), (cx, cy), (cx, cy + size), (cx + size, cy + h)]
    draw.polygon(top, fill=palette.lighter(colour, 0.3), outline=palette.OUTLINE)
    draw.polygon(left, fill=colour, outline=palette.OUTLINE)
    draw.polygon(right, fill=palette.darker(colour, 0.3), outline=palette.OUTLINE)


def centred_text(draw, y, text, font, fill):
    left, top, right, bottom = draw.textbbox((0, 0), text, font=font)
    draw.text(((WIDTH - (right - left)) // 2 - left, y), text, font=font, fill=fill)


def studio_logo():
    image = Image.new("RGB", (WIDTH, HEIGHT), palette.PANEL_DARK)
    draw = ImageDraw.Draw(image)
    cube(draw, 400, 190, 60, palette.ACCENT)
    cube(draw, 340, 250, 60, palette.PANEL_LIGHT)
    cube(draw, 460, 250, 60, palette.lighter(palette.PANEL_LIGHT, 0.4))
    centred_text(draw, 360, "KPLW", ImageFont.truetype(palette.FONT_BOLD, 96), palette.TEXT)
    centred_text(draw, 480, "puzzles with corners", ImageFont.truetype(palette.FONT_REGULAR, 28),
                 palette.ACCENT)
    return image


def title_logo():
    image = Image.new("RGB", (WIDTH, HEIGHT), palette.TEXT)
    draw = ImageDraw.Draw(image)
    for i, colour in enumerate(palette.CUBE_COLOURS):
        cube(draw, 150 + i * 100, 200 + (i % 2) * 40, 44, colour)
    centred_text(draw, 340, "QUILLMERE", ImageFont.truetype(palette.FONT_BOLD, 100), palette.PANEL_DARK)
    centred_text(draw, 470, "clear the cubes, grow the quest", ImageFont.truetype(palette.FONT_REGULAR, 28),
                 palette.PANEL_LIGHT)
    return image


def files():
    return artfiles.under(artfiles.IMAGES, {"logo1.png": studio_logo(), "logo2.png": title_logo()})


if __name__ == "__main__":
    sys.exit(artfiles.main(files, optimize_png=True))
