#!/usr/bin/python3
"""Writes the preload list data/media/preload/preload.xml from what is in
data/media. The list is loaded under the loading screen, one item per drawn
frame once the logos are over, and the main menu waits for it: it holds what
the game must have before the menu and no more, so that loading ends before
the menu's time. Every other image, model and dialog file is loaded by the
resource manager, the model cache and the dialog loader the first time a
screen or a level asks for it.

The "init" group lists, in this order:
- every image the first screens name, sorted. The first screens are those the
  game shows before the player's first choice (FIRST_SCREENS): the main menu,
  the new player's screen the menu opens by itself on a first start, and the
  menu's backdrop, with every dialog, background or animation file they name
  as far as the names lead, but not the screens their buttons open (a
  button's "event" is the player's choice); and FIRST_SCREEN_IMAGES, the frame
  the code draws around the new player's screen. An image is named when an
  attribute's value is its path below media/images without the extension, as
  the code names images ("key", "backdrop\\main_sky"); font pages
  (media/images/fonts) load with their fonts and alpha masks ("_<file>") with
  their image, so neither is listed;
- the first screens' dialog files (parsed once into the dialog cache);
- every sound effect (.ogg under media/sounds that is not music), played by
  its file stem: "media\\sounds\\combo0.ogg" is "combo0". A sound must be
  loaded before anything can play it, so all of them are listed;
- the music: "menu.ogg" as "intro_music" and "mus_w1".."mus_w8" by their stems.

Rerun it after adding media or changing the first screens; the output depends
only on the files present.
Standard library only. Usage: make-preload.py [data folder]   (default: the repository's data/)
"""
import os
import re
import sys
from xml.sax.saxutils import quoteattr

IMAGE_EXTENSIONS = (".png", ".jpg")
# Where the files the first screens name are looked for, below media/.
FILE_FOLDERS = ("dialogs", "backgrounds", "animations")
# The screens shown before the player's first choice, below media/.
FIRST_SCREENS = ("dialogs/main_dialog.xml", "dialogs/profile_create_dialog.xml", "backgrounds/mainback.xml")
# Images the code itself draws on them: the frame around the new player's screen.
FIRST_SCREEN_IMAGES = ("dialog_back", "dialog_top_marker")
# Music by file stem -> the name it is played by.
MUSIC = {"menu": "intro_music"}
MUSIC.update({"mus_w%d" % w: "mus_w%d" % w for w in range(1, 9)})

ATTRIBUTE = re.compile(r'([\w:]+)\s*=\s*"([^"]*)"')
# A button's "event" names the screen the player opens with it: a later choice, not part of the screen.
CHOICE_ATTRIBUTES = ("event",)


def files_under(folder):
    """Paths relative to folder, with "/" separators, sorted."""
    found = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in files:
            found.append(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return sorted(found)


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


def named_by_first_screens(media, images):
    """The images and the dialog files the first screens lead to."""
    files = {}
    for folder in FILE_FOLDERS:
        for rel in files_under(os.path.join(media, folder)) if os.path.isdir(os.path.join(media, folder)) else []:
            if "/" not in rel and rel.lower().endswith(".xml"):
                files.setdefault(rel, "%s/%s" % (folder, rel))
    seen, named, todo = set(), set(), [s for s in FIRST_SCREENS if os.path.isfile(os.path.join(media, s))]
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
    named.update(name for name in FIRST_SCREEN_IMAGES if name in images)
    dialogs = sorted(os.path.basename(s) for s in seen if s.startswith("dialogs/"))
    return sorted(named), dialogs


def resources(media):
    images, dialogs = named_by_first_screens(media, image_names(media))
    items = [("texture", name, None) for name in images]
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


def write(media, path):
    lines = ["<preload>", '  <group name="init">']
    for kind, name, play in resources(media):
        attributes = "type=%s name=%s" % (quoteattr(kind), quoteattr(name))
        if play is not None:
            attributes += " id=%s" % quoteattr(play)
        lines.append("    <resource %s/>" % attributes)
    lines += ["  </group>", "</preload>", ""]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines))


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    media = os.path.join(data, "media")
    write(media, os.path.join(media, "preload", "preload.xml"))


if __name__ == "__main__":
    main()
