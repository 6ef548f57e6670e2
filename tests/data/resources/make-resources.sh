#!/usr/bin/env bash
# Makes the image fixtures of the renderer and resource manager tests (needs ImageMagick).
# Colours are far apart so that a read-back can tell every picture and every region apart.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p media/images
img=media/images

# solid WIDTH HEIGHT COLOUR OUTPUT
solid() { convert -size "$1x$2" "xc:$3" "$4"; }

convert -size 16x16 xc:'#0000FF' -quality 100 $img/sky.jpg       # blue
solid 8 8 '#00FF00' PNG24:sky.png                                 # green, in the working directory
solid 8 8 '#FFFFFF' PNG24:cloud.png                               # white, in the working directory
solid 8 8 '#FF0000' PNG24:$img/cloud.png                          # red, in the image folder
solid 16 16 '#FFFFFF' PNG24:$img/glass.png                        # white ...
convert -size 16x16 xc:'#808080' -type Grayscale -define png:color-type=0 $img/_glass.png  # ... half covered
convert -size 16x16 xc:'#FFFF00' -quality 100 $img/wood.jpg       # yellow
convert -size 16x16 xc:'#00FFFF' -quality 100 $img/wood_256.jpg   # cyan: the reduced variant
solid 32 32 '#FFFFFF' PNG24:$img/white.png
# 64 x 32: left half red, right half blue.
convert -size 64x32 xc:'#FF0000' +antialias -fill '#0000FF' -draw 'rectangle 32,0 63,31' PNG24:$img/quad.png
# 512 x 300, one colour per 256 x 256 part: red, green over blue, yellow.
convert -size 512x300 xc:'#FF0000' +antialias \
    -fill '#00FF00' -draw 'rectangle 256,0 511,255' \
    -fill '#0000FF' -draw 'rectangle 0,256 255,299' \
    -fill '#FFFF00' -draw 'rectangle 256,256 511,299' PNG24:$img/parts.png
# 24 x 24 frame with 6-pixel borders: magenta corners, red top, blue bottom,
# yellow left, cyan right, green centre.
convert -size 24x24 xc:'#FF00FF' +antialias \
    -fill '#FF0000' -draw 'rectangle 6,0 17,5' \
    -fill '#0000FF' -draw 'rectangle 6,18 17,23' \
    -fill '#FFFF00' -draw 'rectangle 0,6 5,17' \
    -fill '#00FFFF' -draw 'rectangle 18,6 23,17' \
    -fill '#00FF00' -draw 'rectangle 6,6 17,17' PNG24:$img/frame.png
printf 'not an image\n' > $img/broken.png
# 1024 x 768 in four regions that 512 x 512 pieces cut apart: red top left,
# green bottom left, blue top right, yellow bottom right.
convert -size 1024x768 xc:'#FF0000' +antialias \
    -fill '#00FF00' -draw 'rectangle 0,512 511,767' \
    -fill '#0000FF' -draw 'rectangle 512,0 1023,511' \
    -fill '#FFFF00' -draw 'rectangle 512,512 1023,767' PNG24:$img/compound.png
