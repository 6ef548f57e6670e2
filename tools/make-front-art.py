#!/usr/bin/env python3
"""Draws the images of the front-door screens into data/media/images/:

  dialog_back.png        256 x 256 popup frame, drawn in nine slices with the
                         inner edges 19, 32, 229, 212 (keep them in step with
                         the code that draws it)
  dialog_top_marker.png  228 x 66 caption plate over a popup's top edge, nine
                         slices with the inner edges 45, 10, 182, 56
  loading_bar.png        260 x 20 bar of the loading screen
  loading_back.png       800 x 600 picture under the loading bar
  menu_button*.png       220 x 44 menu button: normal, over, pressed, disabled
  key*.png               36 x 36 key of the on-screen keyboard: normal, over, pressed
  name_plate.png         128 x 40 light plate the main menu's player name stands on, drawn in
                         nine slices with the inner edges 12, 12, 116, 28

Run with --check to compare with the committed files.
"""
import sys

from PIL import Image, ImageDraw, ImageFont

import artfiles
import palette
from palette import rgba



PANEL = rgba(palette.PANEL_DARK)
PANEL_EDGE = rgba(palette.lighter(palette.PANEL_LIGHT, 0.3))
OUTLINE = rgba(palette.OUTLINE)
ACCENT = rgba(palette.ACCENT)


def vertical_gradient(image, box, top, bottom):
    left, y0, right, y1 = box
    draw = ImageDraw.Draw(image)
    height = max(1, y1 - y0 - 1)
    for y in range(y0, y1):
        t = (y - y0) / height
        colour = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line([(left, y), (right - 1, y)], fill=colour)


def rounded_mask(size, radius):
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), radius=radius, fill=255)
    return mask


def plate(size, top, bottom, radius, border, edge):
    """A rounded plate with a vertical gradient and a border."""
    fill = Image.new("RGBA", size, (0, 0, 0, 0))
    vertical_gradient(fill, (0, 0, size[0], size[1]), top, bottom)
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    image.paste(fill, (0, 0), rounded_mask(size, radius))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), radius=radius, outline=edge, width=border)
    return image


def dialog_back():
    # The corners (19 wide left, 27 right, 32 high top, 44 bottom) hold only the rounding: no line
    # crosses the panel, so texts and buttons may stand anywhere inside it.
    return plate((256, 256), rgba(palette.PANEL_LIGHT), PANEL, 16, 3, PANEL_EDGE)


def dialog_top_marker():
    # The caption is drawn white over it: a dark plate ringed with the accent.
    return plate((228, 66), rgba(palette.lighter(palette.PANEL_LIGHT, 0.15)), rgba(palette.PANEL_DARK), 22, 3, ACCENT)


def loading_bar():
    image = Image.new("RGBA", (260, 20), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i, colour in enumerate(palette.CUBE_COLOURS[:5] * 3):
        x = 2 + i * 17
        draw.rounded_rectangle((x, 2, x + 14, 17), radius=3, fill=rgba(colour), outline=OUTLINE)
    draw.rectangle((257, 2, 259, 17), fill=rgba(palette.ACCENT))
    return image


def loading_back():
    image = Image.new("RGBA", (800, 600), (255, 255, 255, 255))
    vertical_gradient(image, (0, 0, 800, 600), rgba(palette.PANEL_LIGHT), rgba(palette.PANEL_DARK))
    draw = ImageDraw.Draw(image)
    # A small pile of cubes and the title.
    for row in range(3):
        for col in range(3 - row):
            colour = palette.CUBE_COLOURS[(row * 2 + col) % 6]
            x = 340 + col * 40 + row * 20
            y = 300 - row * 40
            draw.rectangle((x, y, x + 36, y + 36), fill=rgba(colour), outline=OUTLINE, width=2)
    font = ImageFont.truetype(palette.FONT_BOLD, 64)
    draw.text((400, 130), "Quillmere", font=font, fill=rgba(palette.TEXT), anchor="mm")
    draw.rounded_rectangle((262, 456, 538, 490), radius=8, outline=PANEL_EDGE, width=2)
    return image


def menu_button(state):
    # Texts stay white on every state (an image button draws its text in its normal colour), so
    # every plate is dark enough for them: over is a lighter plate ringed with the accent, pressed
    # a deep accent, disabled a dim plate under light grey text.
    tops = {"normal": palette.lighter(palette.PANEL_LIGHT, 0.2), "over": palette.lighter(palette.PANEL_LIGHT, 0.3),
            "pressed": palette.darker(palette.ACCENT, 0.3), "disabled": palette.darker(palette.PANEL_LIGHT, 0.25)}
    top = tops[state]
    bottom = palette.darker(top, 0.35)
    edge = rgba(palette.ACCENT) if state == "over" else OUTLINE
    return plate((220, 44), rgba(top), rgba(bottom), 12, 2, edge)


def key(state):
    # The menu button's plates in a key's size: white letters read on each.
    tops = {"normal": palette.lighter(palette.PANEL_LIGHT, 0.2), "over": palette.lighter(palette.PANEL_LIGHT, 0.3),
            "pressed": palette.darker(palette.ACCENT, 0.3)}
    top = tops[state]
    edge = rgba(palette.ACCENT) if state == "over" else OUTLINE
    return plate((36, 36), rgba(top), rgba(palette.darker(top, 0.35)), 6, 2, edge)


def name_plate():
    # Light, so the name's dark text reads on it over any sky.
    return plate((128, 40), (0xF6, 0xF2, 0xE4, 255), (0xDC, 0xD6, 0xC2, 255), 10, 2, OUTLINE)


def images():
    result = {
        "name_plate.png": name_plate(),
        "dialog_back.png": dialog_back(),
        "dialog_top_marker.png": dialog_top_marker(),
        "loading_bar.png": loading_bar(),
        "loading_back.png": loading_back(),
    }
    for state in ("normal", "over", "pressed", "disabled"):
        suffix = "" if state == "normal" else "_" + state
        result["menu_button%s.png" % suffix] = menu_button(state)
    for state in ("normal", "over", "pressed"):
        suffix = "" if state == "normal" else "_" + state
        result["key%s.png" % suffix] = key(state)
    return result


if __name__ == "__main__":
    sys.exit(artfiles.main(lambda: artfiles.under(artfiles.IMAGES, images())))
