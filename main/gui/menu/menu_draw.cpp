// One frame of the 3D main menu over a grey screen: the light and shadows (GL only), the
// monster in a fixed view, the logo and the page's items, the slot picture, the flare and its
// lenses following the pointer, the black border.
#include <algorithm>

#include "core/gr2d/kanwa/kanwa.h"
#include "core/input.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/model_template.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gui/font/font3d.h"
#include "main/gui/menu/menu_state.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "renderapi/pipeline.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/screen_rects.h"
#include "renderapi/texture_slots.h"
#include "renderapi/vertex_colour.h"

namespace {

constexpr int32_t kTextureKind = 5;
// Only this value makes LoadEffect ask for a texture. Any other result, even a negative one, is
// kept, so a failed load need not be repeated in each frame.
constexpr int32_t kUnloaded = -2;
constexpr int32_t kLogoWidth = 400, kLogoHeight = 132;

// Loaded by the first frame and kept for the run.
struct EffectTextures {
  int32_t flare = kUnloaded, spot = kUnloaded, lens = kUnloaded, lens2 = kUnloaded;
};
// The reset below returns the slots to kUnloaded, so a later run does not draw with numbers of
// textures that are gone.
EffectTextures Effects;
// The textures go with the program's end (TxtMan::Shutdown).
const StateReset effectsReset(ResetLayer::kInterface, [] { Effects = EffectTextures(); });

void LoadEffect(int32_t& slot, const char* name) {
  if (slot == kUnloaded) slot = TxtMan::AddTexture(ResourcePath(kTextureKind, name));
}

// The clamp comes before the narrowing cast: 300 gives 255, where the cast alone would wrap round
// to 44.
uint32_t Grey(int32_t v) {
  const uint8_t g = uint8_t(std::clamp(v, 0, 255));
  return PackVertexColour(g, g, g, 255);
}

// The pass's states: clamped textures, no depth test or writes, the blend mode restored.
template <class Draw>
void ScenePass(Draw&& draw) {
  // If the scene cannot begin, nothing has been pushed yet and nothing may be popped. Otherwise
  // the states are restored in reverse order before the scene ends.
  if (BeginScene() == 0) return;
  const int32_t wrap = GetTextureWrap();
  SetTextureWrap(0);
  PushDepthTest();
  SetDepthTest(0);
  PushDepthWrite();
  SetDepthWrite(0);
  PushBlendMode();
  draw();
  PopBlendMode();
  PopDepthWrite();
  PopDepthTest();
  SetTextureWrap(wrap);
  EndScene();
}

template <class Draw>
void LockedPass(Draw&& draw) {
  FrameBufferLock lock{};
  int32_t pitch = 0;
  // Without the lock the drawing is skipped, and so is the unlock.
  if (LockFrameBuffer(&lock, &pitch, 1, 0) == 0) return;
  draw();
  UnlockFrameBuffer(&lock);
}

void DrawMenuShadows() {
  const MenuPage& page = *Menu().current;
  ForEachVisibleRow(page, [&](int32_t row, int32_t i) {
    page.items[size_t(i)]->DrawShadow(MENU_START_Y + page.yOffset + row * MENU_H_SPACE);
  });
}

// The light behind the pointer, the logo's light and the selected item's glow come first, then the
// shadows over them. DrawScene calls it before the monster and the items, so those cover it.
void DrawLights() {
  MainMenuState& menu = Menu();
  SetBlendMode(1);
  const uint32_t light =
      PackVertexColour(menu_light_color[0], menu_light_color[1], menu_light_color[2], 255);
  DrawMenuTexture(Effects.spot, MouseX - menu_fade_size / 2, MouseY - menu_fade_size / 2,
                  menu_fade_size, menu_fade_size, light, false);
  // The light's box is the logo's box at 10, 10, widened on each side by its own tunable; width
  // and height therefore add the margins of both opposite sides.
  DrawMenuTexture(menu.logoLight, 10 - menu_nimbrel_light_ls, 10 - menu_nimbrel_light_ts,
                  kLogoWidth + menu_nimbrel_light_ls + menu_nimbrel_light_rs,
                  kLogoHeight + menu_nimbrel_light_ts + menu_nimbrel_light_bs,
                  Grey(menu_nimbrel_light_intensity), false);
  menu.current->DrawSelectedGlow(MENU_START_Y);
  SetBlendMode(3);
  DrawMenuShadows();
  // 210, 76 is the logo's centre, 10 + 400 / 2 and 10 + 132 / 2. The shadow offset is worked out
  // for the centre, then 200 and 66 lead back to the corner.
  int32_t x = 210, y = 76;
  MenuShadowOffset(x, y);
  DrawMenuTexture(menu.logo, x - 200, y - 66, kLogoWidth, kLogoHeight, Grey(menu_nimbrel_color),
                  false);
  SetBlendMode(5);
}

void SetMenuView() {
  // The extents of 320 and 240 to each side match the 640 by 480 screen that the flat parts of the
  // menu use.
  SetFrustum(Vec3{0.0f, 0.0f, 800.0f}, -320.0f, 320.0f, -240.0f, 240.0f, 300.0f, -300.0f);
  SetCamera(Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, 1.0f}, Vec3{0.0f, 1.0f, 0.0f}, 1.0f, 1.0f);
}

void DrawMenuMonster() {
  MainMenuState& menu = Menu();
  if (menu_hide_monster != 0 || menu.monster == nullptr) return;
  Mat3 scale{};
  // Elements 0, 4 and 8 are the matrix diagonal: the monster grows by 1.4 in width and height and
  // keeps its depth.
  scale[0] = 1.4f;
  scale[4] = 1.4f;
  scale[8] = 1.0f;
  SetModelTransform(scale, Vec3{0.0f, 0.0f, 0.0f}, 0);
  ModelFlatColor[0] = ModelFlatColor[1] = ModelFlatColor[2] = menu_brightness;
  // The pose has to be interpolated before Render, which is given the player.
  menu.monsterPlayer.Interpolate();
  menu.monster->Render(&menu.monsterPlayer, menu.monsterPlayer.frame, 1, 0, 100000);
}

void DrawMenuPage() {
  MenuPage& page = *Menu().current;
  if (!page.title.empty() && Menu().font != nullptr)
    Menu().font->DrawTextCentered(page.title.c_str(), Grey(255), 0, 320.0f,
                                  float(page.yOffset + 170), 1.0f);
  page.DrawItems(MENU_START_Y);
}

// The GL clear takes no colour of its own: the grey is a screen quad under everything.
void DrawScene() {
  // The software renderer already has its grey from the clear in MainMenuDraw, and it gets no
  // lights or shadows.
  if (!IsSoftwareRenderer()) {
    const float grey = float(std::clamp(menu_fade_intensity, 0, 255)) / 255.0f;
    SetBlendMode(0);
    PushTextureMode();
    SetTextureMode(2);
    DrawScreenQuad(0, 0, 640, 480, grey, grey, grey, 1.0f);
    PopTextureMode();
    DrawLights();
  }
  SetMenuView();
  DrawMenuMonster();
  SetBlendMode(4);
  // With the depth test off, drawing order alone decides what lies on top, so logo and page follow
  // the monster.
  DrawMenuTexture(Menu().logo, 10, 10, kLogoWidth, kLogoHeight, Grey(menu_nimbrel_color), false);
  DrawMenuPage();
}

// Places a lens on the line through the pointer and the screen centre, on the far side for a
// positive distance. With the pointer at x 420 and a distance of 0.5, dx is -50 and the lens is
// centred on 270.
void DrawLens(int32_t slot, float distance, int32_t size, int32_t intensity) {
  const int32_t dx = int32_t(float(320 - MouseX) * distance);
  const int32_t dy = int32_t(float(240 - MouseY) * distance);
  DrawMenuTexture(slot, 320 + dx - size / 2, 240 + dy - size / 2, size, size, Grey(intensity),
                  false);
}

void DrawFlare() {
  SetBlendMode(1);
  DrawMenuTexture(Effects.flare, MouseX - menu_flare_width / 2, MouseY - menu_flare_height / 2,
                  menu_flare_width, menu_flare_height, Grey(menu_flare_intensity), false);
  SetBlendMode(4);
  DrawLens(Effects.lens, menu_lens_dist, menu_lens_size, menu_lens_intensity);
  DrawLens(Effects.lens2, menu_lens2_dist, menu_lens2_size, menu_lens2_intensity);
}

void DrawBorder() {
  Kanwa* screen = GetScreenCanvas();
  if (screen == nullptr) return;
  // Line ends are pixel positions, so the last column and row are one less than the size.
  const int32_t r = screen->width - 1, b = screen->height - 1;
  const uint32_t black = 0;
  screen->DrawLine(0, 0, r, 0, black);
  screen->DrawLine(0, b, r, b, black);
  screen->DrawLine(0, 0, 0, b, black);
  screen->DrawLine(r, 0, r, b, black);
}

}  // namespace

// A negative slot stands for a texture that is not there and draws nothing. Mirroring swaps the
// left and right texture coordinates, which lets one arrow picture point both ways.
void DrawMenuTexture(int32_t slot, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                     bool mirrored) {
  if (slot < 0) return;
  BindTexture(slot);
  DrawTexturedRect(x, y, w, h, colour, mirrored ? 1.0f : 0.0f, 0.0f, mirrored ? 0.0f : 1.0f, 1.0f,
                   0.0f);
}

// Called at the opening and again by each frame; once the slots are filled it costs four
// comparisons.
void LoadMenuEffectTextures() {
  LoadEffect(Effects.flare, "MenuFlare.3df");
  LoadEffect(Effects.spot, "white_circle.3df");
  LoadEffect(Effects.lens, "lens.3df");
  LoadEffect(Effects.lens2, "lens2.3df");
}

// Division by 256 rounding down, as an arithmetic shift does.
void MenuShadowOffset(int32_t& x, int32_t& y) {
  const auto shift = [](int32_t d) {
    // The shadow moves away from the pointer: with a distance of 64, an item at 320 and the
    // pointer at 220 give 100 * 64 / 256 = 25, so the shadow lies at 345. The limit must not be
    // negative, as clamp needs its lower bound below or equal to the upper.
    const int32_t moved = (d * menu_shadow_dist) >> 8;
    return std::clamp(moved, -menu_shadow_max_disp, menu_shadow_max_disp);
  };
  x += shift(x - MouseX);
  y += shift(y - MouseY);
}

void MainMenuDraw() {
  if (!MainMenuOpen()) return;
  // The menu is laid out in plain screen pixels, so the zoom is 1 while it is drawn; the last line
  // puts the game's own Zoom back.
  TheBitmapEngine.SetZoom(0, 1.0f);
  LoadMenuEffectTextures();
  const uint8_t grey = uint8_t(std::clamp(menu_fade_intensity, 0, 255));
  // The software scene pass draws into the depth buffer this makes ready.
  ClearScreenAndDepth(PackSoftwareColour(grey, grey, grey, 255));
  // Scene drawing and drawing under the frame buffer lock take turns and never nest. The order
  // also sets the layers: extras over the scene, the flare over the extras, the border over all of
  // them.
  ScenePass(DrawScene);
  LockedPass([] { Menu().current->DrawExtras(MENU_START_Y); });
  ScenePass(DrawFlare);
  LockedPass(DrawBorder);
  TheBitmapEngine.SetZoom(1, Zoom);
}
