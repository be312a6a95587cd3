// Writes the walk maps of the sample location "01_port": samplewalk OUTPUT_FOLDER makes
// OUTPUT_FOLDER/01_port.wm and OUTPUT_FOLDER/01_port.wm2 for its 960x600 background in cells of 8
// pixels (120 x 75). Walk map 0 is the courtyard floor (from the wall's foot at y 272 down),
// its left half tagged with floor sound 0 and its right half with 1, and the floor inside the
// gate (x 424..535, y 200..255), cut off from the courtyard by the threshold's row of cells and
// joined to it by the animation path "gate" of 01_port.ap (link start in front of the gate, link
// end inside it). Walk map 1 is the same floor with the threshold open.
#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/sample_support.h"

namespace {

constexpr int kWidth = 120, kHeight = 75;
constexpr int kFloorTop = 34;  // 272 / 8
constexpr int kGateLeft = 53, kGateRight = 66, kGateTop = 25, kGateBottom = 31;
constexpr int kThreshold = 32, kThresholdEnd = 33;  // the unwalkable rows between
constexpr int kLinkX = 60, kLinkStartY = 35, kLinkEndY = 30;

struct Cell {
  bool walkable = false;
  bool linkStart = false, linkEnd = false;
  int tag = 0;
};

Cell CellAt(int x, int y, bool thresholdOpen) {
  Cell cell;
  bool floor = y >= kFloorTop && y < kHeight - 1 && x >= 1 && x < kWidth - 1;
  bool gate = x >= kGateLeft && x <= kGateRight && y >= kGateTop && y <= kGateBottom;
  bool threshold = x >= kGateLeft && x <= kGateRight && y >= kThreshold && y <= kThresholdEnd;
  cell.walkable = floor || gate || (thresholdOpen && threshold);
  cell.tag = x < kWidth / 2 ? 0 : 1;
  if (!thresholdOpen) {
    cell.linkStart = x == kLinkX && y == kLinkStartY;
    cell.linkEnd = x == kLinkX && y == kLinkEndY;
  }
  return cell;
}

std::string WalkMap(bool thresholdOpen) {
  Bytes bytes;
  bytes.U32(kWidth).U32(kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Cell cell = CellAt(x, y, thresholdOpen);
      bytes.U8(uint8_t((cell.walkable ? 1 : 0) | (cell.linkStart ? 2 : 0) | (cell.linkEnd ? 4 : 0) |
                       (cell.tag << 3)));
      bytes.U16(0);  // the floor is level
    }
  return bytes.data;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder;
  if (!OutputFolderArgument(argc, argv, &folder)) return 2;
  if (!Write(folder / "01_port.wm", WalkMap(false)) ||
      !Write(folder / "01_port.wm2", WalkMap(true))) {
    std::fprintf(stderr, "samplewalk: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
