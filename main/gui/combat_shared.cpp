// What every combat screen shares: the common step, the edge scrolling, the tooltips, the
// pointer, the markings and the fist weapon.
#include "main/gui/combat_shared.h"

#include <algorithm>
#include <cstring>

#include "core/input.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/sprite.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/combat_screens.h"
#include "main/gui/credits/credits_screens.h"
#include "main/gui/font/font3d.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/gui_utils/tile_marks.h"
#include "main/gui/strarray/str_array.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/weapons/text_effect.h"
#include "main/weapons/weapon.h"
#include "renderapi/render_state.h"
#include "renderapi/vertex_colour.h"

// Supplies the combat screens with their common update step, edge scrolling, pointer, tooltips,
// cell markings, captions and a few object queries. Most functions keep nothing of their own and
// work from shared state such as the mouse position, HoverName and the tile flash. A screen fills
// HoverName during its update, and the tooltips read it when drawing. Cells are drawn between the
// construction of a MarkingStates and its Restore, which set and put back the render states. Only
// the turn-back angle and the fist log flag live here, and the interface reset clears both.
CounterTurnBack CounterTurnBackAngle;

namespace {

constexpr int32_t kTooltipFont = 2, kNumbersFont = 3;
constexpr int32_t kTooltipDx = 40, kTooltipRight = 638, kTooltipMinWidth = 70;
constexpr int32_t kNameDy = 20, kNameBottom = 470;
constexpr int32_t kBarDy = 12, kIconsDy = 35, kIconStep = 17, kIconsPerRow = 3;
constexpr int32_t kSpecialIconFrame = 9, kProtectionKinds = 7, kSpecialKind = 9;
constexpr int32_t kFirstAttackFrame = 6, kLastAttackFrame = 16;
constexpr int32_t kEdgeX = 14, kEdgeY = 9;
constexpr float kEdgeFactor = 1.7f;
constexpr int32_t kScreenWidth = 640, kScreenHeight = 480;
constexpr char kFistName[] = "GS_fist_all";
constexpr int32_t kCaptionX = 320, kCaptionY = 250;
constexpr float kCaptionScale = 1.5f;

bool FistMissLogged = false;
const StateReset fistReset(ResetLayer::kInterface, [] {
  FistMissLogged = false;
  CounterTurnBackAngle = CounterTurnBack();
});

uint32_t White() { return ScreenColour(255, 255, 255); }

// x beside the pointer, moved left so that a box of the width stays on the screen.
int32_t TooltipX(int32_t width) { return std::min(MouseX + kTooltipDx, kTooltipRight - width); }

// Frame 0 is the empty bar and frame 1 the filling, drawn one pixel further in and cut to the
// share of hit points left.
void DrawHitPointBar(const Sprite& info, Fighter& fighter, int32_t x, int32_t y) {
  info.Draw(x, y + kBarDy, 0);
  const int32_t hp = *fighter.hp, maxHp = *fighter.max_hp;
  const int32_t frameWidth = info.FrameWidth(0);
  // A maximum of 0 shows an empty bar rather than dividing by it.
  const int32_t fill = maxHp > 0 ? int32_t(int64_t(frameWidth - 1) * hp / maxHp) : 0;
  // Hit points of 0 or below give no filling, while the numbers still show the true value.
  if (fill > 0) {
    // With a frame 62 wide and 15 of 30 hit points, fill is 61 * 15 / 30 = 30. The product is
    // taken in 64 bits so large values cannot overflow, and the limit to frame 1's width covers
    // hit points above the maximum.
    const SpriteSourceRect part = {0, 0, std::min(fill, info.FrameWidth(1)), info.FrameHeight(1)};
    info.Draw(x + 1, y + kBarDy, 1, &part);
  }
  char numbers[32];
  snprintf(numbers, sizeof numbers, "%d/%d", hp, maxHp);
  DrawShadowedText(kNumbersFont, x + 2, y, numbers, ScreenColour(168, 206, 188), 1);
}

// Icons fill the slots in order and a protection that is absent takes no slot. With no special one
// and types 1 and 4 active, slot 0 stays blank and frames 2 and 5 go to slots 1 and 2.
void DrawProtectionIcons(const Sprite& info, Fighter& fighter, int32_t x, int32_t y) {
  int32_t slot = 0;
  const auto place = [&](int32_t frame) {
    int32_t dx = 0, dy = 0;
    FighterInfoSlot(slot++, &dx, &dy);
    // A negative frame draws nothing, but the slot has already been counted, which is how the
    // special icon's place is kept free.
    if (frame >= 0) info.Draw(x + dx, y + kIconsDy + dy, frame);
  };
  const int32_t special = ProtectionTable::Query(&fighter, kSpecialKind);
  place(special >= 0 ? kSpecialIconFrame + special : -1);  // the first slot stays reserved
  for (int32_t type = 1; type <= kProtectionKinds; ++type)
    if (ProtectionTable::Query(&fighter, type) == 1) place(type + 1);
}

constexpr int32_t kNeverHoveredNameId = 120;  // the story's invisible actor

// A template because the walk range and the attack area use different cell types; both have col
// and row.
template <class Cells>
void DrawCellList(const Cells& cells, const uint8_t colour[3], float alpha) {
  for (const auto& cell : cells) DrawCell(cell.col, cell.row, colour, alpha);
}

// Carries the wanted name id into the variable callback and the answer out of it, since a callback
// without captures can only reach them through its user pointer.
struct DeclaredSearch {
  int32_t id;
  bool found;
};

}  // namespace

void CombatGuiStep() {
  UpdateTileFlash();
  // The marker is stepped only while a hero is selected; the tile flash advances regardless.
  if (Fighter* hero = SelectedHero()) StepSelectionMarker(hero->mapx, hero->mapy);
}

void CombatFollowCamera() {
  if (GameBoxShown != 0) GameBoxScrollRoom = 1;
  float sx = float(TheBitmapEngine.scrollX), sy = float(TheBitmapEngine.scrollY);
  const int32_t x = MouseX, y = MouseY;
  // The scroll grows with the depth into the edge zone, starting at 1.7 on its inner border: x 14
  // and x 626 both move by 1.7, x 0 by 25.5. The sum is cut to whole pixels at the end.
  if (x <= kEdgeX)
    sx -= float(kEdgeX + 1 - x) * kEdgeFactor;
  else if (x >= kScreenWidth - kEdgeX)
    sx += float(x - kScreenWidth + kEdgeX + 1) * kEdgeFactor;
  // The vertical zone is narrower: y 9 and y 471 move by 1.7, y 0 by 17.
  if (y <= kEdgeY)
    sy -= float(kEdgeY + 1 - y) * kEdgeFactor;
  else if (y >= kScreenHeight - kEdgeY)
    sy += float(y - kScreenHeight + kEdgeY + 1) * kEdgeFactor;
  TheBitmapEngine.SetScroll(int32_t(sx), int32_t(sy));
}

// Slots run left to right, three to a line and 17 pixels apart, so slot 4 lies at dx 17, dy 17.
void FighterInfoSlot(int32_t slot, int32_t* dx, int32_t* dy) {
  *dx = (slot % kIconsPerRow) * kIconStep;
  *dy = (slot / kIconsPerRow) * kIconStep;
}

void DrawFighterInfo(GameObject* object) {
  // The box counts as at least 70 wide, so that a short name does not let the bar and icons run
  // off the right edge. With the mouse at x 620 and a name 50 wide, x becomes 638 - 70 = 568.
  const int32_t x = TooltipX(std::max(GuiTextWidth(kTooltipFont, HoverName), kTooltipMinWidth));
  const Sprite* info = GuiResources().fighterInfo;
  Fighter* fighter = AsFighter(object);
  // Fighters that are not creatures get no tooltip at all, not even the name.
  if (info == nullptr || fighter == nullptr || fighter->IsCreature() == 0) return;
  const int32_t y = MouseY;
  DrawHitPointBar(*info, *fighter, x, y);
  DrawProtectionIcons(*info, *fighter, x, y);
  DrawShadowedText(kTooltipFont, x, y + kNameDy, HoverName, White(), 1);
}

void DrawPlainTooltip() {
  if (HoverName[0] == '\0') return;
  const int32_t x = TooltipX(GuiTextWidth(kTooltipFont, HoverName));
  // The text is held at y 470 or above, so it stays visible when the pointer is at the bottom of
  // the screen.
  DrawShadowedText(kTooltipFont, x, std::min(MouseY + kNameDy, kNameBottom), HoverName, White(), 1);
}

// One frame for every ten percent: 0 gives 6, 57 gives 11 and 100 gives 16. The clamp keeps
// percentages outside 0 to 100 on a valid frame.
int32_t AttackPointerFrame(int32_t hitPercent) {
  return std::clamp(hitPercent / 10 + kFirstAttackFrame, kFirstAttackFrame, kLastAttackFrame);
}

Weapon* FistWeapon() {
  // The cast also gives null when an object of that name exists but is not a weapon, so both cases
  // are reported alike.
  auto* fist = dynamic_cast<Weapon*>(FindObjectByName(kFistName));
  if (fist == nullptr && !FistMissLogged) {
    FistMissLogged = true;
    GameLogPrintf("Combat: no \"%s\" in the world, unarmed heroes cannot attack", kFistName);
  }
  return fist;
}

// The current states are pushed before they are changed, so Restore can bring them back. Markings
// blend over the scene and write no depth.
MarkingStates::MarkingStates() {
  PushTextureMode();
  PushBlendMode();
  PushDepthWrite();
  SetTextureMode(0);
  SetBlendMode(kBlendAlpha);
  SetDepthWrite(0);
}

void MarkingStates::Restore() {
  // The flag makes a second call do nothing; popping twice would take states that someone else had
  // pushed. The pops run in reverse order of the pushes.
  if (!pushed_) return;
  pushed_ = false;
  PopDepthWrite();
  PopBlendMode();
  PopTextureMode();
}

void DrawCell(int32_t col, int32_t row, const uint8_t colour[3], float alpha) {
  // Colour bytes are scaled from 0..255 to 0..1, while alpha is passed on unchanged and must
  // already be in the range the frame drawing expects.
  Gui().DrawTileFrame(float(colour[0]) / 255.0f, float(colour[1]) / 255.0f,
                      float(colour[2]) / 255.0f, alpha, col, row, 0);
}

void DrawCells(const std::vector<CellPoint>& cells, const uint8_t colour[3], float alpha) {
  DrawCellList(cells, colour, alpha);
}
void DrawCells(const std::vector<AreaTile>& cells, const uint8_t colour[3], float alpha) {
  DrawCellList(cells, colour, alpha);
}

bool PointerCell(int32_t* col, int32_t* row) {
  *col = MouseX;
  *row = MouseY;
  // On false the outputs hold mouse pixels, not a cell, so callers must test the result before
  // using them.
  if (CurrentCombatMap() == nullptr) return false;
  ScreenToCell(col, row);
  return true;
}

void DrawPointerOutline() {
  int32_t col = 0, row = 0;
  if (PointerCell(&col, &row))
    DrawTileOutline(col, row, cftFreeTileFrame[0], cftFreeTileFrame[1], cftFreeTileFrame[2]);
}

void DrawPointer(int32_t frame, bool centred) {
  const Sprite* mouse = GuiResources().mouse;
  if (mouse == nullptr) return;
  // The offset comes from frame 0 whatever frame is drawn, so a centred pointer does not shift
  // when its frame changes.
  const int32_t dx = centred ? mouse->FrameWidth(0) / 2 : 0;
  const int32_t dy = centred ? mouse->FrameHeight(0) / 2 : 0;
  mouse->Draw(MouseX - dx, MouseY - dy, frame);
}

GameObject* HoverableAt(int32_t col, int32_t row) {
  CombatMap* map = CurrentCombatMap();
  GameObject* occupant = map != nullptr ? map->GetOccupant(col, row) : nullptr;
  // Disabled occupants and those marked for removal are not offered to the pointer, and neither
  // are fighters who have died. Other occupants need not be fighters.
  if (occupant == nullptr || occupant->enabled == 0 || occupant->to_kill != 0 ||
      occupant->nameID == kNeverHoveredNameId)
    return nullptr;
  Fighter* fighter = AsFighter(occupant);
  return fighter != nullptr && fighter->HasDied() ? nullptr : occupant;
}

bool AnyHeroDelaying() {
  for (int32_t i = 0; i < ActiveHeroCount; ++i)
    if (ActiveHeroList[i]->IsDelaying()) return true;
  return false;
}

// Tells whether the object's script has a variable of that name; the variable's value is not
// looked at.
bool ScriptDeclares(GameObject* object, const char* name) {
  if (object == nullptr || object->scripter == nullptr) return false;
  DeclaredSearch search = {InternName(name), false};
  object->scripter->ForEachVariable(
      [](int32_t, int32_t nameId, void* user) {
        auto* s = static_cast<DeclaredSearch*>(user);
        // The callback runs for every variable, so an earlier match is kept rather than
        // overwritten by the next comparison.
        s->found = s->found || nameId == s->id;
      },
      &search);
  return search.found;
}

void ListHoverArea(GameObject* object, std::vector<CellPoint>& out) {
  // The list is emptied before the tests, so an object that is no fighter, or a dead one, leaves
  // no cells highlighted.
  out.clear();
  Fighter* fighter = AsFighter(object);
  if (fighter == nullptr || fighter->HasDied() || fighter->to_kill != 0) return;
  CellPoint cells[kFighterMostCells];
  const int32_t count = fighter->GetOccupiedCells(cells);
  out.assign(cells, cells + count);
}

int32_t ShowScreenCaption(int32_t textId, const uint8_t colour[3]) {
  const float rgb[3] = {float(colour[0]) / 255.0f, float(colour[1]) / 255.0f,
                        float(colour[2]) / 255.0f};
  TextEffect* caption = TextEffect::TextEffectAtScreen(kCaptionX, kCaptionY, GetText(textId), rgb);
  caption->lockOnScreen = 1;
  caption->scale = kCaptionScale;
  // The id is noted before the caption is handed to the world; the caller gets it instead of a
  // pointer and can look the caption up later.
  const int32_t id = caption->id;
  AppendObject(caption);
  return id;
}

void CloseScreen(GUI_Proc& screen, StackedScreen& link) {
  // Does nothing unless the screen is the current one, so a late call cannot close another screen
  // that has opened since.
  if (CurrentGuiProc == &screen) ReturnToPrevious(link);
}

void SpawnCaptionOver(GameObject& object, int32_t textId, const uint8_t colour[3], float scale) {
  const float rgb[3] = {float(colour[0]) / 255.0f, float(colour[1]) / 255.0f,
                        float(colour[2]) / 255.0f};
  SpawnTextEffect(object, GetText(textId), rgb, scale, 0);
}

void DrawCaption3D(int32_t textId, const uint8_t colour[3], float alpha, int32_t y, float scale) {
  if (GameFont3D == nullptr) return;
  PushBlendMode();
  SetBlendMode(kBlendAlpha);
  // Alpha is limited before the conversion to a byte, as a value such as 300 does not fit in one;
  // it becomes 255.
  const uint32_t word =
      PackVertexColour(colour[0], colour[1], colour[2], uint8_t(std::clamp(alpha, 0.0f, 255.0f)));
  GameFont3D->DrawTextCentered(GetText(textId), word, 0, float(kCaptionX), float(y), scale);
  PopBlendMode();
}

// Follows the tile flash between 0.4 of the peak and the full peak: with a peak of 200, a flash of
// 0.1 gives 120, and from 0.3 upwards the result stays at 200.
float PulsingAlpha(float peak) { return std::min(2.0f * TileFlashValue() + 0.4f, 1.0f) * peak; }

bool TwoHandedInHand(Actor& actor) {
  GameObject* item = actor.carried.RHandItem;
  // The hand may still point to an object that is gone, so IsLiveObject must come before any call
  // on the item.
  if (item == nullptr || !IsLiveObject(item) || item->IsItem() == 0) return false;
  const int32_t* twoHanded = static_cast<Item*>(item)->two_handed;
  // A missing two_handed value counts as one-handed.
  return twoHanded != nullptr && *twoHanded == 1;
}
