// Inputs the fuzzers once broke the canvas with, each fed through the entry point its harness
// called: the result must be a clean refusal or a bounded, valid result, with no undefined
// behaviour (the sanitizer build aborts on any) and no allocation beyond the decoder's limit.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/gr2d/jpeg.h"
#include "core/gr2d/kanwa/font.h"
#include "core/rdzen/sterta.h"
#include "core/rdzen/stream.h"
#include "tests/core/gr2d/canvas_fixtures.h"

namespace {

namespace fs = std::filesystem;

struct FuzzInput {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Every file of tests/core/gr2d/fuzz/<folder>, in name order.
std::vector<FuzzInput> ReadFuzzFolder(const std::string& folder) {
  const fs::path dir = fs::path(QUARNEL_TEST_SOURCE_DIR) / "core" / "gr2d" / "fuzz" / folder;
  std::vector<FuzzInput> inputs;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    inputs.push_back({e.path().filename().string(),
                      std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})});
  }
  std::sort(inputs.begin(), inputs.end(),
            [](const FuzzInput& a, const FuzzInput& b) { return a.name < b.name; });
  return inputs;
}

// Every byte value once (so each glyph is laid out), across three lines, with tags.
std::string EveryCharacterText() {
  std::string text = "<red>";
  for (int c = 1; c < 256; ++c) text += char(c == '\n' ? ' ' : c);
  return text + "\n<kol>" + text + "\n" + text;
}

// A canvas with guard rows above and below it, so a stray write shows.
struct GuardedCanvas {
  static constexpr int32_t kWidth = 64, kHeight = 32, kGuardRows = 4, kFill = 0xA5;
  std::vector<uint8_t> memory;
  Kanwa canvas;

  GuardedCanvas() : memory(size_t(kWidth * 2 * (kHeight + 2 * kGuardRows)), kFill) {
    canvas.Reset();
    canvas.Attach(memory.data() + kWidth * 2 * kGuardRows, kWidth, kHeight, kWidth * 2, Rgb565());
  }
  bool GuardsIntact() const {
    const size_t guard = size_t(kWidth * 2 * kGuardRows);
    for (size_t i = 0; i < guard; ++i)
      if (memory[i] != kFill || memory[memory.size() - 1 - i] != kFill) return false;
    return true;
  }
};

enum class FontUse { kDrawAndMeasure, kMeasure };

// Loads the font; a refused font must leave the heap as it was and say why.
void FeedFont(const FuzzInput& input, FontUse use) {
  SCOPED_TRACE(input.name);
  KanwaFont font;
  font.Init();
  DStream stream;
  stream.OpenMemory(input.bytes.data(), int32_t(input.bytes.size()), 1);
  const int64_t blocksBefore = Sterta::aktlb;
  ClearErrorText();
  try {
    font.LoadCzc1(stream);
  } catch (const Exception&) {
    EXPECT_NE(strstr(KernelErrorText, "CZC1 font: "), nullptr) << KernelErrorText;
    EXPECT_EQ(font.data, nullptr);
    EXPECT_EQ(Sterta::aktlb, blocksBefore);
    return;
  }
  GuardedCanvas c;
  const std::string text = EveryCharacterText();
  if (use == FontUse::kDrawAndMeasure) c.canvas.DrawText(&font, 1, 1, text.c_str());
  EXPECT_GE(c.canvas.TextWidth(&font, text.c_str()), 0);
  EXPECT_GE(c.canvas.TextHeight(&font, text.c_str()), 0);
  EXPECT_TRUE(c.GuardsIntact());
  font.Free();
}

TEST(FuzzRegression, FontsAreDrawnAndMeasuredOrRefused) {
  const std::vector<FuzzInput> inputs = ReadFuzzFolder("font");
  ASSERT_GE(inputs.size(), 6u);
  for (const FuzzInput& input : inputs) FeedFont(input, FontUse::kDrawAndMeasure);
}

TEST(FuzzRegression, FontsAreMeasuredOrRefused) {
  const std::vector<FuzzInput> inputs = ReadFuzzFolder("font_measure");
  ASSERT_GE(inputs.size(), 4u);
  for (const FuzzInput& input : inputs) FeedFont(input, FontUse::kMeasure);
}

int64_t PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return int64_t(usage.ru_maxrss) * 1024;
}

TEST(FuzzRegression, JpegsDecodeOrAreRefusedWithinTheMemoryLimit) {
  const std::vector<FuzzInput> inputs = ReadFuzzFolder("jpeg");
  ASSERT_GE(inputs.size(), 1u);
  for (const FuzzInput& input : inputs) {
    SCOPED_TRACE(input.name);
    DStream stream;
    stream.OpenMemory(input.bytes.data(), int32_t(input.bytes.size()), 1);
    const int64_t peakBefore = PeakResidentBytes();
    int32_t w = -1, h = -1;
    const int sized = JpegReadSize(stream, w, h);
    EXPECT_TRUE(sized ? w > 0 && w <= kMaxJpegSide && h > 0 && h <= kMaxJpegSide
                      : w == 0 && h == 0);
    GuardedCanvas c;
    const int loaded = JpegLoadIntoKanwa(stream, c.canvas);
    EXPECT_TRUE(loaded == 0 || loaded == 1);
    EXPECT_EQ(stream.Tell(), 0);
    EXPECT_TRUE(c.GuardsIntact());
    // A peak can only be seen once it is touched; the library touches what it asks for.
    EXPECT_LT(PeakResidentBytes() - peakBefore, kJpegMemoryLimit + (int64_t(64) << 20));
  }
}

}  // namespace
