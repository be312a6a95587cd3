/*
 * Keeps a menu page's items, picks the selection on entry and places the rows for drawing. Each
 * drawing pass works out a row's y from the caller's y0, the page's offset and MENU_H_SPACE per
 * row. AddItem and DeleteItems keep itemCount equal to the list's size, which the index checks
 * rely on.
 */
#include <sys/stat.h>

#include <cstdio>

#include "core/ozz_amiga/port.h"
#include "main/gui/menu/menu_items.h"
#include "main/gui/menu/menu_state.h"
#include "renderapi/render_state.h"

namespace {

constexpr size_t kTitleLength = 19;

// The save's modification time in nanoseconds, 0 when there is no save: saves made within one
// second still tell apart.
int64_t SaveTime(int32_t slot) {
  char path[32];
  snprintf(path, sizeof path, "savegame/%d.sav", int(slot));
  struct stat status {};
  if (PortStat(path, &status) != 0) return 0;
  return int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

}  // namespace

MenuPage::MenuPage(const std::string& pageTitle, MenuPage* parentPage, int32_t offset, int32_t rows)
    : title(pageTitle.substr(0, kTitleLength)),
      yOffset(offset),
      parent(parentPage),
      visibleRows(rows) {}

void MenuPage::AddItem(std::unique_ptr<MItem> item) {
  items.push_back(std::move(item));
  itemCount = int32_t(items.size());
}

void MenuPage::DeleteItems() {
  items.clear();
  itemCount = 0;
}

MItem* MenuPage::Selected() const {
  return ValidIndex(selected) ? items[size_t(selected)].get() : nullptr;
}

void MenuPage::Enter() {
  for (const std::unique_ptr<MItem>& item : items) {
    // For a slot, Refresh reads the title and sets focused; Leave clears focused again, so no slot
    // draws its picture merely because the page was entered.
    item->Refresh();
    item->Leave();
  }
  if (slotPage == 0) return;
  int64_t newest = 0;
  for (int32_t i = 0; i < itemCount; ++i) {
    const int64_t time = SaveTime(i + 1);
    // A missing save gives 0 and is skipped; on equal times the lower slot wins. With no saves the
    // selection stays.
    if (time <= newest) continue;
    newest = time;
    selected = firstVisible = i;
    // Keeps the last rows filled: with 30 items, 8 rows and index 25, 33 exceeds 30, so the page
    // starts at 22.
    if (i + visibleRows > itemCount) firstVisible = itemCount - visibleRows;
  }
}

void MenuPage::DrawItems(int32_t y0) {
  const int32_t base = y0 + yOffset;
  ForEachVisibleRow(*this, [&](int32_t row, int32_t i) {
    // The selected row keeps its gap here and is drawn last, in its own blend mode.
    if (i == selected) return;
    SetBlendMode(1);
    items[size_t(i)]->Draw(base + row * MENU_H_SPACE);
  });
  SetBlendMode(4);
  if (MItem* item = Selected()) item->DrawSelected(base + (selected - firstVisible) * MENU_H_SPACE);
}

void MenuPage::DrawSelectedGlow(int32_t y0) {
  if (MItem* item = Selected())
    item->DrawGlow(y0 + yOffset + (selected - firstVisible) * MENU_H_SPACE + 10);
}

void MenuPage::DrawExtras(int32_t y0) {
  ForEachVisibleRow(*this, [&](int32_t row, int32_t i) {
    items[size_t(i)]->DrawExtra(y0 + yOffset + row * MENU_H_SPACE);
  });
}
