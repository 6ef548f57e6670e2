#!/usr/bin/python3
"""Writes the preload list data/media/preload/preload.xml from what is in
data/media. The list is loaded under the loading screen, one item per drawn
frame once the logos are over, and the main menu waits for it: it holds what
the game must have before the menu and no more, so that loading ends before
the menu's time. Every other image, model and dialog file is loaded by the
resource manager, the model cache and the dialog loader the first time a
screen or a level asks for it.

The "init" group lists, in this order:
- every image the first screens and every level show, sorted. The first
  screens are those the game shows before the player's first choice
  (FIRST_SCREENS: the main menu, the new player's screen the menu opens by
  itself on a first start, and the menu's backdrop); every level shows the
  in-game screen (LEVEL_SCREENS). With them come every dialog, background or
  animation file they name, as far as the names lead, but not the screens
  their buttons open (a button's "event" is the player's choice), and the
  images the code itself draws on them (CODE_IMAGES: the frame around the
  new player's screen, the level's head-up display and danger arrow) and the
  board's cube texture that "cubetextures.ini" names. An image is named when
  an attribute's value is its path below media/images without the extension,
  as the code names images ("key", "backdrop\\main_sky"); font pages
  (media/images/fonts) load with their fonts and alpha masks ("_<file>") with
  their image, so neither is listed;
- every model (.x, .obj) in media/models, by file name: every level's board
  shows them (each loads its own textures);
- the dialog files of those screens (parsed once into the dialog cache);
- every sound effect (.ogg under media/sounds that is not music), played by
  its file stem: "media\\sounds\\combo0.ogg" is "combo0". A sound must be
  loaded before anything can play it, so all of them are listed;
- the music: "menu.ogg" as "intro_music" and "mus_w1".."mus_w8" by their stems.

Anything else (the other screens' images and backdrops, the worlds' backdrops,
fonts) is read the first time it is shown. Rerun it after adding media or
changing those screens; the output depends only on the files present.
Standard library only. Usage: make-preload.py [--check]
"""
import configparser
import os
import re
import sys
from xml.sax.saxutils import quoteattr

import artfiles
from artfiles import files_under

IMAGE_EXTENSIONS = (".png", ".jpg")
MODEL_EXTENSIONS = (".x", ".obj")
# Where the files the first screens name are looked for, below media/.
FILE_FOLDERS = ("dialogs", "backgrounds", "animations")
# The screens shown before the player's first choice, below media/.
FIRST_SCREENS = ("dialogs/main_dialog.xml", "dialogs/profile_create_dialog.xml", "backgrounds/mainback.xml")
# The screen every level shows, below media/.
LEVEL_SCREENS = ("dialogs/game_dialog.xml",)
# Images the code itself draws on those screens: the frame around the new
# player's screen; the level's head-up display and the board's danger arrow.
CODE_IMAGES = ("dialog_back", "dialog_top_marker", "game_top", "progres_bar_fill", "danger_arrow")
# Music by file stem -> the name it is played by.
MUSIC = {"menu": "intro_music"}
MUSIC.update({"mus_w%d" % w: "mus_w%d" % w for w in range(1, 9)})

ATTRIBUTE = re.compile(r'([\w:]+)\s*=\s*"([^"]*)"')
# A button's "event" names the screen the player opens with it: a later choice, not part of the screen.
CHOICE_ATTRIBUTES = ("event",)


def game_path(*parts):
    return "\\".join(p.replace("/", "\\") for p in parts)


def image_names(media):
    """The names the code gives the images: their path below media/images without the extension."""
    images = os.path.join(media, "images")
    names = set()
    for rel in files_under(images) if os.path.isdir(images) else []:
        stem, ext = os.path.splitext(rel)
        if rel.startswith("fonts/") or os.path.basename(rel).startswith("_") or ext.lower() not in IMAGE_EXTENSIONS:
            continue
        names.add(game_path(stem))
    return names


def cube_texture(data):
    """The image "cubetextures.ini" names for the board's cubes, as an image name, or None."""
    parser = configparser.ConfigParser(interpolation=None)
    try:
        parser.read(os.path.join(data, "cubetextures.ini"), encoding="utf-8")
        name = parser.get("root", "texture")
    except (configparser.Error, OSError):
        return None
    return game_path(os.path.splitext(name)[0])


def named_by_screens(media, images, extra):
    """The images and the dialog files the first screens and the level's lead to."""
    files = {}
    for folder in FILE_FOLDERS:
        for rel in files_under(os.path.join(media, folder)) if os.path.isdir(os.path.join(media, folder)) else []:
            if "/" not in rel and rel.lower().endswith(".xml"):
                files.setdefault(rel, "%s/%s" % (folder, rel))
    roots = FIRST_SCREENS + LEVEL_SCREENS
    seen, named, todo = set(), set(), [s for s in roots if os.path.isfile(os.path.join(media, s))]
    while todo:
        rel = todo.pop()
        if rel in seen:
            continue
        seen.add(rel)
        with open(os.path.join(media, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for attribute, value in ATTRIBUTE.findall(text):
            value = value.replace("/", "\\")
            if value in images:
                named.add(value)
            elif value in files and attribute not in CHOICE_ATTRIBUTES:
                todo.append(files[value])
    named.update(name for name in CODE_IMAGES + extra if name in images)
    dialogs = sorted(os.path.basename(s) for s in seen if s.startswith("dialogs/"))
    return sorted(named), dialogs


def resources(data):
    media = os.path.join(data, "media")
    cubes = cube_texture(data)
    images, dialogs = named_by_screens(media, image_names(media), (cubes,) if cubes else ())
    items = [("texture", name, None) for name in images]
    models = os.path.join(media, "models")
    for rel in files_under(models) if os.path.isdir(models) else []:
        if "/" not in rel and os.path.splitext(rel)[1].lower() in MODEL_EXTENSIONS:
            items.append(("model", rel, None))
    items += [("dialog", name, None) for name in dialogs]
    sounds = os.path.join(media, "sounds")
    music = []
    for rel in files_under(sounds) if os.path.isdir(sounds) else []:
        stem, ext = os.path.splitext(rel)
        if ext.lower() != ".ogg":
            continue
        name = game_path("media", "sounds", rel)
        if rel in (s + ".ogg" for s in MUSIC):
            music.append(("music", name, MUSIC[stem]))
        else:
            items.append(("sound", name, os.path.basename(stem)))
    return items + music


def preload_list(data):
    lines = ["<preload>", '  <group name="init">']
    for kind, name, play in resources(data):
        attributes = "type=%s name=%s" % (quoteattr(kind), quoteattr(name))
        if play is not None:
            attributes += " id=%s" % quoteattr(play)
        lines.append("    <resource %s/>" % attributes)
    lines += ["  </group>", "</preload>", ""]
    return "\n".join(lines).encode("ascii")


def files():
    return {artfiles.MEDIA + "/preload/preload.xml": preload_list(os.path.join(artfiles.ROOT, "data"))}


if __name__ == "__main__":
    sys.exit(artfiles.main(files))
