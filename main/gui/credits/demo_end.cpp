/*
 * Shows the demo's closing pictures one after another, either as a game mode or over a level. Open
 * loads the first picture and, inside a level, starts the caption's countdown; Update ignores
 * input until that has run out, then loads the next picture or closes. The loading and freeing
 * functions work on the one screen held by Screens(). The software renderer draws from the canvas,
 * the others from a sprite slot made of it.
 */
#include <cmath>
#include <cstdio>

#include "core/gr2d/jpeg.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/input.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/game_modes.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gui/credits/credits_screens.h"
#include "main/gui/font/font3d.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "renderapi/compositor.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/vertex_colour.h"

namespace {

constexpr int32_t kPictures = 3;
constexpr char kCaption[] = "DEMO COMPLETED";

struct TileFlash {
  float value = 0.0f, phase = 0.0f;
};
TileFlash Flash;

GUI_DemoEND& DemoEnd() { return Screens().demoEnd; }

const StateReset demoEndReset(ResetLayer::kInterface, [] {
  FreeDemoPicture();
  Flash = TileFlash();
});

bool Advance() {
  return MouseClicked(kMouseLeft) != 0 || KeyPressed(kKeyEsc) != 0 || KeyPressed(kKeySpace) != 0;
}

}  // namespace

// The sine is moved from -1..1 to 0..1 and then stretched between the two tunables. The phase is
// in radians and grows by tile_flash_speed a call.
void UpdateTileFlash() {
  Flash.value =
      tile_flash_min + (std::sin(Flash.phase) + 1.0f) * 0.5f * (tile_flash_max - tile_flash_min);
  Flash.phase += tile_flash_speed;
}

float TileFlashValue() { return Flash.value; }

void GUI_DemoEND::Open(int32_t standaloneMode) {
  counter = -1;
  spriteSlot = -1;
  standalone = standaloneMode;
  pictureNumber = 0;
  LoadDemoPicture();
  // In its own mode the counter stays at -1, so Draw shows the picture from the first frame.
  if (standalone != 0) {
    PushGameMode(MODE_DEMO_END);
    return;
  }
  counter = kCaptionTicks;
  OpenOver(*this, *this);
}

// The size is read before the block is made: a picture larger than the decoder takes is
// refused with the file named.
void LoadDemoPicture() {
  GUI_DemoEND& d = DemoEnd();
  // The old picture goes first, so its sprite slot is freed before the new one replaces the
  // number.
  FreeDemoPicture();
  char name[32];
  snprintf(name, sizeof name, "demo%d.jpg", int(d.pictureNumber + 1));
  DStream file("demo_jpg");
  file.Open(name, 'r', 1);
  int32_t width = 0, height = 0;
  if (JpegReadSize(file, width, height) == 0) RaiseError("Unable to read the picture %s", name);
  d.pixels.assign(size_t(width) * size_t(height), 0);
  d.canvas.Reset();
  // The pitch is in bytes, two for each 16-bit pixel: 1280 for a picture 640 wide.
  d.canvas.Attach(d.pixels.data(), width, height, width * 2, ScreenPixelFormat);
  JpegLoadIntoKanwa(file, d.canvas);
  if (!IsSoftwareRenderer()) d.spriteSlot = CreateSpriteSlotFromPixels(&d.canvas);
}

void FreeDemoPicture() {
  GUI_DemoEND& d = DemoEnd();
  d.pixels.clear();
  d.pixels.shrink_to_fit();
  d.canvas.Reset();
  if (d.spriteSlot >= 0 && !IsSoftwareRenderer()) FreeSpriteSlot(d.spriteSlot);
  d.spriteSlot = -1;
}

int32_t GUI_DemoEND::Update() {
  UpdateTileFlash();
  // From 200 the counter needs 199 calls to reach 1; call 200 sets it to -1 and already takes
  // input.
  if (counter - 1 > 0) {
    --counter;
    return 1;
  }
  counter = -1;
  if (!Advance()) return 1;
  // Picture numbers 0 and 1 lead on to the next; at 2 the screen closes.
  if (pictureNumber < kPictures - 1) {
    ++pictureNumber;
    LoadDemoPicture();
  } else {
    DemoEndClose();
  }
  return 1;
}

// Inside a level the game ends normally, as a quit does.
void DemoEndClose() {
  FreeDemoPicture();
  if (DemoEnd().standalone != 0) {
    PopGameMode();
    return;
  }
  QuitRequested = 1;
}

void GUI_DemoEND::Draw() {
  if (counter > 0) return;
  if (!IsSoftwareRenderer()) {
    DrawSpriteFrame(spriteSlot, 0, 0, 0, nullptr);
    return;
  }
  if (Kanwa* screen = GetScreenCanvas(); screen != nullptr && !pixels.empty())
    screen->CopyRegion(0, 0, canvas, 0, 0, canvas.width, canvas.height);
}

void GUI_DemoEND::DrawOverScene() {
  if (counter < 0 || GameFont3D == nullptr) return;
  PushBlendMode();
  SetBlendMode(2);
  const float x = TileFlashValue() * 2.0f + 0.4f;
  // The cap matters for the byte: a flash value of 1 gives x = 2.4, and 2.4 x 150 = 360 would not
  // fit.
  const uint8_t alpha = x > 1.0f ? 150 : uint8_t(x * 150.0f);
  GameFont3D->DrawTextCentered(kCaption, PackVertexColour(64, 164, 64, alpha), 0, 320.0f, 240.0f,
                               1.7f);
  PopBlendMode();
}

void GUI_DemoEND::Render() {
  FrameBufferLock lock{};
  int32_t pitch = 0;
  if (LockFrameBuffer(&lock, &pitch, 1, 0) == 0) return;
  // The picture is drawn at zoom 1 whatever the game's zoom is, which is put back after the
  // unlock. When the lock fails, neither is touched.
  TheBitmapEngine.SetZoom(0, 1.0f);
  Draw();
  UnlockFrameBuffer(&lock);
  TheBitmapEngine.SetZoom(1, Zoom);
}
