#!/usr/bin/python3
"""Draws the game's animated backdrops: their images, background files and animation files.

Out (under the data folder):
- media/images/backdrop/*.png: skies (narrow vertical gradients the layers
  stretch over the screen), clouds, suns, light rays, islands, hills, birds,
  star fields, waves, snow and one feature per world (tree, sea, volcano,
  dunes, crystals, peaks, moon, castle), each world tinted from the palette.
- media/backgrounds/*.xml: "mainback.xml" (main menu), "introback.xml"
  (story), "arcadeback.xml" (puzzle list), "creditsback.xml" (credits) and
  "world1back.xml" .. "world8back.xml" (the levels of each world; tools/make-
  quest.py names them in the level files). A world's picture grows level by
  level in the quest: the layer tagged with level N comes in when level N - 1
  is won, by a fade or a wipe.
- media/animations/bg_*.xml: the animation files the backgrounds play on their
  textures. A background restarts its animation whenever it ends, and every
  element adds its change to where the last run left off, so each file ends
  where it began (a data test checks it).

Textures whose coordinates move or turn ("move", "rotation") are at most
256 x 256 and tile seamlessly: the coordinates wrap.

Needs Debian's Pillow (tools/install-deps.sh); run with /usr/bin/python3.
Usage: make-backdrop-art.py [--check]
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artfiles  # noqa: E402
import palette  # noqa: E402
from palette import rgba  # noqa: E402

GREEN, BLUE, RED, YELLOW, MAGENTA, WHITE = palette.CUBE_COLOURS
SCREEN_W, SCREEN_H = 800, 600
SS = 2  # drawn at twice the size, then reduced: smooth edges

# ---- Colours ---------------------------------------------------------------------------------------


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


SKY_BLUE = mix(BLUE, WHITE, 0.55)
NIGHT = palette.darker(palette.PANEL_DARK, 0.3)

# One row per world: sky top and bottom, the ground's tint, the islands' grass, the sun's or moon's image.
WORLDS = [
    dict(sky=(mix(BLUE, WHITE, 0.45), mix(GREEN, WHITE, 0.8)), ground=GREEN, grass=GREEN, light="sun"),
    dict(sky=(mix(BLUE, WHITE, 0.3), mix(BLUE, WHITE, 0.85)), ground=mix(YELLOW, WHITE, 0.4), grass=GREEN,
         light="sun"),
    dict(sky=(palette.darker(RED, 0.55), mix(RED, YELLOW, 0.5)), ground=palette.darker(RED, 0.6),
         grass=palette.darker(RED, 0.2), light="sun_red"),
    dict(sky=(mix(BLUE, WHITE, 0.5), mix(YELLOW, WHITE, 0.55)), ground=YELLOW, grass=mix(GREEN, YELLOW, 0.5),
         light="sun"),
    dict(sky=(palette.darker(MAGENTA, 0.55), mix(MAGENTA, WHITE, 0.6)), ground=palette.darker(MAGENTA, 0.3),
         grass=MAGENTA, light="moon"),
    dict(sky=(mix(BLUE, WHITE, 0.6), WHITE), ground=WHITE, grass=mix(WHITE, BLUE, 0.15), light="sun"),
    dict(sky=(NIGHT, palette.PANEL_LIGHT), ground=palette.PANEL_DARK, grass=mix(GREEN, palette.PANEL_DARK, 0.5),
         light="moon"),
    dict(sky=(mix(palette.ACCENT, RED, 0.35), mix(palette.ACCENT, WHITE, 0.6)), ground=palette.ACCENT,
         grass=mix(GREEN, palette.ACCENT, 0.4), light="sun"),
]

# ---- Drawing helpers ----------------------------------------------------------------------------------


def canvas(w, h):
    return Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))


def finish(image, blur=0):
    # Blurred and reduced with premultiplied alpha: no dark fringe from the transparent surroundings.
    w, h = image.size
    image = image.convert("RGBa")
    if blur:
        image = image.filter(ImageFilter.GaussianBlur(blur * SS))
    return image.resize((w // SS, h // SS), Image.LANCZOS).convert("RGBA")


def gradient(w, h, top, bottom):
    image = Image.new("RGBA", (w, h))
    draw = ImageDraw.Draw(image)
    for y in range(h):
        draw.line([(0, y), (w - 1, y)], fill=rgba(mix(top, bottom, y / max(1, h - 1))))
    return image


def blobs(draw, parts, colour, scale=SS):
    for x, y, r in parts:
        draw.ellipse([(x - r) * scale, (y - r) * scale, (x + r) * scale, (y + r) * scale], fill=colour)


def cloud(w, h, seed, tint=WHITE, alpha=235):
    rng = random.Random(seed)
    image = canvas(w, h)
    draw = ImageDraw.Draw(image)
    base = h * 0.62
    parts = []
    n = 6
    for i in range(n):
        x = w * (0.18 + 0.64 * i / (n - 1))
        # The tallest puff stays clear of the top edge (its top is 1.55 r above the base).
        r = h * rng.uniform(0.2, 0.3) * (1.2 if 1 <= i <= 4 else 0.85)
        parts.append((x, base - r * 0.55, r))
    # Shadow first, the body over it, one highlight on top.
    blobs(draw, [(x, y + h * 0.06, r) for x, y, r in parts], rgba(palette.darker(tint, 0.12), alpha))
    blobs(draw, parts, rgba(tint, alpha))
    blobs(draw, [(x - r * 0.2, y - r * 0.25, r * 0.45) for x, y, r in parts[1:5]],
          rgba(palette.lighter(tint, 0.6), alpha))
    return finish(image, blur=1.5)


def cloud_band(w, h):
    """Small clouds on a strip that tiles across its width (for a scroll of the texture)."""
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for i, (x, y, cw) in enumerate(((10, 6, 96), (120, 22, 72), (190, 2, 88))):
        c = cloud(cw, cw // 2, 50 + i, alpha=200)
        for ox in (-w, 0, w):
            _paste_clipped(image, c, x + ox, y)
    return image


def _paste_clipped(image, part, x, y):
    # Pastes the part of a sprite that falls inside the image.
    w, h = image.size
    left, right = max(0, x), min(w, x + part.size[0])
    if left >= right:
        return
    piece = part.crop((left - x, 0, right - x, part.size[1]))
    image.alpha_composite(piece, (left, y))


def halo_disc(size, core, halo, radius, halo_alpha, steps):
    """A disc of core colour, radius x half the size, in a soft halo; the drawing and the disc's centre and radius."""
    image = canvas(size, size)
    draw = ImageDraw.Draw(image)
    c = size * SS / 2
    for i in range(steps, 0, -1):
        r = c * (radius + (1 - radius) * i / steps)
        draw.ellipse([c - r, c - r, c + r, c + r], fill=rgba(halo, int(halo_alpha * (1 - i / steps) ** 1.5)))
    r = c * radius
    draw.ellipse([c - r, c - r, c + r, c + r], fill=rgba(core))
    return image, draw, c, r


def sun(size, core, glow):
    image, draw, c, r = halo_disc(size, core, glow, 0.45, 90, 12)
    r2 = r * 0.55
    draw.ellipse([c - r * 0.6 - r2 / 2, c - r * 0.6 - r2 / 2, c - r * 0.6 + r2 / 2, c - r * 0.6 + r2 / 2],
                 fill=rgba(palette.lighter(core, 0.6), 160))
    return finish(image, blur=1)


def moon(size):
    image, draw, c, _ = halo_disc(size, mix(WHITE, YELLOW, 0.15), WHITE, 0.5, 60, 10)
    for dx, dy, cr in ((-0.2, -0.1, 0.12), (0.15, 0.2, 0.09), (0.1, -0.25, 0.06)):
        x, y, rr = c + dx * c, c + dy * c, cr * c
        draw.ellipse([x - rr, y - rr, x + rr, y + rr], fill=rgba(palette.darker(WHITE, 0.12)))
    return finish(image, blur=0.5)


def rays(size, colour, count, reach):
    """Soft rays about the centre, reaching reach x half the size; transparent corners."""
    image = canvas(size, size)
    draw = ImageDraw.Draw(image)
    c = size * SS / 2
    r = c * reach
    for i in range(count):
        a = 2 * math.pi * i / count
        w = math.pi / count * 0.55
        draw.polygon([(c, c), (c + r * math.cos(a - w), c + r * math.sin(a - w)),
                      (c + r * math.cos(a + w), c + r * math.sin(a + w))], fill=rgba(colour, 110))
    image = finish(image, blur=3)
    # Fade towards the tips.
    mask = Image.new("L", image.size, 0)
    md = ImageDraw.Draw(mask)
    half = size / 2
    for i in range(40, 0, -1):
        rr = half * reach * i / 40
        md.ellipse([half - rr, half - rr, half + rr, half + rr], fill=int(255 * (1 - i / 40) ** 0.7))
    alpha = Image.composite(image.getchannel("A"), Image.new("L", image.size, 0), mask)
    image.putalpha(alpha)
    return image


def island(w, h, grass, seed):
    rng = random.Random(seed)
    rock = mix(palette.darker(grass, 0.5), (120, 96, 72), 0.6)
    image = canvas(w, h)
    draw = ImageDraw.Draw(image)
    top = h * 0.32
    # Rock hanging below: a jagged cone.
    points = [(w * 0.06, top)]
    for i in range(1, 9):
        x = w * (0.06 + 0.88 * i / 9)
        y = top + (h * 0.92 - top) * math.sin(math.pi * i / 9) ** 1.4 * rng.uniform(0.75, 1.0)
        points.append((x, y))
    points.append((w * 0.94, top))
    draw.polygon([(x * SS, y * SS) for x, y in points], fill=rgba(rock))
    shade = [(x, y) for x, y in points if x > w * 0.5]
    draw.polygon([(w * 0.5 * SS, top * SS)] + [(x * SS, y * SS) for x, y in shade], fill=rgba(palette.darker(rock, 0.25)))
    # Grass cap with a highlight.
    draw.ellipse([w * 0.03 * SS, (top - h * 0.13) * SS, w * 0.97 * SS, (top + h * 0.1) * SS], fill=rgba(grass))
    draw.ellipse([w * 0.12 * SS, (top - h * 0.11) * SS, w * 0.6 * SS, (top - h * 0.02) * SS],
                 fill=rgba(palette.lighter(grass, 0.35)))
    return finish(image, blur=0.4)


def hills(w, h, colour, seed, layers=2):
    rng = random.Random(seed)
    image = canvas(w, h)
    draw = ImageDraw.Draw(image)
    for layer in range(layers):
        c = palette.lighter(colour, 0.35) if layer == 0 else colour
        base = h * (0.35 + 0.3 * layer)
        amp = h * (0.22 - 0.06 * layer)
        phase = rng.uniform(0, math.pi * 2)
        waves = 2 + layer
        # Whole periods across the width, so that layers may sit side by side.
        pts = [(x * SS, (base - amp * math.sin(2 * math.pi * waves * x / w + phase)) * SS) for x in range(0, w + 1, 2)]
        draw.polygon(pts + [(w * SS, h * SS), (0, h * SS)], fill=rgba(c))
    image = finish(image, blur=0.6)
    # The last two rows stay clear: the texture wraps, and an opaque bottom row would draw a thin line
    # along the transparent top edge. The layers reach past the screen's bottom by as much.
    ImageDraw.Draw(image).rectangle([0, h - 2, w - 1, h - 1], fill=(0, 0, 0, 0))
    return image


def waves(w, h, colour):
    """Sea: a tileable band (whole wave periods across the width)."""
    image = gradient(w, h, palette.lighter(colour, 0.25), palette.darker(colour, 0.25))
    draw = ImageDraw.Draw(image)
    for row in range(4):
        y0 = h * (0.15 + 0.22 * row)
        k = 4 + row
        pts = [(x, y0 + 3 * math.sin(2 * math.pi * k * x / w + row)) for x in range(w + 1)]
        draw.line(pts, fill=rgba(palette.lighter(colour, 0.65), 200), width=2)
    return image


def stars(size, seed, count, alpha=255):
    """A square field, or one of (width, height) for a strip beside a text column."""
    w, h = size if isinstance(size, tuple) else (size, size)
    rng = random.Random(seed)
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for _ in range(count):
        x, y = rng.randrange(w), rng.randrange(h)
        r = rng.choice((0.6, 0.9, 1.3))
        c = rng.choice((WHITE, mix(WHITE, YELLOW, 0.4), mix(WHITE, BLUE, 0.4)))
        # Drawn at every wrapped position: the field tiles seamlessly.
        for ox in (-w, 0, w):
            for oy in (-h, 0, h):
                draw.ellipse([x + ox - r, y + oy - r, x + ox + r, y + oy + r], fill=rgba(c, alpha))
    return image


# Star strips for the screens with a text column, sized for their layers' shapes (about 3 pixels a
# texel); their counts keep the stars per pixel of the fields they stand for.
STAR_STRIPS = {"stars_band": (256, 16), "stars_side": (48, 104), "stars_tall": (64, 160),
               "stars_tall_far": (64, 208)}


def snow(size, seed):
    rng = random.Random(seed)
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for _ in range(70):
        x, y, r = rng.randrange(size), rng.randrange(size), rng.uniform(1.0, 2.6)
        for ox in (-size, 0, size):
            for oy in (-size, 0, size):
                draw.ellipse([x + ox - r, y + oy - r, x + ox + r, y + oy + r], fill=rgba(WHITE, 220))
    return image


def bird(w, h, colour):
    image = canvas(w, h)
    draw = ImageDraw.Draw(image)
    s = SS
    draw.line([(w * 0.08 * s, h * 0.35 * s), (w * 0.3 * s, h * 0.2 * s), (w * 0.5 * s, h * 0.6 * s)],
              fill=rgba(colour), width=3 * s, joint="curve")
    draw.line([(w * 0.5 * s, h * 0.6 * s), (w * 0.7 * s, h * 0.2 * s), (w * 0.92 * s, h * 0.35 * s)],
              fill=rgba(colour), width=3 * s, joint="curve")
    return finish(image)


def tree(w, h, leaf):
    image = canvas(w, h)
    draw = ImageDraw.Draw(image)
    s = SS
    trunk = (120, 84, 52)
    draw.rectangle([w * 0.45 * s, h * 0.5 * s, w * 0.55 * s, h * s], fill=rgba(trunk))
    draw.rectangle([w * 0.5 * s, h * 0.5 * s, w * 0.55 * s, h * s], fill=rgba(palette.darker(trunk, 0.25)))
    blobs(draw, [(w * 0.5, h * 0.36, w * 0.32), (w * 0.3, h * 0.46, w * 0.2), (w * 0.7, h * 0.46, w * 0.2)],
          rgba(palette.darker(leaf, 0.2)))
    blobs(draw, [(w * 0.5, h * 0.32, w * 0.3), (w * 0.32, h * 0.42, w * 0.17), (w * 0.68, h * 0.42, w * 0.17)],
          rgba(leaf))
    blobs(draw, [(w * 0.42, h * 0.24, w * 0.12)], rgba(palette.lighter(leaf, 0.4)))
    return finish(image, blur=0.3)


def peak(w, h, rock, cap, seed, lava=False):
    rng = random.Random(seed)
    image = canvas(w, h)
    draw = ImageDraw.Draw(image)
    s = SS
    top = (w * rng.uniform(0.45, 0.55), h * 0.12)
    left, right = (0, h), (w, h)
    draw.polygon([(p[0] * s, p[1] * s) for p in (left, top, right)], fill=rgba(rock))
    draw.polygon([(p[0] * s, p[1] * s) for p in (top, right, (top[0], h))], fill=rgba(palette.darker(rock, 0.25)))
    # The cap: snow, or a crater's glow.
    cl = (top[0] - w * 0.14, h * 0.32)
    cr = (top[0] + w * 0.14, h * 0.32)
    if lava:
        draw.polygon([(p[0] * s, p[1] * s) for p in (cl, (top[0] - w * 0.05, top[1]), (top[0] + w * 0.05, top[1]), cr)],
                     fill=rgba(cap))
    else:
        zig = [cl, (top[0] - w * 0.07, h * 0.27), (top[0], h * 0.33), (top[0] + w * 0.07, h * 0.26), cr, top]
        draw.polygon([(p[0] * s, p[1] * s) for p in zig], fill=rgba(cap))
    return finish(image, blur=0.4)


def dunes(w, h, colour):
    image = canvas(w, h)
    draw = ImageDraw.Draw(image)
    for i, (base, amp, k) in enumerate(((0.35, 0.18, 1), (0.6, 0.14, 2))):
        c = palette.lighter(colour, 0.3) if i == 0 else palette.darker(colour, 0.1)
        pts = [(x * SS, h * (base - amp * math.sin(math.pi * k * x / w) ** 2) * SS) for x in range(0, w + 1, 2)]
        draw.polygon(pts + [(w * SS, h * SS), (0, h * SS)], fill=rgba(c))
    return finish(image, blur=0.5)


def crystal(w, h, colour):
    image = canvas(w, h)
    draw = ImageDraw.Draw(image)
    s = SS
    for cx, top, half in ((0.5, 0.05, 0.16), (0.28, 0.35, 0.11), (0.74, 0.3, 0.12)):
        apex, lft, rgt = (w * cx, h * top), (w * (cx - half), h * 0.8), (w * (cx + half), h * 0.8)
        bottom = (w * cx, h)
        draw.polygon([(p[0] * s, p[1] * s) for p in (apex, lft, bottom)], fill=rgba(palette.lighter(colour, 0.3)))
        draw.polygon([(p[0] * s, p[1] * s) for p in (apex, rgt, bottom)], fill=rgba(palette.darker(colour, 0.2)))
    return finish(image, blur=0.3)


def castle(w, h, stone, roof):
    image = canvas(w, h)
    draw = ImageDraw.Draw(image)
    s = SS

    def rect(x0, y0, x1, y1, c):
        draw.rectangle([w * x0 * s, h * y0 * s, w * x1 * s, h * y1 * s], fill=rgba(c))

    rect(0.2, 0.5, 0.8, 1.0, stone)
    rect(0.5, 0.5, 0.8, 1.0, palette.darker(stone, 0.15))
    for x0 in (0.12, 0.42, 0.72):
        rect(x0, 0.3, x0 + 0.16, 1.0, palette.lighter(stone, 0.15))
        draw.polygon([(w * (x0 - 0.03) * s, h * 0.3 * s), (w * (x0 + 0.08) * s, h * 0.06 * s),
                      (w * (x0 + 0.19) * s, h * 0.3 * s)], fill=rgba(roof))
    rect(0.45, 0.72, 0.55, 1.0, palette.darker(stone, 0.5))
    return finish(image, blur=0.3)


def glow(size, colour):
    image = canvas(size, size)
    draw = ImageDraw.Draw(image)
    c = size * SS / 2
    for i in range(20, 0, -1):
        r = c * i / 20
        draw.ellipse([c - r, c - r, c + r, c + r], fill=rgba(colour, int(200 * (1 - i / 20) ** 2)))
    return finish(image)


def cube_pattern(size):
    """8 x 6 soft cubes in the six colours: 100 x 100 each when stretched over the screen."""
    image = Image.new("RGBA", (size * SS, size * SS), rgba(palette.PANEL_DARK))
    draw = ImageDraw.Draw(image)
    cw, ch = size * SS / 8, size * SS / 6
    for row in range(6):
        for col in range(8):
            c = palette.CUBE_COLOURS[(row * 3 + col * 2) % 6]
            c = mix(c, palette.PANEL_DARK, 0.72)
            x0, y0 = col * cw + cw * 0.18, row * ch + ch * 0.18
            draw.rounded_rectangle([x0, y0, x0 + cw * 0.64, y0 + ch * 0.64], radius=cw * 0.1, fill=rgba(c))
    return finish(image)


def range_picture(w, h):
    """The story's mountain range: wider than one texture, drawn in pieces."""
    image = canvas(w, h)
    draw = ImageDraw.Draw(image)
    rng = random.Random(7)
    for layer, colour in enumerate((palette.PANEL_LIGHT, palette.PANEL_DARK, NIGHT)):
        base = h * (0.35 + 0.22 * layer)
        pts = [(0, h * SS)]
        x = 0
        while x <= w:
            pts.append((x * SS, (base - rng.uniform(0, h * 0.3)) * SS))
            x += rng.randint(40, 90)
        pts += [(w * SS, base * SS), (w * SS, h * SS)]
        draw.polygon(pts, fill=rgba(colour))
    return finish(image, blur=0.5)


# ---- Images --------------------------------------------------------------------------------------------


def images():
    out = {}
    out["main_sky"] = gradient(8, 256, mix(BLUE, WHITE, 0.4), mix(BLUE, WHITE, 0.9))
    out["intro_sky"] = gradient(8, 256, NIGHT, mix(RED, YELLOW, 0.55))
    # Dark to the bottom: the credits' red and green titles read on it everywhere.
    out["credits_sky"] = gradient(8, 256, NIGHT, palette.PANEL_DARK)
    out["cloud_a"] = cloud(256, 128, 1)
    out["cloud_b"] = cloud(256, 96, 2)
    out["cloud_small"] = cloud(128, 64, 3)
    out["cloud_band"] = cloud_band(256, 64)
    out["cloud_dusk"] = cloud(256, 96, 4, tint=mix(MAGENTA, WHITE, 0.6), alpha=200)
    # The story's night clouds: dark, so the story's light texts read over them.
    out["cloud_night"] = cloud(256, 96, 4, tint=mix(MAGENTA, NIGHT, 0.75), alpha=200)
    out["sun"] = sun(128, mix(YELLOW, WHITE, 0.3), YELLOW)
    out["sun_red"] = sun(128, mix(RED, YELLOW, 0.6), RED)
    out["moon"] = moon(128)
    out["rays"] = rays(256, mix(YELLOW, WHITE, 0.5), 16, 1.0)
    # For a turn of the texture's coordinates: everything within 0.28 of the
    # centre, so the wrapped copies never reach the drawn rectangle.
    out["halo"] = rays(256, WHITE, 12, 0.56)
    out["glow"] = glow(128, mix(YELLOW, WHITE, 0.4))
    out["glow_red"] = glow(128, mix(RED, YELLOW, 0.3))
    out["glow_violet"] = glow(128, mix(MAGENTA, WHITE, 0.4))
    out["bird"] = bird(64, 32, palette.OUTLINE)
    out["stars"] = stars(256, 11, 70)
    out["stars_far"] = stars(256, 12, 50, alpha=170)
    for (name, count, alpha), seed in zip((("stars_band", 10, 255), ("stars_side", 11, 255),
                                           ("stars_tall", 16, 255), ("stars_tall_far", 11, 170)), range(14, 18)):
        out[name] = stars(STAR_STRIPS[name], seed, count, alpha)
    out["snow"] = snow(256, 13)
    out["cubes"] = cube_pattern(256)
    out["range"] = range_picture(800, 300)
    out["hills_main"] = hills(256, 128, GREEN, 21)
    out["sea"] = waves(256, 64, mix(BLUE, WHITE, 0.15))
    for w, row in enumerate(WORLDS, start=1):
        top, bottom = row["sky"]
        out["w%d_sky" % w] = gradient(8, 256, top, bottom)
        out["w%d_hills" % w] = hills(256, 128, row["ground"], 30 + w)
        out["w%d_island" % w] = island(256, 192, row["grass"], 40 + w)
    out["w1_tree"] = tree(128, 160, GREEN)
    out["w3_volcano"] = peak(256, 192, palette.darker(RED, 0.65), mix(RED, YELLOW, 0.5), 3, lava=True)
    out["w4_dunes"] = dunes(256, 128, YELLOW)
    out["w5_crystal"] = crystal(128, 192, MAGENTA)
    out["w6_peak"] = peak(256, 192, mix(BLUE, palette.PANEL_DARK, 0.6), WHITE, 6)
    out["w8_castle"] = castle(192, 192, mix(WHITE, palette.ACCENT, 0.35), RED)
    return out


# ---- Animation files -------------------------------------------------------------------------------------

# Each returns to its start: the background plays it again on the same state.
ANIMATIONS = {
    # Up and down with eased ends.
    "bg_bob.xml": '<StepByStep><move y="-10" startTime="0.8" endTime="0.8" time="2"/>'
                  '<move y="10" startTime="0.8" endTime="0.8" time="2"/></StepByStep>',
    "bg_bob_slow.xml": '<StepByStep><move y="6" startTime="1.2" endTime="1.2" time="3"/>'
                       '<move y="-6" startTime="1.2" endTime="1.2" time="3"/></StepByStep>',
    # Out along one curve, back along another.
    "bg_drift.xml": '<StepByStep><move x="40" y="0" ox="20" oy="-16" time="5"/>'
                    '<move x="-40" y="0" ox="-20" oy="16" time="5"/></StepByStep>',
    "bg_sway.xml": '<StepByStep><rotate degree="5" time="1.5"/><rotate degree="-10" time="3"/>'
                   '<rotate degree="5" time="1.5"/></StepByStep>',
    "bg_spin.xml": '<StepByStep><rotate degree="360" time="40"/></StepByStep>',
    "bg_pulse.xml": '<StepByStep><color a="-140" time="1.5"/><color a="140" time="1.5"/></StepByStep>',
    "bg_breathe.xml": '<StepByStep><Parallel><scale sx="0.05" sy="0.05" time="2"/><color a="-60" time="2"/></Parallel>'
                      '<Parallel><scale sx="-0.05" sy="-0.05" time="2"/><color a="60" time="2"/></Parallel>'
                      '</StepByStep>',
    # Across the screen, out of sight, back while unseen and in again.
    "bg_flight.xml": '<StepByStep><Parallel><move x="900" ox="450" oy="-60" time="18"/>'
                     '<wait time="18"/></Parallel><color a="-255" time="0.5"/><move x="-900" time="0.5"/>'
                     '<wait time="6"/><color a="255" time="0.5"/></StepByStep>',
}

# ---- Background files --------------------------------------------------------------------------------------


def tex(name, *animations, strength=None):
    attrs = ' name="backdrop\\%s"' % name
    if strength is not None:
        attrs += ' strength="%g"' % strength
    if not animations:
        return "<texture%s/>" % attrs
    return "<texture%s>%s</texture>" % (attrs, "".join(animations))


def anim(kind, **attrs):
    return "<animation type=\"%s\"%s/>" % (kind, "".join(' %s="%s"' % (k, v) for k, v in attrs.items()))


def external(file, **attrs):
    return anim("external", file=file, **attrs)


def layer(x, y, w, h, *children, level=None, effect=None, only_entire=False):
    attrs = 'x="%d" y="%d" width="%d" height="%d"' % (x, y, w, h)
    if level is not None:
        attrs = 'level="%d" ' % level + attrs
    if effect is not None:
        attrs += ' effect="%d"' % effect
    if only_entire:
        attrs += ' only_entire="true"'
    return "  <layer %s>\n    %s\n  </layer>" % (attrs, "\n    ".join(children))


def scroll_x(speed):
    return anim("move_x", speed="%g" % round(speed, 2))


def background(layers):
    return "<background>\n" + "\n".join(layers) + "\n</background>\n"


def sky(name):
    return layer(0, 0, SCREEN_W, SCREEN_H, tex(name))


def clouds(tint="cloud", speed=1.0):
    names = ("cloud_a", "cloud_b", "cloud_small") if tint == "cloud" else (tint, tint, "cloud_small")
    return [
        layer(60, 80, 256, 128, tex(names[0]), scroll_x(-9 * speed)),
        layer(520, 150, 256, 96, tex(names[1]), scroll_x(-14 * speed)),
        layer(300, 40, 128, 64, tex(names[2]), scroll_x(-20 * speed)),
    ]


def main_menu():
    return background([
        sky("main_sky"),
        layer(500, 40, 260, 260, tex("rays", external("bg_spin.xml", a="200"))),
        layer(570, 110, 120, 120, tex("sun", external("bg_breathe.xml"))),
        *clouds(),
        layer(0, 440, SCREEN_W, 164, tex("hills_main")),
        layer(40, 300, 200, 150, tex("w1_island", external("bg_bob.xml"))),
        layer(590, 350, 160, 120, tex("w2_island", external("bg_bob_slow.xml"))),
        layer(330, 250, 120, 90, tex("w4_island", external("bg_bob.xml", start_in="1"))),
        layer(-60, 120, 48, 24, tex("bird", external("bg_flight.xml"))),
    ])


# The story's caption and text (x 150 to 650, y 50 to 280) and its button stand clear of stars: the
# field is a band above them and a strip on each side, all drifting at one pace (a turn would shear
# a strip's texture).
STORY_COLUMN = (140, 660, 50)
STORY_STAR_DRIFT = 3.0  # pixels a second


def intro():
    left, right, top = STORY_COLUMN

    def drifting(name, left, top, w, h, **shift):
        return layer(left, top, w, h, tex(name, anim("move", speed_x="%g" % round(STORY_STAR_DRIFT / w, 5), **shift)))

    return background([
        sky("intro_sky"),
        drifting("stars_band", 0, 0, SCREEN_W, top),
        drifting("stars_side", 0, top, left, 360 - top),
        # Shifted by half: the two sides do not mirror each other.
        drifting("stars_side", right, top, SCREEN_W - right, 360 - top, x="0.5", y="0.5"),
        layer(80, 60, 110, 110, tex("moon", external("bg_pulse.xml"))),
        layer(0, 0, SCREEN_W, 300, tex("cloud_night", anim("move", speed_x="0.01"))),
        layer(0, 300, SCREEN_W, 300, '<compound_image name="backdrop\\range" x_div="256" y_div="256"/>'),
    ])


def arcade():
    return background([
        layer(0, 0, SCREEN_W, SCREEN_H, tex("cubes", anim("move", speed_x="0.0125", speed_y="0.0125"))),
        layer(250, 150, 300, 300, tex("glow", anim("color", speed="0.4", start="0", end="1",
                                                    anim_type="ping_pong_rot", start_r="1", start_g="1",
                                                    start_b="1", start_a="0.15", end_r="1", end_g="1",
                                                    end_b="1", end_a="0.4"))),
    ])


CREDITS_COLUMN = (180, 620)


def credits():
    # The titles scroll up the middle (x 180 to 620): the stars, the moon (top right corner), and
    # no cloud or glow, keep to the sides of the column.
    left, right = CREDITS_COLUMN
    twinkle = anim("color", speed="2", start="0", end="1", anim_type="ping_pong_random", interval_min="0.5",
                   interval_max="2.5", next_interval="0.3", start_r="1", start_g="1", start_b="1", start_a="1",
                   end_r="1", end_g="1", end_b="0.7", end_a="0.35")
    # The right side shows its textures shifted by half: the two sides do not mirror each other.
    sides = ((0, left, {}), (right, SCREEN_W - right, {"x": "0.5", "y": "0.5"}))
    drift = 3.2  # pixels a second, leftwards
    return background([
        sky("credits_sky"),
        *[layer(x, 0, w, SCREEN_H, tex("stars_tall_far", anim("move", speed_x="%g" % round(-drift / w, 5), **shift)))
          for x, w, shift in sides],
        *[layer(x, 0, w, 450, tex("stars_tall", twinkle, *([anim("move", **shift)] if shift else []), strength=0.8))
          for x, w, shift in sides],
        layer(660, 24, 110, 110, tex("moon")),
    ])


# What each world adds on top of the shared frame: its ground and its feature,
# then the layers its levels reveal one by one (levels 2 to 9).
def world_layers(w):
    row = WORLDS[w - 1]
    light = row["light"]
    night = light == "moon"
    frame = [sky("w%d_sky" % w)]
    if w in (5, 7):
        frame.append(layer(0, 0, SCREEN_W, 380, tex("stars", anim("rotation", speed="0.008", start="0",
                                                                    end="6.2831853"))))
    frame.append(layer(590, 70, 140, 140, tex(light, external("bg_pulse.xml" if night else "bg_breathe.xml",
                                                                 a="255"))))
    frame += clouds("cloud_dusk" if w in (3, 5, 7) else "cloud", 0.6 + 0.1 * w)
    ground = "w%d_hills" % w
    extra = {
        1: [layer(610, 360, 110, 140, tex("w1_tree", external("bg_sway.xml", rotate_by="3")), level=5, effect=4)],
        2: [layer(0, 470, SCREEN_W, 130, tex("sea", anim("move", speed_x="0.03")), level=5, effect=1)],
        3: [layer(470, 300, 300, 225, tex("w3_volcano"), level=5, effect=4),
            layer(545, 240, 150, 150, tex("glow_red", external("bg_pulse.xml")), level=9)],
        4: [layer(0, 430, SCREEN_W, 170, tex("w4_dunes"), level=5, effect=3)],
        5: [layer(80, 330, 110, 165, tex("w5_crystal"), level=5, effect=4),
            layer(60, 300, 150, 150, tex("glow_violet", anim("color", speed="0.5", start="0", end="1",
                                                              anim_type="ping_inter_pong_inter", interval="1",
                                                              interval2="0.5", start_r="1", start_g="1",
                                                              start_b="1", start_a="0.1", end_r="1", end_g="1",
                                                              end_b="1", end_a="0.9")), level=9)],
        6: [layer(420, 250, 360, 270, tex("w6_peak"), level=5, effect=4),
            layer(0, 0, SCREEN_W, SCREEN_H, tex("snow", anim("move", speed_x="0.01", speed_y="-0.05")), level=9)],
        7: [layer(520, 0, 280, 280, tex("halo", anim("rotation", speed="0.2", start="0", end="6.2831853")),
                  level=5)],
        8: [layer(470, 90, 290, 290, tex("rays", external("bg_spin.xml", a="180")), level=9),
            layer(520, 170, 190, 190, tex("w8_castle", external("bg_bob_slow.xml")), level=5, effect=4),
            layer(0, 0, SCREEN_W, SCREEN_H, tex("stars", anim("move", speed_y="0.02")), only_entire=True)],
    }[w]
    island = "w%d_island" % w
    levels = [
        layer(0, 450, SCREEN_W, 154, tex(ground)),
        # Behind the islands.
        layer(0, 200, SCREEN_W, 130, tex("cloud_band", anim("move", speed_x="0.015")), level=3, effect=1),
        layer(60, 250, 180, 135, tex(island, external("bg_bob.xml")), level=2),
        layer(300, 330, 130, 98, tex(island, external("bg_bob_slow.xml")), level=4, effect=2),
        layer(-60, 180, 48, 24, tex("bird", external("bg_flight.xml")), level=6),
        layer(640, 230, 110, 82, tex(island, external("bg_bob.xml", start_in="1.5")), level=7, effect=3),
        layer(180, 90, 90, 68, tex(island, external("bg_drift.xml")), level=8, effect=2),
    ]
    if w not in (3, 6, 8):
        levels.append(layer(560, 40, 200, 200, tex("rays", external("bg_spin.xml", a="140")), level=9))
    return frame + levels + extra


BACKGROUNDS = {
    "mainback.xml": main_menu,
    "introback.xml": intro,
    "arcadeback.xml": arcade,
    "creditsback.xml": credits,
}


IMAGE_FOLDER = artfiles.IMAGES + "/backdrop"  # the script's alone


def files():
    made = artfiles.under(IMAGE_FOLDER, {name + ".png": image for name, image in images().items()})
    made.update(artfiles.under(artfiles.ANIMATIONS, {name: "<animation>" + body + "</animation>\n"
                                                     for name, body in ANIMATIONS.items()}))
    backgrounds = dict((name, make()) for name, make in BACKGROUNDS.items())
    for w in range(1, 9):
        backgrounds["world%dback.xml" % w] = background(world_layers(w))
    made.update(artfiles.under(artfiles.BACKGROUNDS, backgrounds))
    return made


if __name__ == "__main__":
    sys.exit(artfiles.main(files, owns=[IMAGE_FOLDER], optimize_png=True))
