// GUI_CombatProc: the player's turn.
#include <algorithm>
#include <cstring>

#include "core/debug_flags.h"
#include "core/input.h"
#include "core/rdzen/state_reset.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/combat_screens.h"
#include "main/gui/combat_shared.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_camera.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_switch.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/gui_utils/auto_scroll_window.h"
#include "main/gui/gui_utils/hero_items.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/gui_utils/tile_marks.h"
#include "main/gui/inventory.h"
#include "main/gui/monsters_task.h"
#include "main/gui/strarray/str_array.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/weapon.h"

namespace {

// Runs the player's turn: choosing heroes, walking, opening the attack or use screen and showing
// what lies under the pointer. Each Update clears the hover state, then handles shortcuts, the
// right click, the game box, the pointer and the left click in that order, and an early return
// skips the rest. UpdatePointer stores the hovered object as an id, which the click, Tick and
// drawing methods resolve again through Hovered. The selected hero is shared with the other
// screens, so walkRange must be rebuilt whenever the selection or the hero's reach changes.
constexpr int32_t kNoAttackNameId = 119;  // the hero who never attacks
constexpr int32_t kHoverTicksBeforeRange = 15;
constexpr char kLoweredMarksLevel[] = "04__city_hotelentrance";
constexpr float kLoweredMarksHeight = -30.0f;
constexpr float kPointRise = 160.0f;

// Counts how many pointer updates in a row found the same object, or nothing (-1). It lies outside
// the screen object, and Open does not clear it; the interface reset does.
struct HoverCount {
  int32_t lastId = -1;
  int32_t ticks = 0;
};
HoverCount Hover;

const StateReset hoverReset(ResetLayer::kInterface, [] { Hover = HoverCount(); });

GUI_CombatProc& Combat() { return Screens().combat; }

bool GameBoxButtonEnabled(int32_t spot) { return IsGameBoxSpotEnabled(spot) != 0; }

void OpenHeroInventory() {
  if (Fighter* hero = SelectedHero()) OpenInventory(hero);
}

void Defend() {
  Screens().itemList.Close();
  Fighter* hero = SelectedHero();
  hero->StartDefend();
  // SelectNextHero may replace the local pointer, and only a nonzero result moves the selection on
  // to that hero.
  if (SelectNextHero(&hero) != 0) SelectCombatHero(hero);
}

void EndTurn() { OpenCmbWaitForEnd(); }
void DebugVictory() { OpenCmbVictory(); }
void DebugGameOver() { OpenCmbGameOver(); }

struct Shortcut {
  int32_t key;
  bool (*condition)();
  void (*action)();
};
// Tested in this order; the first pressed key whose condition holds acts and ends the tick.
const Shortcut kShortcuts[] = {
    {'v', [] { return DebugMode != 0; }, DebugVictory},
    {'g', [] { return DebugMode != 0; }, DebugGameOver},
    {'q', [] { return DebugMode2 != 0; }, LeaveCombat},
    {kKeyEnter, [] { return true; }, EndTurn},
    {'e', [] { return true; }, EndTurn},
    {'i', [] { return GameBoxButtonEnabled(kSpotInventory); }, OpenHeroInventory},
    {'g', [] { return GameBoxButtonEnabled(kSpotGive); }, OpenGiveItemList},
    {'d', [] { return GameBoxButtonEnabled(kSpotDefend); }, Defend},
    {'p', [] { return GameBoxButtonEnabled(kSpotPush); }, OpenCmbPush},
};

}  // namespace

// The list is built from the shortcut table on the first call and kept. A key with two entries,
// such as 'g', is added twice.
const ShortcutKeys& CombatShortcutKeys() {
  static const ShortcutKeys keys = [] {
    ShortcutKeys out;
    for (const Shortcut& s : kShortcuts) out.push_back(s.key);
    return out;
  }();
  return keys;
}

void ScrollViewToHero(Fighter& hero) {
  Vec3 point = hero.Position();
  // Aims above the hero's position rather than at it; an ActorScale of 0.5 raises the point by 80
  // units before it is projected.
  point.z += kPointRise * ActorScale;
  float x = 0.0f, y = 0.0f;
  ProjectToScreen(point, &x, &y);
  AddObject(CreateAutoScrollWin(int32_t(x), int32_t(y)));
}

void SelectCombatHero(Fighter* hero) {
  // Selection comes first because FocusHero takes the walk range, marker and animation from
  // SelectedHero, not from its argument.
  SelectHero(hero);
  Combat().FocusHero(hero, 1);
}

void GUI_CombatProc::Open() {
  const char* level = CurrentLevel != nullptr ? CurrentLevel->GetName() : "";
  // Set at every opening, so the lowered height of the one named level does not carry over to
  // another.
  GridMarkHeight = strcmp(level, kLoweredMarksLevel) == 0 ? kLoweredMarksHeight : 0.0f;
  hoveredId = -1;
  hoverArea.clear();
  CurrentGuiProc = this;
  FocusHero(SelectedHero(), 0);
}

GameObject* GUI_CombatProc::Hovered() const {
  return hoveredId >= 0 ? FindObjectById(hoveredId) : nullptr;
}

void GUI_CombatProc::FocusHero(Fighter* hero, int32_t centre) {
  // The argument only decides whether to go on and where to scroll; everything after the centring
  // works on the selected hero.
  if (hero == nullptr) return;
  if (centre != 0) {
    ScrollViewToHero(*hero);
    Sound().StartSound("selecthero", ZeroVec3, 1.0f);
  }
  Fighter* selected = SelectedHero();
  if (selected == nullptr) return;
  RefreshWalkRange();
  StepSelectionMarker(selected->mapx, selected->mapy);
  // A defending hero keeps the defence pose; the fighting look would replace it.
  if (selected->defending == 0)
    selected->PlayAnimation(TwoHandedInHand(*selected) ? "g_fightlook" : "fightlook", 0, 0, 1);
}

void GUI_CombatProc::RefreshWalkRange() {
  // Cleared before the hero test, so with nobody selected the old hero's cells disappear.
  walkRange.clear();
  Fighter* hero = SelectedHero();
  if (hero == nullptr) return;
  hero->GetReachableCells(walkRange);
  if (walkRange.size() > size_t(kCombatListCapacity)) walkRange.resize(kCombatListCapacity);
}

void RefreshCombatWalkRange() { Combat().RefreshWalkRange(); }

int32_t GUI_CombatProc::Update() {
  hoveredId = -1;
  tileValid = 0;
  hoverArea.clear();
  CombatGuiStep();
  HoverName[0] = '\0';
  // While any hero is delaying, no input is taken. The hover fields were cleared above, so nothing
  // stale is highlighted meanwhile.
  if (AnyHeroDelaying()) return 1;
  if (HandleShortcuts() != 0) return 1;
  if (GameBox().itemListShown == 0 && MouseClicked(kMouseRight) != 0) OpenAttack();
  // A nonzero result from the game box ends the tick, so the same click does not also send the
  // hero walking.
  if (GameBoxShown != 0 && UpdateGameBox() != 0) return 1;
  UpdatePointer();
  if (MouseClicked(kMouseLeft) != 0) LeftClick();
  return 1;
}

int32_t GUI_CombatProc::HandleShortcuts() {
  for (const Shortcut& s : kShortcuts) {
    // A pressed key whose condition fails does not end the search: with DebugMode off, 'g' passes
    // over the game-over entry and reaches the give entry; with it on, the game-over entry wins.
    if (KeyPressed(s.key) == 0 || !s.condition()) continue;
    s.action();
    return 1;
  }
  return 0;
}

void GUI_CombatProc::UpdatePointer() {
  enemyRange.clear();
  hoverArea.clear();
  container = 0;
  // These start as mouse pixels and ScreenToCell turns them into a cell in place. Without a map
  // they stay pixels, which is why each later use tests map first.
  int32_t col = MouseX, row = MouseY;
  CombatMap* map = CurrentCombatMap();
  if (map != nullptr) ScreenToCell(&col, &row);
  GameObject* hovered = map != nullptr ? HoverableAt(col, row) : nullptr;
  hoveredId = hovered != nullptr ? hovered->id : -1;
  if (hovered != nullptr) {
    container = ScriptDeclares(hovered, "cnt_itm") ? 1 : 0;
    ListHoverArea(hovered, hoverArea);
    snprintf(HoverName, sizeof HoverName, "%s", GetText(hovered->nameID));
  }
  if (hoveredId == Hover.lastId) {
    ++Hover.ticks;
  } else {
    // The first update on a new object counts 0, so the count passes 15, and an enemy's range
    // appears, on the 17th update in a row.
    Hover.ticks = 0;
    Hover.lastId = hoveredId;
  }
  Fighter* fighter = AsFighter(hovered);
  if (Hover.ticks > kHoverTicksBeforeRange && fighter != nullptr && fighter->enabled != 0 &&
      fighter->IsHero() == 0) {
    fighter->GetWalkRangeCells(fighter->mapx, fighter->mapy, enemyRange);
    if (enemyRange.size() > size_t(kCombatListCapacity)) enemyRange.resize(kCombatListCapacity);
  }
  tileValid = map != nullptr && map->IsUsable(col, row) ? 1 : 0;
}

void GUI_CombatProc::LeftClick() {
  GameObject* hovered = Hovered();
  if (hovered == nullptr) {
    WalkToPointer();
    return;
  }
  Fighter* selected = SelectedHero();
  if (hovered->IsHero() != 0) {
    // Clicking the hero already selected opens the facing screen while faceDone is 0; otherwise
    // the click selects again and centres the view.
    if (hovered == selected && selected->faceDone == 0) {
      OpenCmbFacing();
      return;
    }
    SelectCombatHero(AsFighter(hovered));
    // Read again because the selection has just changed, and the distance below must be measured
    // from the new hero.
    selected = SelectedHero();
  }
  Fighter* fighter = AsFighter(hovered);
  if (fighter != nullptr && selected != nullptr &&
      FighterCellDistance(*selected, *fighter) <= 1.0f && ScriptDeclares(hovered, "cnt_itm")) {
    // The script receives the object's id as text, so 42 is passed as "42". Sixteen characters
    // hold the longest 32-bit number with its sign and terminator.
    char id[16];
    snprintf(id, sizeof id, "%d", hovered->id);
    selected->QueueScriptFunction(1, id);
  }
}

void GUI_CombatProc::WalkToPointer() {
  Fighter* hero = SelectedHero();
  if (hero == nullptr) return;
  int32_t col = MouseX, row = MouseY;
  ScreenToCell(&col, &row);
  if (hero->WalkToCell(col, row) != 0) {
    Sound().StartSound("setway", ZeroVec3, 1.0f);
    // An accepted walk changes what the hero can still reach; a refused one leaves the range as it
    // is.
    RefreshWalkRange();
  } else {
    Sound().StartSound("setway-wrong", ZeroVec3, 1.0f);
  }
}

void GUI_CombatProc::OpenAttack() {
  Fighter* hero = SelectedHero();
  if (hero == nullptr || hero->finish != 0 || hero->IsDelaying()) return;
  GameObject* item = hero->carried.RHandItem;
  // An empty right hand falls back on the fist, except for the one hero barred by nameID. Without
  // a fist in the world nothing opens.
  if (item == nullptr) {
    if (hero->nameID == kNoAttackNameId) return;
    if (Weapon* fist = FistWeapon()) Screens().cmbAttack.OpenWithWeapon(fist);
    return;
  }
  if (IsItemInHeroList(hero->nameID, item->nameID) != 0) return;
  if (item->IsWeapon() != 0)
    Screens().cmbAttack.OpenWithWeapon(item);
  else
    OpenCmbUse(item);
}

void GUI_CombatProc::Tick() {
  GameObject* hovered = Hovered();
  // An object marked for removal can still be found by its id, so the hover is dropped here before
  // anything draws it.
  if (hovered != nullptr && hovered->to_kill != 0) hoveredId = -1;
}

void GUI_CombatProc::FollowCamera() { CombatFollowCamera(); }

void GUI_CombatProc::DrawScene() {
  GameObject* hovered = Hovered();
  Fighter* fighter = AsFighter(hovered);
  Fighter* hero = SelectedHero();
  MarkingStates states;
  const float flash = TileFlashValue();
  // enemyRange may still hold cells from an earlier tick when Update returned early. The fighter
  // test keeps them hidden, since hoveredId was cleared.
  if (!enemyRange.empty() && fighter != nullptr && fighter->IsHero() == 0)
    DrawCells(enemyRange, cftEnemyWalkRange, flash);
  else if (hero != nullptr && !hero->IsDelaying())
    DrawCells(walkRange, cftPlayerWalkRange, flash);
  DrawCells(hoverArea, cftFighterArea, flash);
  if (tileValid != 0) DrawPointerOutline();
  // Restored by hand here so that the selection marker is drawn with the states that were in force
  // before the markings.
  states.Restore();
  if (hero != nullptr && !hero->IsDelaying()) DrawSelectionMarker();
}

void GUI_CombatProc::Draw() {
  if (GameBoxShown != 0) DrawGameBox();
  DrawPointer(0, false);
  GameObject* hovered = Hovered();
  // A fighter that holds items gets the plain name tooltip instead of hit points and protections.
  if (AsFighter(hovered) != nullptr && container == 0)
    DrawFighterInfo(hovered);
  else
    DrawPlainTooltip();
}
