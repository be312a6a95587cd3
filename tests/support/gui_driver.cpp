/*
 * Runs the interface for tests without a visible screen: it writes a small data folder, opens a
 * display, feeds in window messages and returns drawn frames as pixels. A test makes a GuiDriver,
 * calls Start once, and then uses Tick to send input and step the interface and Frame to draw it
 * over a striped background. Time comes from a file-level clock that stands still until
 * AdvanceClock moves it. Much of the state is global, so the destructor shuts the parts down in
 * order and resets them for the next driver.
 */
#include "tests/support/gui_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/input.h"
#include "core/rdzen/log.h"
#include "core/rdzen/message_procs.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/resource_list.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gui/gui_dispatch.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_services.h"
#include "main/other/datafile_amiga/data_file.h"
#include "platform/intuition.h"
#include "platform/timer.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/screen_rects.h"
#include "renderapi/software_texture_table.h"
#include "renderapi/texture_slots.h"
#include "tests/support/gl_display.h"
#include "tests/support/gui_files.h"
#include "tests/support/menu_scene.h"
#include "tests/support/sprite_writer.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr float kTilt = 0.7853982f;  // the camera looks down at 45 degrees
constexpr float kCell = 40.0f;
// Eight columns and six rows of 40 make 320 by 240, so this corner centres the unturned grid on
// the origin.
const Vec3 kCorner = {-160.0f, -120.0f, 0.0f};

uint64_t clockMicros = 1000000;
// Splits the count into seconds and the rest: 2500000 gives 2 seconds and 500000 microseconds.
void DriverClock(TimeVal* out) {
  out->seconds = uint32_t(clockMicros / 1000000);
  out->micros = uint32_t(clockMicros % 1000000);
}

IntuiMessage Message(uint32_t messageClass, uint16_t code) {
  IntuiMessage message = {};
  message.messageClass = messageClass;
  message.code = code;
  return message;
}
IntuiMessage Key(uint16_t raw, bool up) {
  return Message(IDCMP_RAWKEY, uint16_t(raw | (up ? IECODE_UP_PREFIX : 0)));
}

// Bits 0, 1 and 2 are the select, menu and middle buttons; a mask of 5 sends select and then
// middle.
void PushButtons(uint32_t mask, bool up) {
  const uint16_t codes[3] = {SELECTDOWN, MENUDOWN, MIDDLEDOWN};
  for (int i = 0; i < 3; ++i)
    if ((mask & (1u << i)) != 0)
      PushWindowMessage(
          Message(IDCMP_MOUSEBUTTONS, uint16_t(codes[i] | (up ? IECODE_UP_PREFIX : 0))));
}

void RunTick() {
  // Polls until 0 comes back, so that the input due now is handled before the caller goes on.
  while (PollInputFrame() != 0) {
  }
}

// Eight bands of colour, light to dark and warm to cold, so shadows, tints and additive
// drawing all show against them.
void DrawStripes() {
  if (IsSoftwareRenderer() == 0) BindTexture(-1);  // plain quads
  for (int32_t band = 0; band < 8; ++band) {
    // Over the eight bands red falls from 200 to 60 and green from 150 to 94 while blue climbs
    // from 60 to 200, so each stays within 0 to 255.
    const int32_t r = 200 - band * 20, g = 150 - band * 8, b = 60 + band * 20;
    if (IsSoftwareRenderer() != 0) {
      if (Kanwa* screen = GetScreenCanvas())
        screen->FillRect(0, band * 60, 640, 60, ScreenPixelFormat.MapRgb(r, g, b, 255));
    } else {
      DrawScreenQuad(0, band * 60, 640, 60, float(r) / 255, float(g) / 255, float(b) / 255, 1.0f);
    }
  }
}

// Runs `draw` between lock and unlock. A failed lock marks the test as failed and skips the
// drawing, but the test itself goes on.
template <class Draw>
void InFrameBuffer(Draw draw) {
  FrameBufferLock lock;
  int32_t pitch = 0;
  if (LockFrameBuffer(&lock, &pitch, 1, 0) == 0) {
    ADD_FAILURE() << "the frame buffer did not lock";
    return;
  }
  draw();
  UnlockFrameBuffer(&lock);
}

void WriteFolder(const GuiDriverData& data) {
  std::filesystem::create_directories("dat/common");
  std::string table = "950=0\n";
  for (const auto& [id, text] : data.texts) table += std::to_string(id) + "=" + text + "\n";
  std::vector<DataFileFixtureEntry> language = {{"string.tab", table}};
  language.insert(language.end(), data.language.begin(), data.language.end());
  WriteFixtureFile("dat/common/lang.dat", DataFileImage(language));
  std::vector<DataFileFixtureEntry> common = {
      {"01_credits_1.fnt", LetterGuiFont(2, true)},
      {"02_dialog_1.fnt", LetterGuiFont(2, false)},
      {"03_small_1.fnt", LetterGuiFont(1, false)},
      {"04_system_1.fnt", LetterGuiFont(1, true)},
      {"01_inv.fnt", LetterSheetFont(1)},
      {"02_hp.fnt", LetterSheetFont(1)},
      {"03_sejf.fnt", LetterSheetFont(2)},
      {"3d_msg_1.fnt", LetterGlyphs3D()},
      {"gfx_3d\\textures\\3d_msg_1.3df", TdfBytes(LetterTexture3D())},
      {"gfx_3d\\textures\\sel.3df", TdfBytes(GlowTexture())},
      {"gfx_3d\\textures\\1.spt", "3d_msg_1.3df M_\r\nsel.3df M_\r\n" + MenuSoftwareTextures()},
      {"gfx_3d\\kwadrat.msh", SquareModelBytes()},
  };
  // The caller's entries follow the driver's own and, unlike the sprites below, do not replace one
  // of the same name.
  common.insert(common.end(), data.common.begin(), data.common.end());
  WriteFixtureFile("dat/common/other.dat", DataFileImage(common));
  std::vector<DataFileFixtureEntry> sprites = GuiSpriteEntries();
  // The sheet fonts' glyph sheets: white letters, red letters and large green ones.
  SpriteWriter sheets;
  const std::pair<int32_t, uint16_t> inks[3] = {{1, 0xFFFF}, {1, 0xF9E7}, {2, 0x07E8}};
  for (const auto& [scale, ink] : inks) {
    int32_t w = 0, h = 0;
    std::vector<uint16_t> pixels = LetterSheetPixels(scale, ink, &w, &h);
    sheets.Raw(w, h, 0xF81F, false, pixels);
  }
  // The sheets take the place of the data in an existing entry; if the sprite set had no
  // fonts.spr, none would be added.
  for (DataFileFixtureEntry& entry : sprites)
    if (entry.name == "fonts.spr") entry.data = sheets.Bytes();
  sprites.push_back({"1.bin", std::string(kFormatRecordBytes, '\0')});
  // A caller's sprite replaces the driver's of the same name.
  for (const DataFileFixtureEntry& extra : data.sprites) {
    auto same = std::find_if(sprites.begin(), sprites.end(),
                             [&](const DataFileFixtureEntry& e) { return e.name == extra.name; });
    if (same != sprites.end())
      same->data = extra.data;
    else
      sprites.push_back(extra);
  }
  WriteFixtureFile("dat/common/sprite.dat", DataFileImage(sprites));
}

}  // namespace

// Splits a 5-6-5 pixel and scales each part to 0 to 255, rounding down: 0xF800 gives 255, 0, 0,
// and a green part of 32 gives 129.
ScreenRgb RgbOf(uint16_t pixel) {
  return {((pixel >> 11) & 31) * 255 / 31, ((pixel >> 5) & 63) * 255 / 63, (pixel & 31) * 255 / 31};
}

GuiDriver::GuiDriver() {
  clockMicros = 1000000;
  TimerSetSource(DriverClock);
  UseTestWindow();
  OfferOneDisplayMode();
}

GuiDriver::~GuiDriver() {
  // The game lets go of the window before it is closed, so it is not left holding a closed one.
  if (inputWindow_ != nullptr) {
    SetGameWindow(nullptr);
    CloseWindow(inputWindow_);
  }
  // The game's shutdown order: the interface, the resource lists, the textures, the video.
  if (started_) FreeGuiResources();
  // From here on the steps run even when Start failed or was never called, whereas the interface
  // is freed only after it was loaded.
  FreeResourceLists();
  TxtMan::Shutdown();
  CallMessageProcsReverse(MSG_SHUTDOWN, 0);
  CommonSpriteDataFile.Close();
  CommonDataFile.Close();
  LanguageDataFile.Close();
  TimerSetSource(nullptr);
  // As at the end of a run: the next driver starts from the program's start (caches of the
  // drawing code, the marker's texture and square, go with it).
  ResetAllSubsystemState();
}

bool GuiDriver::Start(int32_t renderer, const GuiDriverData& data) {
  if (started_) {
    ADD_FAILURE() << "a driver starts once";
    return false;
  }
  // A folder that is already there is used as it is and `data` is then ignored, so tests with
  // different data need different working directories.
  if (!std::filesystem::exists("dat/common/other.dat")) WriteFolder(data);
  try {
    OpenDisplay(renderer);
    TheBitmapEngine.Init();
    if (LanguageDataFile.Open("dat/common/lang.dat", nullptr, 0) != 1 ||
        CommonDataFile.Open("dat/common/other.dat", nullptr, 0) != 1 ||
        ConvertGraphics(CommonSpriteDataFile, "dat\\common\\sprite.kdt", "dat\\common\\sprite.dat",
                        "dat\\common\\gfx", nullptr) != 1) {
      ADD_FAILURE() << "the driver's data did not open: " << KernelErrorText;
      return false;
    }
    LoadSoftwareTextureTable("gfx_3d\\textures\\1.spt");
    LoadGuiResources();
    // Set as soon as the interface is loaded, so the destructor frees it even if the timer call
    // below throws.
    started_ = true;
    InitInputTimer(64, 0.0);
  } catch (const Exception&) {
    ADD_FAILURE() << "the driver did not start: " << KernelErrorText;
    return false;
  }
  return true;
}

void GuiDriver::StartInput() {
  // The window is opened once and kept; a later call makes it the game's window again and restarts
  // the input timer.
  if (inputWindow_ == nullptr) inputWindow_ = OpenTestWindow();
  SetGameWindow(inputWindow_);
  InitInputTimer(64, 0.0);
}

bool GuiDriver::OnGL() const { return IsSoftwareRenderer() == 0; }

// Sends the input, lets the game read it, steps the interface and then releases what was meant for
// this tick only. Keys in `pressed` and buttons in `clicks` go down before the step and up after
// it, while `held` and `buttonsDown` get no release here and need a later `lifted` or `buttonsUp`.
void GuiDriver::Tick(const GuiInput& input, const std::function<void()>& step) {
  // The move is queued first, so that clicks of the same tick come after the pointer has reached
  // its new place.
  if (input.movePointer) {
    IntuiMessage move = Message(IDCMP_MOUSEMOVE, 0);
    move.mouseX = input.x;
    move.mouseY = input.y;
    PushWindowMessage(move);
  }
  for (uint16_t raw : input.pressed) PushWindowMessage(Key(raw, false));
  for (uint16_t raw : input.held) PushWindowMessage(Key(raw, false));
  for (uint16_t raw : input.lifted) PushWindowMessage(Key(raw, true));
  PushButtons(input.clicks | input.buttonsDown, false);
  PushButtons(input.buttonsUp, true);
  // One message for each notch: a wheel of -3 sends three messages with wheelY -1.
  for (int32_t i = 0; i < std::abs(input.wheel); ++i) {
    IntuiMessage wheel = Message(IDCMP_EXTENDEDMOUSE, 0);
    wheel.wheelY = input.wheel < 0 ? -1 : 1;
    PushWindowMessage(wheel);
  }
  // Four characters a message, as the platform layer hands on typed text.
  for (size_t at = 0; at < input.typed.size(); at += 4) {
    IntuiMessage text = Message(IDCMP_RAWKEY, kTypedTextRawKey);
    // The copy stops at the end of the text, so "hello" goes out as "hell" and "o"; the unused
    // characters stay zero from Message.
    input.typed.copy(text.typed, 4, at);
    PushWindowMessage(text);
  }
  RunTick();
  // A caller's step replaces the three usual calls and does not add to them.
  if (step) {
    step();
  } else {
    GuiFollowCamera();
    GuiHandleInput();
    GuiTick();
  }
  // The releases wait until the step has seen the keys down, and the second run reads them now so
  // that they do not spill into the next tick.
  for (uint16_t raw : input.pressed) PushWindowMessage(Key(raw, true));
  PushButtons(input.clicks, true);
  RunTick();
}

void GuiDriver::AdvanceClock(double seconds) { clockMicros += uint64_t(seconds * 1e6); }

// Draws from back to front: the stripes, the optional 3D scene, the interface in the locked frame
// buffer and the final pass. An empty `draw` stands for GuiDraw.
std::vector<uint16_t> GuiDriver::Frame(const std::function<void()>& draw,
                                       const std::function<void()>& scene) {
  ClearScreenAndDepth(0);
  InFrameBuffer(DrawStripes);
  if (BeginScene() != 0) {
    if (scene) scene();
    EndScene();
  }
  InFrameBuffer([&draw] {
    if (draw)
      draw();
    else
      GuiDraw();
  });
  // The flag is read after the drawing above, so a draw that sets it gets its final pass in the
  // same frame.
  if (GuiFinalPass != 0 && BeginScene() != 0) {
    GuiDrawFinal();
    EndScene();
  }
  return PresentedFrame();
}

std::vector<uint16_t> GuiDriver::Background() {
  // The empty lambda matters, since an empty function would make Frame call GuiDraw. The final
  // pass still runs if GuiFinalPass is set.
  return Frame([] {}, {});
}

void GuiDriver::PlaceGridCamera(float turn) {
  const Mat3 view = {
      {1, 0, 0, 0, std::sin(kTilt), std::cos(kTilt), 0, -std::cos(kTilt), std::sin(kTilt)}};
  SetViewportFrustum({0, 0, 600}, -320, 320, -240, 240, 0, -1200);
  SetCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, 1);
  // Written after SetCamera, so that these values stand over whatever it put in the scene camera.
  SceneCamera.view = view;
  SceneCamera.inverseView = view;
  // The view is a pure rotation, so its transpose is its inverse.
  Mat3Transpose(SceneCamera.inverseView);
  SceneCamera.offset = {0, 0, 0};
  SceneCamera.perspective = 0;
  SceneCamera.mirror = 0;
  CombatGrid.origin = kCorner;
  // Both axes are 40 long and at right angles: a turn of 0 gives (40, 0, 0) and (0, 40, 0). The
  // origin stays put, so a turn swings the grid about its corner and not its centre.
  CombatGrid.columnAxis = {kCell * std::cos(turn), kCell * std::sin(turn), 0.0f};
  CombatGrid.rowAxis = {-kCell * std::sin(turn), kCell * std::cos(turn), 0.0f};
  CombatGrid.width = 8;
  CombatGrid.height = 6;
}

void GuiDriver::CellPixel(float col, float row, int32_t* x, int32_t* y) const {
  Vec3 world;
  CellToWorld(col, row, &world);
  // Places the model at the origin, unturned and at scale 1, so that a placement left by earlier
  // drawing does not shift the point.
  PlaceModelScaled(ZeroVec3, 0.0f, 1.0f);
  // Canonical x and y run from -1 to 1 with y upwards, so (0, 0) lands on pixel 320, 240 and (-1,
  // 1) on 0, 0.
  Vec3 c = TransformToCanonical(world);
  *x = int32_t(std::lround((c.x + 1.0f) * 0.5f * 640.0f));
  *y = int32_t(std::lround((1.0f - c.y) * 0.5f * 480.0f));
}

void GuiDriver::Picture(const std::string& name, const std::vector<uint16_t>& pixels) const {
  WriteTestPicture(name + "_" + PathName(), pixels);
}
