// The canvas layer's global state goes back to its program-start values on a reset, so the
// cases of one test program cannot see each other's screen format, GL text hook or fonts.
#include <gtest/gtest.h>

#include <cstring>

#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/rdzen/state_reset.h"
#include "tests/core/gr2d/canvas_fixtures.h"

namespace {

TEST(CanvasReset, GlobalsReturnToProgramStart) {
  KanwaFont* builtin = BuiltinFont();
  const KanwaImage* letterA = builtin->glyphs[uint8_t('A')];
  uint8_t pixelsA[48];
  memcpy(pixelsA, letterA->Pixels(), sizeof pixelsA);

  ScreenPixelFormat = Rgb565();
  KanwaGlTextHook = [](const KanwaFont*, int32_t, int32_t, const char*, uint32_t) {};
  builtin->glyphs[uint8_t('A')]->width = 99;
  builtin->glyphs[uint8_t('A')]->Pixels()[0] = 0x77;
  builtin->Free();  // every glyph pointer gone

  ResetAllSubsystemState();

  EXPECT_EQ(ScreenPixelFormat.bytesPerPixel, 0);
  EXPECT_EQ(ScreenPixelFormat.red.mask | ScreenPixelFormat.green.mask | ScreenPixelFormat.blue.mask,
            0u);
  EXPECT_EQ(ScreenPixelFormat.namedColours[kColourWhite], 0u);
  EXPECT_EQ(KanwaGlTextHook, nullptr);
  ASSERT_EQ(builtin->glyphs[uint8_t('A')], letterA);
  EXPECT_EQ(letterA->width, 6);
  EXPECT_EQ(memcmp(letterA->Pixels(), pixelsA, sizeof pixelsA), 0);
  for (int c = 0; c < 256; ++c) EXPECT_NE(builtin->glyphs[c], nullptr) << c;
  Kanwa canvas;
  canvas.Reset();
  EXPECT_EQ(canvas.font, builtin);
}

}  // namespace
