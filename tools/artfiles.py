"""Writing an image script's pictures, or checking that the committed ones are current.

    sys.exit(artfiles.main(draw_images, OUT))

draw_images() returns {file name: PIL image}. With --check on the command line
the images are drawn into a scratch folder and compared byte for byte with the
files in the output folder; the exit code is 1 when any is out of date.
"""
import filecmp
import os
import sys
import tempfile


def write_text(path, text):
    """Writes a text file the script makes; with --check, whether the committed one is current."""
    if "--check" in sys.argv:
        with open(path) as f:
            return f.read() == text
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)
    return True


def write_all(draw_images, folder):
    os.makedirs(folder, exist_ok=True)
    images = draw_images()
    for name, image in images.items():
        image.save(os.path.join(folder, name), optimize=False)
    return list(images)


def main(draw_images, out):
    if "--check" in sys.argv:
        with tempfile.TemporaryDirectory() as scratch:
            names = write_all(draw_images, scratch)
            stale = [n for n in names if not filecmp.cmp(os.path.join(scratch, n), os.path.join(out, n), shallow=False)]
        if stale:
            print("out of date: " + ", ".join(stale), file=sys.stderr)
            return 1
        return 0
    write_all(draw_images, out)
    return 0
