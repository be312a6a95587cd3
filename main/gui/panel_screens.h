// The panels: hero statistics (hero_stats.h), weapon skills (weapon_skill.h), the give window
// (give_man.h) and the game box's item list, which the game box (game_box.h) drives: never the
// current screen. Its entries are held by item id; items gone leave it at the next fill.
#pragma once

#include <cstdint>
#include <vector>

#include "main/gui/give_man.h"
#include "main/gui/gui_proc.h"
#include "main/gui/hero_stats.h"
#include "main/gui/scroll_bar.h"
#include "main/gui/weapon_skill.h"

class Item;
class Sprite;

class GUI_ItemList : public GUI_Proc {
 public:
  static constexpr int32_t kCells = 4;
  struct Entry {
    int32_t count;
    int32_t itemId;
    uint8_t special;  // in the hero's special-item list
    uint8_t placed;   // used while ordering
  };

  // For the selected hero (none: nothing opens).
  void Open() override;
  // 1 when the list used this tick's input.
  int32_t Update() override;
  void Draw() override;
  void Close();
  void Clear();
  // The selected hero's usable carried items, merged by kind and ordered.
  void Fill();
  // Cell k moved to the window's place.
  PortRect CellRect(int32_t cell) const;
  Item* EntryItem(size_t index) const;

  std::vector<Entry> entries;
  float x = 83.0f, y = 185.0f;
  Sprite* picture = nullptr;
  IL_ScrollBar scrollBar;
};
