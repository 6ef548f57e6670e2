#!/usr/bin/python3
"""Writes the preload list data/media/preload/preload.xml from what is in
data/media, so that everything the game needs before its main menu is loaded
under the loading screen, one item per drawn frame.

The "init" group lists, in this order and sorted within each kind:
- every image under media/images (not the font pages under media/images/fonts,
  which the fonts load, nor alpha masks "_<file>", which load with their
  image), named as the code names it: the path below media/images without its
  extension;
- every model (.x, .obj) in media/models, by file name (the model cache looks there);
- every XML file in media/dialogs but "ui_default.xml" (dialogs and transitions
  are parsed once into the dialog cache);
- every sound effect (.ogg under media/sounds that is not music), played by
  its file stem: "media\\sounds\\combo0.ogg" is "combo0";
- the music: "menu.ogg" as "intro_music" and "mus_w1".."mus_w8" by their stems.

Rerun it after adding media; the output depends only on the files present.
Standard library only. Usage: make-preload.py [data folder]   (default: the repository's data/)
"""
import os
import sys
from xml.sax.saxutils import quoteattr

IMAGE_EXTENSIONS = (".png", ".jpg")
MODEL_EXTENSIONS = (".x", ".obj")
# Music by file stem -> the name it is played by.
MUSIC = {"menu": "intro_music"}
MUSIC.update({"mus_w%d" % w: "mus_w%d" % w for w in range(1, 9)})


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


def resources(media):
    items = []
    images = os.path.join(media, "images")
    for rel in files_under(images) if os.path.isdir(images) else []:
        stem, ext = os.path.splitext(rel)
        if rel.startswith("fonts/") or os.path.basename(rel).startswith("_") or ext.lower() not in IMAGE_EXTENSIONS:
            continue
        items.append(("texture", game_path(stem), None))
    models = os.path.join(media, "models")
    for rel in files_under(models) if os.path.isdir(models) else []:
        if "/" not in rel and os.path.splitext(rel)[1].lower() in MODEL_EXTENSIONS:
            items.append(("model", rel, None))
    dialogs = os.path.join(media, "dialogs")
    for rel in files_under(dialogs) if os.path.isdir(dialogs) else []:
        if "/" not in rel and rel.endswith(".xml") and rel != "ui_default.xml":
            items.append(("dialog", rel, None))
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
