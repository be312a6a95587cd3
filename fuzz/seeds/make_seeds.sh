#!/usr/bin/env bash
# Rebuilds the binary seeds of fuzz/corpus: those our fixture writers make (make_fuzz_seeds)
# and pictures made by ImageMagick and libjpeg's cjpeg. Text seeds are kept by hand.
#   fuzz/seeds/make_seeds.sh [BUILD_DIR]   (a build with the tests, default build/normal)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/normal}
cmake --build "$build" --target make_fuzz_seeds >/dev/null
"$build/fuzz/make_fuzz_seeds" fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bmp=fuzz/corpus/bmp
jpeg=fuzz/corpus/jpeg
mkdir -p "$bmp" "$jpeg"
convert -size 7x5 gradient:red-blue "BMP3:$bmp/im-24bit.bmp"
convert -size 9x4 gradient:white-black -colors 16 -type palette "BMP3:$bmp/im-4bit.bmp"
convert -size 6x3 gradient:yellow-green -colors 40 -type palette "BMP3:$bmp/im-8bit.bmp"
convert -size 4x4 gradient:red-blue "BMP:$bmp/im-v5-24bit.bmp"
convert -size 11x7 gradient:red-blue "ppm:$work/picture.ppm"
cjpeg -quality 80 "$work/picture.ppm" >"$jpeg/cjpeg-baseline.jpg"
cjpeg -progressive -quality 60 "$work/picture.ppm" >"$jpeg/cjpeg-progressive.jpg"
cjpeg -grayscale -restart 1 "$work/picture.ppm" >"$jpeg/cjpeg-grey-restart.jpg"
cjpeg -optimize -sample 1x1 -quality 95 "$work/picture.ppm" >"$jpeg/cjpeg-444-optimized.jpg"
convert -size 3x2 xc:red -quality 50 -sampling-factor 2x2 "$jpeg/im-tiny.jpg"
