// The load and save pages' slots: 30 each, a slot's save "SaveGame\<n>.sav" with its title on
// the first line and its picture "SaveGame\<n>.bmp" (213 x 160, 24-bit), the picture of the
// game screen taken when the menu opened, and the title typed on the save page.
#pragma once

#include <cstdint>
#include <string>

#include "main/gui/menu/menu_items.h"

constexpr int32_t kSaveSlots = 30;
constexpr int32_t kThumbnailWidth = 213, kThumbnailHeight = 160;
constexpr int32_t kTitleCharacters = 15;

class MItem_LoadSave : public MItem {
 public:
  enum Kind : int32_t { kSave = 0, kLoad = 1 };
  MItem_LoadSave(Kind kind, int32_t slot);
  void Refresh() override;
  void Leave() override;
  int32_t DrawSelected(int32_t y) override;
  int32_t DrawExtra(int32_t y) override;
  int32_t HandleInput() override;

  std::string backup;
  int32_t kind;
  int32_t slot;
  uint8_t editing = 0;
  uint8_t focused = 0;
  uint8_t exists = 0;

 private:
  int32_t Activate();
  int32_t LoadSlot();
  int32_t SaveSlot();
  void TypeTitle();
};

// The slot's save and picture names (resource kinds 9 and 10).
std::string SlotSavePath(int32_t slot);
std::string SlotPicturePath(int32_t slot);

// With a level current, the screen shrunk to the capture picture (GL: the displayed frame).
void CaptureSaveThumbnail();
// The blank, digits and ASCII letters; otherwise a character 1-255 the menu font has a glyph of.
int32_t IsValidTitleChar(int32_t c);
// The capture and preview pictures' pixels (RGB565, 213 a row), for tests.
const uint16_t* CapturePixels();
const uint16_t* PreviewPixels();
