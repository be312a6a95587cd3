/*
 * Checks a bounds-checked reader over a block of memory: fixed-size fields in both byte orders,
 * texts, sub-ranges, and the error raised when a request does not fit. Reads move a position
 * forward, and Sub and Take hand out readers limited to a part of the block. Errors arrive as
 * exceptions whose text collects in the global kernel error buffer, so the failing cases run
 * through a helper that clears the buffer first and returns what was added.
 */
#include "core/rdzen/byte_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/rdzen/log.h"

namespace {

// The values differ by byte order: the last four bytes give -2 in little-endian order but
// 0xFEFFFFFF, which is -16777217, in big-endian order.
const uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x80, 0xBF, 0xFE, 0xFF, 0xFF, 0xFF};

// The buffer is cleared first because raised messages are appended to it. If the body returns
// normally, a fixed marker comes back, so a missing error shows up as a text mismatch.
std::string Raised(const std::function<void()>& body) {
  ClearErrorText();
  try {
    body();
  } catch (const Exception&) {
    return std::string(KernelErrorText, size_t(KernelErrorTextLength));
  }
  return "<nothing raised>";
}

}  // namespace

TEST(ByteReader, FieldsInBothByteOrders) {
  struct Case {
    const char* what;
    size_t at;
    std::function<double(ByteReader&)> read;
    double expected;
  } cases[] = {
      {"u8", 0, [](ByteReader& r) { return r.U8(); }, 0x01},
      {"i8", 8, [](ByteReader& r) { return r.I8(); }, -2},
      {"u16 le", 0, [](ByteReader& r) { return r.U16LE(); }, 0x0201},
      {"u16 be", 0, [](ByteReader& r) { return r.U16BE(); }, 0x0102},
      {"u32 le", 0, [](ByteReader& r) { return r.U32LE(); }, 0x04030201},
      {"u32 be", 0, [](ByteReader& r) { return r.U32BE(); }, 0x01020304},
      {"i16 le", 8, [](ByteReader& r) { return r.I16LE(); }, -2},
      {"i16 be", 8, [](ByteReader& r) { return r.I16BE(); }, -257},
      {"i32 le", 8, [](ByteReader& r) { return r.I32LE(); }, -2},
      {"i32 be", 8, [](ByteReader& r) { return r.I32BE(); }, -16777217},
      {"f32 le", 4, [](ByteReader& r) { return r.F32LE(); }, -1.0},
      {"f32 be", 4, [](ByteReader& r) { return r.F32BE(); }, 4.618539608568165e-41},
  };
  for (const Case& c : cases) {
    ByteReader r(kBytes, sizeof kBytes);
    r.Seek(c.at);
    // Both sides are narrowed to float, so -16777217, which float cannot hold exactly, rounds to
    // -16777216 on both and still compares equal.
    EXPECT_FLOAT_EQ(float(c.read(r)), float(c.expected)) << c.what;
  }
  ByteReader r(kBytes, sizeof kBytes);
  // All eight bytes count, the first being the lowest, so the position moves to 8 and 4 of the 12
  // bytes remain.
  EXPECT_EQ(r.Field<uint64_t>(ByteOrder::kLittle), 0xBF80000004030201ull);
  EXPECT_EQ(r.offset(), 8u);
  EXPECT_EQ(r.remaining(), 4u);
}

// Every way out of the block raises, naming what the reader was given and where it stood.
TEST(ByteReader, ShortReadsNameTheFileEntryOffsetAndSizes) {
  // Reported offsets are the reader's start of 100 plus its position: after Seek(10) the message
  // says 110, with 12 - 10 = 2 bytes available. In the table case, 0x2000000000000001 times 8
  // wraps to 8 in 64 bits, which would seem to fit in 12, so the check must not rely on the plain
  // product. In the record case, Take(4) starts at 102 and one byte is skipped, leaving 3 up to
  // the record's end although the block goes on.
  struct Case {
    const char* what;
    std::function<void(ByteReader&)> read;
    const char* expected;
  } cases[] = {
      {"u32 at the end", [](ByteReader& r) { r.Seek(10).U32LE(); },
       "Damaged data entry hero.spr of common.dat: needs 4 bytes at offset 110, 2 available"},
      {"skip", [](ByteReader& r) { r.Skip(13); },
       "Damaged data entry hero.spr of common.dat: needs 13 bytes at offset 100, 12 available"},
      {"seek past the end", [](ByteReader& r) { r.Seek(13); },
       "Damaged data entry hero.spr of common.dat: offset 113 lies past its end at 112"},
      {"a table whose size wraps", [](ByteReader& r) { r.NeedItems(0x2000000000000001ull, 8); },
       "Damaged data entry hero.spr of common.dat: needs 2305843009213693953 items of 8 bytes at "
       "offset 100, 12 bytes available"},
      {"sub-range", [](ByteReader& r) { r.Sub(8, 5); },
       "Damaged data entry hero.spr of common.dat: needs 5 bytes at offset 108, 4 available"},
      {"inside a record taken", [](ByteReader& r) { r.Skip(2).Take(4).Skip(1).U32LE(); },
       "Damaged data entry hero.spr of common.dat: needs 4 bytes at offset 103, 3 available"},
      {"text without its end", [](ByteReader& r) { r.Seek(8).TextZ(16); },
       "Damaged data entry hero.spr of common.dat: the text at offset 108 does not end within 16 "
       "bytes (4 available)"},
  };
  for (const Case& c : cases) {
    ByteReader r(kBytes, sizeof kBytes);
    r.Named("common.dat", "hero.spr").FromOffset(100);
    // The newline is added here because the error buffer ends each collected message with one.
    EXPECT_EQ(Raised([&] { c.read(r); }), std::string(c.expected) + "\n") << c.what;
  }
  ByteReader fileOnly(kBytes, 2);
  fileOnly.Named("pic.bmp");
  EXPECT_EQ(Raised([&] { fileOnly.U32LE(); }),
            "Damaged file pic.bmp: needs 4 bytes at offset 0, 2 available\n");
  // A null block counts as empty whatever size is passed with it, so the message says 0 available
  // and not 40.
  ByteReader unnamed(nullptr, 40);  // no block: nothing to read
  EXPECT_EQ(Raised([&] { unnamed.U8(); }),
            "Damaged data: needs 1 bytes at offset 0, 0 available\n");
}

TEST(ByteReader, LoadersMapShortReadsToTheirOwnText) {
  ByteReader r(kBytes, 3);
  r.Named("save.dat").OnShortRead("Save file currupt");
  // Has and HasItems answer with a bool, which lets a loader test for room without raising.
  EXPECT_TRUE(r.Has(3));
  EXPECT_FALSE(r.Has(4));
  EXPECT_TRUE(r.HasItems(1, 3));
  EXPECT_FALSE(r.HasItems(~0ull, 2));
  EXPECT_EQ(Raised([&] { r.U32LE(); }), "Save file currupt\n");
  EXPECT_EQ(r.offset(), 0u);  // a refused read moves nothing
  // The record starts at 0, since the refused read did not move the reader, and it inherits the
  // loader's text.
  ByteReader record = r.Take(2);
  EXPECT_EQ(Raised([&] { record.Skip(3); }), "Save file currupt\n");  // kept by sub-readers
}

TEST(ByteReader, TextsWithinTheirBounds) {
  const char block[] = "abc\0\0\0\0\0wxyzhello\0tail";
  // The literal's own closing NUL is left out, so the block ends right after "tail" and the last
  // field has none.
  ByteReader r(block, sizeof block - 1);
  EXPECT_EQ(r.FixedText(8), "abc");
  EXPECT_EQ(r.offset(), 8u);          // the whole field is consumed
  EXPECT_EQ(r.FixedText(4), "wxyz");  // a full field has no NUL: the loader sees its size
  // The limit includes the NUL: "hello" takes 5 bytes and its end one more, so 6 is the smallest
  // limit that works and the position goes from 12 to 18.
  EXPECT_EQ(r.TextZ(6), "hello");
  EXPECT_EQ(r.offset(), 18u);  // past the NUL
  EXPECT_EQ(r.FixedText(4), "tail");
  EXPECT_TRUE(r.AtEnd());
  // This block does contain a NUL, as its tenth byte. The limit of 5 covers just "wxyzh", so it is
  // the limit and not the block's end that refuses the text.
  ByteReader bound(block + 8, 10);
  EXPECT_NE(Raised([&] { bound.TextZ(5); }).find("does not end within 5 bytes"), std::string::npos);
}

TEST(ByteReader, SubRangesAndBytesInPlace) {
  ByteReader r(kBytes, sizeof kBytes);
  // Sub looks ahead without moving the parent, unlike Take, so the Skip(8) further down still
  // counts from 0.
  ByteReader middle = r.Sub(4, 4);
  EXPECT_EQ(r.offset(), 0u);
  EXPECT_EQ(middle.size(), 4u);
  EXPECT_EQ(middle.F32LE(), -1.0f);
  EXPECT_TRUE(middle.AtEnd());
  // Bytes returns a pointer into the block itself, valid as long as the block is, and moves on by
  // two, so Copy takes the last two bytes.
  const uint8_t* here = r.Skip(8).Bytes(2);
  EXPECT_EQ(here, kBytes + 8);
  uint8_t copy[2] = {};
  r.Copy(copy, 2);
  EXPECT_EQ(copy[0], 0xFF);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.Take(0).size(), 0u);  // an empty record at the end is fine
}
