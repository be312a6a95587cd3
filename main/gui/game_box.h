// The game box: the bar at the bottom of the screen with the hero's buttons, the portraits of
// the party and the hand item (GameBoxShown, gui_services.h, says whether it shows). The
// adventure and combat screens run UpdateGameBox in their logic step (non-zero: the bar used
// this tick's input) and DrawGameBox in their 2D pass. Its spots open the inventory, the item
// list (GUI_ItemList, panel_screens.h), the give, use, attack and push screens, the two panels
// and the end of the player's turn. The ammunition count is game_box_ammo.cpp's.
#pragma once

#include <cstdint>

#include "core/ozz_amiga/port.h"

class Fighter;
class Sprite;

constexpr int32_t kGameBoxSpots = 15;

// Spot k's role.
enum GameBoxSpot : int32_t {
  kSpotInventory = 0,
  kSpotGive,
  kSpotHand,
  kSpotItemList,
  kSpotPush,
  kSpotDefend,
  kSpotPortrait0,
  kSpotTurn = 11,
  kSpotEndTurn,
  kSpotWeaponSkills,
  kSpotHeroStats
};

struct GameBoxCover {
  Sprite* sprite = nullptr;  // drawn when set
  uint8_t disabled = 0;
  int32_t firstFrame = 0, lastFrame = 0;
  int32_t x = 0, y = 0;
  float frame = 0.0f;
};

struct GameBoxState {
  Sprite* sprite = nullptr;
  int32_t x = 0, y = 0;
  PortRect spots[kGameBoxSpots] = {};  // on the screen once the sprite is loaded
  GameBoxCover covers[kGameBoxSpots];
  uint8_t itemListShown = 0;
  uint8_t weaponSkillShown = 0;
  uint8_t heroStatsShown = 0;
  uint8_t giveMode = 0;
  int32_t hoveredSpot = -1;
  int32_t pressedSpot = -1;
  int32_t lastHeroId = -1;
  uint8_t spot0Disabled = 0;
};
GameBoxState& GameBox();

// At GUI resource loading: the bar's position, panels, sprite and spots.
void LoadGameBox();
// The three panel flags cleared (resource loading, DisableGui, ResetGuiState).
void ResetGameBoxPanels();
// The bar's tick; non-zero when it used this tick's input.
int32_t UpdateGameBox();
void DrawGameBox();
int32_t IsGameBoxSpotEnabled(int32_t spot);
// While the bar shows: the hero of the enabled portrait under the pointer, else null.
Fighter* HeroPortraitUnderMouse();
// The item list in give mode (not for the hero with nameID 119).
void OpenGiveItemList();
// SelectHero's hook: the open panels follow the hero.
void GameBoxOnHeroSelected(Fighter* hero);
// The selected hero defends; the next hero is selected.
void GameBoxDefend();
// The spot 2 click: use, attack or give the hand item.
int32_t GameBoxHandItemAction();
// The count shown under the hand weapon's icon: its ammunition's counter as last refreshed.
int32_t GameBoxAmmoCount();
