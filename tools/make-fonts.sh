#!/usr/bin/env bash
# Renders the game's bitmap fonts (data/media/fonts/*.fnt, spacing.ini and the
# glyph pages in data/media/images/fonts/) from DejaVu Sans with Pillow; the
# packages (python3-pil, fonts-dejavu-core) come with tools/install-deps.sh.
# Usage: tools/make-fonts.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# Debian's interpreter, which carries the Pillow installed above.
/usr/bin/python3 tools/make-fonts.py "$@"
