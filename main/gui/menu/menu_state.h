// The 3D main menu's one state for the whole program: its pages, the selection machinery and
// what the menu holds while it is open (sprites, fonts, logo, the monster).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "main/bitmapengine/animation_player.h"
#include "main/gui/menu/menu_items.h"

class Font3D;
class ModelTemplate;
class Sprite;

struct MainMenuState {
  // Root, load, save, options, sound, video; all null while the menu is closed.
  std::unique_ptr<MenuPage> pages[6];
  MenuPage* current = nullptr;  // CurrentMenuPage
  // Set when the pointer lay over the selected row in the last tick's hover step.
  uint8_t overSelected = 0;
  int32_t previousMouseX = 0, previousMouseY = 0;
  float hoverTimer = -1.0f;
  // What the last SyncMenuSelection saw.
  MenuPage* syncedPage = nullptr;
  int32_t syncedIndex = -1;
  // The pulse of the title cursor.
  float pulse = 0.0f, pulsePhase = 0.0f;
  Sprite* scrollBar = nullptr;
  Sprite* saveFrame = nullptr;
  Font3D* font = nullptr;      // "3d_menu"
  Font3D* glowFont = nullptr;  // "3d_menuG"
  int32_t logo = -1, logoLight = -1, cursor = -1, arrow = -1, arrowGlow = -1;
  ModelTemplate* monster = nullptr;
  AnimationPlayer monsterPlayer;
  // The items' GetText buffer.
  std::string textBuffer;
};

enum MenuPageIndex : int32_t {
  kRootPage = 0,
  kLoadPage = 1,
  kSavePage = 2,
  kOptionsPage = 3,
  kSoundPage = 4,
  kVideoPage = 5,
};

MainMenuState& Menu();
// Whether the menu is open (built and not yet closed).
bool MainMenuOpen();

void OpenMainMenu();
int32_t MainMenuUpdate();
void MainMenuDraw();
void ResumeGame(int32_t = 0);
void QuitGame(int32_t = 0);
void SyncMenuSelection();
void MenuMoveUp();
void MenuMoveDown();

// The tunables of the menu's look and layout (menu_tunables.cpp).
extern int32_t quarnel, MENU_H_SPACE, MENU_START_Y, menu_shadow_max_disp, menu_nimbrel_color;
extern int32_t menu_flare_width, menu_flare_height, menu_flare_intensity, menu_fade_intensity;
extern int32_t menu_fade_size, menu_lens_size, menu_lens_intensity;
extern float menu_lens_dist;
extern int32_t menu_lens2_size, menu_lens2_intensity;
extern float menu_lens2_dist;
extern int32_t menu_nimbrel_light_intensity, menu_nimbrel_light_ls, menu_nimbrel_light_rs;
extern int32_t menu_nimbrel_light_ts, menu_nimbrel_light_bs;
extern uint8_t menu_light_color[3];
extern int32_t menu_selected_intensity, menu_unselected_intensity, menu_shadow_dist;
extern float menu_brightness;
extern int32_t menu_hide_monster;
extern float menu_glow_scale;
// The name of registration i of the menu's 28, or null (tests).
const char* MenuTunableName(int32_t index);
constexpr int32_t kMenuTunableCount = 28;

// The four effect textures (the light at the pointer, the light spot, the two lens images),
// loaded the first time and kept for the run.
void LoadMenuEffectTextures();
// The texture in the slot as a rectangle (mirrored: u from 1 to 0), depth 0; no slot draws
// nothing.
void DrawMenuTexture(int32_t slot, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                     bool mirrored);
// Moves (x, y) away from the pointer by menu_shadow_dist / 256 of its distance, each axis held
// to menu_shadow_max_disp.
void MenuShadowOffset(int32_t& x, int32_t& y);
