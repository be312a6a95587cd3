/*
 * Loads BMP pictures into canvases and saves canvases back as BMP. Ready-made fixtures and
 * pictures built in memory from a BmpSpec go through Load, which wraps the bytes in a stream and
 * reports the result and the stream position. A good picture must leave the stream at its end,
 * while a refused one must leave the stream where it began and the canvas unchanged. The last
 * tests save to scratch files and check the header bytes, the row layout and a reload.
 */
#include "core/gr2d/bmp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "tests/core/gr2d/canvas_fixtures.h"
#include "tests/core/gr2d/picture_files.h"
#include "tests/support/bmp_writer.h"

namespace {

// The colours of data/pic.ppm, row by row from the top.
const uint32_t kPic[15] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000,
                           0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080, 0x402010,
                           0x0A141E, 0xC86432, 0x000000, 0xFFFFFF, 0x5A5A5A};

// Loaded pixels carry 0 in their top byte, so expected colours are cut to 24 bits.
uint32_t Argb(uint32_t rgb) { return rgb & 0xFFFFFF; }

// Loads bytes through a memory stream; the stream position after the call goes to `after`.
int Load(const std::vector<uint8_t>& bytes, Kanwa& canvas, int32_t* after = nullptr,
         int32_t start = 0) {
  // The last argument of OpenMemory turns error reporting on, so a read past the end here would
  // throw instead of returning 0.
  DStream s;
  s.OpenMemory(bytes.data(), int32_t(bytes.size()), 1);
  s.Seek(start);
  int result = LoadBmpIntoKanwa(s, canvas);
  if (after) *after = s.Tell();
  return result;
}

TEST(Bmp, ImageMagickPicturesDecodeToTheirColours) {
  for (const char* name : {"pic_24_v3.bmp", "pic_24_v5.bmp", "pic_4_v3.bmp", "pic_4_v5.bmp"}) {
    std::vector<uint8_t> file = ReadFixture(name);
    ASSERT_FALSE(file.empty()) << name;
    OwnedCanvas c(5, 3, Argb8888());
    int32_t after = 0;
    ASSERT_EQ(Load(file, c.canvas, &after), 1) << name;
    // The loader must consume the whole file, so that data stored behind a picture could be read
    // next.
    EXPECT_EQ(after, int32_t(file.size())) << name;
    for (int i = 0; i < 15; ++i)
      EXPECT_EQ(c.canvas.GetPixel(i % 5, i / 5), Argb(kPic[i])) << name << " pixel " << i;
  }
}

TEST(Bmp, ImageMagickEightBitPalette) {
  OwnedCanvas c(5, 4, Argb8888());
  ASSERT_EQ(Load(ReadFixture("grad_8_v3.bmp"), c.canvas), 1);
  for (uint32_t i = 0; i < 20; ++i) {
    // This is the colour rule of the fixture: pixel 10 is red 120, green 135, blue 70.
    const uint32_t want = ((12 * i) << 16) | ((255 - 12 * i) << 8) | (7 * i);
    EXPECT_EQ(c.canvas.GetPixel(int(i % 5), int(i / 5)), want) << i;
  }
}

TEST(Bmp, RefusedFormsLeaveTheStreamInPlace) {
  OwnedCanvas c(8, 8, Rgb565());
  for (const char* name : {"pic_os2.bmp", "grad_8_rle.bmp"}) {
    std::vector<uint8_t> file = ReadFixture(name);
    // Three filler bytes move the picture away from position 0. A loader that rewound to the start
    // of the stream, and not to where it began, would be caught.
    file.insert(file.begin(), 3, 0xAA);
    int32_t after = -1;
    EXPECT_EQ(Load(file, c.canvas, &after, 3), 0) << name;
    EXPECT_EQ(after, 3) << name;
  }
}

// Pixels are listed from the top row down, whichever way the file stores them. At 4 and 8 bits
// they are palette indexes, at 24 bits colours.
BmpSpec Spec(int bits, int32_t w, int32_t h, std::vector<uint32_t> pixels) {
  BmpSpec s;
  s.bitsPerPixel = bits;
  s.width = w;
  s.height = h;
  s.pixels = std::move(pixels);
  return s;
}

TEST(Bmp, MalformedHeadersAreRefused) {
  BmpSpec good = Spec(8, 2, 2, {0, 1, 2, 3});
  good.palette = {0x000000, 0x111111, 0x222222, 0x333333};
  good.coloursUsed = 4;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Each case changes its own copy of the good picture, so it differs from a loadable file in the
  // one respect its name gives.
  auto with = [&](const char* name, auto change) {
    BmpSpec s = good;
    change(s);
    cases.push_back({name, BuildBmp(s)});
  };
  with("4-bit palette over 16", [](BmpSpec& s) {
    s.bitsPerPixel = 4;
    // A 4-bit pixel can address 16 entries, so a 17th makes the header invalid.
    s.palette.resize(17);
    s.coloursUsed = 17;
  });
  with("8-bit palette over 256", [](BmpSpec& s) {
    s.palette.resize(300);
    s.coloursUsed = 300;
  });
  with("compressed", [](BmpSpec& s) { s.compression = 1; });
  with("16 bits", [](BmpSpec& s) { s.bitsPerPixel = 16; });
  with("zero width", [](BmpSpec& s) {
    s.width = 0;
    s.pixels.clear();
  });
  with("zero height", [](BmpSpec& s) {
    s.height = 0;
    s.pixels.clear();
  });
  with("short header", [](BmpSpec& s) {  // long enough to hold the 54 bytes read
    s.infoSize = 12;
    s.width = s.height = 4;
    s.pixels.assign(16, 1);
  });
  {
    std::vector<uint8_t> wide = BuildBmp(good);
    // Bytes 18 to 21 hold the width, low byte first, which makes it 0x7FFFFFFF. Patching the
    // finished file leaves the body of a 2 by 2 picture behind the false width.
    wide[18] = 0xFF;
    wide[19] = 0xFF;
    wide[20] = 0xFF;
    wide[21] = 0x7F;
    cases.push_back({"huge width", wide});
    std::vector<uint8_t> signature = BuildBmp(good);
    signature[0] = 'X';
    cases.push_back({"signature", signature});
  }
  {
    BmpSpec v4 = good;
    v4.infoSize = 108;
    std::vector<uint8_t> bytes = BuildBmp(v4);
    // The offset becomes 48, while the palette ends at 14 + 108 + 16 = 138. A header larger than
    // 40 bytes is refused for this, whereas a 40-byte one falls back to the rows behind the
    // palette, as PixelOffsetPastThePaletteIsUsed shows.
    bytes[10] = 0x30;  // pixel offset inside the palette
    cases.push_back({"offset inside the palette", bytes});
    bytes[10] = 0xF0;
    bytes[11] = 0x10;  // pixel offset past the end
    cases.push_back({"offset past the end", bytes});
  }
  for (const Case& t : cases) {
    OwnedCanvas c(4, 4, Rgb565());
    int32_t after = -1;
    EXPECT_EQ(Load(t.bytes, c.canvas, &after), 0) << t.name;
    EXPECT_EQ(after, 0) << t.name;
    EXPECT_EQ(c.At16(0, 0), 0) << t.name;
  }
}

// A picture cut short is its stream's read past the end, before anything is decoded: fatal
// through a stream that reports (a data-file entry), refused with the stream put back through
// one that does not.
TEST(Bmp, PicturesCutShortAreTheStreamsReadPastItsEnd) {
  BmpSpec good = Spec(8, 2, 2, {0, 1, 2, 3});
  good.palette = {0xFFFFFF, 0x111111, 0x222222, 0x333333};  // decoded, (0, 0) is not 0
  good.coloursUsed = 4;
  const std::vector<uint8_t> whole = BuildBmp(good);
  BmpSpec v4 = good;  // a larger header, its rows found by the pixel offset
  v4.infoSize = 108;
  v4.gapAfterPalette = 8;
  const std::vector<uint8_t> v4Whole = BuildBmp(v4);
  // The header cut at 53 bytes is one short of 14 + 40, and the cut palette holds two of its four
  // entries. An 8-bit row 2 pixels wide is padded to 4 bytes, so the last cut removes just a
  // padding byte, and that must count as cut short too.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"header cut", {whole.begin(), whole.begin() + 53}},
      {"palette cut", {whole.begin(), whole.begin() + 54 + 8}},
      {"last row cut", {whole.begin(), whole.end() - 1}},
      {"larger header, last row cut", {v4Whole.begin(), v4Whole.end() - 1}},
  };
  for (const Case& c : cases) {
    for (int32_t report : {1, 0}) {
      std::vector<uint8_t> block(3 + c.bytes.size(), 0xAA);  // the picture after 3 bytes
      // An empty vector may hand out a null pointer, which memcpy must not receive even for 0
      // bytes.
      if (!c.bytes.empty()) memcpy(block.data() + 3, c.bytes.data(), c.bytes.size());
      DStream s("bmp");
      s.OpenMemory(block.data(), int32_t(block.size()), report);
      s.Seek(3);
      OwnedCanvas canvas(4, 4, Rgb565());
      // The checks below read global error text, so whatever an earlier case left there has to go
      // first.
      ClearErrorText();
      if (report == 1) {
        EXPECT_THROW(LoadBmpIntoKanwa(s, canvas.canvas), Exception) << c.what;
        EXPECT_STREQ(KernelErrorText, "stream \"bmp\" : odczyt poza strumieniem\n") << c.what;
        EXPECT_EQ(KernelErrorCode, 21) << c.what;
      } else {
        EXPECT_EQ(LoadBmpIntoKanwa(s, canvas.canvas), 0) << c.what;
        // The quiet stream records the same code, 21, in itself, and the global error text stays
        // empty.
        EXPECT_EQ(s.kodw, 21) << c.what;
        EXPECT_EQ(s.Tell(), 3) << c.what;
        EXPECT_EQ(KernelErrorTextLength, 0) << c.what;
      }
      // Pixel (0, 0) would be white in a decoded picture, so 0 shows that nothing was drawn before
      // the failure.
      EXPECT_EQ(canvas.At16(0, 0), 0) << c.what;
    }
  }
  // The whole pictures load.
  OwnedCanvas canvas(4, 4, Rgb565());
  EXPECT_EQ(Load(whole, canvas.canvas), 1);
  EXPECT_EQ(Load(v4Whole, canvas.canvas), 1);
}

TEST(Bmp, TopDownAndV4PicturesLoadTheRightWayUp) {
  // These are the sizes of the plain, version 4 and version 5 info headers. Each is tried with its
  // rows stored in both directions, and the loaded picture must be the same.
  for (uint32_t infoSize : {40u, 108u, 124u}) {
    for (bool topDown : {false, true}) {
      BmpSpec s = Spec(24, 2, 3, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x123456, 0x000000});
      s.topDown = topDown;
      s.infoSize = infoSize;
      s.gapAfterPalette = infoSize == 40 ? 0 : 8;  // only the pixel offset finds the rows
      OwnedCanvas c(2, 3, Argb8888());
      ASSERT_EQ(Load(BuildBmp(s), c.canvas), 1) << infoSize << topDown;
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c.canvas.GetPixel(i % 2, i / 2), s.pixels[size_t(i)]) << infoSize << topDown;
    }
  }
}

// The pixels start at the file's pixel offset when it lies past the palette and the rows fit
// there; an offset the rows do not fit at (or one inside the palette) of a 40-byte header
// leaves them right after the palette.
TEST(Bmp, PixelOffsetPastThePaletteIsUsed) {
  struct Case {
    const char* what;
    int bits;
    int32_t gap;
    std::vector<uint32_t> palette;
    uint32_t coloursUsed;
    int64_t offsetChange;
  } cases[] = {
      {"24-bit with a colour table", 24, 0, {0x111111, 0x222222, 0x333333}, 3, 0},
      {"8-bit with a gap before the pixels", 8, 8, {0x00FF00, 0x0000FF, 0xFF0000}, 3, 0},
      {"8-bit, offset inside the palette", 8, 0, {0x00FF00, 0x0000FF, 0xFF0000}, 3, -4},
      {"8-bit, offset past the end", 8, 0, {0x00FF00, 0x0000FF, 0xFF0000}, 3, 1},
      {"4-bit with a gap", 4, 12, {0x00FF00, 0x0000FF, 0xFF0000}, 3, 0},
  };
  for (const Case& c : cases) {
    BmpSpec s = c.bits == 24
                    ? Spec(24, 3, 2, {0x00FF00, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 0x00FF00})
                    : Spec(c.bits, 3, 2, {0, 1, 2, 2, 1, 0});
    s.palette = c.palette;
    s.coloursUsed = c.coloursUsed;
    s.gapAfterPalette = c.gap;
    // Three colours take 12 bytes, so without a gap the pixels start at 54 + 12 = 66.
    std::vector<uint8_t> bytes = BuildBmp(s);
    uint32_t offset = bytes[10] | (bytes[11] << 8);
    // A negative change is used as it stands, so -4 points at 62, inside the last palette entry. A
    // positive one counts thousands, so 1 points far past the end of the file.
    offset = uint32_t(int64_t(offset) + c.offsetChange * (c.offsetChange > 0 ? 1000 : 1));
    bytes[10] = uint8_t(offset);
    bytes[11] = uint8_t(offset >> 8);
    OwnedCanvas canvas(3, 2, Argb8888());
    int32_t after = 0;
    ASSERT_EQ(Load(bytes, canvas.canvas, &after), 1) << c.what;
    // Whichever way the rows were found, the stream must end behind the whole file.
    EXPECT_EQ(after, int32_t(bytes.size())) << c.what;
    const uint32_t expected[6] = {0x00FF00, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 0x00FF00};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(canvas.canvas.GetPixel(i % 3, i / 3), expected[i]) << c.what << " pixel " << i;
  }
}

TEST(Bmp, TwentyFourBitOntoAPaletteCanvasIsRefused) {
  uint8_t palette[1024] = {};
  KanwaPixelFormat f;
  f.Clear();
  // One byte per pixel together with a palette makes this a palette canvas, whose pixels are
  // indexes and not colours.
  f.bytesPerPixel = 1;
  f.palette = palette;
  OwnedCanvas c(2, 2, f);
  int32_t after = -1;
  EXPECT_EQ(Load(BuildBmp(Spec(24, 2, 2, {1, 2, 3, 4})), c.canvas, &after), 0);
  EXPECT_EQ(after, 0);
}

// A canvas format with a grey ramp for a palette: entry i is (i, i, i), so the index matching a
// grey equals its level. The format points into the struct's own array, so a copied struct would
// still refer to the array of the first.
struct PaletteCanvas {
  uint8_t palette[1024] = {};
  KanwaPixelFormat format;
  PaletteCanvas() {
    format.Clear();
    format.bytesPerPixel = 1;
    format.palette = palette;
    for (int i = 0; i < 256; ++i) {
      palette[4 * i] = uint8_t(i);
      palette[4 * i + 1] = uint8_t(i);
      palette[4 * i + 2] = uint8_t(i);
    }
  }
};

TEST(Bmp, EightBitOntoAPaletteCanvasCopiesOrTranslates) {
  PaletteCanvas pc;
  BmpSpec s = Spec(8, 3, 1, {5, 200, 7});
  // The same grey ramp as the canvas palette, which lets the indexes go across unchanged.
  for (uint32_t i = 0; i < 256; ++i) s.palette.push_back(i * 0x010101);
  OwnedCanvas same(3, 1, pc.format);
  ASSERT_EQ(Load(BuildBmp(s), same.canvas), 1);
  EXPECT_EQ(same.memory[0], 5);
  EXPECT_EQ(same.memory[1], 200);
  // Index 200 now means grey 6, so that pixel must arrive as 6, while 5 and 7 still translate to
  // themselves.
  s.palette[200] = 0x060606;  // one entry differs: the whole picture is translated
  s.palette[5] = 0x050505;
  OwnedCanvas moved(3, 1, pc.format);
  ASSERT_EQ(Load(BuildBmp(s), moved.canvas), 1);
  EXPECT_EQ(moved.memory[0], 5);
  EXPECT_EQ(moved.memory[1], 6);
  EXPECT_EQ(moved.memory[2], 7);
}

TEST(Bmp, FourBitOddWidthAndDefaultPaletteCount) {
  // Two pixels share a byte, so the third pixel of each row sits alone in the high half of its
  // second byte. The next row must not start in the unused half.
  BmpSpec s = Spec(4, 3, 2, {1, 2, 3, 15, 0, 1});
  for (uint32_t i = 0; i < 16; ++i) s.palette.push_back(i * 0x100000);  // red = 16 i
  s.coloursUsed = 0;                                                    // 16 entries are read
  OwnedCanvas c(3, 2, Argb8888());
  ASSERT_EQ(Load(BuildBmp(s), c.canvas), 1);
  EXPECT_EQ(c.canvas.GetPixel(2, 0), 0x300000u);
  EXPECT_EQ(c.canvas.GetPixel(0, 1), 0xF00000u);
  EXPECT_EQ(c.canvas.GetPixel(2, 1), 0x100000u);
}

TEST(Bmp, PicturesAreCutToTheCanvasAndPlacedAtTheOrigin) {
  BmpSpec s = Spec(24, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  OwnedCanvas small(2, 2, Argb8888());
  ASSERT_EQ(Load(BuildBmp(s), small.canvas), 1);  // the top rows show, cut on the right
  EXPECT_EQ(small.canvas.GetPixel(1, 0), 2u);
  EXPECT_EQ(small.canvas.GetPixel(0, 1), 4u);
  OwnedCanvas shifted(4, 4, Argb8888());
  shifted.canvas.originX = 2;
  // The origin moves the picture right by 2 and up by 1. Its top row is lost, and its pixel (0,
  // 1), value 4, appears at canvas (2, 0).
  shifted.canvas.originY = -1;
  ASSERT_EQ(Load(BuildBmp(s), shifted.canvas), 1);
  // The origin is cleared so that the reads below use plain canvas coordinates.
  shifted.canvas.originX = shifted.canvas.originY = 0;
  EXPECT_EQ(shifted.canvas.GetPixel(2, 0), 4u);
  EXPECT_EQ(shifted.canvas.GetPixel(3, 1), 8u);
  EXPECT_EQ(shifted.canvas.GetPixel(1, 0), 0u);
}

TEST(Bmp, RoundTripThroughAFile) {
  LowerCaseScratch dir;
  OwnedCanvas c(3, 2, Rgb565());
  const uint16_t colours[6] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
  for (int i = 0; i < 6; ++i) c.canvas.PutPixel(i % 3, i / 3, colours[i]);
  {
    DStream out;
    out.Open(dir.File("shot.bmp").c_str(), 'c', 1);
    EXPECT_EQ(SaveKanwaAsBmp(out, c.canvas), 1);
    // The file has to be closed before it is opened again for reading.
    out.Close();
  }
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(dir.File("shot.bmp"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_EQ(bytes.size(), 54u + 2 * 12);  // rows of 9 pixel bytes and 3 zero bytes
  // The pixels start right behind the 14-byte and 40-byte headers, and byte 28 holds the bits per
  // pixel. Byte 38 is the low byte of 2834, which is 0x0B12.
  EXPECT_EQ(bytes[10], 54);
  EXPECT_EQ(bytes[28], 24);
  EXPECT_EQ(bytes[38], 0x12);  // 2834 pixels per metre
  EXPECT_EQ(bytes[54 + 9], 0);
  // The first pixel stored is colours[3], the white one at (0, 1), whose blue of 31 is written as
  // 31 << 3.
  EXPECT_EQ(bytes[54 + 0], 0xF8);  // bottom row first, blue first: 5-bit white is 248
  DStream in;
  in.Open(dir.File("shot.bmp").c_str(), 'r', 1);
  OwnedCanvas back(3, 2, Rgb565());
  ASSERT_EQ(LoadBmpIntoKanwa(in, back.canvas), 1);
  // Widening to 8 bits adds only low bits, which are cut off again on loading, so the 16-bit
  // values return exactly.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.At16(i % 3, i / 3), colours[i]) << i;
}

TEST(Bmp, PaletteCanvasSavesEightBit) {
  PaletteCanvas pc;
  OwnedCanvas c(2, 1, pc.format);
  c.memory[0] = 9;
  c.memory[1] = 250;
  LowerCaseScratch dir;
  DStream out;
  out.Open(dir.File("pal.bmp").c_str(), 'c', 1);
  SaveKanwaAsBmp(out, c.canvas);
  out.Close();
  std::ifstream file(dir.File("pal.bmp"), std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
  // The two headers take 54 bytes and the 256 palette entries 1024, which makes 1078. The single
  // row of 2 pixels is padded to 4 bytes.
  ASSERT_EQ(bytes.size(), 1078u + 4);
  EXPECT_EQ(bytes[28], 8);
  EXPECT_EQ(bytes[10] | (bytes[11] << 8), 1078);
  // Entries are 4 bytes each, so this is the first byte of entry 9 in the grey ramp.
  EXPECT_EQ(bytes[54 + 4 * 9], 9);
  EXPECT_EQ(bytes[1078], 9);
  EXPECT_EQ(bytes[1079], 250);
  OwnedCanvas back(2, 1, pc.format);
  // Saved and loaded with the same palette, the indexes must come back as they were.
  ASSERT_EQ(Load(bytes, back.canvas), 1);
  EXPECT_EQ(back.memory[1], 250);
}

}  // namespace
