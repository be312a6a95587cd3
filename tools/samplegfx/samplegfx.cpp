// Writes the generated graphics sources of the sample data: samplegfx OUTPUT_FOLDER makes
// OUTPUT_FOLDER/common (the common sprite data: its format record, a cursor and the interface's
// sprites, interface_art.h), OUTPUT_FOLDER/other (the interface's fonts and textures, copied
// into the common data's sources), OUTPUT_FOLDER/01_port (the location "01_port": a 960x600 tiled
// background, its compressed depth picture, height map and camera, and a few sprites, the gate's
// door among them) and OUTPUT_FOLDER/02__arena (the combat location "02__arena": a 640x480
// flagstone yard, its depth, a flat height map and the same camera). The build packs each folder
// with datapack. Everything is drawn here from simple shapes, so no picture files are kept.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sample_support.h"
#include "tools/samplegfx/adventure_art.h"
#include "tools/samplegfx/demo_art.h"
#include "tools/samplegfx/game_box_art.h"
#include "tools/samplegfx/interface_art.h"
#include "tools/samplegfx/panel_art.h"
#include "tools/samplegfx/sprite_blocks.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 600;
constexpr int kTile = 128;
constexpr int kHorizon = 260;  // the floor starts here

uint16_t Rgb565(int r, int g, int b) {
  return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The courtyard: sky, a brick wall with a gate, a tiled floor.
uint16_t Colour(int x, int y) {
  if (y < 120) {
    int t = y * 255 / 120;
    return Rgb565(90 + t / 4, 140 + t / 4, 220);
  }
  if (y < kHorizon) {
    bool gate = x > 420 && x < 540 && y > 150;
    if (gate) return Rgb565(40, 30, 20);
    int row = (y - 120) / 16;
    int offset = (row & 1) * 24;
    bool mortar = (y - 120) % 16 == 0 || (x + offset) % 48 == 0;
    return mortar ? Rgb565(200, 200, 190) : Rgb565(150 + row * 3, 70, 50);
  }
  // Floor tiles growing toward the viewer.
  double depth = double(y - kHorizon + 20) / 20.0;
  int u = int(std::floor((x - kWidth / 2) / (40.0 * depth) + 100.0));
  int v = int(std::floor(std::log(depth) * 6.0));
  int shade = 120 + (y - kHorizon) * 100 / (kHeight - kHorizon);
  return ((u + v) & 1) ? Rgb565(shade, shade, shade - 20)
                       : Rgb565(shade / 2, shade / 2 + 10, shade / 3);
}

// Raw depth (before the camera's table): 0 is the far sky, larger values lie nearer.
uint16_t RawDepth(int x, int y) {
  if (y < 120) return 0;
  if (y < kHorizon) return (x > 420 && x < 540 && y > 150) ? 2000 : 8000;
  return uint16_t(8000 + int64_t(y - kHorizon) * 57000 / (kHeight - kHorizon));
}

// The combat yard: dark flagstones with lighter joints, so the grid's additive lines show.
constexpr int kArenaWidth = 640;
constexpr int kArenaHeight = 480;
uint16_t ArenaColour(int x, int y) {
  bool joint = x % 64 < 2 || y % 44 < 2;
  int shade = 70 + ((x / 64 + y / 44) % 3) * 12 + (joint ? 25 : 0);
  return Rgb565(shade, shade - 8, shade - 20);
}
// The whole yard lies far, so the grid and the fighters on it always show.
uint16_t ArenaDepth(int, int) { return 0; }

struct Picture {
  int width, height;
  uint16_t (*colour)(int x, int y);
  uint16_t (*depth)(int x, int y);
};
constexpr Picture kCourtyard = {kWidth, kHeight, Colour, RawDepth};
constexpr Picture kArena = {kArenaWidth, kArenaHeight, ArenaColour, ArenaDepth};

std::string Background(const Picture& picture) {
  const int width = picture.width, height = picture.height;
  Bytes out;
  out.data = "bkg1";
  int across = (width + kTile - 1) / kTile, down = (height + kTile - 1) / kTile;
  out.U32(0);  // RGB565
  out.U32(uint32_t(across * down));
  out.U32(width);
  out.U32(height);
  uint32_t offset = 20 + 20 * uint32_t(across * down);
  std::vector<uint16_t> pixels;
  for (int ty = 0; ty < down; ++ty)
    for (int tx = 0; tx < across; ++tx) {
      int w = std::min(kTile, width - tx * kTile), h = std::min(kTile, height - ty * kTile);
      out.U32(uint32_t(tx * kTile));
      out.U32(uint32_t(ty * kTile));
      out.U32(uint32_t(w));
      out.U32(uint32_t(h));
      out.U32(offset);
      offset += uint32_t(w * h * 2);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          pixels.push_back(picture.colour(tx * kTile + x, ty * kTile + y));
    }
  for (uint16_t p : pixels) out.U16(p);
  return out.data;
}

// Row by row: repeats of three or more equal values, literals otherwise.
std::string CompressedDepth(const Picture& picture) {
  const int width = picture.width, height = picture.height;
  Bytes out;
  out.data = "zcm1";
  out.U32(0);
  out.U32(0);
  std::vector<uint16_t> values;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) values.push_back(picture.depth(x, y));
  std::vector<uint16_t> literal;
  auto flush = [&] {
    if (literal.empty()) return;
    out.U16(uint16_t(0xC000 | literal.size()));
    for (uint16_t v : literal) out.U16(v);
    literal.clear();
  };
  for (size_t i = 0; i < values.size();) {
    size_t run = 1;
    while (i + run < values.size() && values[i + run] == values[i] && run < 0x3FFF) ++run;
    if (run >= 3) {
      flush();
      out.U16(uint16_t(0x8000 | run));
      out.U16(values[i]);
    } else {
      for (size_t k = 0; k < run; ++k) {
        literal.push_back(values[i]);
        if (literal.size() == 0x3FFF) flush();
      }
    }
    i += run;
  }
  flush();
  out.U16(0);
  return out.data;
}

// Cells of 2x2 pixels: the courtyard's floor in front of the gate is raised a little; the
// arena is flat.
std::string HeightMap(const Picture& picture) {
  const bool courtyard = &picture == &kCourtyard;
  Bytes out;
  out.data = "krz1";
  int w = picture.width / 2, h = picture.height / 2;
  out.U32(uint32_t(w));
  out.U32(uint32_t(h));
  out.U32(0x80000000u);  // index 0: no offset
  for (int i = 1; i < 256; ++i) out.U32(uint32_t(i * 2));
  for (int cy = 0; cy < h; ++cy)
    for (int cx = 0; cx < w; ++cx) {
      bool step = courtyard && cx > 200 && cx < 280 && cy > 140 && cy < 170;
      out.data.push_back(char(step ? 10 : 0));
    }
  return out.data;
}

uint16_t Barrel(int x, int y, int) {
  double dx = (x - 15.5) / 16.0;
  bool inside = std::abs(dx) < 0.9 - 0.1 * std::abs(y - 20) / 20.0;
  if (!inside) return kKey555;
  bool hoop = y % 13 < 2;
  int shade = int(200 - 120 * dx * dx);
  return hoop ? Rgb555(80, 80, 90) : Rgb555(shade, shade * 6 / 10, shade / 4);
}

uint16_t Flag(int x, int y, int n) {
  if (x < 2) return Rgb555(60, 40, 20);  // the pole
  int wave = int(3.0 * std::sin((x + n * 6) * 0.35));
  if (y < 2 + wave || y > 14 + wave) return kKey555;
  return (y - wave) < 8 ? Rgb555(230, 30, 30) : Rgb555(240, 240, 240);
}

// The gate's door leaf, shut in frame 0 and narrowing toward its left hinge as it swings open
// over the frames; the dark gate of the background shows beside it.
constexpr int kDoorWidth = 118;
constexpr int kDoorHeight = 108;
constexpr int kDoorFrames = 8;
uint16_t GateDoor(int x, int y, int n) {
  int width = kDoorWidth - n * 15;
  if (x >= width) return kKey555;
  if (x % 20 == 19 || y % 36 == 35 || x == width - 1) return Rgb555(70, 45, 25);
  int shade = 170 - n * 10;
  return Rgb555(shade, shade * 6 / 10, shade / 3);
}

uint16_t Lamp(int x, int y, int) {
  int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
  return d < 30 ? Rgb555(255, 240, 120) : Rgb555(40, 40, 60);
}

uint16_t Cursor(int x, int y, int) {
  if (x > y || y > 15 || (y > 11 && x > 3)) return kKey555;
  return (x == 0 || x == y) ? Rgb555(0, 0, 0) : Rgb555(255, 255, 255);
}

std::string CameraConfig() {
  return "tl 8000\r\nvx 0\r\nvy -6000\r\nvz 5291.5\r\ntx 0\r\nty 0\r\ntz 0\r\n";
}

// A location's background files: picture, depth, height map, camera and the depth table's room.
bool WriteBackground(const std::filesystem::path& root, const std::string& location,
                     const Picture& picture) {
  std::filesystem::path folder = root / location / "background";
  return Write(folder / (location + ".bkg"), Background(picture)) &&
         Write(folder / (location + ".zbf"), CompressedDepth(picture)) &&
         Write(folder / (location + ".krz"), HeightMap(picture)) &&
         Write(folder / (location + ".cfg"), CameraConfig()) &&
         Write(folder / (location + ".bin"), std::string(131072, '\0'));
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path root;
  if (!OutputFolderArgument(argc, argv, &root)) return 2;
  std::string record(160, '\0');  // not converted yet
  std::vector<Frame> flag;
  for (int n = 0; n < 4; ++n) flag.push_back(RunLengthFrame(24, 20, Flag, n));
  std::vector<Frame> door;
  for (int n = 0; n < kDoorFrames; ++n)
    door.push_back(RunLengthFrame(kDoorWidth, kDoorHeight, GateDoor, n));
  bool written =
      Write(root / "common" / "1.bin", record) &&
      Write(root / "common" / "cursor.spr", Sprite(1, {RunLengthFrame(12, 16, Cursor, 0)})) &&
      Write(root / "01_port" / "1.bin", record) && Write(root / "02__arena" / "1.bin", record) &&
      WriteBackground(root, "01_port", kCourtyard) && WriteBackground(root, "02__arena", kArena) &&
      Write(root / "01_port" / "barrel.spr",
            Sprite(1, {RawFrame(32, 40, kKey555, false, Barrel, 0)})) &&
      Write(root / "01_port" / "flag.spr", Sprite(1, flag)) &&
      Write(root / "01_port" / "gatedoor.spr", Sprite(1, door)) &&
      Write(root / "01_port" / "lamp.spr", Sprite(1, {RawFrame(16, 16, 0, true, Lamp, 0)})) &&
      WriteInterfaceArt(root) && WritePanelArt(root) && WriteGameBoxArt(root) &&
      WriteDemoArt(root) && WriteAdventureArt(root);
  if (!written) {
    fprintf(stderr, "%s: cannot write under %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
