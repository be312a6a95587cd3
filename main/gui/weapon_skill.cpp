/*
 * Shows one hero's weapon skills in a sliding panel with a scrolled window of rows. Open collects
 * the skills and their icons, Update then moves the panel, drives the scroll bar and sets the
 * hover name, and Draw paints the rows from the bar's value on. The hero is held by id and looked
 * up again on each use, so the panel releases itself when he is gone. A normal Close only turns
 * the slide round, and Update calls Release once the panel has arrived.
 */
#include "main/gui/weapon_skill.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/input.h"
#include "core/mat3.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/konwgraf/conversion_cache.h"
#include "main/bitmapengine/sprites.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/gui_utils/rects.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/sound/objects/sound.h"

namespace {

constexpr char kPicture[] = "WeaponSkill.spr";
constexpr int32_t kIconFrame = 1;
constexpr int32_t kLevelTextId = 577;
// These are indices into layout, the panel's two resting places.
constexpr int32_t kOpenTarget = 1, kClosedTarget = 0;

struct WeaponIcon {
  int32_t kind;
  const char* icon;
};
// Three kinds have no icon of their own: an empty name.
constexpr WeaponIcon kWeaponIcons[] = {
    {49, "pistolet"},
    {98, "riffle"},
    {45, "dartgun"},
    {1022, "Chaingun"},
    {1023, "shotgun"},
    {1024, "RocketLuncher"},
    {1025, "LiquidThrower"},
    {1026, "FlameThrower"},
    {42, "axe"},
    {76, "bejsbol"},
    {44, "crowbar"},
    {52, "shocker"},
    {43, "bagnet"},
    {70, "fist"},
    {35, "grenade"},
    {1027, "grenade_teargas"},
    {86, "Molotov"},
    {33, "bomb_stun"},
    {40, "knife_throwing"},
    {1038, ""},
    {1039, ""},
    {1040, ""},
    {34, "bomb_time"},
    {1037, "blaster"},
    {1028, "NapalmThrower"},
    {1029, "IonRifle"},
    {80, "matches"},
    {1030, "gasoline"},
    {1031, "distractor"},
    {1032, "vodka"},
    {1020, "MedusaShort"},
    {1021, "MedusaLong"},
};

// Offsets from the panel's top left corner, which RowRect adds to the sliding position.
struct RowArea {
  int32_t left, top, right, bottom;
};
constexpr RowArea kRows[GUI_WeaponSkill::kVisibleRows] = {
    {14, 100, 113, 168}, {14, 169, 113, 236}, {14, 237, 113, 305}};
constexpr GUI_WeaponSkill::Point kPortrait = {14, 16}, kNameEnd = {125, 77};
constexpr int32_t kScrollOffset = 117;

uint32_t Light() { return ScreenColour(192, 210, 210); }

void Play(const char* name) { Sound().StartSound(name, ZeroVec3, 1.0f); }

// A kind without an icon, or whose icon the sprite data lack, shows none: the sprite list's
// load of a missing name is fatal.
Sprite* AcquireIcon(int32_t kind) {
  const char* name = WeaponIconName(kind);
  if (name[0] == '\0') return nullptr;
  const std::string path = ResourcePath(0, name);
  // The icon may lie in either the common or the location sprite data; only a name missing from
  // both is given up.
  if (CommonSpriteDataFile.Contains(path.c_str()) == 0 &&
      LocationSpriteDataFile.Contains(path.c_str()) == 0)
    return nullptr;
  return SpriteList().Acquire(path.c_str());
}

const StateReset weaponSkillReset(
    ResetLifetime::kGame, ResetLayer::kGame, "weapon skill panel",
    [] { Screens().weaponSkill.Release(); },
    [] { return Screens().weaponSkill.open ? std::string("open") : std::string(); });

}  // namespace

const char* WeaponIconName(int32_t kind) {
  for (const WeaponIcon& icon : kWeaponIcons)
    if (icon.kind == kind) return icon.icon;
  return "";
}

// Orientation 1 makes the bar vertical. It has to be known before Open calls SetGeometry, which
// shortens the track along that axis.
GUI_WeaponSkill::GUI_WeaponSkill() { scrollBar.Init(1, nullptr); }

GUI_WeaponSkill::~GUI_WeaponSkill() { FreeEntries(); }

void GUI_WeaponSkill::FreeEntries() {
  // Each entry holds its own acquired icon, so each is released once before the list is cleared.
  for (Entry& entry : entries)
    if (entry.icon != nullptr) SpriteList().Release(entry.icon);
  entries.clear();
}

void GUI_WeaponSkill::Release() {
  FreeEntries();
  if (picture != nullptr) SpriteList().Release(picture);
  picture = nullptr;
  // The bar only borrows the panel's picture, so its pointer must go when the picture is released.
  scrollBar.picture = nullptr;
  open = false;
  fighterId = -1;
}

Fighter* GUI_WeaponSkill::ShownFighter() const {
  return fighterId < 0 ? nullptr : AsFighter(FindObjectById(fighterId));
}

void GUI_WeaponSkill::BuildEntries(Fighter& fighter) {
  // The hero's count is held to the capacity before it is used to index the skill array.
  const int32_t count = std::clamp(fighter.weaponSkillCnt, 0, kWeaponSkillCapacity);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t kind = fighter.weaponSkill[i].kind;
    const int32_t level = fighter.GetWeaponSkillLevel(kind);
    // Skills at level 0 or below get no row, so there may be fewer entries than skills.
    if (level > 0) entries.push_back({kind, level, AcquireIcon(kind)});
  }
}

void GUI_WeaponSkill::Open(int32_t atX, int32_t atY, Fighter* hero) {
  // Opening over an open panel drops the earlier hero's icons first; the picture is kept and
  // reused.
  FreeEntries();
  if (hero == nullptr) hero = SelectedHero();
  slideTarget = kOpenTarget;
  // Each opening starts from the slid-out place, even if the panel was already in view. Only x
  // slides; y is set at once.
  x = kSlideOutX;
  layout[kOpenTarget] = {atX, atY};
  y = float(atY);
  if (picture == nullptr) picture = SpriteList().Acquire(ResourcePath(1, kPicture));
  scrollBar.picture = picture;
  // Without a hero, Release gives back the picture just taken, and the opening sound is not
  // played.
  if (hero == nullptr) {
    slideTarget = kClosedTarget;
    Release();
    return;
  }
  open = true;
  fighterId = hero->id;
  BuildEntries(*hero);
  // The range is that of the first visible row: 5 entries and 3 rows give 0 to 2. With 2 entries
  // the bound is -1, which the bar turns into 0, an empty range without a thumb.
  scrollBar.SetRange(0.0f, float(int32_t(entries.size()) - kVisibleRows));
  scrollBar.SetValue(0);
  scrollBar.SetPosition(-19, atY + 147);
  // The size may follow the range here because the value is at its minimum, which gives offset 0
  // for whatever travel.
  scrollBar.SetGeometry(12, 175, 15, 29, 16, 1);
  Play("battle_menuslide_in");
}

// Without force the panel stays open while it slides away, so Update and Draw must go on being
// called. With force it is gone at once and silently.
void GUI_WeaponSkill::Close(int32_t force) {
  slideTarget = kClosedTarget;
  if (force == 0) {
    Play("battle_menuslide_out");
    return;
  }
  Release();
}

PortRect GUI_WeaponSkill::RowRect(int32_t k) const {
  const int32_t left = int32_t(x), top = int32_t(y);
  const RowArea& r = kRows[k];
  return {left + r.left, top + r.top, left + r.right, top + r.bottom};
}

// Gives 2 when the panel has released itself in this call, 0 when it is closed, and otherwise
// whether the pointer is over it.
int32_t GUI_WeaponSkill::Update() {
  if (!open) return 0;
  if (ShownFighter() == nullptr) {
    Release();
    return 2;
  }
  const float target = float(layout[slideTarget].x);
  // The distance is cut to whole pixels, so anything under 4 snaps to the target. From 60 pixels
  // away the step is 10, and from the remaining 50 it is 8.33.
  const int32_t d = int32_t(std::fabs(target - x));
  if (d <= 3) {
    x = target;
    if (slideTarget == kClosedTarget) {
      Release();
      return 2;
    }
  } else {
    // A float step: a whole-pixel sixth would stop short at 4 or 5 pixels.
    x += (target > x ? 1.0f : -1.0f) * float(d) / 6.0f;
  }
  // The bar is placed anew each tick because it has to travel with the panel; its input is read
  // only after that, against the new place.
  scrollBar.SetPosition(int32_t(x + float(kScrollOffset)), int32_t(y + float(kScrollOffset)));
  scrollBar.Update();
  if (picture == nullptr) return 0;
  const int32_t first = scrollBar.GetValue();
  for (int32_t k = 0; k < kVisibleRows; ++k) {
    // The bar's value is the index of the top row, and the last rows stay empty when there are
    // fewer entries than rows.
    const size_t i = size_t(first) + size_t(k);
    if (i >= entries.size() || PointInRect(RowRect(k), MouseX, MouseY) == 0) continue;
    // A weapon's kind is also the id of its name in the text table.
    snprintf(HoverName, kHoverNameSize, "%s", GetText(entries[i].kind));
    return 1;
  }
  const int32_t left = int32_t(x), top = int32_t(y);
  const PortRect panel = {left, top, left + picture->FrameWidth(0) - 1,
                          top + picture->FrameHeight(0) - 1};
  return PointInRect(panel, MouseX, MouseY);
}

void GUI_WeaponSkill::Draw() {
  Fighter* fighter = ShownFighter();
  if (!open || picture == nullptr || fighter == nullptr) return;
  const int32_t left = int32_t(x), top = int32_t(y);
  picture->Draw(left, top, 0);
  scrollBar.Draw();
  if (fighter->sprite != nullptr) fighter->sprite->Draw(left + kPortrait.x, top + kPortrait.y, 1);
  const int32_t first = scrollBar.GetValue();
  for (int32_t k = 0; k < kVisibleRows; ++k) {
    const size_t i = size_t(first) + size_t(k);
    if (i >= entries.size()) continue;
    const PortRect rect = RowRect(k);
    // A row whose weapon has no icon still shows its level.
    if (const Sprite* icon = entries[i].icon; icon != nullptr) {
      // An icon without a second frame is measured as 0 x 0, since kIconFrame does not exist in
      // it.
      const bool framed = icon->frameCount >= 2;
      int32_t ix = 0, iy = 0;
      CentreInRect(rect, framed ? icon->FrameWidth(kIconFrame) : 0,
                   framed ? icon->FrameHeight(kIconFrame) : 0, &ix, &iy);
      icon->DrawShadow(ix, iy, kIconFrame);
      icon->Draw(ix, iy, kIconFrame);
    }
    char text[64];
    snprintf(text, sizeof text, "%s%d", GetText(kLevelTextId), entries[i].level);
    DrawShadowedText(3, rect.right - 30, rect.top + 10, text, Light(), 1);
  }
  // The name is aligned by its right end, 125 pixels from the panel's left: a name 80 wide starts
  // at 45. A negative width is taken as 0.
  const char* name = GetText(fighter->nameID);
  DrawShadowedText(3, left + kNameEnd.x - std::max(GuiTextWidth(3, name), 0), top + kNameEnd.y,
                   name, Light(), 1);
}
