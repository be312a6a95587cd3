#!/usr/bin/env bash
# Rebuilds the binary seeds of fuzz/corpus: those our fixture writers make (make_fuzz_seeds),
# pictures made by ImageMagick and libjpeg's cjpeg, the whole-game targets' seeds from the
# sample data, and for the save target the saves the game writes in each sample location (the
# world target run on its own seeds). Text seeds are kept by hand.
#   fuzz/seeds/make_seeds.sh [BUILD_DIR]   (a build with the tests, default build/normal)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/normal}
cmake --build "$build" --target make_fuzz_seeds quarnel_samplewalk fuzz_game_world >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The courtyard's files as the build packs them: its sources and the walk maps samplewalk adds.
cp -r data/sample/dat/01_port/other "$work/courtyard"
"$build/tools/quarnel_samplewalk" "$work/courtyard"
"$build/fuzz/make_fuzz_seeds" fuzz data/sample "$work/courtyard"

saves=fuzz/corpus/game_save
mkdir -p "$saves"
QUARNEL_FUZZ_SAVE_SEEDS=$(realpath "$saves") "$build/fuzz/fuzz_game_world" \
  fuzz/corpus/game_world/01_port fuzz/corpus/game_world/02__arena >/dev/null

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
smjpeg=fuzz/corpus/smjpeg
mkdir -p "$smjpeg"
ffmpeg -hide_banner -loglevel fatal -nostdin -y -f lavfi -i testsrc=size=32x24:rate=10 \
  -f lavfi -i sine=frequency=440:sample_rate=22050 -t 0.2 -ac 2 -c:v mjpeg -q:v 5 \
  -c:a pcm_s16le -f smjpeg "$work/ffmpeg.mjpg"
{ printf '\000'; cat "$work/ffmpeg.mjpg"; } >"$smjpeg/ffmpeg-pcm.mjpg"
