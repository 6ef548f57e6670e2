#!/usr/bin/python3
"""Draws the running level's head-up display images with Pillow.

game_top.png (800 x 64): the bar across the top of the screen, drawn at 0, 0
in its own size. Its trough on the left holds the task's progress bar (the
fill is drawn at 119, 14) and the progress line (at 144, 18); the box on the
right holds the score counter, whose last digit ends at x = 760, y = 30.
progres_bar_fill.png (464 x 33): the progress bar, cut from the left as the
task advances; the game draws it 3 pixels shorter than the image. The trough
reaches to x 586, 10 pixels short of the score's box, so that the longest task
line of the quest stays on it.

Needs Debian's Pillow (tools/install-deps.sh); run with /usr/bin/python3.
Usage: make-hud.py [--check]
"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artfiles  # noqa: E402
import palette  # noqa: E402

WIDTH, HEIGHT = 800, 64
TROUGH = (115, 10, 586, 48)  # holds the fill at 119, 14 (464 x 30)
SCORE_BOX = (596, 10, 780, 54)
FILL_SIZE = (464, 33)


def game_top():
    panel = palette.vertical_gradient((WIDTH, HEIGHT), palette.PANEL_LIGHT, palette.PANEL_DARK)
    mask = Image.new("L", (WIDTH, HEIGHT), 0)
    r = palette.CORNER_RADIUS * 2
    ImageDraw.Draw(mask).rounded_rectangle((0, -r, WIDTH - 1, HEIGHT - 1), radius=r, fill=230)
    image = Image.new("RGBA", (WIDTH, HEIGHT), (0, 0, 0, 0))
    image.paste(panel, (0, 0), mask)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, -r, WIDTH - 1, HEIGHT - 1), radius=r, outline=palette.lighter(palette.PANEL_LIGHT) +
                           (255,), width=palette.BORDER_WIDTH)
    for box in (TROUGH, SCORE_BOX):
        draw.rounded_rectangle(box, radius=palette.CORNER_RADIUS, fill=palette.OUTLINE + (220,),
                               outline=palette.darker(palette.PANEL_DARK) + (255,), width=1)
    return image


def progress_fill():
    w, h = FILL_SIZE
    image = palette.vertical_gradient(FILL_SIZE, palette.lighter(palette.ACCENT, 0.4), palette.darker(palette.ACCENT, 0.2))
    draw = ImageDraw.Draw(image)
    # A highlight along the top, and the left end rounded (the right end is cut as the task advances).
    draw.line([(2, 2), (w - 1, 2)], fill=palette.lighter(palette.ACCENT, 0.7) + (255,))
    mask = Image.new("L", FILL_SIZE, 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w + palette.CORNER_RADIUS, h - 4), radius=palette.CORNER_RADIUS - 2,
                                           fill=255)
    image.putalpha(mask)
    return image


def files():
    return artfiles.under(artfiles.IMAGES, {"game_top.png": game_top(), "progres_bar_fill.png": progress_fill()})


if __name__ == "__main__":
    sys.exit(artfiles.main(files, optimize_png=True))
