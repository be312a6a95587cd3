// Stand-in for the interface's 3D font: the built-in bitmap font on either path, scale aside.
#include "core/gr2d/kanwa/font.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/rdzen/state_reset.h"
#include "main/gui/font3d.h"
#include "renderapi/compositor.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"

constinit Font3D* GameFont3D = nullptr;

namespace {

constinit Font3DRecorder installedRecorder = nullptr;

const StateReset font3dReset(ResetLayer::kGame, [] {
  installedRecorder = nullptr;
  GameFont3D = nullptr;
});

uint16_t ToRgb565(uint32_t colour) {
  return uint16_t(((colour >> 8) & 0xF800) | ((colour >> 5) & 0x07E0) | ((colour >> 3) & 0x001F));
}

void Draw(const Font3DCall& call) {
  if (installedRecorder != nullptr) {
    installedRecorder(call);
    return;
  }
  if (call.text == nullptr || call.text[0] == 0) return;
  KanwaFont* font = BuiltinFont();
  Kanwa* canvas = GetScreenCanvas();
  int32_t x = call.x;
  if (call.centred && canvas != nullptr) x -= canvas->TextWidth(font, call.text) / 2;
  if (!IsSoftwareRenderer()) {
    DrawTextGL(font, x, call.y, call.text, ToRgb565(call.colour), 0);
    return;
  }
  // The software screen is RGB565.
  if (canvas == nullptr || canvas->format.bytesPerPixel != 2) return;
  uint32_t savedColour = canvas->textColour;
  canvas->textColour = ToRgb565(call.colour);
  canvas->DrawText(font, x, call.y, call.text);
  canvas->textColour = savedColour;
}

}  // namespace

void Font3D::DrawText(Font3D*, const char* text, int32_t x, int32_t y, uint32_t colour, int32_t,
                      float scale) {
  Draw({text, x, y, colour, scale, false});
}

void Font3D::DrawTextCentered(int32_t x, int32_t y, float scale, Font3D*, const char* text,
                              uint32_t colour, int32_t) {
  Draw({text, x, y, colour, scale, true});
}

void SetFont3DRecorder(Font3DRecorder recorder) { installedRecorder = recorder; }
