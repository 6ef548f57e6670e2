#!/usr/bin/python3
"""Draws the images of the puzzle and zen lists, the level summaries and the
awards screen with Pillow.

Puzzle list: arcade_p1..3 and arcade_w<W>l<L> (256 x 256, one per entry of
arcade.ini): the board the entry plays seen from above, one cube per column of
its footprint (the quest level's first board file, its shape file when it has
one) in the colours its board deals, the first line of a shape file at the top;
arcade_closed (the locked picture), arcade_selection and arcade_focus (frames).
Quest summary: complete_progress (the bar, 256 x 24), line (a medal mark,
4 x 34), the bonus icons bonus_combo, bonus_group, bonus_perfect, bonus_time
(48 x 48) and their gold forms af_combo_2, af_group_2, af_perfect_2,
af_time_2, and the medals medal_bronze, medal_silver, medal_gold (64 x 64).
Awards screen: award0..award13 (the "image" keys of achiev.ini, 48 x 48),
w1/particle (the sparkle, 32 x 32), column_frame and column_fill (the
percentage columns, 40 x 160), col_cube0..5 (a cube per colour), cloud0..2,
ribbon (the master's ribbon), medal_small0..2 (levels by tasks done) and
hint_plate (behind the award hint). Shared: lists_back (800 x 600, the list
and awards screens), bar_trough (behind the summary's bar), hs_line.

Needs Debian's Pillow (tools/install-deps.sh); run with /usr/bin/python3.
It reads the entries and awards from the quest's tables (tools/make-quest.py).
Usage: make-lists-art.py [--check]
"""
import math
import os
import random
import re
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artfiles  # noqa: E402
import palette  # noqa: E402
from palette import rgba  # noqa: E402

BRONZE = (0x93, 0x5E, 0x26)
SILVER = (0xC8, 0xCC, 0xD4)
GOLD = (0xFF, 0xD0, 0x18)


def font(size, bold=True):
    try:
        return ImageFont.truetype(palette.FONT_BOLD if bold else palette.FONT_REGULAR, size)
    except OSError:
        return ImageFont.load_default()


def panel(size, top=palette.PANEL_LIGHT, bottom=palette.PANEL_DARK, radius=palette.CORNER_RADIUS):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    fill = Image.new("RGBA", size)
    draw = ImageDraw.Draw(fill)
    for y in range(h):
        t = y / max(1, h - 1)
        draw.line([(0, y), (w - 1, y)], fill=rgba(tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))))
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=radius, fill=255)
    image.paste(fill, (0, 0), mask)
    ImageDraw.Draw(image).rounded_rectangle([0, 0, w - 1, h - 1], radius=radius, outline=rgba(palette.OUTLINE),
                                            width=palette.BORDER_WIDTH)
    return image


def cube(draw, x, y, s, colour):
    """A cube seen a little from above: top, front and side faces."""
    d = s // 4
    draw.polygon([(x, y + d), (x + d, y), (x + s, y), (x + s - d, y + d)], fill=rgba(palette.lighter(colour)))
    draw.polygon([(x + s - d, y + d), (x + s, y), (x + s, y + s - d), (x + s - d, y + s)],
                 fill=rgba(palette.darker(colour)))
    draw.rectangle([x, y + d, x + s - d, y + s], fill=rgba(colour), outline=rgba(palette.OUTLINE))


def read_ini(path):
    """{section: {key: value}} of an ini file."""
    sections, current = {}, None
    with open(path) as ini:
        for line in ini:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], {})
            elif "=" in line and current is not None:
                key, value = line.split("=", 1)
                current[key.strip()] = value.strip()
    return sections


def game_path(data, name):
    return os.path.join(data, *name.replace("\\", "/").split("/"))


def quest_setting_files(data):
    """{(world, level): setting file} of the quest file."""
    files, world = {}, None
    with open(os.path.join(data, "media", "quest", "1quest.xml")) as quest:
        for line in quest:
            w = re.search(r'<world id="(\d+)"', line)
            if w:
                world = int(w.group(1))
            level = re.search(r'<level id="(\d+)" setting_file="([^"]*)"', line)
            if level and world is not None:
                files[(world, int(level.group(1)))] = level.group(2)
    return files


def footprint(data, board):
    """(column, row) of every column of the board, row 0 the top line of a shape file."""
    params = board["params"]
    if params.get("holder_type", "0") == "1":
        cells = []
        with open(os.path.join(data, board.get("holder", {}).get("base_file", "")), "rb") as shape:
            row = column = 0
            for byte in shape.read():
                if byte == 10:
                    row, column = row + 1, 0
                elif byte != 13:
                    if byte in (ord("x"), ord("#")):
                        cells.append((column, row))
                    column += 1
        left, top = min(c for c, _ in cells), min(r for _, r in cells)
        return [(c - left, r - top) for c, r in cells]
    width, depth = int(params["width"]), int(params["depth"])
    return [(c, r) for r in range(depth) for c in range(width)]


BALANCE_KEYS = ["green", "blue", "red", "yellow", "magenta", "white"]


def dealt_colours(board):
    """The colour indices the board's generator deals: those with a share of its table of 100."""
    colours = int(board["params"]["colors"])
    weights = [int(board.get("color_balance", {}).get(key, "0")) for key in BALANCE_KEYS]
    total = sum(weights)
    if total <= 0:
        weights, total = [1 if c < colours else 0 for c in range(6)], colours
    dealt, filled = [], 0
    for c, weight in enumerate(weights):
        n = min(int(weight * 100.0 / total), 100 - filled)
        if n > 0:
            dealt.append(c)
            filled += n
    if filled < 100 and colours - 1 not in dealt:
        dealt.append(colours - 1)
    return sorted(dealt)


def entry_board(data, world, level):
    """The first board file of the quest level that the puzzle entry plays."""
    setting = quest_setting_files(data)[(world, level)]
    lvl = read_ini(os.path.join(data, "media", "quest", setting + ".lvl"))
    return read_ini(game_path(data, lvl["model0"]["model_file"]))


def puzzle_picture(data, world, level, label):
    board = entry_board(data, world, level)
    cells = footprint(data, board)
    colours = dealt_colours(board)
    columns = max(c for c, _ in cells) + 1
    rows = max(r for _, r in cells) + 1
    s = min(34, 200 // columns, 190 // rows)
    left, top = (256 - columns * s) // 2, 44 + (200 - rows * s) // 2
    # Every colour the board deals shows, in an order that differs from level to level.
    rnd = random.Random(world * 100 + level)
    order = [colours[i % len(colours)] for i in range(len(cells))]
    rnd.shuffle(order)
    image = panel((256, 256))
    draw = ImageDraw.Draw(image)
    for (c, r), colour in zip(sorted(cells, key=lambda cell: (cell[1], cell[0])), order):
        cube(draw, left + c * s, top + r * s, s - 3, palette.CUBE_COLOURS[colour])
    f = font(22)
    w = draw.textlength(label, font=f)
    draw.text(((256 - w) / 2, 8), label, font=f, fill=rgba(palette.TEXT))
    return image


def closed_picture():
    image = panel((256, 256), palette.darker(palette.PANEL_LIGHT, 0.5), palette.darker(palette.PANEL_DARK, 0.5))
    draw = ImageDraw.Draw(image)
    grey = (0x80, 0x84, 0x90)
    # The shackle: its arch, and legs that run down into the body, drawn over them.
    draw.arc([98, 70, 158, 150], 180, 360, fill=rgba(grey), width=12)
    for left in (98, 146):
        draw.rectangle([left, 109, left + 11, 130], fill=rgba(grey))
    draw.rounded_rectangle([88, 120, 168, 190], radius=8, fill=rgba(grey), outline=rgba(palette.OUTLINE), width=3)
    draw.ellipse([120, 140, 136, 156], fill=rgba(palette.OUTLINE))
    return image


def frame_picture(colour):
    image = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    ImageDraw.Draw(image).rounded_rectangle([2, 2, 253, 253], radius=12, outline=rgba(colour), width=6)
    return image


def progress_bar():
    image = Image.new("RGBA", (256, 24))
    draw = ImageDraw.Draw(image)
    for y in range(24):
        v = int(255 - abs(y - 8) * 6)
        draw.line([(0, y), (255, y)], fill=(v, v, v, 255))
    return image


def medal_mark():
    image = Image.new("RGBA", (4, 34), rgba(palette.OUTLINE))
    ImageDraw.Draw(image).line([(1, 2), (1, 31)], fill=rgba(palette.TEXT), width=2)
    return image


def disc_icon(colour, symbol, size=48):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([1, 1, size - 2, size - 2], fill=rgba(colour), outline=rgba(palette.OUTLINE), width=2)
    draw.ellipse([6, 6, size - 7, size - 7], outline=rgba(palette.lighter(colour, 0.5)), width=2)
    symbol(draw, size)
    return image


def combo_symbol(draw, size):
    f = font(size // 2)
    draw.text((size * 0.22, size * 0.2), "x3", font=f, fill=rgba(palette.OUTLINE))


def group_symbol(draw, size):
    s = size // 5
    for i, (cx, cy) in enumerate([(1, 1), (2, 1), (1, 2), (2, 2), (3, 2)]):
        draw.rectangle([cx * s + 2, cy * s + 2, cx * s + s, cy * s + s], fill=rgba(palette.CUBE_COLOURS[2]),
                       outline=rgba(palette.OUTLINE))


def perfect_symbol(draw, size):
    c = size / 2
    points = []
    for k in range(10):
        r = size * (0.32 if k % 2 == 0 else 0.14)
        a = -math.pi / 2 + k * math.pi / 5
        points.append((c + r * math.cos(a), c + r * math.sin(a)))
    draw.polygon(points, fill=rgba(palette.TEXT), outline=rgba(palette.OUTLINE))


def time_symbol(draw, size):
    c = size / 2
    draw.ellipse([c - 14, c - 14, c + 14, c + 14], fill=rgba(palette.TEXT), outline=rgba(palette.OUTLINE), width=2)
    draw.line([(c, c), (c, c - 10)], fill=rgba(palette.OUTLINE), width=3)
    draw.line([(c, c), (c + 8, c)], fill=rgba(palette.OUTLINE), width=3)


def medal(colour, size=64):
    if size != 64:
        return medal(colour).resize((size, size), Image.LANCZOS)
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(18, 0), (30, 0), (34, 26), (22, 26)], fill=rgba(palette.CUBE_COLOURS[1]))
    draw.polygon([(46, 0), (34, 0), (30, 26), (42, 26)], fill=rgba(palette.CUBE_COLOURS[2]))
    draw.ellipse([10, 18, size - 10, size - 2], fill=rgba(colour), outline=rgba(palette.OUTLINE), width=2)
    draw.ellipse([17, 25, size - 17, size - 9], outline=rgba(palette.lighter(colour, 0.5)), width=2)
    return image


def screen_back():
    """A dark gradient framed by outlined cubes along its edges: the middle, where the lists, texts
    and buttons stand, stays plain."""
    image = Image.new("RGBA", (800, 600))
    draw = ImageDraw.Draw(image)
    top, bottom = palette.lighter(palette.PANEL_LIGHT, 0.1), palette.darker(palette.PANEL_DARK, 0.3)
    for y in range(600):
        t = y / 599
        draw.line([(0, y), (799, y)], fill=rgba(tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))))
    rnd = random.Random(7)
    band = 16
    for _ in range(70):
        s = rnd.randint(6, 12)
        # On one of the four edges, wholly inside the band.
        along, across = rnd.randint(0, 10000) / 10000, rnd.randint(1, band - s - 1)
        edge = rnd.randrange(4)
        if edge < 2:
            x, y = int(along * (800 - s - 2)) + 1, across if edge == 0 else 600 - across - s
        else:
            x, y = across if edge == 2 else 800 - across - s, int(along * (600 - s - 2)) + 1
        colour = palette.CUBE_COLOURS[rnd.randrange(6)]
        draw.rectangle([x, y, x + s, y + s], outline=rgba(colour, 90), width=2)
    return image


def bar_trough():
    image = Image.new("RGBA", (270, 34), (0, 0, 0, 0))
    ImageDraw.Draw(image).rounded_rectangle([0, 0, 269, 33], radius=8, fill=rgba(palette.OUTLINE, 200),
                                            outline=rgba(palette.PANEL_LIGHT), width=2)
    return image


def separator():
    image = Image.new("RGBA", (360, 2), rgba(palette.lighter(palette.PANEL_LIGHT, 0.4), 160))
    return image


def hint_plate():
    return panel((350, 70), (0xF4, 0xF0, 0xE0), (0xD8, 0xD2, 0xBC))


def award(index):
    colour = palette.CUBE_COLOURS[index % 6]
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.regular_polygon((24, 24, 22), 6 + index % 3, fill=rgba(colour), outline=rgba(palette.OUTLINE))
    f = font(18)
    text = str(index + 1)
    w = draw.textlength(text, font=f)
    draw.text(((48 - w) / 2, 12), text, font=f, fill=rgba(palette.OUTLINE))
    return image


def particle():
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for r in range(15, 0, -1):
        a = int(255 * (1 - r / 15) ** 1.5)
        draw.ellipse([16 - r, 16 - r, 16 + r, 16 + r], fill=(255, 255, 230, a))
    draw.line([(16, 1), (16, 30)], fill=(255, 255, 255, 200))
    draw.line([(1, 16), (30, 16)], fill=(255, 255, 255, 200))
    return image


def column_frame():
    image = Image.new("RGBA", (40, 160), (0, 0, 0, 0))
    ImageDraw.Draw(image).rounded_rectangle([0, 0, 39, 159], radius=6, fill=(0x10, 0x14, 0x22, 120),
                                            outline=rgba(palette.PANEL_LIGHT), width=2)
    return image


def column_fill():
    """Rows 0..7 are the rounded cap, the rest the body."""
    image = Image.new("RGBA", (32, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, 31, 15], radius=7, fill=rgba(palette.ACCENT))
    draw.rectangle([0, 8, 31, 63], fill=rgba(palette.ACCENT))
    draw.line([(6, 4), (6, 63)], fill=rgba(palette.lighter(palette.ACCENT, 0.5)), width=3)
    return image


def column_cube(colour):
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    cube(ImageDraw.Draw(image), 1, 1, 29, colour)
    return image


def cloud(seed):
    rnd = random.Random(seed)
    image = Image.new("RGBA", (160, 70), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for _ in range(7):
        x, y, r = rnd.randint(25, 115), rnd.randint(25, 40), rnd.randint(16, 26)
        draw.ellipse([x - r, y - r, x + r + 20, y + r], fill=(255, 255, 255, 90))
    return image


def ribbon():
    image = Image.new("RGBA", (120, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(0, 8), (120, 8), (110, 20), (120, 32), (0, 32), (10, 20)], fill=rgba(palette.CUBE_COLOURS[2]),
                 outline=rgba(palette.OUTLINE))
    f = font(14)
    w = draw.textlength("MASTER", font=f)
    draw.text(((120 - w) / 2, 11), "MASTER", font=f, fill=rgba(GOLD))
    return image


def arcade_entries(data):
    """(world, level, image) of every entry of arcade.ini."""
    entries, current = [], {}
    with open(os.path.join(data, "arcade.ini")) as ini:
        for line in ini:
            line = line.strip()
            if line.startswith("["):
                if {"world", "level", "image"} <= current.keys():
                    entries.append((int(current["world"]), int(current["level"]), current["image"]))
                current = {}
            elif "=" in line:
                key, value = line.split("=", 1)
                current[key] = value
    if {"world", "level", "image"} <= current.keys():
        entries.append((int(current["world"]), int(current["level"]), current["image"]))
    return entries


def award_images(data):
    names = []
    with open(os.path.join(data, "achiev.ini")) as ini:
        for line in ini:
            if line.startswith("image="):
                names.append(line.strip().split("=", 1)[1])
    return names


def files():
    data = os.path.join(artfiles.ROOT, "data")
    images = {}

    def save(image, name):
        images[artfiles.IMAGES + "/" + name + ".png"] = image

    for world, level, name in arcade_entries(data):
        label = "Puzzle %d" % level if world == 100 else "World %d Level %d" % (world, level)
        save(puzzle_picture(data, world, level, label), name)
    save(closed_picture(), "arcade_closed")
    save(frame_picture(palette.ACCENT), "arcade_selection")
    save(frame_picture(palette.TEXT), "arcade_focus")

    save(progress_bar(), "complete_progress")
    save(medal_mark(), "line")
    symbols = {"combo": combo_symbol, "group": group_symbol, "perfect": perfect_symbol, "time": time_symbol}
    for name, symbol in symbols.items():
        save(disc_icon(palette.PANEL_LIGHT, symbol), "bonus_" + name)
        save(disc_icon(GOLD, symbol), "af_%s_2" % name)
    for name, colour in (("bronze", BRONZE), ("silver", SILVER), ("gold", GOLD)):
        save(medal(colour), "medal_" + name)

    for index, name in enumerate(award_images(data)):
        save(award(index), name)
    save(particle(), "w1/particle")
    save(column_frame(), "column_frame")
    save(column_fill(), "column_fill")
    for c, colour in enumerate(palette.CUBE_COLOURS):
        save(column_cube(colour), "col_cube%d" % c)
    for i in range(3):
        save(cloud(i), "cloud%d" % i)
    save(ribbon(), "ribbon")
    save(screen_back(), "lists_back")
    save(bar_trough(), "bar_trough")
    save(separator(), "hs_line")
    save(hint_plate(), "hint_plate")
    for i, colour in enumerate((BRONZE, SILVER, GOLD)):
        save(medal(colour, 32), "medal_small%d" % i)
    return images


if __name__ == "__main__":
    sys.exit(artfiles.main(files, optimize_png=True))
