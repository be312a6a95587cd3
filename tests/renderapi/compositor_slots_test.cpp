// Sprite slots through a recording GL table: allocation, frame conversion and tiling, what a
// frame that does not fit its block does, canvas slots across a release.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/gr2d/kanwa/kanwa.h"
#include "core/rdzen/log.h"
#include "renderapi/compositor.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "tests/renderapi/compositor_fixture.h"

namespace {

// GL's own format and type values, as the recorder stores them. The tests expect kRgb with k565
// for opaque frames and canvas slots, and kRgba with kUnsignedByte for frames with transparent
// pixels.
constexpr GLenum kRgb = 0x1907, kRgba = 0x1908, kUnsignedByte = 0x1401, k565 = 0x8363;

class SpriteSlots : public testing::Test {
 protected:
  void SetUp() override {
    // Render state is global, so it goes back to its defaults here; otherwise what an earlier test
    // left in it could change the calls recorded in the next one.
    RenderStates = RenderStateCache{};
    // TheSoftwarePathDrawsNothing leaves the software renderer switched on, so the GL path has to
    // be chosen again for every test.
    SetSoftwareRenderer(0);
    InstallGLRecorder();
  }
  // A slot over a block that stays alive for the test.
  int32_t Slot(const SpriteBlock& block) {
    // The slot is handed a bare pointer, so the owner of the bytes goes into `blocks`, which lasts
    // until the fixture is destroyed. A block local to this function would be gone before the
    // first draw.
    blocks.emplace_back(std::make_unique<BuiltBlock>(block));
    return AllocSpriteSlot(blocks.back()->bytes.get(), blocks.back()->size);
  }
  std::vector<std::unique_ptr<BuiltBlock>> blocks;
};

// Repeatable pixels that differ from place to place, so a wrong row, column or tile shows up. The
// final `| 1` keeps every pixel non-zero: index 0 gives 1 and index 1 gives 0x6EF3. A 0 in a
// texture can then only be padding, not part of the picture.
std::vector<uint16_t> Pattern(int32_t width, int32_t height) {
  std::vector<uint16_t> pixels(size_t(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint16_t(i * 2654435761u >> 7) | 1;
  return pixels;
}

// The i-th allocation has to return i, so this test needs an empty slot table when it starts.
TEST_F(SpriteSlots, RunOutAtFiveThousandAndReuseTheLowestFreeIndex) {
  const SpriteBlock block = SpriteBlock().Raw(1, 1, 0, true, {7});
  // One block serves all the slots: nothing is drawn here, and going through Slot() would build
  // and keep a separate block for each allocation.
  BuiltBlock built(block);
  for (int32_t i = 0; i < kSpriteSlotCount; ++i)
    ASSERT_EQ(AllocSpriteSlot(built.bytes.get(), built.size), i);
  testing::internal::CaptureStderr();
  EXPECT_EQ(AllocSpriteSlot(built.bytes.get(), built.size), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: ran out of sprite slots!\n");
  // Indices just below, just above and far above the range. The table must still be full
  // afterwards, which the allocations below confirm: they get 17 and 4000, then -1.
  for (int32_t ignored : {-1, kSpriteSlotCount, 70000}) FreeSpriteSlot(ignored);
  // Freed in the opposite order to the one expected back, so handing out the slot freed first
  // would fail.
  FreeSpriteSlot(4000);
  FreeSpriteSlot(17);
  EXPECT_EQ(AllocSpriteSlot(built.bytes.get(), built.size), 17);
  EXPECT_EQ(AllocSpriteSlot(built.bytes.get(), built.size), 4000);
  // Captured only to keep the expected error message out of the test's output; its text was
  // checked above.
  testing::internal::CaptureStderr();
  EXPECT_EQ(AllocSpriteSlot(built.bytes.get(), built.size), -1);
  testing::internal::GetCapturedStderr();
}

// The 300x100 frame of two tiles: each a 256x128 texture read from a 512-wide converted frame,
// the second covering 44 pixels.
TEST_F(SpriteSlots, AFrame300By100IsTwoTilesOfA512WideFrame) {
  const std::vector<uint16_t> pixels = Pattern(300, 100);
  const int32_t slot = Slot(SpriteBlock().Raw(300, 100, 0, true, pixels));
  DrawSpriteFrame(slot, 10, 20, 0, nullptr);
  ASSERT_EQ(Recorded.images.size(), 2u);
  for (int32_t c = 0; c < 2; ++c) {
    const RecordedImage& tile = Recorded.images[c];
    EXPECT_EQ(tile.width, 256);
    EXPECT_EQ(tile.height, 128);
    EXPECT_EQ(tile.format, kRgb);
    EXPECT_EQ(tile.type, k565);
    // Both uploads read the same converted frame, two 256-pixel columns wide. The row length steps
    // over the full 512 pixels, and the skip of 0 or 256 picks the column.
    EXPECT_EQ(tile.rowLength, 512);
    EXPECT_EQ(tile.skipPixels, 256 * c);
    EXPECT_EQ(tile.skipRows, 0);
    // Columns stop at 43 because the second tile holds only 300 - 256 = 44 of them, and rows stop
    // at 99, the last of the frame. Both tiles can then be checked at the same points.
    for (int32_t y : {0, 57, 99})
      for (int32_t x : {0, 43})
        EXPECT_EQ(tile.Pixel565(x, y), pixels[size_t(y) * 300 + 256 * c + x]) << x << "," << y;
    // Column 50 of the second tile would be column 306 of a 300-wide frame, so it is zero padding;
    // in the first tile it is still picture. Row 100 below is padding in both, as the height of
    // 100 is filled up to 128.
    EXPECT_EQ(tile.Pixel565(50, 10), c == 0 ? pixels[10 * 300 + 50] : 0);  // past the frame
    EXPECT_EQ(tile.Pixel565(0, 100), 0);
  }
  EXPECT_EQ(Recorded.rowLength, 0);  // unpack state put back
  EXPECT_EQ(Recorded.skipPixels, 0);
  ASSERT_EQ(Recorded.quads.size(), 2u);
  const RecordedQuad& first = Recorded.quads[0];
  const RecordedQuad& second = Recorded.quads[1];
  EXPECT_EQ(first.texture, Recorded.images[0].texture);
  EXPECT_FLOAT_EQ(first.Left(), 10);
  // The quads cover the picture and not the padding: the first spans 10 to 10 + 256 = 266, the
  // second 266 to 266 + 44 = 310. The texture coordinates stop short of 1 for the same reason, at
  // 100/128 down and 44/256 across.
  EXPECT_FLOAT_EQ(first.Right(), 266);
  EXPECT_FLOAT_EQ(first.Top(), 20);
  EXPECT_FLOAT_EQ(first.Bottom(), 120);
  EXPECT_FLOAT_EQ(first.t[0], 100.0f / 128);  // the first corner is the bottom-left
  EXPECT_EQ(second.texture, Recorded.images[1].texture);
  EXPECT_FLOAT_EQ(second.Left(), 266);
  EXPECT_FLOAT_EQ(second.Right(), 310);
  EXPECT_FLOAT_EQ(second.s[1], 44.0f / 256);
}

// Each frame kind as the bytes GL receives: RGB565 for opaque raw frames, R, G, B, A with alpha
// 0 where a keyed or run-length frame is transparent.
TEST_F(SpriteSlots, FramesConvertToWhatGLReads) {
  const uint16_t key = 0xF81F, red = 0xF800, green = 0x07E0, grey = 0x8410;
  // Zero can stand for transparent in `expected` because none of the colours used is 0. In the
  // last case the literal of 5 loses its fifth pixel, green, at width 4, and the repeat of 9 after
  // a skip of 3 leaves one grey pixel.
  struct Case {
    const char* name;
    SpriteBlock block;
    bool rgba;
    std::vector<uint16_t> expected;  // 4x2, 0 for transparent
  } cases[] = {
      {"opaque raw keeps the key colour",
       SpriteBlock().Raw(4, 2, key, true, {red, key, green, grey, key, key, red, red}),
       false,
       {red, key, green, grey, key, key, red, red}},
      {"keyed raw",
       SpriteBlock().Raw(4, 2, key, false, {red, key, green, grey, key, key, red, red}),
       true,
       {red, 0, green, grey, 0, 0, red, red}},
      // Row 0: skip 1, literal of 2, then the end; row 1: repeat of 3.
      {"run-length",
       SpriteBlock().RunLength(4, 2, {{1, 0xC002, red, green}, {0x8003, grey}}),
       true,
       {0, red, green, 0, grey, grey, grey, 0}},
      // Runs past the width are cut at it.
      {"run-length past the width",
       SpriteBlock().RunLength(4, 2, {{0xC005, red, red, red, red, green}, {3, 0x8009, grey}}),
       true,
       {red, red, red, red, 0, 0, 0, grey}},
  };
  for (const Case& c : cases) {
    // A fresh recorder for each case, so that images[0] is the upload of this case and the count
    // of 1 holds.
    InstallGLRecorder();
    const int32_t slot = Slot(c.block);
    DrawSpriteFrame(slot, 0, 0, 0, nullptr);
    ASSERT_EQ(Recorded.images.size(), 1u) << c.name;
    const RecordedImage& image = Recorded.images[0];
    EXPECT_EQ(image.width, 4) << c.name;
    EXPECT_EQ(image.height, 2) << c.name;
    EXPECT_EQ(image.format, c.rgba ? kRgba : kRgb) << c.name;
    EXPECT_EQ(image.type, c.rgba ? kUnsignedByte : k565) << c.name;
    for (int32_t i = 0; i < 8; ++i) {
      const int32_t x = i % 4, y = i / 4;
      const uint16_t want = c.expected[i];
      if (!c.rgba) {
        EXPECT_EQ(image.Pixel565(x, y), want) << c.name << " pixel " << i;
        continue;
      }
      // Each channel is widened to 8 bits with integer division: grey 0x8410 has 16, 32 and 16,
      // which become 131, 129 and 131, with alpha 255. A transparent pixel must have its colour
      // bytes at 0 too, not just its alpha.
      const uint8_t* p = image.At(x, y);
      const std::vector<uint8_t> got(p, p + 4);
      const std::vector<uint8_t> wanted =
          want == 0 ? std::vector<uint8_t>{0, 0, 0, 0}
                    : std::vector<uint8_t>{uint8_t((want >> 11) * 255 / 31),
                                           uint8_t(((want >> 5) & 63) * 255 / 63),
                                           uint8_t((want & 31) * 255 / 31), 255};
      EXPECT_EQ(got, wanted) << c.name << " pixel " << i;
    }
  }
}

// A frame whose data or runs reach past its block is neither read past it nor drawn; the slot
// says so once.
TEST_F(SpriteSlots, FramesThatDoNotFitTheirBlockAreRefused) {
  // The frames ask for more than they hold: the 4x4 raw frame needs 16 pixels and has 3, and the
  // literal 0xC009 wants nine pixels where two follow. The zero-width frame is merely empty, so it
  // must draw nothing without a warning.
  struct Case {
    const char* name;
    SpriteBlock block;
    bool warns;
  } cases[] = {
      {"offset past the block", SpriteBlock().Entry(4000, 2 | 0x8000 | (2u << 16)), true},
      {"raw pixels past the block", SpriteBlock().Raw(4, 4, 0, true, {1, 2, 3}), true},
      {"raw without its header words", SpriteBlock().Entry(18, 1 | 0x8000 | (1u << 16)), true},
      {"run-length rows past the block", SpriteBlock().RunLength(4, 3, {{0xC001, 5}}), true},
      {"a literal past its row", SpriteBlock().RunLength(4, 1, {{0xC009, 5, 6}}, false), true},
      {"a repeat without its pixel", SpriteBlock().RunLength(4, 1, {{0x8004}}, false), true},
      {"a zero row length", SpriteBlock().Words(4 | (2u << 16), {2, 0, 0, 0}), true},
      {"zero width draws nothing", SpriteBlock().Raw(0, 4, 0, true, {}), false},
  };
  for (const Case& c : cases) {
    InstallGLRecorder();
    // The search below looks through the accumulated error text, so a message from the previous
    // case has to go first.
    ClearErrorText();
    const int32_t slot = Slot(c.block);
    // Allocation accepts a block even when its frame is damaged; the refusal shows up as a draw
    // that uploads nothing and sends no quad.
    ASSERT_GE(slot, 0) << c.name;
    DrawSpriteFrame(slot, 0, 0, 0, nullptr);
    // The second draw is there for the warning: searching again from just after the first match
    // must find nothing.
    DrawSpriteFrame(slot, 0, 0, 0, nullptr);
    EXPECT_TRUE(Recorded.images.empty()) << c.name;
    EXPECT_TRUE(Recorded.quads.empty()) << c.name;
    const char* found = strstr(KernelErrorText, "does not fit");
    EXPECT_EQ(found != nullptr, c.warns) << c.name << ": " << KernelErrorText;
    if (found != nullptr) {
      EXPECT_EQ(strstr(found + 1, "does not fit"), nullptr) << c.name;
    }
    FreeSpriteSlot(slot);
  }
}

TEST_F(SpriteSlots, FrameCountIsBoundedByTheTableInTheBlock) {
  // A stored count above the table is cut to the 3 entries present, a smaller one hides the frames
  // after it (2 leaves the third undrawable), and a negative one leaves no frames.
  struct Case {
    int32_t storedCount;
    int32_t frames;  // how many of the three entries are there
    int32_t drawable;
  } cases[] = {{3, 3, 3}, {1000000, 3, 3}, {2, 3, 2}, {-5, 3, 0}};
  for (const Case& c : cases) {
    InstallGLRecorder();
    SpriteBlock block;
    for (int32_t i = 0; i < c.frames; ++i) block.Raw(1, 1, 0, true, {uint16_t(i + 1)});
    const int32_t slot = Slot(block.Count(c.storedCount));
    // Runs past both ends of the table. A 1x1 frame fits one tile and so gives one quad, which
    // makes the number of quads the number of frames that could be drawn.
    for (int32_t frame = -1; frame <= 4; ++frame) DrawSpriteFrame(slot, 0, 0, frame, nullptr);
    EXPECT_EQ(int32_t(Recorded.quads.size()), c.drawable) << c.storedCount;
  }
}

TEST_F(SpriteSlots, FramesLargerThanTheTilesAreCutTo1024) {
  const int32_t slot = Slot(SpriteBlock().Raw(1100, 3, 0, true, Pattern(1100, 3)));
  DrawSpriteFrame(slot, 0, 0, 0, nullptr);
  // 1024 pixels make four 256-wide tiles, the last starting at 768. The remaining 76 columns of
  // the 1100 are dropped, so the picture drawn at 0 ends at 1024.
  ASSERT_EQ(Recorded.images.size(), 4u);
  EXPECT_EQ(Recorded.images[3].rowLength, 1024);
  EXPECT_EQ(Recorded.images[3].skipPixels, 768);
  ASSERT_EQ(Recorded.quads.size(), 4u);
  EXPECT_FLOAT_EQ(Recorded.quads[3].Right(), 1024);
}

// A source rectangle keeps the part of each tile inside it, its top-left at (x, y).
TEST_F(SpriteSlots, SourceRectanglesCutEveryTile) {
  const int32_t slot = Slot(SpriteBlock().Raw(300, 100, 0, true, Pattern(300, 100)));
  // Given as x, y, width, height in the 300x100 frame. `inside` stays within the first tile,
  // `across` spans columns 200 to 299 and so crosses the tile edge at 256, and `outside` begins
  // beyond the frame's right edge.
  const SpriteSourceRect inside{20, 30, 40, 10}, across{200, 10, 100, 50}, outside{400, 0, 5, 5};
  DrawSpriteFrame(slot, 100, 50, 0, &inside);
  ASSERT_EQ(Recorded.quads.size(), 1u);
  const RecordedQuad& q = Recorded.quads[0];
  EXPECT_FLOAT_EQ(q.Left(), 100);
  EXPECT_FLOAT_EQ(q.Right(), 140);
  EXPECT_FLOAT_EQ(q.Top(), 50);
  EXPECT_FLOAT_EQ(q.Bottom(), 60);
  EXPECT_FLOAT_EQ(q.s[0], 20.0f / 256);
  EXPECT_FLOAT_EQ(q.s[1], 60.0f / 256);
  // Corner 0 is at the bottom, so it gets the rectangle's lower edge, row 30 + 10 = 40, while
  // corner 2 is at the top with row 30.
  EXPECT_FLOAT_EQ(q.t[0], 40.0f / 128);
  EXPECT_FLOAT_EQ(q.t[2], 30.0f / 128);
  Recorded.quads.clear();
  DrawSpriteFrame(slot, 100, 50, 0, &across);
  ASSERT_EQ(Recorded.quads.size(), 2u);
  EXPECT_FLOAT_EQ(Recorded.quads[0].Left(), 100);
  // The first tile gives columns 200 to 255, 56 pixels, so it ends at 100 + 56 = 156. The second
  // adds the other 44 and ends at 200, with no gap between them.
  EXPECT_FLOAT_EQ(Recorded.quads[0].Right(), 156);
  EXPECT_FLOAT_EQ(Recorded.quads[1].Left(), 156);
  EXPECT_FLOAT_EQ(Recorded.quads[1].Right(), 200);
  EXPECT_FLOAT_EQ(Recorded.quads[1].s[1], 44.0f / 256);
  Recorded.quads.clear();
  DrawSpriteFrame(slot, 100, 50, 0, &outside);
  EXPECT_TRUE(Recorded.quads.empty());
}

// A frame is uploaded once; a release drops its names and the next draw uploads it again.
TEST_F(SpriteSlots, FramesUploadOnceUntilReleased) {
  const int32_t slot =
      Slot(SpriteBlock().Raw(8, 8, 0, true, Pattern(8, 8)).Raw(2, 2, 0, true, Pattern(2, 2)));
  DrawSpriteFrame(slot, 0, 0, 0, nullptr);
  DrawSpriteFrame(slot, 5, 5, 0, nullptr);
  EXPECT_EQ(Recorded.images.size(), 1u);
  EXPECT_EQ(Recorded.quads.size(), 2u);
  const GLuint name = Recorded.images[0].texture;
  ReleaseCompositor();
  // Just one name, although the slot has two frames: frame 1 was not drawn and so has no texture
  // to delete.
  EXPECT_EQ(Recorded.deleted, std::vector<GLuint>{name});
  DrawSpriteFrame(slot, 0, 0, 0, nullptr);
  EXPECT_EQ(Recorded.images.size(), 2u);
  // The drop deletes the texture of the second upload. Freeing the slot afterwards must not delete
  // it again, so the total stays at 2.
  DropSpriteSlotTextures(slot);
  FreeSpriteSlot(slot);
  EXPECT_EQ(Recorded.deleted.size(), 2u);
  // Drawing a freed slot does nothing: the 3 quads are the two before the release and the one
  // after it.
  DrawSpriteFrame(slot, 0, 0, 0, nullptr);
  EXPECT_EQ(Recorded.quads.size(), 3u);
}

// A canvas slot keeps its pixels (read with the canvas's pitch), so it comes back after a
// release with the same picture.
TEST_F(SpriteSlots, CanvasSlotsUploadAtOnceAndAgainAfterARelease) {
  // The four unused pixels of each row hold 0xDEAD, so reading the rows as if they were 6 pixels
  // apart would bring that value or shifted pixels into the texture.
  std::vector<uint16_t> memory(10 * 3, 0xDEAD);  // 10-pixel rows, 6 used
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 6; ++x) memory[y * 10 + x] = uint16_t(0x100 * y + x + 1);
  KanwaPixelFormat format{};
  format.SetLayout(2, 11, 5, 5, 6, 0, 5);
  Kanwa canvas{};
  canvas.Reset();
  // The pitch is in bytes: 10 pixels of 2 bytes make 20, although the canvas is only 6 wide.
  canvas.Attach(memory.data(), 6, 3, 20, format);
  const int32_t slot = CreateSpriteSlotFromPixels(&canvas);
  ASSERT_GE(slot, 0);
  // The upload has happened before any draw, unlike that of a block's frames, which waits for the
  // first one.
  ASSERT_EQ(Recorded.images.size(), 1u);
  memory.assign(memory.size(), 0);  // the slot holds its own copy
  ReleaseCompositor();
  DrawSpriteFrame(slot, 0, 0, 0, nullptr);
  ASSERT_EQ(Recorded.images.size(), 2u);
  for (const RecordedImage& image : Recorded.images) {
    // 6x3 is filled up to 8x4. Pixel (5, 2) was written as 0x200 + 5 + 1 = 0x206, and column 6
    // must be zero padding and not the 0xDEAD that follows in the canvas's memory.
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 4);
    EXPECT_EQ(image.type, k565);
    EXPECT_EQ(image.Pixel565(5, 2), 0x206);
    EXPECT_EQ(image.Pixel565(6, 2), 0);
  }
  FreeSpriteSlot(slot);
  // A canvas of 4-byte pixels is refused. Its 2x2 pixels need 16 bytes and fit in `memory`, so the
  // format is the only thing wrong with it.
  KanwaPixelFormat wide{};
  wide.SetLayout(4, 16, 8, 8, 8, 0, 8);
  canvas.Attach(memory.data(), 2, 2, 8, wide);
  EXPECT_EQ(CreateSpriteSlotFromPixels(&canvas), -1);
  EXPECT_EQ(CreateSpriteSlotFromPixels(nullptr), -1);
}

// With the software renderer the slots exist, but nothing here reaches GL.
TEST_F(SpriteSlots, TheSoftwarePathDrawsNothing) {
  SetSoftwareRenderer(1);
  const int32_t slot = Slot(SpriteBlock().Raw(4, 4, 0, true, Pattern(4, 4)));
  ASSERT_EQ(slot, 0);
  // Filled with a marker value, so that any write by GrabScreen would show: on this path it must
  // leave the caller's buffer as it was.
  std::vector<uint16_t> grabbed(640 * 480, 0x1234);
  DrawSpriteFrame(slot, 0, 0, 0, nullptr);
  DrawTextGL(nullptr, 0, 0, "text", 0xFFFF, 1);
  DrawBackgroundGL();
  GrabScreen(grabbed.data());
  FreeSpriteSlot(slot);
  EXPECT_EQ(Recorded.calls, std::vector<std::string>{});
  EXPECT_EQ(grabbed, std::vector<uint16_t>(640 * 480, 0x1234));
}

TEST_F(SpriteSlots, ZoomScalesAboutTheScreenCentre) {
  const int32_t slot = Slot(SpriteBlock().Raw(20, 10, 0, true, Pattern(20, 10)));
  SetBackgroundZoom(2.0f);
  DrawSpriteFrame(slot, 300, 230, 0, nullptr);
  ASSERT_EQ(Recorded.quads.size(), 1u);
  const RecordedQuad& q = Recorded.quads[0];
  // Distances from the centre (320, 240) double: the left edge 300 goes to 320 - 40 = 280 and the
  // top 230 to 240 - 20 = 220. The right and bottom edges lie on the centre lines and stay put.
  EXPECT_FLOAT_EQ(q.Left(), 280);  // 20 left of the centre becomes 40
  EXPECT_FLOAT_EQ(q.Right(), 320);
  EXPECT_FLOAT_EQ(q.Top(), 220);
  EXPECT_FLOAT_EQ(q.Bottom(), 240);
  // Mapping back with the same zoom undoes the scaling and gives the x passed to the draw.
  EXPECT_FLOAT_EQ(q.Left(2.0f), 300);
}

}  // namespace
