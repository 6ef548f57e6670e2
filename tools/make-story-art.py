#!/usr/bin/env python3
"""Draws the intro story's pictures and writes its animations and layout.

Out, in data/media/images/:
  mount_cloud    a soft cloud that drifts in from the corners
  intro_comet    the comet of cubes that crosses the sky
  lightning1     a lightning bolt, shown by flashes of its alpha
  story_isle1..4 the four islands that rise from the sea
in data/media/animations/: isle1..isle4, intro_sun, intro_cloud..intro_cloud4,
intro_cubes and intro_light (.xml); and data/media/dialogs/story_dialog.xml.
"mountain_sun" comes from tools/make-map-art.py, the sea behind from
"introback.xml" (tools/make-backdrop-art.py).

Run from anywhere: /usr/bin/python3 tools/make-story-art.py [--check]
"""
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

import artfiles
import palette


# Where the islands stand once risen (their controls' places in the dialog), and how far they rise.
ISLES = [(40, 330, 200, 150), (250, 380, 220, 170), (500, 340, 190, 150), (640, 400, 150, 130)]
RISE = 260


def cloud():
    image = Image.new("RGBA", (256, 128), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    rng = random.Random(7)
    for _ in range(14):
        x, y, r = rng.randint(40, 216), rng.randint(50, 90), rng.randint(22, 40)
        draw.ellipse((x - r, y - r, x + r, y + r), fill=(250, 250, 255, 200))
    return image.filter(ImageFilter.GaussianBlur(6))


def comet():
    image = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i in range(10):
        t = i / 9.0
        r = int(4 + 14 * t)
        cx, cy = int(12 + 90 * t), int(12 + 90 * t)
        colour = palette.CUBE_COLOURS[i % 5]
        draw.rectangle((cx - r, cy - r, cx + r, cy + r), fill=colour + (int(60 + 195 * t),),
                       outline=palette.OUTLINE + (int(60 + 195 * t),))
    return image


def lightning():
    image = Image.new("RGBA", (64, 160), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    points = [(34, 0), (20, 58), (36, 62), (18, 118), (30, 120), (24, 160)]
    draw.line(points, fill=(255, 255, 210, 255), width=5)
    glow = image.filter(ImageFilter.GaussianBlur(4))
    return Image.alpha_composite(glow, image)


def isle(index):
    _, _, w, h = ISLES[index]
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    rock = (0x6B, 0x5A, 0x48)
    draw.polygon([(0, h), (w * 0.2, h * 0.45), (w * 0.5, h * 0.2), (w * 0.8, h * 0.4), (w, h)], fill=rock + (255,),
                 outline=palette.OUTLINE + (255,))
    grass = palette.CUBE_COLOURS[index % 5]
    draw.polygon([(w * 0.18, h * 0.5), (w * 0.5, h * 0.22), (w * 0.82, h * 0.44), (w * 0.6, h * 0.5)],
                 fill=grass + (255,))
    size = max(8, w // 10)
    for k in range(3):
        x = int(w * 0.35 + k * size * 1.1)
        y = int(h * 0.5)
        draw.rectangle((x, y, x + size, y + size), fill=palette.CUBE_COLOURS[(index + k) % 5] + (255,),
                       outline=palette.OUTLINE + (255,))
    return image


def draw_images():
    images = {"mount_cloud.png": cloud(), "intro_comet.png": comet(), "lightning1.png": lightning()}
    for i in range(4):
        images["story_isle%d.png" % (i + 1)] = isle(i)
    return images


def animations():
    files = {}
    # The islands start below their places (the dialog puts them there) and rise, one after another.
    for i in range(4):
        files["isle%d.xml" % (i + 1)] = (
            '<animation><StepByStep><wait time="%.1f"/><move x="0" y="%d" time="0.01"/>'
            '<move x="0" y="-%d" startTime="0.5" endTime="1.5" time="4"/></StepByStep></animation>\n'
            % (0.0, RISE, RISE))
    files["intro_sun.xml"] = ('<animation><Parallel><move x="0" y="-40" time="14"/>'
                              '<scale sx="0.03" sy="0.03" time="14"/></Parallel></animation>\n')
    drifts = {"intro_cloud.xml": (1, 1), "intro_cloud2.xml": (1, -1), "intro_cloud3.xml": (-1, 1),
              "intro_cloud4.xml": (-1, -1)}
    for name, (dx, dy) in drifts.items():
        files[name] = ('<animation><Parallel><move x="%d" y="%d" startTime="1" endTime="3" time="16"/>'
                       '<StepByStep><wait time="11"/><color a="-250" time="4"/></StepByStep></Parallel></animation>\n'
                       % (dx * 260, dy * 170))
    files["intro_cubes.xml"] = ('<animation><StepByStep><wait time="2"/>'
                                '<move x="1100" y="600" ox="500" oy="80" time="6"/></StepByStep></animation>\n')
    files["intro_light.xml"] = ('<animation><StepByStep><wait time="11"/>'
                                '<color a="255" time="0.2"/><color a="-255" time="0.2"/>'
                                '<color a="255" time="0.2"/><color a="-255" time="0.25"/></StepByStep></animation>\n')
    return files


def story_dialog():
    lines = ['<?xml version="1.0"?>',
             '<!-- The intro story: the islands rise, clouds drift, a comet crosses, lightning; then the text. -->',
             '<class classname="FStoryDlg" name="StoryDlg" x="0" y="0" width="800" height="600" exclusive_draw="1">']
    for i, (x, y, w, h) in enumerate(ISLES):
        lines.append('  <class classname="CKEMUIImageHolder" name="isle%d" x="%d" y="%d" width="%d" height="%d">'
                     '<texture name="story_isle%d"/></class>' % (i + 1, x, y, w, h, i + 1))
    lines += [
        '  <class classname="CKEMUIStatic" name="capt" text_id="story_caption" x="400" y="60" width="600" height="40"'
        ' align="center" font="caption_24.fnt"/>',
        # The screen draws the story at 0.7 of its font: the caption font keeps it a readable size. It
        # wraps at the label's width in unscaled pixels, so its lines stay well inside it.
        '  <class classname="CKEMUIStatic" name="desc" text_id="story_text" x="400" y="238" width="700" height="136"'
        ' wrap="1" align="center" font="caption_24.fnt"/>',
        '  <class classname="CKEMUIButton" name="continue" event="continue" text_id="story_continue" x="300" y="318"'
        ' width="200" height="44"/>',
        '</class>']
    return "\n".join(lines) + "\n"


def files():
    made = artfiles.under(artfiles.IMAGES, draw_images())
    made[artfiles.DIALOGS + "/story_dialog.xml"] = story_dialog()
    made.update(artfiles.under(artfiles.ANIMATIONS, animations()))
    return made


if __name__ == "__main__":
    sys.exit(artfiles.main(files))
