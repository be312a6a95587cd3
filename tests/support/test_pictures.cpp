/*
 * Saves RGB565 pixel arrays as BMP files and compares two such arrays by block averages.
 * WriteTestPicture wraps a copy of the pixels in a Kanwa canvas and streams it into the folder
 * that TestPicturesFolder creates. DifferingBlocks works on memory alone and needs both arrays to
 * hold the full 640x480 pixels.
 */
#include "tests/support/test_pictures.h"

#include <cstdlib>

#include "core/gr2d/bmp.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/rdzen/stream.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480, kBlock = 8;

}  // namespace

std::filesystem::path TestPicturesFolder() {
  const std::filesystem::path folder =
      std::filesystem::path(QUARNEL_TEST_BINARY_DIR).parent_path() / "test-pictures";
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteTestPicture(const std::string& name, const std::vector<uint16_t>& pixels, int32_t width,
                      int32_t height) {
  // The canvas only reads the pixels the writer saves; it takes them as writable memory.
  std::vector<uint16_t> copy = pixels;
  KanwaPixelFormat format{};
  // 2 bytes a pixel, then the lowest bit and the width of red, green and blue: 5 bits from 11, 6
  // from 5, 5 from 0. The row length of width * 2 bytes below depends on the same pixel size.
  format.SetLayout(2, 11, 5, 5, 6, 0, 5);
  Kanwa canvas{};
  canvas.Reset();
  canvas.Attach(copy.data(), width, height, width * 2, format);
  DStream out;
  out.Open((TestPicturesFolder() / (name + ".bmp")).string().c_str(), 'c', 1);
  SaveKanwaAsBmp(out, canvas);
  out.Close();
}

int32_t DifferingBlocks(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b,
                        int32_t tolerance) {
  int32_t differing = 0;
  for (int32_t by = 0; by < kHeight; by += kBlock)
    for (int32_t bx = 0; bx < kWidth; bx += kBlock) {
      int32_t sum[2][3] = {};
      for (int32_t y = by; y < by + kBlock; ++y)
        for (int32_t x = bx; x < bx + kBlock; ++x)
          for (int32_t side = 0; side < 2; ++side) {
            const uint16_t p = (side == 0 ? a : b)[size_t(y) * kWidth + x];
            // Each channel is stretched to 0..255 before it is summed, so one tolerance fits both
            // widths: a full 31 and a full 63 both give 255.
            sum[side][0] += ((p >> 11) & 31) * 255 / 31;
            sum[side][1] += ((p >> 5) & 63) * 255 / 63;
            sum[side][2] += (p & 31) * 255 / 31;
          }
      bool differs = false;
      // The division by 64 pixels truncates. With tolerance 4, sums 319 apart give 4 and agree,
      // while sums 320 apart give 5 and differ.
      for (int32_t k = 0; k < 3; ++k)
        differs |= std::abs(sum[0][k] - sum[1][k]) / (kBlock * kBlock) > tolerance;
      // Adds 1 at most, so a block counts once however many of its channels differ.
      differing += differs;
    }
  return differing;
}
