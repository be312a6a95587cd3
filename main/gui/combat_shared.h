// What the combat screens share besides combat_screens.h: the markings' render states and
// cell drawing, the pointer, and the small questions they ask of fighters and scripts.
#pragma once

#include <cstdint>
#include <vector>

#include "main/gameobj/actor/combat_map.h"
#include "main/gui/gui_proc.h"
#include "main/weapons/attack_tile.h"

class Actor;
class Fighter;
class GameObject;

// Texturing off, alpha blending, depth writes off for the markings; Restore (or the end of
// the scope) puts the states back.
class MarkingStates {
 public:
  MarkingStates();
  ~MarkingStates() { Restore(); }
  MarkingStates(const MarkingStates&) = delete;
  MarkingStates& operator=(const MarkingStates&) = delete;
  void Restore();

 private:
  bool pushed_ = true;
};

// Every cell as a filled tile in the colour (bytes) with the alpha.
void DrawCells(const std::vector<CellPoint>& cells, const uint8_t colour[3], float alpha);
void DrawCells(const std::vector<AreaTile>& cells, const uint8_t colour[3], float alpha);
// One filled tile.
void DrawCell(int32_t col, int32_t row, const uint8_t colour[3], float alpha);
// The outline of the tile under the pointer in cftFreeTileFrame.
void DrawPointerOutline();
// The pointer's cell (ScreenToCell of the pointer); false outside combat.
bool PointerCell(int32_t* col, int32_t* row);
// "mouse.spr" frame at the pointer: its corner there, or centred on it.
void DrawPointer(int32_t frame, bool centred);

// The occupant of the cell when it may be hovered: enabled, neither dead nor marked, and not
// the story's invisible actor.
GameObject* HoverableAt(int32_t col, int32_t row);
// A hero of the active list still acting (IsDelaying).
bool AnyHeroDelaying();
// The object's script declares the variable.
bool ScriptDeclares(GameObject* object, const char* name);
// The cells a usable fighter covers (none for other objects), at most the lists' room.
void ListHoverArea(GameObject* object, std::vector<CellPoint>& out);
// The actor carries a two-handed item in front.
bool TwoHandedInHand(Actor& actor);
// A cAutoScrollWin towards the point 160 x the actor scale above the hero.
void ScrollViewToHero(Fighter& hero);
// SelectHero, then the combat screen's FocusHero with centring.
void SelectCombatHero(Fighter* hero);

// A caption of the text table locked on the screen at (320, 250), scale 1.5, added to the
// world; its id.
int32_t ShowScreenCaption(int32_t textId, const uint8_t colour[3]);
// A floating text of the text table over the object, added to the world.
void SpawnCaptionOver(GameObject& object, int32_t textId, const uint8_t colour[3],
                      float scale = 1.0f);
// The screen's previous screen returns, when the screen is still current (a right click and a
// left click of one tick may both close it).
void CloseScreen(GUI_Proc& screen, StackedScreen& link);

// A text of the table in the 3D message font centred at (320, y), alpha blended with the
// alpha byte (0..255).
void DrawCaption3D(int32_t textId, const uint8_t colour[3], float alpha, int32_t y, float scale);
// min(2 x TileFlashValue + 0.4, 1) x the peak: the end captions' pulse.
float PulsingAlpha(float peak);

// The combat screen's shortcut keys, in the order they are tested (tests).
using ShortcutKeys = std::vector<int32_t>;
const ShortcutKeys& CombatShortcutKeys();
