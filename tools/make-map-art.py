#!/usr/bin/env python3
"""Draws the world map and its popups' pictures, and writes the map's layout.

The places fixed in the code come first (PAGE_OFFSETS, BRIDGES: the same
numbers as game/screens/FMapDlg.cpp and FMapArt.h); the map picture, the
bridges and the layout of "map_dialog.xml" are drawn from them, so the cubes
stand on their islands and the bridges fill the gaps between them.

Out, in data/media/images/:
  map_world.png          the map picture, 1504 x 1144: sea, one island per world
  cbutton0..5, cbutton8  the cube state images (closed; open with 0..3 tasks done; two spares)
  map_light              the glow over the cube under the mouse
  pedestal_bronze, _silver, _golden, _grey; lava_bridge, rainbow_bridge, green_bridge,
  earth_bridge; mountain_sun; map_arrow_up/down/left/right; map_play, map_play_off; map_button;
  map_jump; map_compass
  task_time, task_cube, task_color_cube, task_score, task_cubes_xtime_combo,
  task_cubes_combo, task_color_cubes_combo, task_combo, task_color_combo,
  task_color_cubes_xtime_combo, task_sequence; task_completed, task_locked;
  task_sequence_example  the colour-order task's popups' example order
  task_button, task_button_off (the level description's task plate, and a locked task's)
and data/media/dialogs/map_dialog.xml, data/media/backgrounds/map.xml.

Run from anywhere: /usr/bin/python3 tools/make-map-art.py [--check]
"""
import importlib
import math
import sys

from PIL import Image, ImageDraw, ImageFilter

import artfiles
import palette
from palette import rgba

# The cube glyphs the fonts write a colour order with.
fonts = importlib.import_module("make-fonts")


# ---- Places fixed in the code -------------------------------------------------
# Where the map picture stands on each page (FMapDlg): even pages show worlds 1-2, 3-4, 5-6, 7-8.
PAGE_OFFSETS = [(-3, -540), (-3, -300), (-3, 0), (-300, 0), (-700, 0), (-700, -300), (-700, -540), (-450, -540)]
# Top-left corners of the bridges on the picture (FMapArt.h): lava, rainbow, green, earth.
BRIDGES = [(73, 302), (589, 111), (1172, 342), (574, 882)]

MAP_SIZE = (1504, 1144)
CUBE = 48
# A world's half of its page on the screen: cubes in a 3 x 3 snake, then its award and pedestal.
HALF_X = (30, 420)
CUBE_COLUMNS = (10, 120, 230)
CUBE_ROWS = (50, 150, 250)
PEDESTAL = (290, 150, 64, 80)   # x from the half's left, y, width, height
AWARD = (298, 60, 48, 48)
# Where the next pair's island begins right of the cubes (worlds 2 and 4: the pages of worlds 5-8 start
# 700 pixels on, not 800), the award and the pedestal stand side by side under the first two columns,
# on a tab of the island that clears the "down" arrow and the earth bridge's channel.
PEDESTAL_UNDER = (14, 306, 64, 80)
AWARD_UNDER = (86, 322, 48, 48)
# An island's edge around its cubes: left, top, right, bottom.
ISLAND_MARGINS = (28, 34, 24, 30)
ISLAND_RADIUS = 40
TAB_RADIUS = 20

# Bridge sizes: lava and green run down between the pairs above each other, rainbow and earth across.
BRIDGE_SIZES = [(60, 250), (240, 30), (60, 210), (260, 30)]

WORLD_COLOURS = [(0x6F, 0xB5, 0x4E), (0xC9, 0xA8, 0x5C), (0x4E, 0x9F, 0x8F), (0xA0, 0x7A, 0xC2),
                 (0xD9, 0x8A, 0x4A), (0x7A, 0xA8, 0xD8), (0xB8, 0x5A, 0x5A), (0xE0, 0xD2, 0x7A)]
SEA = (0x2A, 0x5C, 0x8C)


def page_of(world):
    return ((world - 1) // 2) * 2


def half_of(world):
    return (world - 1) % 2


def screen_to_map(page, x, y):
    """A point of the screen on a page, on the map picture."""
    ox, oy = PAGE_OFFSETS[page]
    return x - ox, y - oy


def cube_places(world):
    """The nine cubes' top-left corners on the picture, levels 1..9 in a snake."""
    places = []
    for row in range(3):
        columns = CUBE_COLUMNS if row % 2 == 0 else tuple(reversed(CUBE_COLUMNS))
        for column in columns:
            places.append(screen_to_map(page_of(world), HALF_X[half_of(world)] + column, CUBE_ROWS[row]))
    return places


def place(world, box):
    x, y, w, h = box
    mx, my = screen_to_map(page_of(world), HALF_X[half_of(world)] + x, y)
    return mx, my, w, h


def cubes_box(world):
    """The box around the world's cubes: left, top, right, bottom."""
    places = cube_places(world)
    xs = [p[0] for p in places]
    ys = [p[1] for p in places]
    return min(xs), min(ys), max(xs) + CUBE, max(ys) + CUBE


def body(world):
    """The island's main part around the cubes and, beside them, the award and the pedestal."""
    left, top, right, bottom = cubes_box(world)
    if not slots_under(world):
        px, _, pw, _ = place(world, PEDESTAL)
        right = max(right, px + pw)
    return left - ISLAND_MARGINS[0], top - ISLAND_MARGINS[1], right + ISLAND_MARGINS[2], bottom + ISLAND_MARGINS[3]


def slots_under(world):
    """Whether another world's island begins where the pedestal would stand beside the cubes."""
    px, _, pw, _ = place(world, PEDESTAL)
    left, top, _, bottom = cubes_box(world)
    for other in range(1, 9):
        other_left, other_top, _, other_bottom = cubes_box(other)
        beside = other_left > left and other_top < bottom and other_bottom > top
        if beside and other_left - ISLAND_MARGINS[0] < px + pw:
            return True
    return False


def slot_places(world):
    """The award's and the pedestal's boxes on the picture: (x, y, width, height) each."""
    if slots_under(world):
        return place(world, AWARD_UNDER), place(world, PEDESTAL_UNDER)
    return place(world, AWARD), place(world, PEDESTAL)


def island_shapes(world):
    """The island as boxes with their corner radius: its body, and the tab under it that holds the
    award and the pedestal when they stand under the cubes (square at the top, where it joins the body)."""
    left, top, right, bottom = body(world)
    shapes = [((left, top, right, bottom), ISLAND_RADIUS, False)]
    if slots_under(world):
        boxes = slot_places(world)
        tab_left = min(b[0] for b in boxes) - 10
        tab_right = max(b[0] + b[2] for b in boxes) + 10
        tab_bottom = max(b[1] + b[3] for b in boxes) + 10
        shapes.append(((tab_left, bottom - 20, tab_right, tab_bottom), TAB_RADIUS, True))
    return shapes


def fill_shape(draw, box, radius, square_top, colour):
    draw.rounded_rectangle(box, radius, fill=colour)
    if square_top:
        draw.rectangle((box[0], box[1], box[2], box[3] - radius), fill=colour)


def inset(box, d):
    return box[0] + d, box[1] + d, box[2] - d, box[3] - d


# ---- Pictures -------------------------------------------------------------------

def draw_map():
    image = Image.new("RGBA", MAP_SIZE, rgba(SEA))
    draw = ImageDraw.Draw(image)
    # Gentle waves.
    for y in range(10, MAP_SIZE[1], 36):
        for x in range((y // 36) % 2 * 30, MAP_SIZE[0], 60):
            draw.arc((x, y, x + 24, y + 10), 200, 340, fill=rgba(palette.lighter(SEA, 0.25)), width=2)
    # The gaps the bridges fill: a darker channel under each, the islands over its ends.
    for (x, y), (w, h) in zip(BRIDGES, BRIDGE_SIZES):
        draw.rectangle((x - 4, y - 4, x + w + 4, y + h + 4), fill=rgba(palette.darker(SEA, 0.2)))
    for world in range(1, 9):
        places = cube_places(world)
        colour = WORLD_COLOURS[world - 1]
        shapes = island_shapes(world)
        # Shadow, then the outline's colour over the whole island and the ground inside it: the body and
        # its tab make one island with one edge.
        for box, radius, square_top in shapes:
            fill_shape(draw, (box[0] + 6, box[1] + 8, box[2] + 6, box[3] + 8), radius, square_top,
                       rgba(palette.darker(SEA, 0.3)))
        for box, radius, square_top in shapes:
            fill_shape(draw, box, radius, square_top, rgba(palette.darker(colour, 0.4)))
        for box, radius, square_top in shapes:
            fill_shape(draw, inset(box, 4), radius - 4, square_top, rgba(palette.lighter(colour, 0.15)))
        # The path from level to level.
        centres = [(x + CUBE // 2, y + CUBE // 2) for x, y in places]
        draw.line(centres, fill=rgba(palette.lighter(colour, 0.6)), width=10, joint="curve")
        for cx, cy in centres:
            draw.ellipse((cx - 30, cy - 30, cx + 30, cy + 30), fill=rgba(palette.darker(colour, 0.15)))
    return image


def draw_cube(fill, mark=None, edge=None):
    image = Image.new("RGBA", (CUBE, CUBE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    edge = edge or palette.darker(fill, 0.45)
    draw.rounded_rectangle((2, 2, CUBE - 3, CUBE - 3), 8, fill=rgba(fill), outline=rgba(edge), width=3)
    draw.polygon([(6, 6), (CUBE - 7, 6), (CUBE - 14, 16), (13, 16)], fill=rgba(palette.lighter(fill, 0.45)))
    if mark:
        mark(draw)
    return image


def stars(count, colour):
    def mark(draw):
        for i in range(count):
            cx = CUBE // 2 + (i - (count - 1) / 2) * 13
            cy = 31
            points = []
            for k in range(10):
                r = 6 if k % 2 == 0 else 2.6
                a = -math.pi / 2 + k * math.pi / 5
                points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
            draw.polygon(points, fill=rgba(colour), outline=rgba(palette.OUTLINE))
    return mark


def padlock(draw, size, x0, y0, colour=(0xD0, 0xD0, 0xD0)):
    s = size / 32.0
    draw.arc((x0 + 9 * s, y0 + 3 * s, x0 + 23 * s, y0 + 19 * s), 180, 360, fill=rgba(palette.OUTLINE), width=int(4 * s))
    draw.rounded_rectangle((x0 + 6 * s, y0 + 12 * s, x0 + 26 * s, y0 + 29 * s), int(3 * s), fill=rgba(colour),
                           outline=rgba(palette.OUTLINE), width=2)
    draw.ellipse((x0 + 14 * s, y0 + 17 * s, x0 + 18 * s, y0 + 21 * s), fill=rgba(palette.OUTLINE))


def draw_cubes():
    bronze, silver, gold = (0xCD, 0x7F, 0x32), (0xD8, 0xD8, 0xE0), (0xFF, 0xD7, 0x00)
    open_fill = palette.CUBE_COLOURS[1]
    return {
        "cbutton0.png": draw_cube((0x80, 0x84, 0x8C), lambda d: padlock(d, 26, 11, 15)),
        "cbutton1.png": draw_cube(open_fill),
        "cbutton2.png": draw_cube(open_fill, stars(1, bronze)),
        "cbutton3.png": draw_cube(open_fill, stars(2, silver)),
        "cbutton4.png": draw_cube(palette.ACCENT, stars(3, gold)),
        "cbutton5.png": draw_cube(palette.ACCENT, stars(3, (0xFF, 0xFF, 0xFF))),
        "cbutton8.png": draw_cube(palette.CUBE_COLOURS[4], stars(3, gold)),
    }


def draw_light():
    size = CUBE
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - size / 2 + 0.5, y - size / 2 + 0.5) / (size / 2)
            a = max(0.0, 1.0 - d) ** 1.5
            pixels[x, y] = (255, 255, 220, int(200 * a))
    return image


def draw_pedestal(colour, alpha=255):
    w, h = PEDESTAL[2], PEDESTAL[3]
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    dark = rgba(palette.darker(colour, 0.4), alpha)
    draw.polygon([(8, h - 4), (w - 9, h - 4), (w - 16, h - 22), (15, h - 22)], fill=rgba(colour, alpha), outline=dark)
    draw.rectangle((20, 26, w - 21, h - 22), fill=rgba(palette.lighter(colour, 0.2), alpha), outline=dark)
    draw.rectangle((12, 18, w - 13, 28), fill=rgba(colour, alpha), outline=dark)
    draw.ellipse((24, 2, w - 25, 18), fill=rgba(palette.lighter(colour, 0.5), alpha), outline=dark)
    return image


def draw_bridge(kind, size):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    vertical = h > w
    length = h if vertical else w
    for i in range(0, length, 12):
        if kind == "rainbow":
            colour = palette.CUBE_COLOURS[(i // 12) % 6]
        elif kind == "lava":
            colour = (0xE0, 0x50 + (i * 3) % 80, 0x20)
        elif kind == "green":
            colour = palette.darker(palette.CUBE_COLOURS[0], 0.1 * ((i // 12) % 3))
        else:
            colour = (0x8B - (i // 12) % 2 * 20, 0x5A, 0x2B)
        box = (2, i, w - 3, min(h - 1, i + 10)) if vertical else (i, 2, min(w - 1, i + 10), h - 3)
        draw.rectangle(box, fill=rgba(colour), outline=rgba(palette.OUTLINE))
    return image


def draw_sun():
    size = 128
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for k in range(12):
        a = k * math.pi / 6
        draw.line((64 + 36 * math.cos(a), 64 + 36 * math.sin(a), 64 + 60 * math.cos(a), 64 + 60 * math.sin(a)),
                  fill=rgba((0xFF, 0xC8, 0x3C)), width=6)
    draw.ellipse((28, 28, 100, 100), fill=rgba((0xFF, 0xDC, 0x50)), outline=rgba((0xF0, 0x90, 0x20)), width=4)
    return image


def draw_arrow(direction):
    size = 44
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((1, 1, size - 2, size - 2), fill=rgba(palette.PANEL_DARK, 220), outline=rgba(palette.ACCENT), width=3)
    up = [(22, 9), (35, 28), (9, 28)]
    turns = {"up": 0, "right": 1, "down": 2, "left": 3}[direction]
    points = up
    for _ in range(turns):
        points = [(size - 1 - y, x) for x, y in points]
    draw.polygon(points, fill=rgba(palette.ACCENT))
    return image


def draw_plate(size, fill, edge, radius=12):
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), radius, fill=rgba(fill), outline=rgba(edge), width=3)
    draw.rounded_rectangle((6, 5, size[0] - 7, size[1] // 2), radius - 4, fill=rgba(palette.lighter(fill, 0.2)))
    return image


def draw_compass():
    size = 64
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 2, 61, 61), fill=rgba((0xF2, 0xE6, 0xC8), 230), outline=rgba(palette.OUTLINE), width=2)
    draw.polygon([(32, 6), (38, 32), (32, 58), (26, 32)], fill=rgba((0xC0, 0x30, 0x30)))
    draw.polygon([(6, 32), (32, 26), (58, 32), (32, 38)], fill=rgba(palette.PANEL_DARK))
    return image


# ---- Task icons ---------------------------------------------------------------------

ICON = 40


def icon_base(draw_fn):
    image = Image.new("RGBA", (ICON, ICON), (0, 0, 0, 0))
    draw_fn(ImageDraw.Draw(image))
    return image


def small_cube(draw, x, y, s, colour=(0xF0, 0xF0, 0xF0)):
    draw.rectangle((x, y, x + s, y + s), fill=rgba(colour), outline=rgba(palette.OUTLINE))


def draw_task_icons():
    white = (0xF0, 0xF0, 0xF0)

    def clock(d):
        d.ellipse((3, 3, 36, 36), fill=rgba(white), outline=rgba(palette.OUTLINE), width=3)
        d.line((20, 20, 20, 9), fill=rgba(palette.OUTLINE), width=3)
        d.line((20, 20, 29, 24), fill=rgba(palette.OUTLINE), width=3)

    def cube(d):
        small_cube(d, 8, 8, 24)

    def cubes(d):
        for x, y in ((4, 18), (20, 18), (12, 4)):
            small_cube(d, x, y, 15)

    def score(d):
        d.ellipse((4, 4, 35, 35), fill=rgba((0xFF, 0xD7, 0x00)), outline=rgba(palette.OUTLINE), width=2)
        d.text((14, 12), "$", fill=rgba(palette.OUTLINE))

    def combo(d):
        for i in range(3):
            small_cube(d, 3 + i * 12, 24 - i * 9, 12)

    def xtime(d):
        for x, y in ((3, 22), (14, 22), (25, 22), (9, 8), (21, 8)):
            small_cube(d, x, y, 11)

    def sequence(d):
        for i, colour in enumerate(palette.CUBE_COLOURS[:3]):
            small_cube(d, 2 + i * 13, 13, 11, colour)

    icons = {
        "task_time.png": clock, "task_cube.png": cube, "task_color_cube.png": cube, "task_score.png": score,
        "task_cubes_xtime_combo.png": xtime, "task_color_cubes_xtime_combo.png": xtime,
        "task_cubes_combo.png": cubes, "task_color_cubes_combo.png": cubes, "task_combo.png": combo,
        "task_color_combo.png": combo, "task_sequence.png": sequence,
    }
    return {name: icon_base(fn) for name, fn in icons.items()}


# The colour-order task's popups show an order as the head-up display writes one, the cube glyphs side by
# side (red, yellow, magenta: an example, not a level's order), drawn for a line of EXAMPLE_LINE pixels so
# that they read at a glance; a gap parts the cubes, which at this size would look joined.
EXAMPLE_ORDER = [2, 3, 4]
EXAMPLE_LINE = 80
EXAMPLE_GAP = 8
EXAMPLE_TOP = 46  # in the popup, below its caption


def draw_sequence_example():
    cells = [fonts.cube_cell(colour, EXAMPLE_LINE) for colour in EXAMPLE_ORDER]
    # Only the cube's rows of each glyph: the rest of its line is blank.
    _, top, _, bottom = cells[0].getchannel("A").getbbox()
    width = sum(cell.size[0] for cell in cells) + EXAMPLE_GAP * (len(cells) - 1)
    image = Image.new("RGBA", (width, bottom - top), (0, 0, 0, 0))
    x = 0
    for cell in cells:
        image.alpha_composite(cell.crop((0, top, cell.size[0], bottom)), (x, 0))
        x += cell.size[0] + EXAMPLE_GAP
    return image


def draw_marks():
    done = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    d = ImageDraw.Draw(done)
    d.ellipse((1, 1, 30, 30), fill=rgba((0x3C, 0xA0, 0x3C)), outline=rgba(palette.OUTLINE), width=2)
    d.line([(8, 16), (14, 23), (24, 9)], fill=rgba((0xFF, 0xFF, 0xFF)), width=4)
    locked = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    padlock(ImageDraw.Draw(locked), 32, 0, 0, palette.ACCENT)
    return {"task_completed.png": done, "task_locked.png": locked}


def draw_images():
    images = {"map_world.png": draw_map(), "map_light.png": draw_light(), "mountain_sun.png": draw_sun(),
              "map_compass.png": draw_compass()}
    images.update(draw_cubes())
    images["pedestal_bronze.png"] = draw_pedestal((0xCD, 0x7F, 0x32))
    images["pedestal_silver.png"] = draw_pedestal((0xC8, 0xC8, 0xD2))
    images["pedestal_golden.png"] = draw_pedestal((0xFF, 0xD0, 0x20))
    images["pedestal_grey.png"] = draw_pedestal((0x90, 0x90, 0x90))
    for name, kind, size in zip(("lava_bridge", "rainbow_bridge", "green_bridge", "earth_bridge"),
                                ("lava", "rainbow", "green", "earth"), BRIDGE_SIZES):
        images[name + ".png"] = draw_bridge(kind, size)
    for direction in ("up", "down", "left", "right"):
        images["map_arrow_%s.png" % direction] = draw_arrow(direction)
    images["map_play.png"] = draw_plate((180, 56), palette.ACCENT, palette.darker(palette.ACCENT, 0.5), 16)
    # While the map plays its opening animations "play" waits, dimmed; its dark text still reads.
    images["map_play_off.png"] = draw_plate((180, 56), (0xB4, 0xAE, 0x9E), (0x7A, 0x74, 0x66), 16)
    images["map_button.png"] = draw_plate((170, 40), palette.PANEL_LIGHT, palette.OUTLINE)
    images["map_jump.png"] = draw_plate((140, 60), palette.PANEL_LIGHT, palette.ACCENT)
    # A plain dark card: the chosen one glows brighter, and its white texts must still read then.
    card = Image.new("RGBA", (200, 170), (0, 0, 0, 0))
    ImageDraw.Draw(card).rounded_rectangle((0, 0, 199, 169), 12, fill=rgba(palette.PANEL_DARK),
                                           outline=rgba(palette.lighter(palette.PANEL_LIGHT, 0.4)), width=3)
    images["task_button.png"] = card
    # A locked task's card: darker, its edge sunk into the panel.
    locked = Image.new("RGBA", (200, 170), (0, 0, 0, 0))
    ImageDraw.Draw(locked).rounded_rectangle((0, 0, 199, 169), 12, fill=rgba(palette.darker(palette.PANEL_DARK, 0.45)),
                                             outline=rgba(palette.PANEL_LIGHT), width=3)
    images["task_button_off.png"] = locked
    images.update(draw_task_icons())
    images.update(draw_marks())
    images["task_sequence_example.png"] = draw_sequence_example()
    return images


# ---- Layout -------------------------------------------------------------------------

def map_dialog():
    white = ('<textureColors>' + ''.join('<color state="%s" r="255" g="255" b="255" a="255"/>' % state for state in
             ("normal", "disabled", "hidden", "focus", "mouseover", "pressed")) + '</textureColors>')
    lines = ['<class classname="FMapDlg" name="MapDlg" x="0" y="0" width="800" height="600" exclusive_draw="1">',
             '  <!-- Made by tools/make-map-art.py. Cubes, awards, pedestals and bg_img stand in map picture',
             '       coordinates (award and pedestal y divided by 1.1); the map moves them to the page shown. -->',
             '  <default_elements>',
             '    <element control="button" subelem="button_back">' + white + '</element>',
             '    <element control="button" subelem="button_main">' + white + '</element>',
             '    <element control="image_holder" subelem="static_main">',
             '      <textureColors><color state="normal" r="255" g="255" b="255" a="255"/></textureColors>',
             '    </element>',
             '  </default_elements>']

    def image_button(name, event, x, y, w, h, images, text=None, dark_text=False):
        """images: the normal picture, or (normal, over, pressed, disabled)."""
        attrs = 'name="%s" event="%s" x="%d" y="%d" width="%d" height="%d"' % (name, event, x, y, w, h)
        if text:
            attrs += ' text="%s"' % text
        lines.append('  <class classname="CKEMUIImageButton" %s>' % attrs)
        kinds = ("normal", "over", "pressed", "disabled")
        pictures = images if isinstance(images, tuple) else (images, images, images)
        lines.append('    ' + ''.join('<image type="%s" name="%s"/>' % pair for pair in zip(kinds, pictures)))
        if dark_text:
            lines.append('    <elements><element control="image_button" subelem="image_button_main"><fontColors>' +
                         ''.join('<color state="%s" r="35" g="47" b="74" a="255"/>' % state
                                 for state in ("normal", "disabled", "focus", "mouseover", "pressed")) +
                         '</fontColors></element></elements>')
        lines.append('  </class>')

    # Front first: the arrows, the play button and the menu buttons over the map.
    image_button("up", "up", 378, 2, 44, 44, "map_arrow_up")
    image_button("down", "down", 378, 350, 44, 44, "map_arrow_down")
    image_button("left", "left", 2, 290, 44, 44, "map_arrow_left")
    image_button("right", "right", 754, 290, 44, 44, "map_arrow_right")
    # "play" is the one accent button of the game, in dark text; the others have the menu's look.
    image_button("play", "play", 600, 480, 180, 56, ("map_play", "map_play", "map_play", "map_play_off"), "Play",
                 dark_text=True)
    menu = ("menu_button", "menu_button_over", "menu_button_pressed", "menu_button_disabled")
    image_button("main_menu", "back_to_main", 20, 550, 170, 40, menu, "Menu")
    image_button("results", "highscores_dialog", 200, 550, 170, 40, menu, "My results")
    for i in range(1, 9):
        x = 90 + (i - 1) % 4 * 160
        y = 120 + (i - 1) // 4 * 100
        lines.append('  <class classname="CKEMUIButton" name="D%d" event="jump" text="World %d" x="%d" y="%d" '
                     'width="140" height="60" visible="0">' % (i, i, x, y))
        lines.append('    <elements><element control="button" subelem="button_back"><texture name="map_jump"/>'
                     '</element></elements>')
        lines.append('  </class>')
    # The screen pulses this label up to a quarter larger from its left edge.
    lines.append('  <class classname="CKEMUIStatic" name="task_in_world" x="20" y="400" width="680" height="30" '
                 'align="left"/>')
    lines.append('  <class classname="CKEMUIStatic" name="info1" x="20" y="436" width="560" height="40" '
                 'align="left"/>')
    for world in range(1, 9):
        for level, (x, y) in enumerate(cube_places(world), start=1):
            lines.append('  <class classname="CKEMUIButton" name="W%dLevel%d" event="cube" x="%d" y="%d" '
                         'width="%d" height="%d" need_sound="1"/>' % (world, level, x, y, CUBE, CUBE))
    for world in range(1, 9):
        for prefix, (x, y, w, h) in zip(("ach", "ped"), slot_places(world)):
            image = "pedestal_grey" if prefix == "ped" else "award%d" % (world - 1)
            lines.append('  <class classname="CKEMUIImageHolder" name="%s%d" x="%d" y="%.1f" width="%d" height="%d">'
                         '<texture name="%s"/></class>' % (prefix, world - 1, x, y / 1.1, w, h, image))
    lines.append('  <class classname="CKEMUIImageHolder" name="bg_img" x="333" y="840" width="64" height="64">'
                 '<texture name="map_compass"/></class>')
    lines.append('</class>')
    return "\n".join(lines) + "\n"


def map_background():
    # The file's first node must be the "background" element: no declaration or comment before it.
    return ('<background>\n'
            '  <!-- Made by tools/make-map-art.py: the world map picture; the map draws it at its page offset. -->\n'
            '  <layer level="0" x="0" y="0" width="%d" height="%d">\n'
            '    <texture name="map_world"/>\n'
            '  </layer>\n'
            '</background>\n' % MAP_SIZE)


# The help popup of each task kind ("task_dialogs.ini" names them; the level files name them too
# as the popup before a kind's first play). "goto_game" closes the help, or plays the level when
# the popup came before play.
TASK_KINDS = ["time", "cubes", "scores", "lines", "perfects", "match", "combos", "xcombo", "match_count", "sequence"]
TASK_ICONS = ["task_time", "task_cube", "task_score", "", "", "task_cubes_xtime_combo", "task_cubes_combo",
              "task_combo", "task_cubes_xtime_combo", "task_sequence"]


def task_popup(index, root, name, caption, note, buttons):
    """A task kind's popup: its caption, the kind's text and icon, and the buttons (class, name, event, text, x)."""
    kind = TASK_KINDS[index]
    icon = TASK_ICONS[index]
    lines = ['<class classname="%s" name="%s" x="150" y="150" width="500" height="300" show_cap="1" '
             'cap_id="%s" to="trans_pop_in.xml" back_from="trans_pop_out.xml">' % (root, name, caption),
             '  <!-- Made by tools/make-map-art.py: %s "%s" task. -->' % (note, kind)]
    for cls, button, event, text, x in buttons:
        lines.append('  <class classname="%s" name="%s" event="%s" text_id="%s" x="%d" y="225" width="180" '
                     'height="44"/>' % (cls, button, event, text, x))
    # The text (two or three lines) starts a third of the way down, over the buttons. The colour-order
    # kind shows an example order above it, in the middle under the caption, and its longer text moves
    # down under the picture and widens.
    text_y, text_width = 140, 380
    if kind == "sequence":
        width, height = draw_sequence_example().size
        lines.append('  <class classname="CKEMUIImageHolder" name="example" x="%d" y="%d" width="%d" height="%d">'
                     '<texture name="task_sequence_example"/></class>' % (250 - width // 2, EXAMPLE_TOP, width, height))
        text_y, text_width = 158, 460
    lines.append('  <class classname="CKEMUIStatic" name="desc" text_id="task_help_%s" x="250" y="%d" width="%d" '
                 'height="110" wrap="1" align="center"/>' % (kind, text_y, text_width))
    if icon:
        lines.append('  <class classname="CKEMUIImageHolder" name="icon" x="20" y="40" width="40" height="40">'
                     '<texture name="%s"/></class>' % icon)
    lines.append('</class>')
    return "\n".join(lines) + "\n"


def task_help(index):
    return task_popup(index, "FConfirmDlg", "TaskHelp", "task_help_cap", "what is asked by a",
                      [("CKEMUIButton", "goto_game", "goto_game", "task_help_ok", 160)])


def task_intro(index):
    """The popup before the first play of a kind: the same text, and "next_quest" plays the chosen task."""
    return task_popup(index, "FTaskDlg", "TaskIntro", "task_intro_cap", "comes before the first play of a",
                      [("CKEMUIButton", "next_quest", "next_quest", "task_intro_play", 280),
                       ("CKEMUINavButton", "back", "back", "task_intro_later", 40)])


def files():
    made = artfiles.under(artfiles.IMAGES, draw_images())
    made[artfiles.DIALOGS + "/map_dialog.xml"] = map_dialog()
    made[artfiles.BACKGROUNDS + "/map.xml"] = map_background()
    for index, kind in enumerate(TASK_KINDS):
        made[artfiles.DIALOGS + "/task_%s.xml" % kind] = task_help(index)
        made[artfiles.DIALOGS + "/task_%s_intro.xml" % kind] = task_intro(index)
    return made


if __name__ == "__main__":
    sys.exit(artfiles.main(files))
