"""The one writer of the files the data scripts make, or the check that the committed ones are current.

A Python script hands over everything it makes, by path under the repository:

    sys.exit(artfiles.main(make))

make() returns {path: content}; content is bytes, text (written UTF-8 with "\\n"
line ends) or a PIL image (saved as PNG). A shell script makes its files under a
scratch folder laid out like the repository and hands that over with
`artfiles.py SCRIPT SCRATCH [--check]` (tools/datafiles.sh).

Only files whose bytes differ are written. With --check nothing is written: every
file that would change is named and the exit code is 1. `owns` names folders
the script makes whole: a file there the script no longer makes is removed (with
--check, named).
"""
import io
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The game's media folders, as paths under the repository.
MEDIA = "data/media"
IMAGES = MEDIA + "/images"
DIALOGS = MEDIA + "/dialogs"
BACKGROUNDS = MEDIA + "/backgrounds"
ANIMATIONS = MEDIA + "/animations"
USAGE = "usage: %s [--check]"


def as_bytes(content, optimize_png):
    if isinstance(content, bytes):
        return content
    if isinstance(content, str):
        return content.encode("utf-8")
    out = io.BytesIO()
    content.save(out, format="PNG", optimize=optimize_png)
    return out.getvalue()


def under(folder, files):
    """The files {name: content} as paths in the folder (a path under the repository)."""
    return {folder + "/" + name: content for name, content in files.items()}


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def files_under(folder, hidden=True):
    """Every file below the folder (dot files too unless hidden is False), by path relative to it with "/" between parts."""
    found = []
    for parent, _, names in os.walk(folder):
        for name in names:
            if hidden or not name.startswith("."):
                found.append(os.path.relpath(os.path.join(parent, name), folder).replace(os.sep, "/"))
    return sorted(found)


def apply(files, owns=(), check=False, root=ROOT, name=None):
    """Writes (or checks) files {path under root: bytes}; returns the exit code."""
    name = name or os.path.basename(sys.argv[0])
    if not files:
        print("%s: makes no files" % name, file=sys.stderr)
        return 1
    changed = [path for path, data in sorted(files.items()) if read(os.path.join(root, path)) != data]
    stale = [folder + "/" + path for folder in owns for path in files_under(os.path.join(root, folder), hidden=False)
             if folder + "/" + path not in files]
    if check:
        for path in changed:
            print("%s: out of date: %s" % (name, path), file=sys.stderr)
        for path in stale:
            print("%s: no longer made: %s" % (name, path), file=sys.stderr)
        return 1 if changed or stale else 0
    for path in changed:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(files[path])
        print("%s: wrote %s" % (name, path))
    for path in stale:
        os.remove(os.path.join(root, path))
        print("%s: removed %s" % (name, path))
    return 0


def main(make, owns=(), optimize_png=False):
    """Runs a script's make() and writes or checks what it returns, as the command line asks."""
    args = sys.argv[1:]
    if any(arg != "--check" for arg in args):
        print(USAGE % os.path.basename(sys.argv[0]), file=sys.stderr)
        return 2
    files = {path: as_bytes(content, optimize_png) for path, content in make().items()}
    return apply(files, owns, check="--check" in args)


def made_in(scratch):
    """What a shell script made under its scratch folder, by path under the repository."""
    files = {}
    for path in files_under(scratch):
        with open(os.path.join(scratch, path), "rb") as f:
            files[path] = f.read()
    return files


if __name__ == "__main__":
    # A shell script's way in (tools/datafiles.sh): artfiles.py SCRIPT SCRATCH [--check]
    args = [arg for arg in sys.argv[1:] if arg != "--check"]
    if len(args) != 2 or not os.path.isdir(args[1]):
        print("usage: artfiles.py SCRIPT SCRATCH [--check]", file=sys.stderr)
        sys.exit(2)
    sys.exit(apply(made_in(args[1]), check="--check" in sys.argv[1:], name=args[0]))
