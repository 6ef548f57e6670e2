#!/usr/bin/python3
"""Draws the images of the arcade set-up, the in-game dialog and its popups with Pillow.

danger_selection.png (64 x 64): a soft accent ring that marks what a danger hint is about.
cubic.png (32 x 32): one cube seen from above, the cell of the arcade set-up's shape preview.
arcade_back.png (800 x 600): the arcade set-up's backdrop, a calm vertical gradient with the dark
panel (20, 62 to 780, 422) its settings, preview, task rows and last score stand on: the rows are
placed by the code behind every control, so the panel is part of the backdrop. The last score,
which the code writes in pure red from (250, 380), stands in a well of the outline colour
(244, 383 to 396, 400, room for a six-digit score, short of the task rows at x 400): on the
panel's blue it would not read. The well keeps 2 px below the first task row's caption, whose
second line ends on row 380.
play_panel.png (256 x 256): a rounded panel with a light border, drawn in nine slices
(inner edges 24, 24 to 232, 232) behind the set-up's sections and the help page.
hud_panic.png, hud_panic_over.png, hud_panic_down.png, hud_panic_off.png (96 x 96): the
panic button of the head-up display in its four states: a red round button with a burst.

(danger_arrow.png is drawn by make-cube-textures.sh with the board's other pictures.)

Needs Debian's Pillow (tools/install-deps.sh); run with /usr/bin/python3.
Usage: make-play-art.py [--check]
"""
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artfiles  # noqa: E402
import palette  # noqa: E402


def danger_selection():
    image = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i in range(8):
        alpha = 40 + i * 25
        inset = 2 + i
        draw.ellipse([inset, inset, 63 - inset, 63 - inset], outline=palette.ACCENT + (alpha,), width=1)
    return image


def cube_cell():
    size = 32
    base = palette.CUBE_COLOURS[1]
    image = Image.new("RGBA", (size, size), base + (255,))
    draw = ImageDraw.Draw(image)
    bevel = 4
    draw.polygon([(0, 0), (size, 0), (size - bevel, bevel), (bevel, bevel), (bevel, size - bevel), (0, size)],
                 fill=palette.lighter(base) + (255,))
    draw.polygon([(size, size), (0, size), (bevel, size - bevel), (size - bevel, size - bevel),
                  (size - bevel, bevel), (size, 0)], fill=palette.darker(base) + (255,))
    draw.rectangle([0, 0, size - 1, size - 1], outline=palette.OUTLINE + (255,))
    return image


# Where the arcade set-up's last score line stands (its code writes it from (250, 380), its ink on
# rows 385 to 397), 2 px clear of a wrapped first task caption above it. It ends where a six-digit
# score ends (x 389), short of the task rows' names at x 400, which a second row puts beside it.
LAST_SCORE_WELL = [244, 383, 395, 399]


def backdrop():
    image = palette.vertical_gradient((800, 600), palette.lighter(palette.PANEL_LIGHT, 0.55), palette.PANEL_DARK)
    fill = palette.vertical_gradient((760, 360), palette.PANEL_LIGHT, palette.PANEL_DARK)
    mask = Image.new("L", (760, 360), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, 759, 359], radius=16, fill=240)
    image.paste(fill, (20, 62), mask)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([20, 62, 779, 421], radius=16,
                           outline=palette.lighter(palette.PANEL_LIGHT, 0.3) + (255,), width=3)
    draw.rounded_rectangle(LAST_SCORE_WELL, radius=palette.CORNER_RADIUS // 2, fill=palette.OUTLINE + (255,))
    return image


def panel():
    image = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    radius = palette.CORNER_RADIUS * 2
    draw.rounded_rectangle([palette.SHADOW_OFFSET, palette.SHADOW_OFFSET, 255, 255], radius,
                           fill=palette.OUTLINE + (120,))
    draw.rounded_rectangle([0, 0, 253, 253], radius, fill=palette.PANEL_DARK + (225,),
                           outline=palette.lighter(palette.PANEL_LIGHT) + (255,), width=palette.BORDER_WIDTH)
    return image


def panic_button(state):
    red = palette.CUBE_COLOURS[2]
    face = {"normal": red, "over": palette.lighter(red, 0.25), "down": palette.darker(red, 0.25),
            "off": (0x80, 0x80, 0x80)}[state]
    image = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    shift = 2 if state == "down" else 0
    draw.ellipse([4, 6, 92, 94], fill=palette.OUTLINE + (140,))
    draw.ellipse([2 + shift, 2 + shift, 90 + shift, 90 + shift], fill=face + (255,),
                 outline=palette.lighter(face) + (255,), width=palette.BORDER_WIDTH + 1)
    # A burst: the panic clears the top of the board.
    cx, cy = 46 + shift, 46 + shift
    points = []
    for i in range(16):
        r = 30 if i % 2 == 0 else 14
        a = math.pi * 2 * i / 16
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    draw.polygon(points, fill=palette.lighter(palette.ACCENT, 0.2) + (255,))
    return image


def files():
    outputs = {
        "danger_selection.png": danger_selection(),
        "cubic.png": cube_cell(),
        "arcade_back.png": backdrop(),
        "play_panel.png": panel(),
    }
    for state, suffix in (("normal", ""), ("over", "_over"), ("down", "_down"), ("off", "_off")):
        outputs["hud_panic%s.png" % suffix] = panic_button(state)
    return artfiles.under(artfiles.IMAGES, outputs)


if __name__ == "__main__":
    sys.exit(artfiles.main(files, optimize_png=True))
