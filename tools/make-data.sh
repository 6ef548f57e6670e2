#!/usr/bin/env bash
# Remakes every file the scripts under tools/ make (the media and tables under data/, the sound
# fixtures under tests/data/), in the order they depend on each other.
# Usage: tools/make-data.sh [--check]
#   --check: writes nothing; names every committed file that is not what its script makes now and
#   fails if there is any.
set -euo pipefail
cd "$(dirname "$0")/.."
CHECK=()
case "${1-}" in
    "") ;;
    --check) CHECK=(--check) ;;
    *) echo "usage: tools/make-data.sh [--check]" >&2; exit 2 ;;
esac
[ ${#CHECK[@]} -eq 0 ] && bash tools/install-deps.sh
# Checking leaves the tree as it was, compiled modules included.
export PYTHONDONTWRITEBYTECODE=1

STEPS=(
    # The quest and its tables first: the lists' pictures are drawn from them.
    make-quest.py
    make-fonts.py
    make-ui-skin.py
    make-front-art.py
    make-hud.py
    make-logos.py
    make-play-art.py
    make-backdrop-art.py
    make-map-art.py
    make-story-art.py
    make-lists-art.py
    make-models.py
    make-cube-textures.sh
    make-sounds.sh
    # Last: the preload list names the media all the others make.
    make-preload.py
)

failed=()
for step in "${STEPS[@]}"; do
    case "$step" in
        *.py) run=(/usr/bin/python3 "tools/$step") ;;
        *.sh) run=(bash "tools/$step") ;;
    esac
    if ! "${run[@]}" "${CHECK[@]}"; then
        # Writing stops at the first failure: a later step may read what this one should have made.
        [ ${#CHECK[@]} -eq 0 ] && { echo "tools/$step failed" >&2; exit 1; }
        failed+=("$step")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "out of date (run tools/make-data.sh and commit what it writes): ${failed[*]}" >&2
    exit 1
fi
