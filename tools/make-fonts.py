#!/usr/bin/python3
"""Renders the game's bitmap fonts from DejaVu Sans into ".fnt" files and glyph pages.

A ".fnt" file is 1024 records of 156 bytes (159744 bytes), little-endian:
texture name [128] (zero-terminated, an empty name ends the list), u32 x, y,
width, height of the glyph in that texture, u8 character, 11 bytes zero.
Record 0 is the space: its width is the space's, its height the line height.
Every glyph's rectangle is its advance wide (more where the ink reaches past
it) and one line high, so the engine can place glyphs side by side without
kerning.

Characters are the printable part of ISO-8859-1 (32-126 and 160-255), the
game's code page. The fonts that write texts with the colour-order task's
order in them (the head-up display's "newf_cubes_r.fnt" and the interface's)
add the cube glyphs 127-132, each one line high and sized to its font, so
the order reads in any of them. Glyphs are white (with a dark outline where
the table asks for one), so the colour a text is drawn in tints them; the
cube glyphs are pictures in their own colours, which the engine draws
untinted (engine/CKEMFont.h). Pages are at most 256 x 256 and go to
media/images/fonts/ (glyph textures are looked up as images); the fonts and
"spacing.ini" go to media/fonts/.

Usage: make-fonts.py [--check]
"""
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artfiles  # noqa: E402
import palette  # noqa: E402

PAGE = 256
PAD = 1  # blank pixels around every cell, so filtering never reaches a neighbour
RECORDS = 1024
RECORD_SIZE = 156
NAME_SIZE = 128

# file name, TrueType file, pixel size, outline width, cube glyphs, letter spacing
FONTS = [
    ("score.fnt", palette.FONT_BOLD, 20, 2, False, 0),
    ("font_72end_ready.png.fnt", palette.FONT_BOLD, 72, 3, False, 0),
    ("font_14_end.fnt", palette.FONT_BOLD, 20, 1, False, 0),
    ("newf_cubes_r.fnt", palette.FONT_BOLD, 16, 1, True, 0),
    ("arial_black_16.fnt", palette.FONT_BOLD, 16, 1, True, 0),
    ("ui_14.fnt", palette.FONT_REGULAR, 14, 0, True, 0),
    ("ui_18.fnt", palette.FONT_REGULAR, 18, 0, True, 0),
    ("caption_24.fnt", palette.FONT_BOLD, 24, 0, True, 0),
]

CODE_PAGE = "iso-8859-1"
CHARACTERS = list(range(33, 127)) + list(range(160, 256))

# Cube glyph characters and the colour each shows (colour index of the palette).
CUBE_GLYPHS = [(127, 1), (128, 2), (129, 3), (130, 5), (131, 4), (132, 0)]


def stem_of(name):
    return name[: -len(".fnt")].replace(".", "_")


class Pages:
    """Shelf packing of cells into 256 x 256 pages."""

    def __init__(self, stem):
        self.stem = stem
        self.images = []
        self.x = self.y = self.shelf = 0

    def place(self, cell):
        w, h = cell.size
        if w + 2 * PAD > PAGE or h + 2 * PAD > PAGE:
            raise ValueError("%s: a glyph of %d x %d does not fit a page" % (self.stem, w, h))
        if not self.images or self.x + w + 2 * PAD > PAGE:
            self.x, self.y, self.shelf = 0, self.y + self.shelf, 0
        if not self.images or self.y + h + 2 * PAD > PAGE:
            self.images.append(Image.new("RGBA", (PAGE, PAGE), (255, 255, 255, 0)))
            self.x = self.y = self.shelf = 0
        x, y = self.x + PAD, self.y + PAD
        self.images[-1].paste(cell, (x, y))
        self.x += w + 2 * PAD
        self.shelf = max(self.shelf, h + 2 * PAD)
        return self.texture_name(len(self.images) - 1), x, y

    def texture_name(self, index):
        return "fonts\\%s_%d.png" % (self.stem, index)

    def file_name(self, index):
        return "%s_%d.png" % (self.stem, index)


def glyph_cell(font, char, outline, line_height):
    text = bytes([char]).decode(CODE_PAGE)
    advance = font.getlength(text)
    left, _, right, _ = font.getbbox(text, anchor="la", stroke_width=outline)
    # The advance, widened only where the ink (with its outline) reaches past it.
    cell_left = min(0, left)
    cell_right = max(int(round(advance)), right)
    cell = Image.new("RGBA", (cell_right - cell_left, line_height), (255, 255, 255, 0))
    ImageDraw.Draw(cell).text((-cell_left, outline), text, font=font, anchor="la", fill=(255, 255, 255, 255),
                              stroke_width=outline, stroke_fill=palette.OUTLINE + (255,))
    return cell


def cube_cell(colour, line_height):
    """A colour's (palette index) cube glyph for lines of the height; tools/make-map-art.py draws the
    colour-order task's example order with it too, larger."""
    # Small enough that the cube task's glyph, drawn 1.5 times as large 15 pixels
    # before its line, stays clear of the line.
    side = max(6, int(round(line_height * 0.45)))
    cell = Image.new("RGBA", (side + 2, line_height), (255, 255, 255, 0))
    draw = ImageDraw.Draw(cell)
    top = (line_height - side) // 2
    box = (1, top, side, top + side - 1)
    rgb = palette.CUBE_COLOURS[colour]
    draw.rectangle(box, fill=rgb + (255,), outline=palette.OUTLINE + (255,))
    # A bevel inside the outline, rim pixels wide: lit at the left and top, shaded at the right and bottom.
    rim = max(1, side // 6)
    inner_left, inner_top, inner_right, inner_bottom = 2, top + 1, side - 1, top + side - 2
    light, dark = palette.lighter(rgb) + (255,), palette.darker(rgb) + (255,)
    draw.rectangle((inner_left, inner_top, inner_left + rim - 1, inner_bottom), fill=light)
    draw.rectangle((inner_left, inner_top, inner_right, inner_top + rim - 1), fill=light)
    draw.rectangle((inner_left + rim, inner_bottom - rim + 1, inner_right, inner_bottom), fill=dark)
    draw.rectangle((inner_right - rim + 1, inner_top + rim, inner_right, inner_bottom), fill=dark)
    return cell


def record(name, x, y, w, h, char):
    raw = name.encode("ascii")
    assert 0 < len(raw) < NAME_SIZE
    return raw.ljust(NAME_SIZE, b"\0") + struct.pack("<IIIIB", x, y, w, h, char) + bytes(11)


FONT_FOLDER = artfiles.MEDIA + "/fonts"  # both folders are the script's alone
PAGE_FOLDER = artfiles.IMAGES + "/fonts"


def make_font(name, ttf, size, outline, cubes, made):
    font = ImageFont.truetype(ttf, size)
    ascent, descent = font.getmetrics()
    line_height = ascent + descent + 2 * outline
    pages = Pages(stem_of(name))
    records = []

    space_width = int(round(font.getlength(" ")))
    texture, x, y = pages.place(Image.new("RGBA", (space_width, line_height), (255, 255, 255, 0)))
    records.append(record(texture, x, y, space_width, line_height, 32))

    cells = [(c, glyph_cell(font, c, outline, line_height)) for c in CHARACTERS]
    if cubes:
        cells += [(c, cube_cell(colour, line_height)) for c, colour in CUBE_GLYPHS]
    for char, cell in sorted(cells, key=lambda item: item[0]):
        texture, x, y = pages.place(cell)
        records.append(record(texture, x, y, cell.size[0], cell.size[1], char))

    data = b"".join(records).ljust(RECORDS * RECORD_SIZE, b"\0")
    assert len(data) == RECORDS * RECORD_SIZE
    made[FONT_FOLDER + "/" + name] = data
    for i, image in enumerate(pages.images):
        made[PAGE_FOLDER + "/" + pages.file_name(i)] = image


def files():
    made = {}
    spacing = ["[spacing]"]
    for name, ttf, size, outline, cubes, letter_spacing in FONTS:
        make_font(name, ttf, size, outline, cubes, made)
        spacing.append("%s=%d" % (name, letter_spacing))
    made[FONT_FOLDER + "/spacing.ini"] = "\n".join(spacing) + "\n"
    return made


if __name__ == "__main__":
    sys.exit(artfiles.main(files, owns=[FONT_FOLDER, PAGE_FOLDER], optimize_png=True))
