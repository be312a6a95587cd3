// The weapon skill panel: the weapon kinds in which a hero has a skill level, each with the
// weapon's icon and the level, three rows at a time under a vertical scroll bar, with the
// hero's portrait and name above. It slides in from beyond the left edge and out again when
// closed. The host drives it: Update answers 0 (nothing), 1 (the pointer is over a row or the
// panel; a row's weapon name is then the tooltip) or 2 (the slide-out has finished and the
// panel is released).
#pragma once

#include <cstdint>
#include <vector>

#include "core/ozz_amiga/port.h"
#include "main/gui/gui_proc.h"
#include "main/gui/scroll_bar.h"

class Fighter;
class Sprite;

class GUI_WeaponSkill : public GUI_Proc {
 public:
  static constexpr int32_t kVisibleRows = 3;
  static constexpr float kSlideOutX = -150.0f;
  struct Entry {
    int32_t kind;   // the weapon's nameID, also its text id
    int32_t level;  // above 0
    Sprite* icon;   // null: none shown
  };
  struct Point {
    int32_t x, y;
  };

  GUI_WeaponSkill();
  ~GUI_WeaponSkill() override;
  GUI_WeaponSkill(const GUI_WeaponSkill&) = delete;
  GUI_WeaponSkill& operator=(const GUI_WeaponSkill&) = delete;

  using GUI_Proc::Open;
  // For the hero (null: the selected one), sliding in to (x, y); without a hero the panel is
  // released at once. Opening again rebuilds the list and restarts the slide.
  void Open(int32_t atX, int32_t atY, Fighter* hero);
  // Without force the slide-out starts; with force the panel is released at once.
  void Close(int32_t force);
  int32_t Update() override;
  void Draw() override;

  // The fighter shown, while it exists.
  Fighter* ShownFighter() const;
  // Row k of the visible three, moved to the panel's place.
  PortRect RowRect(int32_t k) const;
  // Entries and picture go; the panel is closed.
  void Release();

  bool open = false;
  int32_t slideTarget = 0;  // 1 while open, 0 once closing has begun
  int32_t fighterId = -1;
  std::vector<Entry> entries;
  float x = kSlideOutX, y = 0.0f;
  Sprite* picture = nullptr;
  WS_ScrollBar scrollBar;
  Point layout[2] = {{-150, 50}, {0, 0}};

 private:
  void BuildEntries(Fighter& fighter);
  void FreeEntries();
};

// The icon's sprite name of a weapon kind ("icons\%s.spr"); empty for a kind the icon table
// lacks or names with nothing.
const char* WeaponIconName(int32_t kind);
