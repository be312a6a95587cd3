#!/bin/sh
# Rebuilds the picture fixtures with public tools (ImageMagick 6 and libjpeg-turbo's cjpeg).
# The tests compare against the colours written here, so keep the two in step.
set -e
cd "$(dirname "$0")"

# 5x3, thirteen colours: ImageMagick writes it as a 4-bit palette picture when asked for one.
cat > pic.ppm <<'PPM'
P3
5 3
255
255 0 0  0 255 0  0 0 255  255 255 255  0 0 0
255 255 0  0 255 255  255 0 255  128 128 128  64 32 16
10 20 30  200 100 50  0 0 0  255 255 255  90 90 90
PPM
# 5x4, twenty colours (r = 12 * i, g = 255 - 12 * i, b = 7 * i): an 8-bit palette picture.
{
  echo P3; echo 5 4; echo 255
  i=0; while [ $i -lt 20 ]; do echo "$((12 * i)) $((255 - 12 * i)) $((7 * i))"; i=$((i + 1)); done
} > grad.ppm

convert pic.ppm BMP3:pic_24_v3.bmp                 # 40-byte header
convert pic.ppm BMP:pic_24_v5.bmp                  # 124-byte header
convert pic.ppm -type Palette BMP3:pic_4_v3.bmp    # 4 bits, 16 colours used
convert pic.ppm -type Palette BMP:pic_4_v5.bmp
convert grad.ppm -type Palette -compress None BMP3:grad_8_v3.bmp  # 8 bits
convert grad.ppm -type Palette BMP3:grad_8_rle.bmp  # run-length coded: refused
convert pic.ppm BMP2:pic_os2.bmp                   # 12-byte OS/2 header: refused

# 16x8: red left half, green right half; grey 64 left, 192 right.
{
  echo P3; echo 16 8; echo 255
  y=0; while [ $y -lt 8 ]; do
    x=0; while [ $x -lt 16 ]; do
      if [ $x -lt 8 ]; then echo "255 0 0"; else echo "0 255 0"; fi; x=$((x + 1))
    done; y=$((y + 1))
  done
} > halves.ppm
{
  echo P2; echo 16 8; echo 255
  y=0; while [ $y -lt 8 ]; do
    x=0; while [ $x -lt 16 ]; do
      if [ $x -lt 8 ]; then echo 64; else echo 192; fi; x=$((x + 1))
    done; y=$((y + 1))
  done
} > halves.pgm
cjpeg -quality 100 -sample 1x1 halves.ppm > halves.jpg
cjpeg -quality 100 -sample 1x1 -progressive halves.ppm > halves_progressive.jpg
cjpeg -quality 100 halves.pgm > halves_grey.jpg
convert halves.ppm -quality 100 -colorspace CMYK halves_cmyk.jpg
rm -f halves.ppm halves.pgm
