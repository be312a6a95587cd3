// The 3D main menu's items and pages. A page is a vertical list of items centred on the screen;
// the selected item gets each tick's input first (HandleInput) and is drawn lit. Items and
// pages live from the menu's opening to its closing (main_menu.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MenuPage;

class MItem {
 public:
  MItem(const std::string& text, bool selectable);
  virtual ~MItem() = default;
  MItem(const MItem&) = delete;
  MItem& operator=(const MItem&) = delete;

  // The item becomes the selected one, and for every item when its page is entered.
  virtual void Refresh() {}
  // The item stops being the selected one, and right after Refresh when its page is entered.
  virtual void Leave() {}
  virtual void DrawGlow(int32_t y);
  virtual int32_t Draw(int32_t y);
  virtual void DrawShadow(int32_t y);
  virtual int32_t DrawSelected(int32_t y);
  int32_t GetWidth();
  // Called with the frame buffer locked; 1 draws nothing.
  virtual int32_t DrawExtra(int32_t y);
  // Non-zero: the tick's input was consumed (the menu neither moves nor goes back).
  virtual int32_t HandleInput() { return 0; }
  // The shown text in the menu's shared buffer, which the next GetText of any item rebuilds.
  virtual const char* GetText();

  uint8_t selectable;
  std::string text;  // folded to lower case
};

class MItem_Teleport : public MItem {
 public:
  MItem_Teleport(const std::string& text, MenuPage* target, bool selectable = true);
  int32_t HandleInput() override;
  MenuPage* target;
};

class MItem_Func : public MItem {
 public:
  using Function = void (*)(int32_t);
  MItem_Func(const std::string& text, Function function);
  int32_t HandleInput() override;
  Function function;
};

class MItem_Option : public MItem {
 public:
  using Callback = void (*)(int32_t);
  // Each choice is kept as a blank and its text, folded to lower case.
  MItem_Option(const std::string& label, const std::vector<std::string>& choices, int32_t choice,
               Callback callback);
  int32_t HandleInput() override;
  const char* GetText() override;
  int32_t choiceIndex;
  std::vector<std::string> choices;
  Callback callback;
};

class MItem_Counter : public MItem {
 public:
  using Callback = void (*)(int32_t);
  static constexpr int32_t kNoValue = -1;
  explicit MItem_Counter(const std::string& label);
  // -1 (the no-value constant) is kept for the tick without a new text or a callback; any
  // other value is clamped, shown and handed to the callback.
  void SetValue(int32_t v);
  int32_t HandleInput() override;
  int32_t DrawSelected(int32_t y) override;

  std::string label;  // the text and three blanks
  Callback callback = nullptr;
  int32_t minimum = 0, maximum = 100, value = 0, step = 1;
  // Set when drawn selected: left, top, right, bottom, inclusive.
  int32_t minusArrow[4] = {}, plusArrow[4] = {};
};

class MenuPage {
 public:
  MenuPage(const std::string& title, MenuPage* parent, int32_t yOffset, int32_t visibleRows);
  void AddItem(std::unique_ptr<MItem> item);
  void DeleteItems();
  // Tells every item it was entered; on a slot page selects the newest save.
  void Enter();
  MItem* Selected() const;
  bool ValidIndex(int32_t index) const { return index >= 0 && index < itemCount; }
  // The row positions: base y, page offset and the row's number among the shown ones.
  void DrawItems(int32_t y0);
  void DrawSelectedGlow(int32_t y0);
  void DrawExtras(int32_t y0);

  std::string title;  // 19 characters at most
  int32_t firstVisible = 0;
  int32_t itemCount = 0;
  int32_t selected = 0;
  int32_t yOffset;
  std::vector<std::unique_ptr<MItem>> items;
  MenuPage* parent;
  int32_t visibleRows;
  // 1 on the load and save pages: entering selects the slot saved last.
  uint8_t slotPage = 0;
};

// Calls visit(row, index) for each shown index of the page (indices outside the list take no
// row).
template <class Visit>
void ForEachVisibleRow(const MenuPage& page, Visit&& visit) {
  int32_t row = 0;
  for (int32_t i = page.firstVisible; i < page.firstVisible + page.visibleRows; ++i)
    if (page.ValidIndex(i)) visit(row++, i);
}

// Activation: Enter pressed this tick, or a left click while the pointer lay over the selected
// row in the previous tick.
bool MenuActivated();
// "click", "menu1", "keyaccept", "keyboard": unpositioned, base volume 1.0.
void MenuSound(const char* name);
// Lower-case copy.
std::string FoldLower(const std::string& text);
