// The 3D main menu: its six pages built at each opening, the per-tick driver of game mode 3
// and the selection machinery.
#include "main/gui/main_menu.h"

#include <algorithm>
#include <cmath>

#include "core/input.h"
#include "core/rdzen/state_reset.h"
#include "core/startup_globals.h"
#include "main/bitmapengine/model_template.h"
#include "main/bitmapengine/sprites.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/game_modes.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/font3d.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/menu/menu_options.h"
#include "main/gui/menu/menu_state.h"
#include "main/gui/menu/save_slots.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/sound/music_player.h"
#include "main/sound/objects/sound.h"
#include "main/user_settings.h"

namespace {

constexpr int32_t kModelKind = 4, kTextureKind = 5;
constexpr int32_t kMenuMusicSlot = 4;
constexpr int32_t kKeyBackspace = 17, kKeyUp = 140, kKeyDown = 141;
constexpr int32_t kMouseMaxX = 637, kMouseMaxY = 477;
constexpr char kMenuSequence[] = "menu";

// The one state behind Menu(), shared by the driver, the items and the drawing. A non-null root
// page is what marks the menu as open.
MainMenuState State;

// The program's end closes a menu left open, so the next run starts as the first.
const StateReset menuReset(ResetLayer::kInterface, [] { CloseMainMenu(); });

// Valid only between BuildPages and CloseMainMenu, since the pointer is not tested.
MenuPage& Page(MenuPageIndex index) { return *State.pages[index]; }

std::string Text(int id) { return GetText(id); }

void PlayMonsterSequence() { State.monsterPlayer.Play(kMenuSequence, 0, 1, 0, 8, 0); }

// Parents are created before their children, which keep a plain pointer to them; Back follows it.
// Both root and options must therefore stay alive as long as their subpages.
void BuildPages() {
  const int32_t space = MENU_H_SPACE;
  State.pages[kRootPage] = std::make_unique<MenuPage>("", nullptr, 0, 6);
  MenuPage* root = State.pages[kRootPage].get();
  State.pages[kLoadPage] = std::make_unique<MenuPage>(Text(307), root, space, 5);
  State.pages[kSavePage] = std::make_unique<MenuPage>(Text(301), root, space, 5);
  State.pages[kOptionsPage] = std::make_unique<MenuPage>(Text(302), root, space, 6);
  MenuPage* options = State.pages[kOptionsPage].get();
  State.pages[kSoundPage] = std::make_unique<MenuPage>(Text(309), options, 2 * space, 6);
  State.pages[kVideoPage] = std::make_unique<MenuPage>(Text(310), options, 2 * space, 6);
  Page(kLoadPage).slotPage = Page(kSavePage).slotPage = 1;
}

// All pages must exist by now, because the teleport items store their addresses. In the demo
// edition the load and save rows are shown but cannot be selected.
void AddRootItems() {
  MenuPage& root = Page(kRootPage);
  const bool level = CurrentLevel != nullptr;
  const bool full = DemoEdition == 0;
  if (level) root.AddItem(std::make_unique<MItem_Func>(Text(323), ResumeGame));
  root.AddItem(std::make_unique<MItem_Func>(Text(300), MenuNewGame));
  root.AddItem(std::make_unique<MItem_Teleport>(Text(307), &Page(kLoadPage), full));
  // Saving is offered only with a level loaded, outside combat and with no cutscene running;
  // otherwise the row is left out rather than disabled.
  if (level && CombatMode == 0 && Gui().IsCutsceneActive() == 0)
    root.AddItem(std::make_unique<MItem_Teleport>(Text(301), &Page(kSavePage), full));
  root.AddItem(std::make_unique<MItem_Teleport>(Text(302), &Page(kOptionsPage)));
  root.AddItem(std::make_unique<MItem_Func>(Text(304), QuitGame));
}

void AddSlotItems(MenuPageIndex index, MItem_LoadSave::Kind kind) {
  MenuPage& page = Page(index);
  for (int32_t slot = 1; slot <= kSaveSlots; ++slot)
    page.AddItem(std::make_unique<MItem_LoadSave>(kind, slot));
  page.AddItem(std::make_unique<MItem_Teleport>(Text(306), &Page(kRootPage)));
}

void AddOptionItems() {
  MenuPage& options = Page(kOptionsPage);
  options.AddItem(std::make_unique<MItem_Teleport>(Text(310), &Page(kVideoPage)));
  options.AddItem(std::make_unique<MItem_Teleport>(Text(309), &Page(kSoundPage)));
  options.AddItem(std::make_unique<MItem_Func>(
      Text(303), DemoEdition != 0 ? MenuOpenDemoEnd : MenuOpenCredits));
  options.AddItem(std::make_unique<MItem_Teleport>(Text(306), &Page(kRootPage)));
}

// The music counter's handler runs once while the menu is built; the other two are attached
// after their first value.
void AddSoundItems() {
  MenuPage& sound = Page(kSoundPage);
  auto music = std::make_unique<MItem_Counter>(Text(316));
  music->callback = SetMusicVolumeOption;
  music->SetValue(TheMusicPlayer.musicVolume);
  auto effects = std::make_unique<MItem_Counter>(Text(317));
  // The effects volume is a fraction while the counter shows percent: 0.5 becomes 50, and the cast
  // drops any remainder.
  effects->SetValue(int32_t(Sound().GetSfxVolume() * 100.0));
  effects->callback = SetSfxVolumeOption;
  auto voice = std::make_unique<MItem_Counter>(Text(328));
  voice->SetValue(TheMusicPlayer.voiceVolume);
  voice->callback = SetVoiceVolumeOption;
  sound.AddItem(std::move(music));
  sound.AddItem(std::move(effects));
  sound.AddItem(std::move(voice));
  sound.AddItem(std::make_unique<MItem_Teleport>(Text(306), &Page(kOptionsPage)));
}

void AddVideoItems() {
  MenuPage& video = Page(kVideoPage);
  const std::vector<std::string> onOff = {Text(326), Text(327)};
  // The two settings map to the texts in opposite ways: ShadowOption 0 picks the second text,
  // VsyncSetting 0 the first.
  video.AddItem(
      std::make_unique<MItem_Option>(Text(312), onOff, ShadowOption == 0 ? 1 : 0, SetShadowOption));
  video.AddItem(
      std::make_unique<MItem_Option>("VSync", onOff, VsyncSetting != 0 ? 1 : 0, SetVSyncOption));
  video.AddItem(std::make_unique<MItem_Teleport>(Text(306), &Page(kOptionsPage)));
}

void LoadMonster() {
  // The loader fills the path buffer again (textures, animation): the name is a copy.
  const std::string path = ResourcePath(kModelKind, "menu");
  State.monster = ModelManager().Acquire(path.c_str());
  // The player works on the model's own animation, so it needs the template before Play, and must
  // let go of it before the model is released.
  State.monsterPlayer.SetTemplate(State.monster->animation);
  PlayMonsterSequence();
}

int32_t Texture(const char* name) { return TxtMan::AddTexture(ResourcePath(kTextureKind, name)); }

void LoadTextures() {
  State.logo = Texture(quarnel != 0 ? "quarnel.3df" : "nimbrel.3df");
  State.logoLight = Texture(quarnel != 0 ? "quarnel-light.3df" : "nimbrel-light.3df");
  // Kept for the run: looked up again at each opening, loaded once.
  State.cursor = Texture("kursor.3df");
  State.arrow = Texture("strzalka.3df");
  State.arrowGlow = Texture("strzalka_glow.3df");
}

// The caller owns the returned font and gives it back through ReleaseFont.
Font3D* MenuFont(const char* name) {
  auto font = std::make_unique<Font3D>();
  font->Load(name, 256, 256, -6);
  return font.release();
}

// Takes the pointer by reference and nulls it, so a repeated close finds nothing to free.
void ReleaseFont(Font3D*& font) {
  if (font == nullptr) return;
  font->Free();
  delete font;
  font = nullptr;
}

// The GUI flash pulse, shared with the combat screens' tile flash tunables.
void AdvancePulse() {
  // The sine's -1 to 1 is mapped to 0 to 1 and then to the range from minimum to maximum; phase 0
  // lies halfway between them. The phase advances once per tick, so the speed follows the tick
  // rate.
  State.pulse = tile_flash_min +
                (std::sin(State.pulsePhase) + 1.0f) * 0.5f * (tile_flash_max - tile_flash_min);
  State.pulsePhase += tile_flash_speed;
}

void AdvanceMonster() {
  if (State.monster == nullptr) return;
  // A non-zero result starts the sequence over, which keeps the monster moving for as long as the
  // menu is open.
  if (State.monsterPlayer.Update(Vec3{0.0f, 0.0f, 0.0f}) != 0) PlayMonsterSequence();
}

// The row the pointer lies over (the later of two sharing a border), -1 none; selects it when
// the pointer moved.
int32_t Hover(MenuPage& page, int32_t startSelected) {
  int32_t hovered = -1;
  // A resting pointer changes nothing, so it does not take the selection back from the keyboard or
  // the wheel.
  const bool moved = MouseX != State.previousMouseX || MouseY != State.previousMouseY;
  ForEachVisibleRow(page, [&](int32_t row, int32_t i) {
    MItem& item = *page.items[size_t(i)];
    // Rows are centred on a 640 wide screen with 32 pixels of margin at each side: a 200 wide item
    // starts at 220 and accepts the pointer from 188 to 452.
    const int32_t w = item.GetWidth(), x = (640 - w) / 2;
    const int32_t y = MENU_START_Y + 8 + row * MENU_H_SPACE;
    const int32_t top = y - MENU_H_SPACE + page.yOffset, bottom = y + page.yOffset;
    if (MouseX < x - 32 || MouseX > x + w + 32 || MouseY < top || MouseY > bottom) return;
    hovered = i;
    // Tested before the selection changes, so a row picked by the pointer in this call counts as
    // lying under it only from the next tick. MenuActivated needs that for a click.
    if (i == page.selected) State.overSelected = 1;
    if (moved && item.selectable != 0) {
      page.selected = i;
      if (i != startSelected) MenuSound("menu1");
    }
  });
  return hovered;
}

// True when a hover scroll ended the tick.
bool HoverScroll(const MenuPage& page, int32_t hovered) {
  // Works only on the selected row and once the timer is below zero. After a scroll it is set to 1
  // and falls by 0.15 a tick, so seven ticks pass before the next one.
  if (hovered != page.selected || State.hoverTimer >= 0.0f) return false;
  // Only the outermost visible rows scroll, and only while items are hidden beyond them. With five
  // rows from item 2 on, item 2 scrolls up and item 6 down.
  if (hovered == page.firstVisible && hovered != 0) {
    MenuMoveUp();
  } else if (hovered == page.firstVisible + page.visibleRows - 1 && hovered != page.itemCount - 1) {
    MenuMoveDown();
  } else {
    return false;
  }
  State.hoverTimer = 1.0f;
  return true;
}

// True when going back left the menu.
bool Back() {
  if (KeyPressed(kKeyEsc) == 0 && KeyPressed(kKeyBackspace) == 0 && MouseClicked(kMouseRight) == 0)
    return false;
  MenuSound("click");
  // A subpage only steps up to its parent, and the menu stays open, hence false. On the root page
  // true means the pages are gone and the caller must stop; without a level there is nothing to go
  // back to.
  if (State.current->parent != nullptr) {
    State.current = State.current->parent;
    SyncMenuSelection();
    return false;
  }
  if (CurrentLevel == nullptr) return false;
  CloseMainMenu();
  PushGameMode(MODE_LEVEL);
  return true;
}

// Repeats the step until a selectable item is selected; one pass over the page at most, so a
// page without a selectable item cannot hold the tick for ever.
template <class Step>
void MoveSelection(Step&& step) {
  MenuPage* page = State.current;
  if (page == nullptr || page->itemCount == 0) return;
  for (int32_t steps = 0; steps < page->itemCount; ++steps) {
    // The sound plays and the selection is synchronised for each step, also for rows that are only
    // passed over.
    MenuSound("menu1");
    step(*page);
    SyncMenuSelection();
    if (page->Selected() != nullptr && page->Selected()->selectable != 0) return;
  }
}

}  // namespace

MainMenuState& Menu() { return State; }

bool MainMenuOpen() { return State.pages[kRootPage] != nullptr; }

void OpenMainMenu() {
  TheMusicPlayer.StopSlot(kMenuMusicSlot);
  // With nothing recorded as synchronised, the first SyncMenuSelection enters the root page and
  // calls Leave on no item.
  State.syncedPage = nullptr;
  State.syncedIndex = -1;
  CaptureSaveThumbnail();
  PopGameMode();
  State.scrollBar = SpriteList().Acquire("ScrollBar1.spr");
  State.saveFrame = SpriteList().Acquire("save.spr");
  // Starting from the present position keeps a pointer that merely rests on a row from selecting
  // it on the first tick.
  State.previousMouseX = MouseX;
  State.previousMouseY = MouseY;
  State.overSelected = 0;
  // A negative timer lets the first hover scroll happen without a wait.
  State.hoverTimer = -1.0f;
  // The pages come first, then their items, and only then the current page, as each step uses
  // pointers made by the one before.
  BuildPages();
  AddRootItems();
  AddSlotItems(kLoadPage, MItem_LoadSave::kLoad);
  AddSlotItems(kSavePage, MItem_LoadSave::kSave);
  AddOptionItems();
  AddSoundItems();
  AddVideoItems();
  State.current = &Page(kRootPage);
  LoadMonster();
  LoadTextures();
  // With the menu's own, so the first frame loads nothing.
  LoadMenuEffectTextures();
  State.font = MenuFont("3d_menu");
  State.glowFont = MenuFont("3d_menuG");
  // The menu's own music starts only when no game is in progress.
  if (GameInProgress == 0) Sound().PlayByName(TheMusicPlayer, "menu", 1, 0.0f);
}

// Can be called on a closed menu, as the reset at the program's end does: each release is guarded
// and leaves its pointer or slot in the empty state. It also deletes the items, so an item that
// gets here from its own HandleInput must not use its members afterwards.
void CloseMainMenu() {
  if (State.scrollBar != nullptr) SpriteList().Release(State.scrollBar);
  if (State.saveFrame != nullptr) SpriteList().Release(State.saveFrame);
  State.scrollBar = State.saveFrame = nullptr;
  // The player drops the animation before the model that holds it is released.
  State.monsterPlayer.SetTemplate(nullptr);
  if (State.monster != nullptr) ModelManager().Release(State.monster);
  State.monster = nullptr;
  for (std::unique_ptr<MenuPage>& page : State.pages) {
    if (page != nullptr) page->DeleteItems();
    page.reset();
  }
  State.current = State.syncedPage = nullptr;
  State.syncedIndex = -1;
  ReleaseFont(State.font);
  ReleaseFont(State.glowFont);
  // Only the two logo textures are given back; the cursor and arrow slots are kept for the next
  // opening.
  if (State.logo >= 0) TxtMan::Release(State.logo);
  if (State.logoLight >= 0) TxtMan::Release(State.logoLight);
  State.logo = State.logoLight = -1;
}

int32_t MainMenuUpdate() {
  if (!MainMenuOpen()) return 1;
  SyncMenuSelection();
  AdvancePulse();
  AdvanceMonster();
  MenuPage* page = State.current;
  const int32_t startSelected = page->selected;
  // The selected item sees the input first. A non-zero result may mean that the page has changed
  // or the menu has closed, so the tick ends without another look at page or item.
  if (MItem* item = page->Selected(); item != nullptr && item->HandleInput() != 0) return 1;
  // Cleared only after HandleInput, which relies on the value from the previous tick; Hover then
  // works it out afresh.
  State.overSelected = 0;
  MouseX = std::min(MouseX, kMouseMaxX);
  MouseY = std::min(MouseY, kMouseMaxY);
  page = State.current;
  const int32_t hovered = Hover(*page, startSelected);
  if (HoverScroll(*page, hovered)) return 1;
  State.hoverTimer -= 0.15f;
  // The early returns above skip these lines, so a movement made during such a tick still counts
  // as movement in the next one.
  State.previousMouseX = MouseX;
  State.previousMouseY = MouseY;
  if (Back()) return 1;
  if (MouseClicked(kMouseWheelUp) != 0)
    MenuMoveUp();
  else if (MouseClicked(kMouseWheelDown) != 0)
    MenuMoveDown();
  // Wheel and keys are tested separately, so one tick can move the selection more than once.
  if (KeyPressed(kKeyUp) != 0) MenuMoveUp();
  if (KeyPressed(kKeyDown) != 0) MenuMoveDown();
  return 1;
}

// The unused argument gives the signature that MItem_Func calls. The menu is closed before the
// level mode is pushed.
void ResumeGame(int32_t) {
  CloseMainMenu();
  PushGameMode(MODE_LEVEL);
}

void QuitGame(int32_t) {
  CloseMainMenu();
  PushGameMode(MODE_LEVEL);
  QuitRequested = 1;
}

// Brings the items in line with the current page and selection: the old item gets Leave, a new
// page Enter, the new item Refresh. When nothing has changed since the last call it does nothing,
// so it can be called after any step.
void SyncMenuSelection() {
  MenuPage* page = State.current;
  if (page == nullptr) return;
  if (page == State.syncedPage && page->selected == State.syncedIndex) return;
  if (State.syncedIndex >= 0 && State.syncedPage != nullptr &&
      State.syncedPage->ValidIndex(State.syncedIndex))
    State.syncedPage->items[size_t(State.syncedIndex)]->Leave();
  if (page != State.syncedPage) page->Enter();
  if (MItem* item = page->Selected()) item->Refresh();
  State.syncedPage = page;
  // Read after Enter, so a selection changed there is the one recorded.
  State.syncedIndex = page->selected;
}

void MenuMoveUp() {
  MoveSelection([](MenuPage& page) {
    // Going up from the first item wraps to the last and shows the page's end: with seven items
    // and five rows, item 6 is selected and item 2 comes on top. The max keeps short pages at 0.
    if (--page.selected < 0) {
      page.selected = page.itemCount - 1;
      page.firstVisible = std::max(page.itemCount - page.visibleRows, 0);
    }
    if (page.selected == page.firstVisible - 1) --page.firstVisible;
  });
}

void MenuMoveDown() {
  MoveSelection([](MenuPage& page) {
    if (++page.selected >= page.itemCount) {
      // Past the last item both values return to 0. Otherwise the window follows by one row: with
      // five rows from item 0, moving from 4 to 5 makes item 1 the top one.
      page.selected = page.firstVisible = 0;
    } else if (page.selected - page.firstVisible == page.visibleRows) {
      ++page.firstVisible;
    }
  });
}
