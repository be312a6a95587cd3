// GUI_CombatRaport: each hero's kills and experience after a victory.
#include <algorithm>
#include <string>

#include "core/input.h"
#include "core/rdzen/log.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/sprites.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/combat_end_screens.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/gui_utils/rects.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "main/sound/music_player.h"
#include "main/sound/objects/sound.h"

namespace {

// Shows the victory report: one row per hero with portrait, name, experience gained and an icon
// with a count for each kind of kill. Open copies the kill tallies into rows and acquires the
// sprites, Update moves the scroll bar and waits for a dismissal, and Draw paints up to three rows
// from firstRow on. Close returns to the previous screen, releases the sprites, leaves combat and
// then clears the heroes' statistics. Rows hold hero ids rather than pointers, so each draw looks
// the hero up again.
struct KillIcon {
  int32_t nameId;
  const char* icon;
};
// The killed fighter's nameID and the icon (sprite "icons\<name>.spr") the report shows.
constexpr KillIcon kKillIcons[] = {
    {125, "cripple"},
    {118, "headnail"},
    {121, "paingod"},
    {105, "cutterpil"},
    {128, "hornet"},
    {132, "puppet"},
    {107, "fang"},
    {108, "hound"},
    {106, "rc28"},
    {124, "fatman"},
    {138, "incubus"},
    {126, "reverend insect"},
    {101, "garcia"},
    {120, "invisible"},
    {136, "schizo family"},
    {113, "grandma"},
    {100, "jet elmer"},
    {109, "sinner"},
    {131, "guard"},
    {115, "judge"},
    {123, "sister of mercy"},
    {122, "harvester"},
    {116, "judgeslave"},
    {110, "smoke"},
    {129, "lillith"},
    {135, "lillith"},
    {102, "sphinks"},
    {137, "lucy"},
    {119, "medusa_rap"},
    {133, "squeaker"},
    {139, "messiah"},
    {130, "needle"},
    {127, "stinger"},
    {114, "wnuczek"},
    {27, "kozow_rap"},
    {141, "nato_capitan_rap"},
    {25, "nato_soldier_rap"},
    {28, "specnaz_rap"},
    {142, "Lamare"},
};

constexpr int32_t kVisibleRows = 3, kRowHeight = 102;
constexpr int32_t kIconKind = 0;
constexpr int32_t kButtonText = 2, kExperienceText = 350;
constexpr int32_t kNameFont = 3, kExperienceFont = 2;
PortRect ButtonRect = {13, 349, 606, 374};
bool ButtonMoved = false;

// The end of a run forgets the report's sprites, which the sprite list's own reset has freed.
const StateReset reportReset(ResetLayer::kInterface, [] {
  ButtonRect = {13, 349, 606, 374};
  ButtonMoved = false;
  GUI_CombatRaport& report = Screens().combatRaport;
  for (ReportRow& row : report.rows) row = ReportRow();
  report.rowCount = 0;
  report.picture = nullptr;
});

// The sprite of that name from the sprite list, or null when it cannot be loaded.
Sprite* AcquireOrNull(const char* name) {
  // A failed load is turned into null here, so a missing icon or picture costs only that image.
  // The drawing code tests for null before it uses either.
  try {
    return SpriteList().Acquire(name);
  } catch (const Exception&) {
    return nullptr;
  }
}

// Gives null both for a nameID without a table entry and for an icon that fails to load; the row
// still prints the kill's name and count in either case.
Sprite* AcquireKillIcon(int32_t nameId) {
  const char* icon = KillIconName(nameId);
  if (icon == nullptr) return nullptr;
  const std::string path = ResourcePath(kIconKind, icon);
  return AcquireOrNull(path.c_str());
}

void FillRow(ReportRow& row, Fighter& hero) {
  row.heroId = hero.id;
  // The tally is cut to the room of a row, so kinds beyond kReportKinds are not shown.
  row.killCount = std::min(hero.killTallyCnt, kReportKinds);
  for (int32_t j = 0; j < row.killCount; ++j) {
    const KillTallyEntry& kill = hero.killTally[j];
    row.kills[j] = {AcquireKillIcon(kill.kind), kill.kind, kill.kills};
  }
}

void DrawRow(const ReportRow& row, int32_t wx, int32_t y) {
  Fighter* hero = AsFighter(FindObjectById(row.heroId));
  // A hero who is no longer in the world leaves an empty strip; the rows below keep their places.
  if (hero == nullptr) return;
  if (hero->sprite != nullptr) hero->sprite->Draw(wx + 17, y - 77, 0);
  const char* name = GetText(hero->nameID);
  // Subtracting the text width aligns the name on its right edge: a name 60 wide starts at wx + 80
  // and ends at wx + 140.
  DrawShadowedText(kNameFont, wx + 140 - GuiTextWidth(kNameFont, name), y - 80, name,
                   ScreenColour(149, 177, 177), 1);
  // The experience is read from the hero at each draw, while the kill counts were copied when the
  // screen opened.
  if (hero->experienceGained > 0) {
    char gained[kHoverNameSize];
    snprintf(gained, sizeof gained, "%s +%d", GetText(kExperienceText), hero->experienceGained);
    DrawShadowedText(kExperienceFont, wx + 67, y, gained, ScreenColour(255, 255, 255), 1);
  }
  for (int32_t j = 0; j < row.killCount; ++j) {
    const ReportKill& kill = row.kills[j];
    // Kill columns stand 85 apart: with windowX 10 the first icon is at x 164, the second at 249.
    const int32_t x = wx + 154 + 85 * j;
    if (kill.icon != nullptr) kill.icon->Draw(x, y - 74, 0);
    char label[kHoverNameSize];
    snprintf(label, sizeof label, "%s x%d", GetText(kill.nameId), kill.count);
    DrawShadowedTextCentred(kNameFont, x + 46, y - 80, label, ScreenColour(192, 210, 210), 1);
  }
}

}  // namespace

const char* KillIconName(int32_t nameId) {
  for (const KillIcon& entry : kKillIcons)
    if (entry.nameId == nameId) return entry.icon;
  return nullptr;
}

void GUI_CombatRaport::Open() {
  // A refused opening leaves the rows, sprites and button as they were.
  if (!OpenOver(*this, *this)) return;
  firstRow = 0;
  windowX = 10;
  windowY = 50;
  // ButtonRect starts relative to the window and is moved to screen coordinates once, from {13,
  // 349, 606, 374} to {23, 399, 616, 424}. It outlives the screen's closing, so without the flag a
  // second opening would shift it again, to top 449.
  if (!ButtonMoved) {
    ButtonMoved = true;
    ButtonRect = {ButtonRect.left + windowX, ButtonRect.top + windowY, ButtonRect.right + windowX,
                  ButtonRect.bottom + windowY};
  }
  // Has to run before rowCount and the rows are refilled, because it uses the old counts to find
  // which icons to give back.
  ReleaseSprites();
  rowCount = std::min(ActiveHeroCount, kReportHeroes);
  for (int32_t i = 0; i < rowCount; ++i) FillRow(rows[i], *ActiveHeroList[i]);
  picture = AcquireOrNull("raport.spr");
  scrollBar.Init(1, picture);
  scrollBar.SetPosition(windowX + 591, windowY + 35);
  scrollBar.SetGeometry(12, 268, 15, 29, 16, 1);
  scrollBar.SetRange(0.0f, float(ActiveHeroCount - kVisibleRows));
  if (Sound().MusicTrackExists("statistics") != 0)
    Sound().PlayByName(TheMusicPlayer, "statistics", 1, 0.0f);
}

void GUI_CombatRaport::ReleaseSprites() {
  for (int32_t i = 0; i < rowCount; ++i) {
    for (int32_t j = 0; j < rows[i].killCount; ++j) SpriteList().Release(rows[i].kills[j].icon);
    // Emptying the row, and below it the count and the picture, means a repeated call finds
    // nothing left to release.
    rows[i] = ReportRow();
  }
  rowCount = 0;
  if (picture != nullptr) SpriteList().Release(picture);
  picture = nullptr;
}

int32_t GUI_CombatRaport::Update() {
  HoverName[0] = '\0';
  scrollBar.Update();
  // Read after the bar's own update, so the rows drawn follow this tick's scrolling.
  firstRow = scrollBar.GetValue();
  const bool button = MouseClicked(kMouseLeft) != 0 && PointInRect(ButtonRect, MouseX, MouseY);
  // A right click anywhere or Enter dismisses the report; a left click does so only inside the
  // button.
  if (MouseClicked(kMouseRight) != 0 || KeyPressed(kKeyEnter) != 0 || button) {
    Sound().StartSound("invgive", ZeroVec3, 1.0f);
    Close();
  }
  return 0;
}

void GUI_CombatRaport::Close() {
  // The order matters at the end: the statistics are cleared last, by a loop that reads the hero
  // list as LeaveCombat left it.
  ReturnToPrevious(*this);
  ReleaseSprites();
  LeaveCombat();
  // Only the heroes still in the world after the change keep a statistics record to clear.
  for (int32_t i = 0; i < ActiveHeroCount; ++i) ActiveHeroList[i]->ClearCombatStats();
}

void GUI_CombatRaport::Draw() {
  // Without the background picture no rows, scroll bar or button text are drawn, but the pointer
  // still is, and Update still accepts the dismissal.
  if (picture != nullptr) {
    picture->Draw(windowX, windowY, 0);
    scrollBar.Draw();
    DrawShadowedTextCentred(kNameFont, ButtonRect.left + 290, ButtonRect.bottom - 15,
                            GetText(kButtonText), ScreenColour(192, 210, 210), 1);
    // Rows are placed at y 152, 254 and 356 for windowY 50. The second test stops early when fewer
    // than three rows remain.
    for (int32_t k = 0; k < kVisibleRows && firstRow + k < rowCount; ++k)
      DrawRow(rows[firstRow + k], windowX, windowY + kRowHeight * (k + 1));
  }
  if (const Sprite* mouse = GuiResources().mouse) mouse->Draw(MouseX, MouseY, 0);
}
