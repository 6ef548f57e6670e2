#!/usr/bin/env python3
"""Draws the interface toolkit's built-in skin images into data/media/images/:

  controls.png      256 x 256 atlas; each piece lies where the built-in looks
                    take it from (the table PIECES below)
  slider.png        213 x 21 track of the horizontal scroll bar
  slider_track.png  27 x 29 thumb of the horizontal scroll bar

Pieces are drawn light and nearly neutral: controls tint them with their
state colours. Run with --check to compare with the committed files.
"""
import sys

from PIL import Image, ImageDraw

import artfiles
import palette
from palette import rgba



# Tones of the skin, from the game's palette. Texts default to white on lists,
# fields and captions and to black on buttons, so those are dark and buttons light.
PANEL = rgba(palette.PANEL_DARK)
PANEL_EDGE = rgba(palette.lighter(palette.PANEL_LIGHT, 0.3))
OUTLINE = rgba(palette.OUTLINE)
BUTTON_TOP = rgba(palette.lighter(palette.PANEL_LIGHT, 0.9))
BUTTON_BOTTOM = rgba(palette.lighter(palette.PANEL_LIGHT, 0.6))
ACCENT = rgba(palette.ACCENT)
ACCENT_LIGHT = rgba(palette.lighter(palette.ACCENT, 0.4))
FIELD = rgba(palette.darker(palette.PANEL_DARK, 0.3))
TRACK = rgba(palette.PANEL_LIGHT)
ARROW = rgba(palette.TEXT)
BORDER = palette.BORDER_WIDTH
RADIUS = 3

# name: (left, top, right, bottom) in the atlas, exclusive right and bottom.
PIECES = {
    "button": (29, 10, 39, 33),
    "edit": (1, 37, 210, 65),
    "list": (4, 71, 208, 212),
    "caption": (8, 216, 198, 241),
    "track": (213, 94, 235, 105),  # the built-in look samples its row 94
    "up": (215, 75, 232, 93),
    "down": (215, 105, 232, 123),
    "thumb": (237, 71, 254, 114),
}


def gradient(draw, box, top, bottom):
    left, y0, right, y1 = box
    height = max(1, y1 - y0)
    for y in range(y0, y1):
        t = (y - y0) / max(1, height - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line([(left, y), (right - 1, y)], fill=colour)


def frame(draw, box, fill_top, fill_bottom, outline=OUTLINE, border=1, radius=RADIUS):
    left, top, right, bottom = box
    draw.rounded_rectangle([left, top, right - 1, bottom - 1], radius=radius, fill=outline)
    inner = (left + border, top + border, right - border, bottom - border)
    gradient(draw, inner, fill_top, fill_bottom)


def arrow(draw, box, up):
    left, top, right, bottom = box
    frame(draw, box, TRACK, PANEL)
    cx = (left + right - 1) / 2
    if up:
        points = [(cx, top + 5), (left + 4, bottom - 6), (right - 5, bottom - 6)]
    else:
        points = [(cx, bottom - 6), (left + 4, top + 5), (right - 5, top + 5)]
    draw.polygon(points, fill=ARROW)


def controls():
    image = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    frame(draw, PIECES["button"], BUTTON_TOP, BUTTON_BOTTOM, radius=2)
    frame(draw, PIECES["edit"], FIELD, FIELD, outline=PANEL_EDGE, border=BORDER)
    # The list panel doubles as the framed panel of dialogs: a light border around a dark inside.
    frame(draw, PIECES["list"], PANEL, PANEL, outline=PANEL_EDGE, border=BORDER)
    frame(draw, PIECES["caption"], ACCENT_LIGHT, ACCENT, outline=ACCENT, radius=6)
    left, top, right, bottom = PIECES["track"]
    # A groove across the width, the same on every row: any one row draws it whole.
    for x in range(left, right):
        edge = x in (left, right - 1)
        draw.line([(x, top), (x, bottom - 1)], fill=OUTLINE if edge else TRACK)
    arrow(draw, PIECES["up"], True)
    arrow(draw, PIECES["down"], False)
    frame(draw, PIECES["thumb"], BUTTON_TOP, BUTTON_BOTTOM)
    tl, tt, tr, tb = PIECES["thumb"]
    for y in range((tt + tb) // 2 - 4, (tt + tb) // 2 + 5, 4):
        draw.line([(tl + 4, y), (tr - 5, y)], fill=OUTLINE)
    return image


def slider():
    image = Image.new("RGBA", (213, 21), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    frame(draw, (0, 6, 213, 15), TRACK, PANEL, radius=4)
    return image


def slider_thumb():
    image = Image.new("RGBA", (27, 29), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    frame(draw, (2, 1, 25, 28), BUTTON_TOP, BUTTON_BOTTOM, radius=5)
    for x in (10, 13, 16):
        draw.line([(x, 9), (x, 19)], fill=OUTLINE)
    return image


def images():
    return {"controls.png": controls(), "slider.png": slider(), "slider_track.png": slider_thumb()}


if __name__ == "__main__":
    sys.exit(artfiles.main(lambda: artfiles.under(artfiles.IMAGES, images())))
