/*
 * Runs the slots of the load and save pages: their titles, their pictures and the loading and
 * saving itself. CaptureSaveThumbnail shrinks the game screen into Capture, which SaveSlot later
 * writes out; Refresh reads a slot's picture into Preview, which all slots share. HandleInput
 * leads through Activate to LoadSlot, or on the save page first to title editing and then to
 * SaveSlot. Success closes the menu and with it destroys the item, so those paths use no member
 * afterwards.
 */
#include "main/gui/menu/save_slots.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/gr2d/bmp.h"
#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_format.h"
#include "core/input.h"
#include "core/ozz_amiga/port.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "core/rdzen/stream.h"
#include "main/bitmapengine/sprites.h"
#include "main/game_modes.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/report_message.h"
#include "main/gameobj/gameobj/save_games.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/font3d.h"
#include "main/gui/main_menu.h"
#include "main/gui/menu/menu_state.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "renderapi/compositor.h"
#include "renderapi/render_state.h"
#include "renderapi/render_system.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/vertex_colour.h"

namespace {

constexpr int32_t kSaveKind = 9, kPictureKind = 10;
constexpr int32_t kPitch = kThumbnailWidth * 2;
// The picture sits 5 pixels inside the frame on both axes.
constexpr int32_t kFrameX = 407, kFrameY = 5, kPictureX = 412, kPictureY = 10;
constexpr int32_t kDescriptionLimit = 19;
constexpr int32_t kBackspaceCharacter = 8;

// The capture (the game screen when the menu opened) and the preview (the selected slot's).
struct Picture {
  uint16_t pixels[kThumbnailWidth * kThumbnailHeight] = {};
  Kanwa canvas{};
  int32_t slot = -1;  // its sprite slot on GL, made again after a change
  bool changed = true;

  void Attach() {
    // The screen's pixel format is read anew at each call, so attaching again follows a change of
    // format.
    canvas.Reset();
    canvas.Attach(pixels, kThumbnailWidth, kThumbnailHeight, kPitch, ScreenPixelFormat);
  }
  void Changed() { changed = true; }
  void Draw(int32_t x, int32_t y) {
    if (IsSoftwareRenderer()) {
      if (Kanwa* screen = GetScreenCanvas())
        screen->CopyRegion(x, y, canvas, 0, 0, kThumbnailWidth, kThumbnailHeight);
      return;
    }
    // The sprite is built once per change, not on each draw, and the old slot is freed first so
    // that replaced ones do not pile up.
    if (changed) {
      FreeSpriteSlot(slot);
      slot = CreateSpriteSlotFromPixels(&canvas);
      changed = false;
    }
    DrawSpriteFrame(slot, x, y, 0, nullptr);
  }
  // Drops the sprite but keeps the pixels; the next draw outside the software renderer builds it
  // again.
  void Forget() {
    FreeSpriteSlot(slot);
    slot = -1;
    changed = true;
  }
};
Picture Capture, Preview;

const StateReset picturesReset(ResetLayer::kInterface, [] {
  Capture.Forget();
  Preview.Forget();
});

std::string SlotName(int32_t slot) { return std::to_string(slot); }

// The picture is written beside the slot and put in place only once whole.
std::string TemporaryPicturePath(int32_t slot) { return SlotPicturePath(slot) + ".new"; }

// The std::filesystem calls need the normalised host path. The string from NormalisePath is freed
// here; a null one becomes an empty path.
std::filesystem::path HostFile(const std::string& path) {
  char* normalised = NormalisePath(path.c_str());
  std::filesystem::path host = normalised != nullptr ? normalised : "";
  free(normalised);
  return host;
}

bool WritePicture(int32_t slot) {
  const std::string temporary = TemporaryPicturePath(slot);
  {
    // The block ends the stream's life before the rename, which an open file can prevent on some
    // platforms. Any failure returns before the slot's earlier picture is replaced.
    DStream file("save_bmp");
    file.Open(temporary.c_str(), 'c', 0);
    if (file.kodw != kStreamOk) return false;
    SaveKanwaAsBmp(file, Capture.canvas);
    file.Flush();
    if (file.kodw != kStreamOk) return false;
    file.Close();
  }
  std::error_code error;
  std::filesystem::rename(HostFile(temporary), HostFile(SlotPicturePath(slot)), error);
  return !error;
}

void DropTemporaryPicture(int32_t slot) {
  // The error is ignored: the file may never have been created.
  std::error_code error;
  std::filesystem::remove(HostFile(TemporaryPicturePath(slot)), error);
}

bool FileOpens(const std::string& path) {
  DStream file("save_check");
  file.Open(path.c_str(), 'r', 0);
  return file.kodw == kStreamOk;
}

// A load that failed after the world was taken apart leaves no half game: the world goes and
// the menu is built again without a level.
void ReopenWithoutGame() {
  ResetWorld();
  if (!MainMenuOpen()) return;
  CloseMainMenu();
  OpenMainMenu();
  PushGameMode(MODE_MENU);
}

}  // namespace

std::string SlotSavePath(int32_t slot) { return ResourcePath(kSaveKind, SlotName(slot).c_str()); }

std::string SlotPicturePath(int32_t slot) {
  return ResourcePath(kPictureKind, SlotName(slot).c_str());
}

const uint16_t* CapturePixels() { return Capture.pixels; }
const uint16_t* PreviewPixels() { return Preview.pixels; }

void CaptureSaveThumbnail() {
  FrameBufferLock lock{};
  int32_t pitch = 0;
  // Without a level the earlier pixels stay, but both canvases are still attached below.
  if (CurrentLevel != nullptr && LockFrameBuffer(&lock, &pitch, 1, 0) != 0) {
    Kanwa* screen = GetScreenCanvas();
    // Static because 640 x 480 pixels of two bytes take 614400 bytes, a heavy load for the stack.
    static uint16_t grabbed[640 * 480];
    if (!IsSoftwareRenderer()) GrabScreen(grabbed);
    for (int32_t r = 0; r < kThumbnailHeight; ++r) {
      float x = 0.0f;
      // The step is 640 / 213. Column 212 reads near x 637 and row 159 reads y 477, so both stay
      // inside 640 x 480.
      for (int32_t c = 0; c < kThumbnailWidth; ++c, x += 3.004695f) {
        const int32_t sx = int32_t(x), sy = 3 * r;
        uint16_t pixel = 0;
        if (!IsSoftwareRenderer())
          pixel = grabbed[sy * 640 + sx];
        else if (screen != nullptr)
          pixel = uint16_t(screen->GetPixel(sx, sy));
        Capture.pixels[r * kThumbnailWidth + c] = pixel;
      }
    }
    UnlockFrameBuffer(&lock);
    Capture.Attach();
    Capture.Changed();
  }
  Capture.Attach();
  Preview.Attach();
}

int32_t IsValidTitleChar(int32_t c) {
  if (c == ' ' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
    return 1;
  // Keeps c within the range used to index the glyphs. Without a font only the characters accepted
  // above pass.
  if (c < 1 || c > 255) return 0;
  const Font3D* font = Menu().font;
  return font != nullptr && font->glyphs[c].w > 0 ? 1 : 0;
}

MItem_LoadSave::MItem_LoadSave(Kind slotKind, int32_t slotNumber)
    : MItem(std::string(::GetText(311)) + " " + std::to_string(slotNumber), true),
      kind(slotKind),
      slot(slotNumber) {}

void MItem_LoadSave::Refresh() {
  // Set before the picture is looked for, so an empty slot still draws its frame.
  focused = 1;
  exists = 0;
  DStream file("save_bmp");
  file.Open(SlotPicturePath(slot).c_str(), 'r', 0);
  // The picture decides whether the slot counts as filled. If it cannot be opened, the text stays
  // as it was, and DrawExtra does not show what Preview still holds from another slot.
  if (file.kodw != kStreamOk) return;
  exists = 1;
  char title[kDescriptionLimit + 2] = {};
  if (ReadSaveDescription(SlotSavePath(slot).c_str(), title, kDescriptionLimit) != 0)
    text = FoldLower(title);
  Preview.Attach();
  LoadBmpIntoKanwa(file, Preview.canvas);
  Preview.Changed();
}

void MItem_LoadSave::Leave() { focused = 0; }

int32_t MItem_LoadSave::DrawSelected(int32_t y) {
  MItem::DrawSelected(y);
  if (editing == 0 || Menu().font == nullptr) return 1;
  SetBlendMode(1);
  const int32_t width = int32_t(Menu().font->TextWidth(GetText()));
  // The pulse becomes a grey level: 0.5 gives 127, and values outside 0 to 1 are clamped.
  const uint8_t grey = uint8_t(std::clamp(int32_t(Menu().pulse * 255.0f), 0, 255));
  // The title is centred, so its right end lies half its width from the middle: a width of 100
  // puts the cursor at x 371.
  DrawMenuTexture(Menu().cursor, int32_t(float(width) * 0.5f) + 321, y - 20, 30, 30,
                  PackVertexColour(grey, grey, grey, 255), false);
  return 1;
}

int32_t MItem_LoadSave::DrawExtra(int32_t) {
  if (focused == 0) return 0;
  Sprite* frame = Menu().saveFrame;
  if (frame != nullptr) frame->Draw(kFrameX, kFrameY, 0);
  // While a title is typed, the picture about to be saved is shown instead of the slot's present
  // one.
  if (editing != 0)
    Capture.Draw(kPictureX, kPictureY);
  else if (exists != 0)
    Preview.Draw(kPictureX, kPictureY);
  else if (frame != nullptr)
    frame->Draw(kPictureX, kPictureY, 1);
  return 0;
}

int32_t MItem_LoadSave::LoadSlot() {
  MenuSound("keyaccept");
  const std::string path = SlotSavePath(slot);
  // Checked before LoadGame, so a file that cannot be opened leaves the running game alone.
  if (!FileOpens(path)) {
    ReportMessage("Save game %s could not be read\n", path.c_str());
    return 1;
  }
  if (!LoadGame(path.c_str())) {
    // LoadGame reported why. A save refused by its check left the game as it was. (Comparing
    // the level's and the list's addresses could not tell: a rebuilt object may take a freed
    // object's address.)
    if (LastLoadReplacedWorld()) ReopenWithoutGame();
    return 1;
  }
  FadeLevel = 1.0f;
  StartFade(0.0f, -0.05f);
  CloseMainMenu();
  PushGameMode(MODE_LEVEL);
  return 1;
}

// After CloseMainMenu this item is gone: nothing of it is used once the menu closed.
int32_t MItem_LoadSave::SaveSlot() {
  // Editing ends whether or not the save succeeds; on failure the title from before editing comes
  // back.
  editing = 0;
  const std::string path = SlotSavePath(slot);
  if (!SaveGame(path.c_str(), text.c_str())) {
    ReportMessage("Save game %s could not be written\n", path.c_str());
    text = FoldLower(backup);
    MenuSound("click");
    return 1;
  }
  // A failed picture does not undo the save: only the temporary file is dropped.
  if (!WritePicture(slot)) DropTemporaryPicture(slot);
  Refresh();
  CloseMainMenu();
  PushGameMode(MODE_LEVEL);
  MenuSound("keyaccept");
  return 1;
}

int32_t MItem_LoadSave::Activate() {
  if (kind == kLoad) return LoadSlot();
  // An empty title swallows the activation, so a slot cannot be saved without one.
  if (text.empty()) return 1;
  if (editing != 0) return SaveSlot();
  editing = 1;
  // Copied before the label is cleared, so Esc or a failed save can bring it back.
  backup = text;
  const std::string label = FoldLower(::GetText(311));
  // Text starting with string 311, as an untitled slot's does, is cleared for typing; other titles
  // stay to be edited.
  if (text.compare(0, label.size(), label) == 0) text.clear();
  MenuSound("click");
  return 1;
}

// Handles the tick's typed characters in order up to the -1 that ends them. Backspace is tested
// first, so it is never taken for a title character. At 15 characters further ones are dropped,
// yet the key sound still plays, once per tick.
void MItem_LoadSave::TypeTitle() {
  bool typed = false;
  for (int32_t i = 0;; ++i) {
    const int32_t c = TypedCharAt(i);
    if (c == -1) break;
    typed = true;
    if (c == kBackspaceCharacter) {
      if (!text.empty()) text.pop_back();
    } else if (IsValidTitleChar(c) != 0 && int32_t(text.size()) < kTitleCharacters) {
      text = FoldLower(text + char(c));
    }
  }
  if (typed) MenuSound("keyboard");
}

int32_t MItem_LoadSave::HandleInput() {
  // A click counts only outside editing, so it cannot save a half-typed title; Enter works in both
  // states.
  if (KeyPressed(kKeyEnter) != 0 ||
      (editing == 0 && Menu().overSelected != 0 && MouseClicked(kMouseLeft) != 0))
    return Activate();
  if (KeyPressed(kKeyEsc) != 0) {
    // Returning 0 lets the menu take Esc as going back; during editing Esc only cancels the title.
    if (editing == 0) return 0;
    text = FoldLower(backup);
    MenuSound("click");
    editing = 0;
    return 1;
  }
  if (editing == 0) return 0;
  TypeTitle();
  // Consumed even when nothing was typed, so the menu cannot move off a slot being edited.
  return 1;
}
