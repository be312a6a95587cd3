/*
 * Loads and releases what the interface's screens share: texts, sprites, fonts and the game box.
 * Each sprite is one use taken from the sprite list, kept in Resources and handed out read-only by
 * GuiResources. Both the state reset and FreeGuiResources give the sprites and the message font
 * back; either can follow the other, because a released pointer is set to null.
 */
#include "main/gui/gui_resources.h"

#include <ctime>

#include "core/random_source.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/sprites.h"
#include "main/gui/dialog_screen.h"
#include "main/gui/font/font3d.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/font/sheet_font.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_services.h"
#include "main/gui/main_menu.h"
#include "main/gui/strarray/str_array.h"

namespace {

constexpr char kStringTable[] = "string.tab";
constexpr int32_t kLanguageText = 950;
constexpr char kMessageFont[] = "3d_msg";
constexpr int32_t kMessageFontTexture = 256;

struct SheetFontFile {
  const char* name;
  int32_t frame, spacing;
};
// Addressed by their index in this order (0 item counts, 1 hit points, 2 the safe).
constexpr SheetFontFile kSheetFonts[] = {
    {"01_inv.fnt", 0, 0}, {"02_HP.fnt", 1, 1}, {"03_sejf.fnt", 2, 1}};

GuiResourceSet Resources;

Sprite* Acquire(const char* name) { return SpriteList().Acquire(name); }

// One use less; the list frees the sprite at its last use.
void Release(Sprite*& sprite) {
  // The parameter is a reference so that the holder's own pointer is cleared and a second release
  // does nothing.
  if (sprite != nullptr) SpriteList().Release(sprite);
  sprite = nullptr;
}

void FreeMessageFont() {
  // The null test lets loading call this before any font exists.
  if (GameFont3D == nullptr) return;
  GameFont3D->Free();
  delete GameFont3D;
  GameFont3D = nullptr;
}

// The sprites and fonts go back before the resource lists are emptied.
const StateReset resourcesReset(ResetLayer::kInterface, [] {
  FreeMessageFont();
  Release(Resources.fighterInfo);
  Release(Resources.mouse);
  Release(Resources.border);
  Release(Resources.border1);
  Release(Resources.scrollBar);
  FreeGuiFonts();
  GuiFinalPass = 0;
});

}  // namespace

const GuiResourceSet& GuiResources() { return Resources; }

void LoadGuiResources() {
  GuiFinalPass = 0;
  // Seeded from the clock, so the random sequence differs from one start to another.
  SeedGameRandom(uint32_t(time(nullptr)));
  LoadStrArray(kStringTable);
  // The language is read from an entry of the text table, so the table has to be loaded first.
  LanguageNumber = LanguageNumberOf(GetText(kLanguageText));
  Resources.mouse = Acquire("mouse.spr");
  gui_panorama = 0;
  ResetGameBoxPanels();
  LoadGuiFonts();
  SetSheetFontSprite("fonts.spr");
  // Loading in array order is what gives each font its index, so reordering the table would change
  // which font a caller gets.
  for (const SheetFontFile& font : kSheetFonts) LoadSheetFont(font.name, font.frame, font.spacing);
  // Drops a font left from an earlier load, which the new pointer would otherwise leak.
  FreeMessageFont();
  GameFont3D = new Font3D();
  GameFont3D->Load(kMessageFont, kMessageFontTexture, kMessageFontTexture, 0);
  Resources.fighterInfo = Acquire("FighterInfo.spr");
  Resources.border = Acquire("border.spr");
  Resources.border1 = Acquire("border1.spr");
  Resources.scrollBar = Acquire("GScrollBar.spr");
  LoadGameBox();
  // Called through Gui() so that an installed replacement receives it instead of the game's own
  // interface.
  Gui().ApplyDialogBlending();
  GameBoxShown = 1;
}

void FreeGuiResources() {
  // The menu and the dialog close first, while the shared sprites, fonts and texts still exist.
  CloseMainMenu();
  CloseDialog();
  FreeMessageFont();
  FreeSheetFonts();
  Release(Resources.fighterInfo);
  Release(Resources.mouse);
  Release(Resources.border);
  Release(Resources.border1);
  Release(Resources.scrollBar);
  FreeStrArray();
}
