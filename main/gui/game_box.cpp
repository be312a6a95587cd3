/*
 * Runs the bar along the bottom of the screen: fifteen spots share one state object, Box, which
 * the tick writes and the drawing reads. Each tick refreshes the covers, offers the input to the
 * open panels, then finds the hovered spot, and only after that looks at portrait clicks and
 * button presses; the first taker ends the tick. A button acts on release over the spot where it
 * was pressed, while the hand item acts on the press. LoadGameBox must have run before anything
 * shows, since it loads the sprite and moves the spots to screen coordinates.
 */
#include "main/gui/game_box.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/input.h"
#include "core/mat3.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/sprites.h"
#include "main/gameobj/actor/combat_level_class.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_items.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/gui_utils/rects.h"
#include "main/gui/inventory.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/weapon.h"
#include "renderapi/compositor.h"

namespace {

constexpr char kPicture[] = "game_box.spr";
constexpr int32_t kBarX = 0, kBarY = 412;
constexpr int32_t kLoneHeroNameId = 119;
constexpr int32_t kPortraits = 5;
// Frames per tick. A cover running from frame 4 to 9 needs nine ticks: eight steps reach 8.8 and
// the ninth is clamped to 9.
constexpr float kCoverStep = 0.6f;
constexpr char kFist[] = "GS_fist_all";

// A spot relative to the bar, its tooltip (0: set elsewhere), its cover's frames (first 0:
// none) and the frame and offset of its pressed image (frame 0: none).
struct SpotRow {
  PortRect rect;
  int32_t tooltip;
  int32_t coverFirst, coverLast;
  int32_t pressedFrame, pressedDx, pressedDy;
};
// Rows are indexed by GameBoxSpot, so their order must match the enum. The portraits (6 to 10)
// have tooltip 0 because PortraitClicks writes the hero's name instead.
constexpr SpotRow kSpots[kGameBoxSpots] = {
    {{4, 21, 35, 61}, 502, 4, 9, 35, 4, 1},    {{40, 21, 73, 61}, 503, 4, 9, 36, 4, 1},
    {{85, 5, 153, 60}, 504, 10, 21, 0, 0, 0},  {{155, 6, 175, 60}, 505, 0, 0, 37, 1, 1},
    {{188, 21, 218, 61}, 506, 4, 9, 38, 4, 1}, {{224, 21, 257, 61}, 507, 4, 9, 39, 4, 1},
    {{270, 5, 313, 52}, 0, 29, 34, 0, 0, 0},   {{320, 5, 363, 52}, 0, 29, 34, 0, 0, 0},
    {{370, 5, 413, 52}, 0, 29, 34, 0, 0, 0},   {{420, 5, 463, 52}, 0, 29, 34, 0, 0, 0},
    {{470, 5, 513, 52}, 0, 29, 34, 0, 0, 0},   {{524, 21, 565, 60}, 508, 22, 28, 0, 0, 0},
    {{574, 21, 602, 60}, 509, 4, 9, 40, 2, 1}, {{609, 20, 633, 41}, 510, 0, 0, 41, 3, 1},
    {{608, 44, 633, 60}, 511, 0, 0, 42, 3, 1}};

// The bar's frames besides the covers and the pressed images.
constexpr int32_t kFrameFist = 1, kFrameHpBar = 2, kFrameSelected = 3, kFrameSpecial = 43,
                  kFrameAmmo = 44, kFrameRecharging = 45, kFrameCharged = 46;

GameBoxState Box;

void Play(const char* name) { Sound().StartSound(name, ZeroVec3, 1.0f); }

uint32_t Pale() { return ScreenColour(210, 192, 210); }

bool InCombat() { return CombatMode != 0; }

// Clears the pointer as well, so a second call does nothing and the drawing code sees that there
// is no bar.
void ReleaseSprite() {
  if (Box.sprite != nullptr) SpriteList().Release(Box.sprite);
  Box.sprite = nullptr;
}

// The sprite is released before Box is overwritten; the other way round its pointer would be lost
// and the sprite never given back.
const StateReset gameBoxReset(ResetLayer::kInterface, [] {
  Screens().itemList.Close();
  ReleaseSprite();
  Box = GameBoxState();
});

bool Acted(const Fighter& hero) { return hero.finish != 0; }

// Free to act: in combat, not yet acted nor delaying.
bool FreeToAct(const Fighter& hero) { return !InCombat() || (!Acted(hero) && !hero.IsDelaying()); }

// Maps a spot to its place in the active hero list: spot 8 is index 2 and needs at least three
// active heroes. Null for a spot that is no portrait, including the -1 of no hovered spot, and for
// a place beyond the party.
Fighter* PortraitHero(int32_t spot) {
  const int32_t index = spot - kSpotPortrait0;
  if (index < 0 || index >= kPortraits || index >= ActiveHeroCount) return nullptr;
  return ActiveHeroList[index];
}

// Null both for an empty hand and for a held object that is no Item, so callers have to check the
// result.
Item* HandItem(const Fighter& hero) { return dynamic_cast<Item*>(hero.carried.RHandItem); }

// A hit puts the special mark on the hand item and stops GameBoxHandItemAction from opening a use
// or attack screen. Giving is decided earlier there, so such an item can still be given.
bool Special(const Fighter& hero, const Item& item) {
  return Gui().IsItemInHeroList(hero.nameID, item.nameID) != 0;
}

// The text goes through "%s", so a percent sign in it is not read as a format, and it is cut to
// the buffer's size.
void SetTooltip(int32_t text) { snprintf(HoverName, kHoverNameSize, "%s", GetText(text)); }

// The covers follow their spots' availability; spot 0's change is heard.
void UpdateCovers() {
  for (int32_t spot = 0; spot < kGameBoxSpots; ++spot) {
    GameBoxCover& cover = Box.covers[spot];
    cover.disabled = IsGameBoxSpotEnabled(spot) == 0 ? 1 : 0;
    // A disabled spot's cover runs towards its last frame, an enabled one back to its first. The
    // clamp stops it at either end; spots without a cover have both limits 0 and stay at 0.
    cover.frame += cover.disabled != 0 ? kCoverStep : -kCoverStep;
    cover.frame = std::clamp(cover.frame, float(cover.firstFrame), float(cover.lastFrame));
  }
  const uint8_t disabled = Box.covers[kSpotInventory].disabled;
  // The sound belongs to the change, not the state: without this comparison it would start again
  // on every tick.
  if (disabled == Box.spot0Disabled) return;
  Play(disabled != 0 ? "menu_close" : "menu_open");
  Box.spot0Disabled = disabled;
}

// A panel's answer: 2 hides it; any positive answer takes the tick.
bool PanelTook(int32_t answer, uint8_t& shown) {
  if (answer == 2) shown = 0;
  return answer > 0;
}

bool UpdatePanels() {
  GuiScreens& screens = Screens();
  // The order decides who gets the input: once one panel takes it, those after it are not updated
  // this tick.
  if (Box.itemListShown != 0 && screens.itemList.Update() != 0) return true;
  if (Box.weaponSkillShown != 0 && PanelTook(screens.weaponSkill.Update(), Box.weaponSkillShown))
    return true;
  return Box.heroStatsShown != 0 && PanelTook(screens.heroStats.Update(), Box.heroStatsShown);
}

void ToggleHeroStats(Fighter& hero) {
  if (Box.heroStatsShown == 0) {
    Screens().heroStats.Open(450, 60, &hero, 1, 0);
    Box.heroStatsShown = 1;
  } else {
    // The shown flag stays set after Close: the panel goes on being updated and drawn until its
    // Update answers 2, and PanelTook then clears the flag.
    Screens().heroStats.Close(0);
  }
}

void ToggleWeaponSkills() {
  if (Box.weaponSkillShown == 0) {
    Screens().weaponSkill.Open(5, 40, nullptr);
    Box.weaponSkillShown = 1;
  } else {
    Screens().weaponSkill.Close(0);
  }
  Box.itemListShown = 0;
}

void OpenGiveMode(const Fighter& hero) {
  // Set before the name check, so the bar appears even for the hero who gets no give list.
  GameBoxShown = 1;
  if (hero.nameID == kLoneHeroNameId) return;
  Screens().itemList.Open();
  Box.itemListShown = 1;
  Box.giveMode = 1;
}

// The spot under the pointer and its tooltip; what the tick does next.
enum class Hover { kGoOn, kSkipToClicks, kEnd };
// A disabled spot counts as not hovered, so it cannot be pressed. With a hero selected the tick
// still goes on to Clicks, because a right click may leave give mode there and a release must
// clear the pressed spot.
Hover HoverSpot(Fighter* hero) {
  int32_t spot = 0;
  while (spot < kGameBoxSpots && PointInRect(Box.spots[spot], MouseX, MouseY) == 0) ++spot;
  if (spot == kGameBoxSpots) return Hover::kGoOn;
  if (IsGameBoxSpotEnabled(spot) == 0) {
    Box.hoveredSpot = -1;
    return hero == nullptr ? Hover::kEnd : Hover::kSkipToClicks;
  }
  Box.hoveredSpot = spot;
  // The hand's general tooltip is written first and then replaced by the item's, or in combat with
  // an empty hand by the fist's. Out of combat an empty hand keeps the general one.
  if (kSpots[spot].tooltip != 0) SetTooltip(kSpots[spot].tooltip);
  if (spot != kSpotHand) return Hover::kGoOn;
  if (hero == nullptr) return Hover::kEnd;
  if (Item* hand = HandItem(*hero))
    SetItemTooltip(hand, hero);
  else if (InCombat())
    SetItemTooltip(FindObjectByName(kFist), hero);
  return Hover::kGoOn;
}

// The portraits: the name, a double click's panel, a click's selection. True: the tick ends.
bool PortraitClicks() {
  Fighter* other = PortraitHero(Box.hoveredSpot);
  if (other == nullptr) return false;
  SetTooltip(other->nameID);
  // The double click first: a click would otherwise always answer before it.
  if (MouseDoubleClicked(kMouseLeft) != 0) {
    ToggleHeroStats(*other);
    return true;
  }
  if (MouseClicked(kMouseLeft) == 0) return false;
  // Outside combat this hero's portrait swallows the click without selecting him; in combat he can
  // be selected like the others.
  if (!InCombat() && other->nameID == kLoneHeroNameId) return true;
  Box.giveMode = 0;
  SelectHero(other);
  return true;
}

// False for the hand, the turn counter and the portraits, which have no action on release; the
// tick then goes on to the test for the pointer being on the bar.
bool ActOnSpot(int32_t spot, Fighter& hero) {
  switch (spot) {
    case kSpotInventory:
      OpenInventory(&hero);
      return true;
    case kSpotGive:
      OpenGiveMode(hero);
      return true;
    case kSpotItemList:
      Box.itemListShown = Box.itemListShown != 0 ? 0 : 1;
      if (Box.itemListShown != 0)
        Screens().itemList.Open();
      else
        Screens().itemList.Close();
      // The list and the two panels exclude each other here, so both flags are dropped whether the
      // list has just opened or closed.
      Box.weaponSkillShown = Box.heroStatsShown = 0;
      return true;
    case kSpotPush:
      Box.itemListShown = 0;
      OpenOver(Screens().cmbPush, Screens().cmbPush);
      return true;
    case kSpotDefend:
      GameBoxDefend();
      return true;
    case kSpotEndTurn:
      Box.itemListShown = 0;
      Gui().OpenCmbWaitForEnd();
      return true;
    case kSpotWeaponSkills:
      ToggleWeaponSkills();
      return true;
    case kSpotHeroStats:
      ToggleHeroStats(hero);
      return true;
    default:
      return false;
  }
}

// Steps 10 to 12: give mode's right click, the press, the release over the pressed spot.
bool Clicks(Fighter& hero) {
  if (MouseClicked(kMouseRight) != 0 && Box.giveMode != 0) {
    Box.giveMode = 0;
    Screens().itemList.Close();
    return true;
  }
  if (MouseClicked(kMouseLeft) != 0 && Box.hoveredSpot != -1) {
    // Remembered until the button is up. Moving to another spot before the release cancels the
    // action, since the two spots must then be equal.
    Box.pressedSpot = Box.hoveredSpot;
    if (Box.hoveredSpot != kSpotTurn) Play("selecthero");
    if (Box.hoveredSpot == kSpotHand) return GameBoxHandItemAction() != 0;
  }
  if (MouseAnyState(kMouseLeft) != 0) return false;
  const int32_t pressed = Box.pressedSpot;
  // Cleared before acting, so one press cannot trigger its action again on the next tick.
  Box.pressedSpot = -1;
  return pressed != -1 && pressed == Box.hoveredSpot && ActOnSpot(pressed, hero);
}

bool OnBar() {
  if (Box.sprite == nullptr || Box.sprite->frameCount < 1) return false;
  // The minus one makes the far edges inclusive, as the spots' rectangles are. A pointer on the
  // bar but on no spot still uses up the tick's input, so the click does not reach the scene
  // behind.
  const PortRect bar = {Box.x, Box.y, Box.x + Box.sprite->FrameWidth(0) - 1,
                        Box.y + Box.sprite->FrameHeight(0) - 1};
  return PointInRect(bar, MouseX, MouseY) != 0;
}

// The give, use and attack screens open over the current one with the item.
template <class Screen>
void OpenWithItem(Screen& screen, const GameObject* item) {
  // The item is handed over by id, -1 standing for none, and is set before the screen opens.
  screen.itemId = item != nullptr ? item->id : -1;
  OpenOver(screen, screen);
}

void OpenGiveScreen(const Item& item) {
  if (InCombat())
    OpenWithItem(Screens().cmbGive, &item);
  else
    OpenWithItem(Screens().advGive, &item);
}

void DrawNumber(int32_t font, int32_t x, int32_t y, int32_t value) {
  char text[16];
  // Sixteen characters hold any int32: the longest, -2147483648, takes eleven and the terminator.
  snprintf(text, sizeof text, "%d", value);
  DrawShadowedText(font, x, y, text, Pale(), 1);
}

void DrawHitPoints(const Fighter& hero, const PortRect& spot) {
  if (Box.sprite->frameCount <= kFrameHpBar) return;
  const int32_t full = Box.sprite->FrameWidth(kFrameHpBar);
  // The bar is shortened by cutting the source rectangle from the right, not by scaling, so the
  // picture keeps its proportions.
  const int32_t width = StatBarWidth(full, float(*hero.hp), float(*hero.max_hp));
  const SpriteSourceRect source = {0, 0, width, Box.sprite->FrameHeight(kFrameHpBar)};
  Box.sprite->Draw(spot.left + 2, spot.top + 50, kFrameHpBar, &source);
  char text[32];
  snprintf(text, sizeof text, "%d/%d", *hero.hp, *hero.max_hp);
  // The dark copy goes first, one pixel to the right, and serves as the shadow; in the other order
  // it would cover the pale digits.
  DrawShadowedTextCentred(2, spot.left + 22, spot.top + 50, text, ScreenColour(10, 10, 10), 0);
  DrawShadowedTextCentred(2, spot.left + 21, spot.top + 50, text, Pale(), 0);
}

void DrawPortraits(const Fighter* selected) {
  for (int32_t k = 0; k < std::min(ActiveHeroCount, kPortraits); ++k) {
    const Fighter* hero = ActiveHeroList[k];
    if (hero == nullptr || hero->sprite == nullptr) continue;
    const PortRect& spot = Box.spots[kSpotPortrait0 + k];
    // Frame 3 instead of 2 marks a hero who cannot be used now: out of moves in combat, or outside
    // it the one whose portrait refuses clicks.
    const bool spent = InCombat() ? hero->IsOutOfMoves() != 0 : hero->nameID == kLoneHeroNameId;
    DrawFrameCentredInRect(spot, hero->sprite, spent ? 3 : 2);
    if (hero == selected) Box.sprite->Draw(spot.left + 1, spot.top, kFrameSelected);
    DrawHitPoints(*hero, spot);
  }
}

void DrawTurnCounter() {
  auto* level = dynamic_cast<CombatLevel*>(CurrentLevel);
  if (!InCombat() || level == nullptr || level->turnNo == nullptr) return;
  const PortRect& spot = Box.spots[kSpotTurn];
  char text[16];
  snprintf(text, sizeof text, "%d", *level->turnNo);
  // No larger GUI font exists: the counter uses font 0.
  DrawShadowedTextCentred(0, spot.left + (spot.right - spot.left) / 2 + 3, spot.top + 32, text,
                          Pale(), 1);
}

void DrawPressed() {
  // The pressed image shows only while the pointer is over the pressed spot, which is also when a
  // release would act.
  if (Box.hoveredSpot == -1 || Box.hoveredSpot != Box.pressedSpot) return;
  const SpotRow& row = kSpots[Box.pressedSpot];
  if (row.pressedFrame == 0) return;
  const PortRect& spot = Box.spots[Box.pressedSpot];
  Box.sprite->Draw(spot.left + row.pressedDx, spot.top + row.pressedDy, row.pressedFrame);
}

void DrawWeaponMarks(Weapon& weapon, const PortRect& spot) {
  if (*weapon.ammoUsed > 0) {
    Box.sprite->Draw(spot.left + 3, spot.top + 34, kFrameAmmo);
    DrawNumber(2, spot.left + 24, spot.top + 43, GameBoxAmmoCount());
  }
  if (weapon.IsRechargeable() == 0) return;
  const int32_t turns = weapon.GetRechargeTurns();
  // Zero turns left shows the charged frame without a number; 3 shows the recharging frame with a
  // 3. It uses the same place as the ammunition frame and is drawn after it.
  Box.sprite->Draw(spot.left + 3, spot.top + 34, turns < 1 ? kFrameCharged : kFrameRecharging);
  if (turns >= 1) DrawNumber(2, spot.left + 24, spot.top + 43, turns);
}

void DrawHandItem(const Fighter& hero) {
  const PortRect& spot = Box.spots[kSpotHand];
  Item* hand = HandItem(hero);
  if (hand == nullptr || hand->icon == nullptr) {
    // The bare fist is pictured only where it can be used: in combat, and not by the hero with
    // this nameID.
    if (!InCombat() || hero.nameID == kLoneHeroNameId) return;
    DrawShadowCentredInRect(spot, Box.sprite, kFrameFist);
    DrawFrameCentredInRect(spot, Box.sprite, kFrameFist);
    return;
  }
  DrawShadowCentredInRect(spot, hand->icon, 1);
  DrawFrameCentredInRect(spot, hand->icon, 1);
  if (auto* weapon = dynamic_cast<Weapon*>(hand)) DrawWeaponMarks(*weapon, spot);
  if (Special(hero, *hand)) Box.sprite->Draw(spot.left - 1, spot.top + 3, kFrameSpecial);
}

}  // namespace

GameBoxState& GameBox() { return Box; }

void LoadGameBox() {
  // Lets the bar be loaded again without keeping a second hold on the old sprite.
  ReleaseSprite();
  Box.x = kBarX;
  Box.y = kBarY;
  ResetGameBoxPanels();
  Box.sprite = SpriteList().Acquire(ResourcePath(1, kPicture));
  for (int32_t spot = 0; spot < kGameBoxSpots; ++spot) {
    const SpotRow& row = kSpots[spot];
    // The table is relative to the bar: spot 0, {4, 21, 35, 61}, becomes {4, 433, 35, 473} with
    // the bar at (0, 412). Box.x and Box.y must be set before this loop.
    Box.spots[spot] = {row.rect.left + Box.x, row.rect.top + Box.y, row.rect.right + Box.x,
                       row.rect.bottom + Box.y};
    GameBoxCover& cover = Box.covers[spot];
    cover = GameBoxCover();
    // Without a sprite the cover is skipped by DrawGameBox, though its disabled flag is still kept
    // up to date.
    if (row.coverFirst == 0) continue;
    cover.sprite = Box.sprite;
    cover.firstFrame = row.coverFirst;
    cover.lastFrame = row.coverLast;
    cover.frame = float(row.coverFirst);
    cover.x = Box.spots[spot].left;
    cover.y = Box.spots[spot].top;
  }
}

void ResetGameBoxPanels() { Box.itemListShown = Box.weaponSkillShown = Box.heroStatsShown = 0; }

// With no selected hero every spot is disabled, portraits included. While the facing screen runs,
// only the end of the turn stays available. Give mode closes the other action buttons but leaves
// the hand, the portraits and the two panel buttons usable.
int32_t IsGameBoxSpotEnabled(int32_t spot) {
  Fighter* hero = SelectedHero();
  if (hero == nullptr) return 0;
  if (spot != kSpotEndTurn && CurrentGuiProc == &Screens().cmbFacing) return 0;
  const bool give = Box.giveMode != 0;
  switch (spot) {
    case kSpotInventory:
    case kSpotGive:
    case kSpotItemList:
      return !give && FreeToAct(*hero);
    case kSpotHand:
      return FreeToAct(*hero);
    case kSpotPush:
      if (give || !InCombat() || hero->nameID == kLoneHeroNameId) return 0;
      if (hero->sex != nullptr && *hero->sex == 1) return 0;
      return FreeToAct(*hero);
    case kSpotDefend:
      return !give && InCombat() && FreeToAct(*hero);
    case kSpotTurn:
      return !give && InCombat();
    case kSpotEndTurn:
      // Only a delay blocks this: a hero who has already acted can still end the turn, so
      // FreeToAct would be too strict.
      return !give && InCombat() && !hero->IsDelaying();
    default:
      if (spot >= kSpotPortrait0 && spot < kSpotTurn) return PortraitHero(spot) != nullptr;
      return 1;
  }
}

int32_t UpdateGameBox() {
  Gui().UpdateAmmoCount(0);
  // Found anew each tick, because the panels may end it before HoverSpot runs and an old value
  // would keep a pressed image on the bar.
  Box.hoveredSpot = -1;
  UpdateCovers();
  if (UpdatePanels()) return 1;
  Fighter* hero = SelectedHero();
  const Hover hover = HoverSpot(hero);
  if (hover == Hover::kEnd) return 0;
  if (hover == Hover::kGoOn) {
    if (PortraitClicks()) return 1;
    if (hero == nullptr) return 0;
  }
  if (Clicks(*hero)) return 1;
  return OnBar() ? 1 : 0;
}

// Answers 1 on every path, so a press on the hand ends the tick even when no screen opens.
int32_t GameBoxHandItemAction() {
  Fighter* hero = SelectedHero();
  if (hero == nullptr) return 1;
  Item* hand = HandItem(*hero);
  if (hand == nullptr && !InCombat()) {
    // An empty hand outside combat closes the item list, except in give mode, where the list must
    // stay open for choosing what to give.
    if (Box.giveMode == 0) Box.itemListShown = 0;
    return 1;
  }
  Play("Itemchoose");
  if (Box.giveMode != 0) {
    if (hand == nullptr) return 1;
    // Give mode ends before the give screen opens, or the bar would come back with its buttons
    // still closed.
    Box.giveMode = Box.itemListShown = 0;
    OpenGiveScreen(*hand);
    return 1;
  }
  Box.itemListShown = 0;
  if (hand == nullptr) {
    if (hero->nameID != kLoneHeroNameId)
      Screens().cmbAttack.OpenWithWeapon(FindObjectByName(kFist));
    return 1;
  }
  if (Special(*hero, *hand)) return 1;
  if (!InCombat())
    OpenWithItem(Screens().advUse, hand);
  else if (hand->IsWeapon() != 0)
    Screens().cmbAttack.OpenWithWeapon(hand);
  else
    OpenWithItem(Screens().cmbUse, hand);
  return 1;
}

void DrawGameBox() {
  if (Box.sprite == nullptr) return;
  GuiScreens& screens = Screens();
  // Panels are drawn before the bar, which therefore overlaps them; the covers come last so that
  // they lie over the buttons they close. A cover's fraction is cut off: 4.6 draws frame 4.
  if (Box.weaponSkillShown != 0) screens.weaponSkill.Draw();
  if (Box.heroStatsShown != 0) screens.heroStats.Draw();
  if (Box.itemListShown != 0) screens.itemList.Draw();
  Box.sprite->Draw(Box.x, Box.y, 0);
  const Fighter* hero = SelectedHero();
  DrawPortraits(hero);
  DrawTurnCounter();
  DrawPressed();
  if (hero != nullptr) DrawHandItem(*hero);
  for (const GameBoxCover& cover : Box.covers)
    if (cover.sprite != nullptr) cover.sprite->Draw(cover.x, cover.y, int32_t(cover.frame));
}

Fighter* HeroPortraitUnderMouse() {
  if (GameBoxShown == 0) return nullptr;
  for (int32_t spot = kSpotPortrait0; spot < kSpotPortrait0 + kPortraits; ++spot) {
    if (PointInRect(Box.spots[spot], MouseX, MouseY) == 0) continue;
    if (IsGameBoxSpotEnabled(spot) != 0 && PortraitHero(spot) != nullptr) return PortraitHero(spot);
  }
  return nullptr;
}

void OpenGiveItemList() {
  if (Fighter* hero = SelectedHero()) OpenGiveMode(*hero);
}

void GameBoxOnHeroSelected(Fighter* hero) {
  Box.itemListShown = 0;
  const int32_t id = hero != nullptr ? hero->id : -1;
  if (id != Box.lastHeroId) {
    // Opening the panel again is how it gets the new hero; choosing the same hero leaves it alone.
    // It is given SelectedHero(), so the selection must already have changed when this hook runs.
    if (Box.heroStatsShown != 0) Screens().heroStats.Open(450, 60, SelectedHero(), 1, 0);
    if (Box.weaponSkillShown != 0) Screens().weaponSkill.Open(5, 40, nullptr);
  }
  // Forced, so the new hero's count does not wait for the countdown. If he has no weapon or no
  // ammunition for it, the previous count remains.
  Gui().UpdateAmmoCount(1);
  Box.lastHeroId = id;
}

void GameBoxDefend() {
  Fighter* hero = SelectedHero();
  if (hero == nullptr) return;
  // Setting the read end to the write end empties the command queue, so no earlier order runs
  // after the defence begins.
  hero->queue.cmdOut = hero->queue.cmdIn;
  Box.itemListShown = 0;
  hero->StartDefend();
  // SelectNextHero starts from the hero passed in and replaces the pointer with its choice.
  Fighter* next = hero;
  SelectNextHero(&next);
  SelectHero(next);
}
