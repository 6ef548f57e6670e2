#!/usr/bin/env bash
# Draws the board's images with ImageMagick: the cube texture (six colour
# tiles of 64 x 64 in a 192 x 128 image, tile i at column i % 3, row i / 3,
# as data/cubetextures.ini lists them) and the danger arrow.
# Colour indices: 0 green, 1 blue, 2 red, 3 yellow, 4 magenta, 5 white.
# Each tile is a flat face with a bevelled rim, so that neighbouring cubes
# stay apart on screen; the middle of a face is the colour itself.
# Usage: tools/make-cube-textures.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert >/dev/null || { echo "ImageMagick is needed: bash tools/install-deps.sh" >&2; exit 1; }
source tools/datafiles.sh

OUT=$MADE/data/media/images
mkdir -p "$OUT"

TILE=64
# The palette's cube colours (tools/palette.py), as "#RRGGBB".
read -r -a COLOURS <<<"$(cd tools && /usr/bin/python3 -c \
    'import palette; print(" ".join("#%02X%02X%02X" % c for c in palette.CUBE_COLOURS))')"

# tile N COLOUR: one face; light rim top and left, dark rim bottom and right, thin outline.
tile() {
    local n=$1 colour=$2 last=$((TILE - 1)) rim=5
    convert -size ${TILE}x${TILE} "xc:$colour" \
        -fill "rgba(255,255,255,0.45)" -draw "polygon 0,0 $last,0 $((last - rim)),$rim $rim,$rim $rim,$((last - rim)) 0,$last" \
        -fill "rgba(0,0,0,0.35)" -draw "polygon $last,$last 0,$last $rim,$((last - rim)) $((last - rim)),$((last - rim)) $((last - rim)),$rim $last,0" \
        -fill none -stroke "rgba(0,0,0,0.6)" -draw "rectangle 0,0 $last,$last" \
        -strip "PNG24:$WORK/tile$n.png"
}

for i in "${!COLOURS[@]}"; do
    tile "$i" "${COLOURS[$i]}"
done
convert \( "$WORK/tile0.png" "$WORK/tile1.png" "$WORK/tile2.png" +append \) \
        \( "$WORK/tile3.png" "$WORK/tile4.png" "$WORK/tile5.png" +append \) \
        -append -strip "PNG24:$OUT/cubes.png"

# The danger arrow points right (the board turns it a quarter turn to point down),
# red with a white outline on a transparent ground.
convert -size 64x64 xc:none \
    -fill "#E02020" -stroke white -strokewidth 3 \
    -draw "polygon 4,22 36,22 36,6 60,32 36,58 36,42 4,42" \
    -strip "PNG32:$OUT/danger_arrow.png"

hand_over
