// The 3df reader: format lines, level and aspect lines, the tables and texels, and damaged
// headers, all from files built in code.
#include "renderapi/3df/texture_3df.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/rdzen/byte_reader.h"
#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "tests/support/tdf_writer.h"

namespace {

// Parse points the header at the table, so that is allocated at full size up front, while the
// texels wait for the header to give their size. The header's pointers lead into these vectors:
// they hold when a Parsed is moved, but in a copy they would still lead to the source's buffers.
struct Parsed {
  bool ok = false;
  std::string error;
  Texture3dfHeader header = {};
  std::vector<uint8_t> table = std::vector<uint8_t>(kTexturePaletteBytes);
  std::vector<uint8_t> texels;
};

// Read as the upload reads: the bytes of the memory stream "tex", reporting on.
Parsed Parse(const std::string& bytes) {
  Parsed p;
  ClearErrorText();
  try {
    DStream tex("tex");
    tex.OpenMemory(bytes.data(), int32_t(bytes.size()), 1);
    ByteReader reader(bytes.data(), bytes.size());
    reader.ReadsFor(&tex);
    Read3dfHeader(reader, p.header);
    // The size is known only once the header is read. The address is taken after the resize, which
    // may move the buffer. A header that throws leaves the texels empty and ok false.
    p.texels.resize(size_t(p.header.texelBytes));
    p.header.table = p.table.data();
    p.header.texels = p.texels.data();
    Read3dfData(reader, p.header);
    p.ok = true;
  } catch (const Exception&) {
    p.error = KernelErrorText;
  }
  return p;
}

// The number tells which check refused the file: 17 for the signature, 28 for the format, 32 for
// the level range, 59 for the aspect and the sizes.
std::string AssertText(int line, const char* text) {
  return "Assertion failed!\nrenderapi/3df(" + std::to_string(line) + ") : " + text + "\n";
}

const char kReadPastTheEnd[] = "stream \"tex\" : odczyt poza strumieniem\n";

// Where the binary data starts: after the fourth line.
size_t DataStart(const std::string& bytes) {
  // Each turn moves past the next line break, so four turns pass the signature, format, level and
  // aspect lines. All four breaks must be there: find returns npos when there is none, and npos +
  // 1 wraps to 0.
  size_t at = 0;
  for (int line = 0; line < 4; ++line) at = bytes.find('\n', at) + 1;
  return at;
}

// A file of `count` texels of value 7 (rgb565 when `format` says so).
TdfTexture Uniform(const std::string& format, int lodSmall, int lodLarge, int w, int h,
                   int64_t count) {
  // The pattern supplies a table that fits the format; the size lines and texels are then
  // replaced. The count is in texels, not bytes, so the rgb565 case of 42 bytes passes 21.
  TdfTexture t = TdfPattern(format == "rgb565" ? "rgb565" : "p8", 1, 1);
  t.format = format;
  t.lodSmall = lodSmall;
  t.lodLarge = lodLarge;
  t.aspectWidth = w;
  t.aspectHeight = h;
  t.texels.assign(size_t(count), 7);
  return t;
}

}  // namespace

TEST(Texture3df, FormatLineIsMatchedByItsFirstCharactersInListOrder) {
  struct Case {
    const char* line;
    const char* data;  // the format whose table and texels follow
    int32_t format;    // -1: unsupported
  } cases[] = {
      {"yiq", "yiq", kTextureFormatYiq},
      {"rgb565", "rgb565", kTextureFormatRgb565},
      {"rgb565x", "rgb565", kTextureFormatRgb565},
      {"i8", "i8", kTextureFormatI8},
      {"p8", "p8", kTextureFormatP8},
      {"p8 with words", "p8", kTextureFormatP8},
      {"rgb332", "rgb332", kTextureFormatRgb332},
      {"a8", "a8", kTextureFormatA8},
      {"argb4444", "argb4444", kTextureFormatArgb4444},
      {"ai44", "a8", -1},
      {"RGB565", "rgb565", -1},
      {" p8", "p8", -1},
      {"", "p8", -1},
  };
  for (const Case& c : cases) {
    // Table and texels are written for the data format and just the format line is then swapped,
    // so a line such as rgb565x is still followed by data of the right width.
    TdfTexture t = TdfPattern(c.data, 1, 4);
    t.format = c.line;
    Parsed p = Parse(TdfBytes(t));
    if (c.format < 0) {
      EXPECT_EQ(p.error, AssertText(28, "Unsupported texture format")) << c.line;
      continue;
    }
    ASSERT_TRUE(p.ok) << c.line << ": " << p.error;
    EXPECT_EQ(p.header.format, c.format) << c.line;
    // Levels 4x4, 2x2 and 1x1 hold 16 + 4 + 1 = 21 texels.
    EXPECT_EQ(p.header.texelBytes, 21 * Texture3dfTexelSize(c.format)) << c.line;
  }
}

TEST(Texture3df, LevelAndAspectLinesGiveTheSizes) {
  // The aspect expected is the base-2 logarithm of width over height: 2:1 gives 1, 1:8 gives -3.
  // The larger side takes the full level size, and texelBytes adds up the levels: 8:1 from 8 down
  // is 8x1, 4x1, 2x1 and 1x1, so 8 + 4 + 2 + 1 = 15.
  struct Case {
    const char* format;
    int lodSmall, lodLarge, w, h;
    int32_t width, height, small, large, aspect, texelBytes;
  } cases[] = {
      {"p8", 1, 256, 1, 1, 256, 256, 0, 8, 0, 87381},
      {"p8", 1, 128, 2, 1, 128, 64, 0, 7, 1, 10923},
      {"p8", 1, 128, 3, 1, 128, 128, 0, 7, 0, 21845},  // not a listed pair: square
      {"p8", 3, 64, 1, 1, 64, 64, 0, 6, 0, 5461},      // 3 is not a power of two
      {"p8", 1, 64, 1, 2, 32, 64, 0, 6, -1, 2731},
      {"p8", 1, 128, 1, 8, 16, 128, 0, 7, -3, 2735},
      {"p8", 1, 8, 8, 1, 8, 1, 0, 3, 3, 15},  // a side of 1 stays 1
      {"p8", 16, 16, 1, 1, 16, 16, 4, 4, 0, 256},
      {"p8", 1, 100, 1, 1, 100, 100, 0, 0, 0, 10000},  // one level of the size given
      {"rgb565", 1, 4, 1, 1, 4, 4, 0, 2, 0, 42},
  };
  for (const Case& c : cases) {
    int64_t count = c.texelBytes / (std::string(c.format) == "rgb565" ? 2 : 1);
    Parsed p = Parse(TdfBytes(Uniform(c.format, c.lodSmall, c.lodLarge, c.w, c.h, count)));
    ASSERT_TRUE(p.ok) << c.lodLarge << " " << c.w << ":" << c.h << " " << p.error;
    const Texture3dfHeader& h = p.header;
    EXPECT_EQ(h.width, c.width) << c.lodLarge << " " << c.w << ":" << c.h;
    EXPECT_EQ(h.height, c.height) << c.lodLarge << " " << c.w << ":" << c.h;
    EXPECT_EQ(h.smallLevel, c.small);
    EXPECT_EQ(h.largeLevel, c.large);
    EXPECT_EQ(h.aspect, c.aspect);
    EXPECT_EQ(h.texelBytes, c.texelBytes);
  }
}

TEST(Texture3df, DamagedHeadersFailWithTheirLine) {
  TdfTexture good = TdfPattern("p8", 1, 4);
  struct Case {
    const char* what;
    std::string bytes;
    int line;
    const char* text;
  } cases[] = {
      {"empty file", "", 17, "Wrong file format"},
      {"signature",
       [&] {
         TdfTexture t = good;
         t.signature = "3dx v1.0";
         return TdfBytes(t);
       }(),
       17, "Wrong file format"},
      {"signature without blank",
       [&] {
         TdfTexture t = good;
         t.signature = "3df";
         return TdfBytes(t);
       }(),
       17, "Wrong file format"},
      {"two lines only", "3df v1.0\np8\n", 32, "Wrong file format"},
      {"one level number",
       [&] {
         TdfTexture t = good;
         t.lodLine = "lod range: 4";
         return TdfBytes(t);
       }(),
       32, "Wrong file format"},
      {"no levels",
       [&] {
         TdfTexture t = good;
         t.lodLine = "lod range: 256 1";
         return TdfBytes(t);
       }(),
       32, "Wrong file format"},
      {"one aspect number",
       [&] {
         TdfTexture t = good;
         t.aspectLine = "aspect ratio: 1";
         return TdfBytes(t);
       }(),
       59, "Wrong file format"},
      {"zero width",
       [&] {
         TdfTexture t = good;
         // With a largest level of 4, a ratio of 1:8 makes the width 4 / 8 = 0, which is refused
         // with the sizes.
         t.aspectHeight = 8;
         return TdfBytes(t);
       }(),
       59, "Wrong file format"},
      {"negative size",
       [&] {
         TdfTexture t = good;
         // -4 gets past the range check that refuses "256 1" and fails at the sizes instead.
         t.lodLine = "lod range: 1 -4";
         return TdfBytes(t);
       }(),
       59, "Wrong file format"},
      {"outsized level",
       [&] {
         TdfTexture t = good;
         t.lodLine = "lod range: 1 2000000000";
         return TdfBytes(t);
       }(),
       59, "Wrong file format"},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.bytes);
    EXPECT_FALSE(p.ok) << c.what;
    EXPECT_EQ(p.error, AssertText(c.line, c.text)) << c.what;
  }
}

// Data that the file does not hold is the stream's read past its end, never a header line's
// assertion: a cut palette, NCC table or texels, and a header asking for more than is there.
TEST(Texture3df, ACutTableOrTexelsIsTheStreamsReadPastItsEnd) {
  TdfTexture good = TdfPattern("p8", 1, 4);
  TdfTexture huge = good;
  // 30000 is no power of two, so like 100 it gives one level of the size written: 30000 * 30000 =
  // 900000000 bytes, which still fits an int32_t. The header is accepted, Parse makes a buffer
  // that large, and the shortage shows when the texels are read.
  huge.lodLine = "lod range: 1 30000";
  const std::string bytes = TdfBytes(good);
  const size_t data = DataStart(bytes);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no data", bytes.substr(0, data)},
      {"inside the palette", bytes.substr(0, data + 513)},
      {"one palette byte short", bytes.substr(0, data + kTexturePaletteBytes - 1)},
      {"one texel short", bytes.substr(0, bytes.size() - 1)},
      {"size past the file", TdfBytes(huge)},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.bytes);
    EXPECT_FALSE(p.ok) << c.what;
    EXPECT_EQ(p.error, kReadPastTheEnd) << c.what;
    EXPECT_EQ(KernelErrorCode, 21) << c.what;
  }
}

TEST(Texture3df, EveryCutOfAFileFailsAndTheWholeFileReads) {
  for (const char* format : {"p8", "yiq", "argb4444"}) {
    std::string bytes = TdfBytes(TdfPattern(format, 1, 4));
    // A cut at data - 1 loses just the last line break and leaves the header complete. One byte
    // less takes away the second aspect number, which is a header error.
    const size_t data = DataStart(bytes);
    for (size_t length = 0; length < bytes.size(); ++length) {
      Parsed p = Parse(bytes.substr(0, length));
      ASSERT_FALSE(p.ok) << format << " cut at " << length;
      // The last header line needs no line end; from there on the data is what is short.
      if (length >= data - 1)
        EXPECT_EQ(p.error, kReadPastTheEnd) << format << " cut at " << length;
      else
        EXPECT_EQ(p.error.rfind("Assertion failed!\nrenderapi/3df(", 0), 0u) << p.error;
    }
    EXPECT_TRUE(Parse(bytes).ok) << format;
  }
}

TEST(Texture3df, LinesEndInLfOrCrLfAndKeep39Characters) {
  TdfTexture t = TdfPattern("p8", 1, 4);
  t.lineEnd = "\r\n";
  // This line and the next two are longer than the 39 characters kept. The excess must still be
  // read over up to the line end, or it would be taken for the next header line.
  t.signature = "3df v1.0 " + std::string(80, 'v');
  t.format = "p8" + std::string(60, 'x');
  t.lodLine = "lod range: 1 4 " + std::string(50, '#');
  Parsed p = Parse(TdfBytes(t));
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.header.format, kTextureFormatP8);
  EXPECT_EQ(p.header.largeLevel, 2);
  EXPECT_EQ(p.texels, std::vector<uint8_t>(t.texels.begin(), t.texels.end()));

  // The second number past the 39th character is cut away with the rest of the line.
  t.lodLine = "lod range: 1" + std::string(30, ' ') + "4";
  // "lod range: 1" is 12 characters and 30 blanks follow, so the 4 stands at character 43 and the
  // reader is left with one level number.
  EXPECT_EQ(Parse(TdfBytes(t)).error, AssertText(32, "Wrong file format"));
}

TEST(Texture3df, TablesAndTexelsReachMemoryInItsOrder) {
  TdfTexture p8 = TdfPattern("p8", 1, 1);
  p8.palette[0] = 0x11223344;
  p8.palette[255] = 0xA0B0C0D0;
  Parsed a = Parse(TdfBytes(p8));
  ASSERT_TRUE(a.ok) << a.error;
  // The word is alpha, red, green, blue from the top byte down. In memory red comes first and
  // alpha last, so 0x11223344 becomes 22 33 44 11.
  EXPECT_EQ(std::vector<uint8_t>(a.table.begin(), a.table.begin() + 4),
            (std::vector<uint8_t>{0x22, 0x33, 0x44, 0x11}));
  EXPECT_EQ(std::vector<uint8_t>(a.table.end() - 4, a.table.end()),
            (std::vector<uint8_t>{0xB0, 0xC0, 0xD0, 0xA0}));

  TdfTexture wide = TdfPattern("argb4444", 1, 2);
  wide.texels = {0xF123, 0x0A0B, 0x8000, 0x0001, 0xFFFF};
  Parsed b = Parse(TdfBytes(wide));
  ASSERT_TRUE(b.ok) << b.error;
  for (size_t i = 0; i < wide.texels.size(); ++i) {
    uint16_t texel;
    memcpy(&texel, b.texels.data() + i * 2, 2);
    EXPECT_EQ(texel, wide.texels[i]) << i;
  }
}

TEST(Texture3df, NccWordsKeepNineBitsAndMakeThePalette) {
  TdfTexture t = TdfPattern("yiq", 1, 1);
  std::vector<uint16_t>& w = t.ncc;
  w.assign(40, 0);
  w[0] = 0x0164;       // Y[0]: the low 8 bits, 100
  w[1] = 250;          // Y[1]
  w[2] = 0;            // Y[2]
  w[16] = 0xFFFB;      // I[0] red: -5
  w[17] = 0x0010;      // I[0] green: 16
  w[18] = 0x0005;      // I[0] blue: 5
  w[28 + 2] = 0xFFF6;  // Q[0] blue: -10
  w[28 + 3] = 0x8001;  // Q[1] red: low byte + 256, so -255
  Parsed p = Parse(TdfBytes(t));
  ASSERT_TRUE(p.ok) << p.error;
  const NccTable& ncc = *reinterpret_cast<const NccTable*>(p.table.data());
  EXPECT_EQ(ncc.y[0], 0x64);
  // Negative words keep the low byte plus 256: 0xFFFB gives 0xFB + 0x100 = 0x1FB, or 507, and 507
  // - 512 = -5 in nine bits.
  EXPECT_EQ(ncc.i[0][0], 0x1FB);
  EXPECT_EQ(ncc.i[0][1], 16);
  EXPECT_EQ(ncc.i[0][2], 5);
  EXPECT_EQ(ncc.q[0][2], 0x1F6);
  EXPECT_EQ(ncc.q[1][0], 0x101);

  uint8_t palette[kTexturePaletteBytes];
  ConvertYiqPalette(ncc, palette);
  auto entry = [&](int i) { return std::vector<uint8_t>(palette + i * 4, palette + i * 4 + 4); };
  // The high four bits of an index choose Y and the low two choose Q; each colour is Y + I + Q
  // held to 0..255. Entry 0x00 is 100 - 5 + 0 = 95, 100 + 16 + 0 = 116 and 100 + 5 - 10 = 95.
  // Entry 0x01 has red 100 - 5 - 255 = -160, which becomes 0.
  EXPECT_EQ(entry(0x00), (std::vector<uint8_t>{95, 116, 95, 0}));    // y 100, I[0], Q[0]
  EXPECT_EQ(entry(0x10), (std::vector<uint8_t>{245, 255, 245, 0}));  // green clamped at 255
  EXPECT_EQ(entry(0x20), (std::vector<uint8_t>{0, 16, 0, 0}));       // red, blue clamped at 0
  EXPECT_EQ(entry(0x01), (std::vector<uint8_t>{0, 116, 105, 0}));    // Q[1] red -255
}
