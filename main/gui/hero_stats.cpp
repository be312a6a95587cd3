/*
 * Runs the panel that shows a hero's statistics and, when points were granted, lets the player
 * spread them. Open sets it up, Update moves it and handles the mouse, Draw shows it. The table
 * kStatRows tells the other methods how to read, show and change a row. Clicks alter only
 * allocation; the fighter changes when Apply runs on OK. The fighter is kept by id and looked up
 * at each use, so Update closes the panel once he is gone. With a slide, Close(0) only starts the
 * way out and Update finishes it with Close(1).
 */
#include "main/gui/hero_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/input.h"
#include "core/mat3.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/sprites.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/font/sheet_font.h"
#include "main/gui/game_gui.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/rects.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/sound/music_player.h"
#include "main/sound/objects/sound.h"
#include "renderapi/compositor.h"

namespace {

constexpr char kPicture[] = "HeroStats.spr";
constexpr char kUpgradeMusic[] = "upgradeparameters";
constexpr int32_t kUpgradeMusicSlot = 2, kMusicFade = 30;
constexpr int32_t kRowDrawStep2 = 67;  // rows are drawn 33.5 pixels apart (twice: 67)
constexpr int32_t kRowButtonStep = 33;
constexpr int32_t kFrameBarFill = 1, kFrameBarBack = 2, kFrameMinus = 3, kFramePlus = 10;
constexpr int32_t kFrameOk = 17, kFrameRemaining = 18;
constexpr int32_t kLevelTextId = 360, kOkTextId = 512, kBonusTitleId = 574, kBonusTextId = 575;
constexpr int32_t kBonusNameId = 24;
constexpr int32_t kPercentMaximum = 100;

uint32_t Light() { return ScreenColour(192, 210, 210); }
uint32_t Dim() { return ScreenColour(149, 177, 177); }

void Play(const char* name) { Sound().StartSound(name, ZeroVec3, 1.0f); }

// How a row shows its value.
enum class RowForm : int32_t {
  kExperience,  // value / the level's entry, no buttons
  kRatio,       // value / maximum, with the allocation in upgrade mode
  kWalkRange,   // the value twice, a full bar, no buttons
  kPercent,     // value %, never past the maximum
  kRage,        // as kRatio; a value outside 0 .. maximum shows as 0
};

using StatGetter = void (*)(Fighter&, float*, float*, float*);
using StatApply = void (*)(Fighter&, float);

struct StatRow {
  int32_t text;
  StatGetter stat;
  RowForm form;
  StatApply apply;  // null: OK changes nothing
};

// A row's place in this table is also its index into allocation, rowText, allocationText and
// barWidth and sets its height on the screen, so reordering the table reorders the panel.
const StatRow kStatRows[GUI_HeroStats::kRows] = {
    {350, [](Fighter& f, float* v, float* m, float* s) { f.GetExperienceStat(v, m, s); },
     RowForm::kExperience, nullptr},
    {351, [](Fighter& f, float* v, float* m, float* s) { f.GetHpStat(v, m, s); }, RowForm::kRatio,
     [](Fighter& f, float change) { *f.max_hp = int32_t(float(*f.max_hp) + change); }},
    {352, [](Fighter& f, float* v, float* m, float* s) { f.GetWalkRangeStat(v, m, s); },
     RowForm::kWalkRange, nullptr},
    {353, [](Fighter& f, float* v, float* m, float* s) { f.GetLuckStat(v, m, s); },
     RowForm::kPercent, [](Fighter& f, float change) { *f.luck += change; }},
    {354, [](Fighter& f, float* v, float* m, float* s) { f.GetAccuracyStat(v, m, s); },
     RowForm::kPercent, [](Fighter& f, float change) { *f.accuracy += change; }},
    {355, [](Fighter& f, float* v, float* m, float* s) { f.GetCounterAttackStat(v, m, s); },
     RowForm::kPercent, [](Fighter& f, float change) { *f.counterAttack += change; }},
    {356, [](Fighter& f, float* v, float* m, float* s) { f.GetRageStat(v, m, s); }, RowForm::kRage,
     [](Fighter& f, float change) { *f.max_rage = int32_t(float(*f.max_rage) + change); }},
};

// The rows without an apply function are the ones whose value cannot be raised; Increase, Decrease
// and Apply all skip them through this test.
bool HasButtons(int32_t row) { return kStatRows[row].apply != nullptr; }

struct StatValue {
  float value = 0.0f, maximum = 0.0f, step = 1.0f;
};

StatValue ReadStat(Fighter& fighter, int32_t row) {
  StatValue s;
  kStatRows[row].stat(fighter, &s.value, &s.maximum, &s.step);
  const RowForm form = kStatRows[row].form;
  if (form == RowForm::kWalkRange) s.maximum = s.value;
  if (form == RowForm::kPercent) s.maximum = float(kPercentMaximum);
  if (form == RowForm::kRage && (s.value < 0.0f || s.value > s.maximum)) s.value = 0.0f;
  return s;
}

// A pointer-sized test of a square button whose edges are inside: side 0 is never hit.
bool InSquare(int32_t left, int32_t top, int32_t side) {
  // The - 1 follows from the inside edges: left 10 and side 20 cover the pixels 10 to 29.
  return side > 0 && PointInRect({left, top, left + side - 1, top + side - 1}, MouseX, MouseY);
}

int32_t TextRightAligned(int32_t font, int32_t right, int32_t top, const char* text,
                         uint32_t colour) {
  // A negative width would push the text past the right edge, so it counts as 0.
  const int32_t left = right - std::max(GuiTextWidth(font, text), 0);
  DrawShadowedText(font, left, top, text, colour, 1);
  return left;
}

// Panels are released at a new game, so no sprite use outlives the sprite list's reset.
const StateReset heroStatsReset(
    ResetLifetime::kGame, ResetLayer::kGame, "hero statistics panel",
    [] {
      // Release is called directly instead of Close, so a reset neither returns to the previous
      // screen nor switches the music.
      Screens().heroStats.Release();
      Screens().heroStats.previous = nullptr;
    },
    [] { return Screens().heroStats.open ? std::string("open") : std::string(); });

}  // namespace

// The filled part of a bar of the given full width: 30 of 40 on 120 pixels gives 90, and 50 of 40
// is held at 120. Without a positive maximum there is no ratio, so a positive value fills the bar
// and other values leave it empty.
int32_t StatBarWidth(int32_t full, float value, float maximum) {
  if (full <= 0) return 0;
  if (!(maximum > 0.0f)) return value > 0.0f ? full : 0;
  const float width = float(full) * value / maximum;
  if (!(width > 0.0f)) return 0;  // NaN included
  return width >= float(full) ? full : int32_t(width);
}

void GUI_HeroStats::Open(int32_t atX, int32_t atY, Fighter* hero, int32_t slideIn,
                         int32_t grantedPoints) {
  delay = kOpeningDelay;
  upgrade = 0;
  points = grantedPoints;
  if (points > 0) {
    // Without points the old allocation stays, which does no harm: the buttons, OK and the "+"
    // texts all depend on upgrade.
    std::fill(std::begin(allocation), std::end(allocation), 0);
    upgrade = 1;
    remaining = points;
    // Opened over itself (a second rise before the first was spent) keeps the way back.
    if (CurrentGuiProc != this) OpenOver(*this, *this);
    // Must be read before SelectSlot below changes the active slot, because SwitchMusicBack
    // returns to this one.
    savedMusicSlot = Sound().ActiveMusicSlot(TheMusicPlayer);
    Sound().Play(TheMusicPlayer, kUpgradeMusicSlot, kUpgradeMusic, 1);
    Sound().SelectSlot(TheMusicPlayer, kUpgradeMusicSlot, kMusicFade);
  }
  fighterId = hero != nullptr ? hero->id : -1;
  x = float(atX);
  y = float(atY);
  // The place asked for becomes the slide's target, while x and y hold the current place.
  layout[kSlideIn] = {atX, atY};
  slideTarget = kSlideIn;
  if (slideIn != 0) {
    x = float(layout[kSlideOut].x);
    // Update slides x alone, so the height taken here remains for as long as the panel is open.
    y = float(layout[kSlideOut].y);
  }
  // Each full Update adds 0.4, so the pulse passes 0 at the 18th; until then DrawRows leaves the
  // buttons out.
  pulse = -7.0f;
  slide = slideIn != 0 ? 1 : 0;
  // A picture still held from an earlier opening is kept, so that each Acquire is matched by one
  // Release.
  if (picture == nullptr) picture = SpriteList().Acquire(ResourcePath(1, kPicture));
  open = true;
  // Tested only after the setup, so that Close finds the state it needs to undo an upgrade's
  // screen and music.
  if (hero == nullptr) {
    Close(0);
    return;
  }
  if (slide != 0) Play("battle_menuslide_in");
}

void GUI_HeroStats::SwitchMusicBack() const {
  Sound().SelectSlot(TheMusicPlayer, savedMusicSlot, kMusicFade);
}

void GUI_HeroStats::Close(int32_t force) {
  slideTarget = kSlideOut;
  // With a slide the panel stays open and keeps its picture and fighter for the way out. Upgrade
  // stays set too, since the later Close(1) needs it to know that it must return to the previous
  // screen.
  if (force == 0 && slide != 0) {
    Play("battle_menuslide_out");
    if (upgrade != 0) SwitchMusicBack();
    return;
  }
  // Copied first because Release clears upgrade.
  const bool wasUpgrade = upgrade != 0;
  Release();
  if (!wasUpgrade) return;
  ReturnToPrevious(*this);
  SwitchMusicBack();
}

// Frees the picture and forgets the fighter without touching music or screens. Clearing the
// pointer makes a second call harmless.
void GUI_HeroStats::Release() {
  if (picture != nullptr) SpriteList().Release(picture);
  picture = nullptr;
  open = false;
  upgrade = 0;
  fighterId = -1;
}

Fighter* GUI_HeroStats::ShownFighter() const {
  return fighterId < 0 ? nullptr : AsFighter(FindObjectById(fighterId));
}

void GUI_HeroStats::RecomputeRemaining() {
  int32_t used = 0;
  // Absolute values, because the rage row can go below 0 and lowering costs points as well: 5
  // points with allocations of 2 and -1 leave 2.
  for (int32_t a : allocation) used += std::abs(a);
  remaining = points - used;
}

void GUI_HeroStats::Increase(int32_t row) {
  Fighter* fighter = ShownFighter();
  if (fighter == nullptr || row < 0 || row >= kRows || !HasButtons(row)) return;
  const StatValue s = ReadStat(*fighter, row);
  // Tests the value as it would be after this click: 97 with one step of 2 already allocated would
  // reach 97 + 2 * 2 = 101 and is refused. The other forms are limited only by the points left.
  if (kStatRows[row].form == RowForm::kPercent &&
      s.value + float(allocation[row] + 1) * s.step > s.maximum)
    return;
  ++allocation[row];
  RecomputeRemaining();
  // The step is tried first and taken back when it costs more than is left. Testing remaining
  // beforehand would be wrong for a rage row at -1, where going up to 0 gives a point back.
  if (remaining < 0) {
    --allocation[row];
    RecomputeRemaining();
  }
}

void GUI_HeroStats::Decrease(int32_t row) {
  Fighter* fighter = ShownFighter();
  if (fighter == nullptr || row < 0 || row >= kRows || !HasButtons(row)) return;
  if (kStatRows[row].form == RowForm::kRage) {
    // The maximum may go down, but never below one step.
    const StatValue s = ReadStat(*fighter, row);
    // Looks at the maximum as it stands before this click: from 10 with a step of 5 the first
    // click passes (10 > 5) and the second is refused (5 > 5).
    if (!(float(*fighter->max_rage) + float(allocation[row]) * s.step > s.step)) return;
  } else if (allocation[row] <= 0) {
    return;
  }
  --allocation[row];
  RecomputeRemaining();
  // Only the rage row can get here, by going from 0 or less further down with no points left; in
  // the other rows a decrease frees a point.
  if (remaining < 0) {
    ++allocation[row];
    RecomputeRemaining();
  }
}

void GUI_HeroStats::Apply() {
  Fighter* fighter = ShownFighter();
  if (fighter == nullptr) return;
  for (int32_t row = 0; row < kRows; ++row) {
    if (!HasButtons(row)) continue;
    const StatValue s = ReadStat(*fighter, row);
    // The allocation counts steps, so it is turned into the stat's own unit here; a row left at 0
    // gets a change of 0.
    kStatRows[row].apply(*fighter, float(allocation[row]) * s.step);
  }
}

int32_t GUI_HeroStats::UpdateButtons() {
  // The caller makes sure there is a picture. The plus frame's width serves as the side of both
  // buttons.
  const int32_t side = picture->FrameWidth(kFramePlus);
  const bool clicked = MouseClicked(kMouseLeft) != 0 || MouseDoubleClicked(kMouseLeft) != 0;
  const int32_t left = int32_t(x), top = int32_t(y);
  int32_t answer = 0;
  for (int32_t row = 0; row < kRows; ++row) {
    const int32_t dy = kRowButtonStep * row;
    if (InSquare(left + layout[kMinusButton].x, top + layout[kMinusButton].y + dy, side)) {
      // Rows without buttons answer 1 here as well; it is Increase and Decrease that refuse them.
      answer = 1;
      if (clicked) Decrease(row);
      break;
    }
    if (InSquare(left + layout[kPlusButton].x, top + layout[kPlusButton].y + dy, side)) {
      answer = 1;
      if (clicked) Increase(row);
      break;
    }
  }
  if (clicked) Play("upgrade_setpoints");
  return answer;
}

// OK applies and closes. A picture without the OK button's frame leaves Enter to do it, so
// upgrade mode can always be left.
int32_t GUI_HeroStats::UpdateOkButton() {
  const int32_t w = picture != nullptr ? picture->FrameWidth(kFrameOk) : 0;
  const int32_t h = picture != nullptr ? picture->FrameHeight(kFrameOk) : 0;
  const int32_t left = int32_t(x) + layout[kOkButton].x, top = int32_t(y) + layout[kOkButton].y;
  const bool over =
      w > 0 && h > 0 && PointInRect({left, top, left + w - 1, top + h - 1}, MouseX, MouseY) != 0;
  const bool confirmed =
      (over && MouseClicked(kMouseLeft) != 0) || ((w <= 0 || h <= 0) && KeyPressed(kKeyEnter) != 0);
  if (confirmed) {
    // Apply must come before Close: without a slide Close releases the panel at once, and Apply
    // would no longer find the fighter.
    Apply();
    Play("invgive");
    Close(0);
  }
  return over ? 1 : 0;
}

// Answers 2 when the panel closed because its fighter is gone or its slide out has ended, 1 when
// the pointer is over the panel or a button, else 0.
int32_t GUI_HeroStats::Update() {
  if (!open) return 0;
  if (ShownFighter() == nullptr) {
    Close(1);
    return 2;
  }
  // While the delay runs down, an upgrade panel neither slides nor takes clicks.
  if (upgrade != 0 && delay > 0) {
    --delay;
    return 0;
  }
  if (slide != 0) {
    const float target = float(layout[slideTarget].x);
    const int32_t d = int32_t(std::fabs(target - x));
    // Each step covers a sixth of the distance, 10 pixels when 60 are left, so the last 3 are
    // jumped; otherwise the panel would creep and the way out would end late.
    if (d <= 3) {
      x = target;
      if (slideTarget == kSlideOut) {
        Close(1);
        return 2;
      }
    } else {
      // A float step: a whole-pixel sixth would stop short at 4 or 5 pixels.
      x += (target > x ? 1.0f : -1.0f) * float(d) / 6.0f;
    }
  }
  // The cap of 5 keeps the button frames within 3 to 8 for minus and 10 to 15 for plus.
  pulse = std::min(pulse + 0.4f, 5.0f);
  int32_t answer = 0;
  if (upgrade != 0) {
    if (picture != nullptr) answer = UpdateButtons();
    answer = std::max(answer, UpdateOkButton());
    // OK may just have closed the panel; without this return the missing picture would turn the
    // answer into 0 below.
    if (!open) return answer;
  }
  if (picture == nullptr) return 0;
  const int32_t left = int32_t(x), top = int32_t(y);
  const PortRect panel = {left, top, left + picture->FrameWidth(0) - 1,
                          top + picture->FrameHeight(0) - 1};
  return PointInRect(panel, MouseX, MouseY) != 0 ? 1 : answer;
}

void GUI_HeroStats::FillRows() {
  Fighter* fighter = ShownFighter();
  const int32_t full =
      picture != nullptr && picture->frameCount >= 2 ? picture->FrameWidth(kFrameBarFill) : 0;
  for (int32_t row = 0; row < kRows; ++row) {
    // Cleared before the fighter is tested, so that no text or bar of an earlier fighter remains.
    barWidth[row] = 0;
    rowText[row][0] = allocationText[row][0] = '\0';
    if (fighter == nullptr) continue;
    const StatValue s = ReadStat(*fighter, row);
    const char* name = GetText(kStatRows[row].text);
    const float bonus = float(allocation[row]) * s.step;
    const bool more = upgrade != 0;
    switch (kStatRows[row].form) {
      case RowForm::kExperience:
      case RowForm::kWalkRange:
        snprintf(rowText[row], kRowTextSize, "%s %.0f/%.0f ", name, s.value, s.maximum);
        break;
      case RowForm::kPercent:
        if (more)
          snprintf(rowText[row], kRowTextSize, "%s %.0f%% +%.0f", name, s.value, bonus);
        else
          snprintf(rowText[row], kRowTextSize, "%s %.0f%%", name, s.value);
        break;
      case RowForm::kRatio:
      case RowForm::kRage:
        if (more)
          snprintf(rowText[row], kRowTextSize, "%s %.0f/%.0f +%.0f", name, s.value, s.maximum,
                   bonus);
        else
          snprintf(rowText[row], kRowTextSize, "%s %.0f/%.0f", name, s.value, s.maximum);
        break;
    }
    if (HasButtons(row)) snprintf(allocationText[row], kRowTextSize, "%d", allocation[row]);
    barWidth[row] =
        kStatRows[row].form == RowForm::kWalkRange ? full : StatBarWidth(full, s.value, s.maximum);
  }
}

void GUI_HeroStats::DrawRows(int32_t left, int32_t top) const {
  const int32_t barHeight = picture->FrameHeight(kFrameBarFill);
  for (int32_t row = 0; row < kRows; ++row) {
    // Multiplying before halving keeps the lost half pixels from adding up: rows 1, 2 and 3 lie at
    // 33, 67 and 100.
    const int32_t dy = kRowDrawStep2 * row / 2;
    DrawShadowedText(2, left + layout[kRowText].x, top + layout[kRowText].y + dy, rowText[row],
                     Light(), 1);
    const int32_t barX = left + layout[kRowBar].x, barY = top + layout[kRowBar].y + dy;
    picture->Draw(barX, barY, kFrameBarBack);
    if (barWidth[row] > 0) {
      // Only the left part of the fill frame is drawn over the empty bar, so the fill is cut off,
      // not squeezed.
      const SpriteSourceRect part = {0, 0, barWidth[row], barHeight};
      picture->Draw(barX, barY, kFrameBarFill, &part);
    }
    if (upgrade == 0 || pulse < 0.0f || !HasButtons(row)) continue;
    DrawShadowedText(3, left + 155, top + layout[kRowText].y + dy, allocationText[row],
                     ScreenColour(255, 255, 255), 1);
    const int32_t frame = int32_t(pulse);
    picture->Draw(left + layout[kMinusButton].x, top + layout[kMinusButton].y + dy,
                  frame + kFrameMinus);
    picture->Draw(left + layout[kPlusButton].x, top + layout[kPlusButton].y + dy,
                  frame + kFramePlus);
  }
}

void GUI_HeroStats::DrawUpgradeBox(int32_t left, int32_t top) const {
  picture->Draw(left + layout[kOkButton].x, top + layout[kOkButton].y, kFrameOk);
  picture->Draw(left + layout[kRemainingBox].x, top + layout[kRemainingBox].y, kFrameRemaining);
  char count[16];
  snprintf(count, sizeof count, "%d", remaining);
  DrawSheetTextCentred(left - 30, top + 59, count, 1);
  DrawShadowedTextCentred(3, left + 93, top + 348, GetText(kOkTextId), Dim(), 1);
  // Drawn last so that the pointer lies on top of the panel.
  if (GuiResources().mouse != nullptr) GuiResources().mouse->Draw(MouseX, MouseY, 0);
}

void GUI_HeroStats::Draw() {
  Fighter* fighter = ShownFighter();
  if (!open || picture == nullptr || fighter == nullptr) return;
  const int32_t left = int32_t(x), top = int32_t(y);
  picture->Draw(left, top, 0);
  if (fighter->sprite != nullptr)
    fighter->sprite->Draw(left + layout[kPortrait].x, top + layout[kPortrait].y, 1);
  TextRightAligned(3, left + layout[kNameEnd].x, top + layout[kNameEnd].y, GetText(fighter->nameID),
                   Light());
  char text[2 * kRowTextSize];
  if (fighter->nameID == kBonusNameId) {
    snprintf(text, sizeof text, "%s:\n%s +15%%", GetText(kBonusTitleId), GetText(kBonusTextId));
    TextRightAligned(2, left + 225, top + 32, text, Light());
  }
  snprintf(text, sizeof text, "%s: %d", GetText(kLevelTextId), *fighter->level);
  DrawShadowedText(3, left + layout[kLevelText].x, top + layout[kLevelText].y, text, Dim(), 1);
  // DrawRows only reads the texts and widths, so they have to be filled from the fighter's present
  // values first.
  FillRows();
  DrawRows(left, top);
  if (upgrade != 0) DrawUpgradeBox(left, top);
}

// All callers share the one panel in Screens(), so a new opening replaces what it showed.
void GameGui::OpenHeroStats(int32_t x, int32_t y, Fighter* hero, int32_t slide, int32_t points) {
  Screens().heroStats.Open(x, y, hero, slide, points);
}
