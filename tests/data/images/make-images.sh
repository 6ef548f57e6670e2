#!/usr/bin/env bash
# Makes the image fixtures of the image loader tests (needs python3 and ImageMagick).
# Pixel values are chosen so that a test can tell every pixel apart.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 - "$tmp" <<'PY'
import sys, os
out = sys.argv[1]

def pam(name, w, h, pixel):  # pixel(x, y) -> (r, g, b, a)
    with open(os.path.join(out, name), "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (w, h))
        f.write(bytes(c for y in range(h) for x in range(w) for c in pixel(x, y)))

def ppm(name, w, h, pixel):  # pixel(x, y) -> (r, g, b)
    with open(os.path.join(out, name), "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(bytes(c for y in range(h) for x in range(w) for c in pixel(x, y)))

def pgm(name, w, h, pixel):  # pixel(x, y) -> grey
    with open(os.path.join(out, name), "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (w, h))
        f.write(bytes(pixel(x, y) for y in range(h) for x in range(w)))

# 4 x 3: red grows with x, green with y, alpha differs per pixel.
pam("rgba.pam", 4, 3, lambda x, y: (40 * x + 10, 60 * y + 5, 200, 20 * (y * 4 + x) + 15))
ppm("rgb.ppm", 4, 3, lambda x, y: (40 * x + 10, 60 * y + 5, 200))
pgm("mask.pgm", 4, 3, lambda x, y: 17 * (y * 4 + x))
ppm("one.ppm", 1, 1, lambda x, y: (0x12, 0x34, 0x56))
# 600 x 300: every pixel names its own position.
ppm("big.ppm", 600, 300, lambda x, y: (x & 0xFF, y & 0xFF, (x >> 8) << 4 | (y >> 8)))
# 32 x 16 photo: left half red, right half blue.
ppm("photo.ppm", 32, 16, lambda x, y: (220, 30, 30) if x < 16 else (30, 30, 220))
PY

convert "$tmp/rgba.pam" PNG32:rgba.png
convert "$tmp/rgb.ppm" PNG24:rgb.png
convert "$tmp/mask.pgm" -define png:color-type=0 mask.png
convert "$tmp/one.ppm" PNG24:one.png
convert "$tmp/big.ppm" PNG24:big.png
convert "$tmp/photo.ppm" -quality 95 photo.jpg
cp rgba.png rgba_noext
cp photo.jpg photo_noext
head -c $(( $(stat -c %s big.png) / 2 )) big.png > truncated.png
head -c $(( $(stat -c %s photo.jpg) / 2 )) photo.jpg > truncated.jpg
python3 -c "import random; random.seed(7); open('garbage.png','wb').write(bytes(random.randrange(256) for _ in range(512)))"
printf 'not an image\n' > text.png
: > empty.png
