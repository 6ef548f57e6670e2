"""The one palette and set of measures every image script of the game draws with.

Cube colours are in the game's colour index order: 0 green, 1 blue, 2 red,
3 yellow, 4 magenta, 5 white (tools/make-cube-textures.sh draws its tiles from them).
"""

CUBE_COLOURS = [
    (0x3C, 0xC8, 0x3C),  # green
    (0x3C, 0x64, 0xE6),  # blue
    (0xE6, 0x3C, 0x3C),  # red
    (0xF0, 0xDC, 0x32),  # yellow
    (0xDC, 0x3C, 0xDC),  # magenta
    (0xF0, 0xF0, 0xF0),  # white
]

PANEL_DARK = (0x23, 0x2F, 0x4A)
PANEL_LIGHT = (0x3E, 0x52, 0x7C)
ACCENT = (0xF5, 0xB7, 0x31)
TEXT = (0xFF, 0xFF, 0xFF)
OUTLINE = (0x10, 0x14, 0x22)

CORNER_RADIUS = 8
BORDER_WIDTH = 2
SHADOW_OFFSET = 2

# The free TrueType family the fonts and any text baked into images come from
# (Debian's fonts-dejavu-core).
FONT_FOLDER = "/usr/share/fonts/truetype/dejavu"
FONT_REGULAR = FONT_FOLDER + "/DejaVuSans.ttf"
FONT_BOLD = FONT_FOLDER + "/DejaVuSans-Bold.ttf"


def rgba(colour, alpha=255):
    """The colour (its first three parts) with the alpha, as Pillow takes it."""
    return tuple(colour[:3]) + (alpha,)


def lighter(colour, amount=0.35):
    return tuple(int(c + (255 - c) * amount) for c in colour)


def darker(colour, amount=0.35):
    return tuple(int(c * (1.0 - amount)) for c in colour)


def vertical_gradient(size, top, bottom):
    """An opaque RGBA image of the size that runs from colour top to colour bottom."""
    from PIL import Image, ImageDraw

    w, h = size
    image = Image.new("RGBA", size)
    draw = ImageDraw.Draw(image)
    for y in range(h):
        t = y / max(1, h - 1)
        colour = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line([(0, y), (w - 1, y)], fill=colour + (255,))
    return image
