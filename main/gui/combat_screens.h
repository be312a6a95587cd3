// The combat screen (the player's turn: hovering, walking, selecting, the key shortcuts) and the
// attack screen (aiming a weapon at a tile), with what every combat screen shares: the tile
// flash, the common first step of their updates, the fighter tooltip and the edge scrolling.
#pragma once

#include <cstdint>
#include <vector>

#include "main/gameobj/actor/combat_map.h"
#include "main/gui/gui_proc.h"
#include "main/weapons/attack_tile.h"

class Fighter;
class GameObject;
class Weapon;

// Room of each of the screens' cell and tile lists; a longer fill keeps its first entries.
constexpr int32_t kCombatListCapacity = 200;

class GUI_CombatProc : public GUI_Proc {
 public:
  // GridMarkHeight by the level, nothing hovered, current without a previous screen, then
  // FocusHero of the selected hero without centring.
  void Open() override;
  int32_t Update() override;
  void Draw() override;
  void DrawScene() override;
  void Tick() override;
  void FollowCamera() override;

  // The combat selection of the hero; centre also scrolls the view to it and plays
  // "selecthero". Then the walk range, a marker step and the hero's fighting look.
  void FocusHero(Fighter* hero, int32_t centre);
  // The cells the selected hero can still reach this turn, rows outer.
  void RefreshWalkRange();
  // The right click: the attack screen with the hero's weapon (or the fist), or the use screen
  // for another item.
  void OpenAttack();
  // The hovered object, its cells and name, the hover count and the enemy range, the tile flag.
  void UpdatePointer();
  GameObject* Hovered() const;

  int32_t tileValid = 0;
  uint8_t container = 0;  // the hovered object holds items ("cnt_itm")
  std::vector<CellPoint> walkRange;
  std::vector<CellPoint> enemyRange;
  std::vector<CellPoint> hoverArea;
  int32_t hoveredId = -1;  // by id, so a deleted object is seen as gone

 private:
  void LeftClick();
  void WalkToPointer();
  int32_t HandleShortcuts();
};

class GUI_CmbAttack : public GUI_Proc, public StackedScreen {
 public:
  int32_t Update() override;
  void Draw() override;
  void DrawScene() override;
  void Tick() override;
  void FollowCamera() override;

  // Opens over the current screen with the weapon and lists its attack tiles from the selected
  // hero's cell. A null weapon opens nothing (logged).
  void OpenWithWeapon(GameObject* weapon);
  // Hands the attack to the combat controller; carried out (0) closes the screen.
  int32_t ConfirmAttack(Fighter* hero, int32_t col, int32_t row);
  // Turns a counter-attacking hero back and back into its stance; the previous screen returns.
  void Close();
  Weapon* CurrentWeapon() const;
  // The attack tile of the cell, or null.
  const AttackTile* AttackTileAt(int32_t col, int32_t row) const;

  int32_t weaponId = -1;
  std::vector<AttackTile> attackTiles;
  std::vector<AreaTile> effectTiles;
};

// The start of the player's turn: music slot 0, the caption, every hero out of its stance,
// the monsters' turn closed, the combat screen open and the view scrolled to the hero.
void BeginPlayerTurn();
// RefreshWalkRange of the combat screen (a fighter died, a bomb was placed or moved).
void RefreshCombatWalkRange();
// The first step of every combat screen's update: the tile flash and the selection marker.
void CombatGuiStep();
// The edge scrolling of every combat screen.
void CombatFollowCamera();
// The tooltip of a fighter: hit points as bar and numbers, protection icons, the name.
void DrawFighterInfo(GameObject* object);
// The plain tooltip: HoverName beside the pointer.
void DrawPlainTooltip();
// The mouse.spr frame of the attack pointer for a hit percent (6..16).
int32_t AttackPointerFrame(int32_t hitPercent);
// The world object "GS_fist_all" as a weapon, or null (the first miss is logged).
Weapon* FistWeapon();
// The heading a counter-attacking hero turns back to when the attack screen closes.
struct CounterTurnBack {
  bool set = false;
  float angle = 0.0f;
};
extern CounterTurnBack CounterTurnBackAngle;
// The icon slot i of the tooltip (slot 0 the special icon): its offset from the first.
void FighterInfoSlot(int32_t slot, int32_t* dx, int32_t* dy);
