// Stand-in for the interface's 3D font: the built-in bitmap font on either path, scale aside.
// Deleted by the real code.
#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "main/gui/game_gui.h"
#include "renderapi/compositor.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"

namespace {

// Each channel keeps its top bits: five of red, six of green, five of blue; the masks drop the
// alpha. 0xFFFF8000 gives 0xF800 | 0x0400 | 0 = 0xFC00.
uint16_t ToRgb565(uint32_t colour) {
  return uint16_t(((colour >> 8) & 0xF800) | ((colour >> 5) & 0x07E0) | ((colour >> 3) & 0x001F));
}

void Draw(const char* text, int32_t x, int32_t y, uint32_t colour, bool centred) {
  if (text == nullptr || text[0] == 0) return;
  KanwaFont* font = BuiltinFont();
  Kanwa* canvas = GetScreenCanvas();
  // Measuring needs the screen canvas, on the GL path too; without one the text starts at x
  // instead of being centred on it.
  if (centred && canvas != nullptr) x -= canvas->TextWidth(font, text) / 2;
  if (!IsSoftwareRenderer()) {
    DrawTextGL(font, x, y, text, ToRgb565(colour), 0);
    return;
  }
  // The software screen is RGB565.
  if (canvas == nullptr || canvas->format.bytesPerPixel != 2) return;
  // The text colour belongs to the shared canvas, so it is put back after drawing; otherwise later
  // canvas text would take this colour.
  uint32_t savedColour = canvas->textColour;
  canvas->textColour = ToRgb565(colour);
  canvas->DrawText(font, x, y, text);
  canvas->textColour = savedColour;
}

}  // namespace

void GameGui::DrawText(Font3D*, const char* text, int32_t x, int32_t y, uint32_t colour, int32_t,
                       float) {
  Draw(text, x, y, colour, false);
}

void GameGui::DrawTextCentered(int32_t x, int32_t y, float, Font3D*, const char* text,
                               uint32_t colour, int32_t) {
  Draw(text, x, y, colour, true);
}
