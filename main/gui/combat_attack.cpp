// GUI_CmbAttack: aiming the selected hero's weapon at a tile.
#include <algorithm>
#include <vector>

#include "core/input.h"
#include "core/ut/game_log.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/combat_screens.h"
#include "main/gui/combat_shared.h"
#include "main/gui/credits/credits_screens.h"
#include "main/gui/game_box.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/gui_utils/tile_marks.h"
#include "main/gui/strarray/str_array.h"
#include "main/weapons/weapon.h"

namespace {

// Shows where the selected hero's weapon can strike and passes the chosen cell to the combat
// controller. Opening stores the weapon's id and lists the attack tiles once, from the hero's cell
// at that moment. Each Update rebuilds the effect area and the hovered fighter's area for the cell
// under the pointer, and the draw methods only read these lists. Closing also queues the hero's
// turn back and defensive stance before the previous screen returns.
constexpr int32_t kStopAtOccupied = 1;
constexpr int32_t kDefendState = 4;

GUI_CombatProc& Combat() { return Screens().combat; }

// The weapon's fill into room of its own size, then the first entries into the list.
template <class Tile>
void KeepFirst(const std::vector<Tile>& scratch, int32_t count, std::vector<Tile>& out) {
  // A negative count gives an empty list and a large one is cut to the list capacity. The scratch
  // vector must hold at least that many entries, or the end iterator would pass its end.
  out.assign(scratch.begin(), scratch.begin() + std::clamp(count, 0, kCombatListCapacity));
}

}  // namespace

Weapon* GUI_CmbAttack::CurrentWeapon() const {
  // The lookup is repeated at each call, so a removed weapon gives null instead of a stale
  // pointer.
  return weaponId >= 0 ? dynamic_cast<Weapon*>(FindObjectById(weaponId)) : nullptr;
}

void GUI_CmbAttack::OpenWithWeapon(GameObject* weapon) {
  auto* armed = dynamic_cast<Weapon*>(weapon);
  if (armed == nullptr) {
    GameLogPrintf("Combat: the attack screen needs a weapon");
    return;
  }
  if (!OpenOver(*this, *this)) return;
  // Set only after the screen has opened, so a refused opening leaves the old id and lists alone.
  // The lists are emptied before the hero test, so no earlier tiles remain without a hero.
  weaponId = armed->id;
  attackTiles.clear();
  effectTiles.clear();
  Fighter* hero = SelectedHero();
  if (hero == nullptr) return;
  std::vector<AttackTile> scratch(kWideAttackTileCapacity);
  int32_t count = 0;
  armed->GetAttackTilesWide(hero->mapx, hero->mapy, scratch.data(), &count, kStopAtOccupied);
  KeepFirst(scratch, count, attackTiles);
}

const AttackTile* GUI_CmbAttack::AttackTileAt(int32_t col, int32_t row) const {
  for (const AttackTile& tile : attackTiles)
    if (tile.col == col && tile.row == row) return &tile;
  return nullptr;
}

int32_t GUI_CmbAttack::Update() {
  GUI_CombatProc& combat = Combat();
  combat.hoveredId = -1;
  combat.hoverArea.clear();
  combat.tileValid = 0;
  effectTiles.clear();
  CombatGuiStep();
  HoverName[0] = '\0';
  // Returns at once, so a left click in the same tick does not attack, unlike on the other action
  // screens.
  if (MouseClicked(kMouseRight) != 0) {
    Close();
    return 1;
  }
  int32_t col = 0, row = 0;
  CombatMap* map = CurrentCombatMap();
  if (!PointerCell(&col, &row) || !map->IsUsable(col, row)) return 1;
  combat.tileValid = 1;
  Fighter* hero = SelectedHero();
  Weapon* weapon = CurrentWeapon();
  if (hero != nullptr && weapon != nullptr) {
    const AttackTile* tile = AttackTileAt(col, row);
    std::vector<AreaTile> scratch(kAreaTileCapacity);
    int32_t count = 0;
    // A cell outside the attack list still gets an effect area, asked for with a mask of -1.
    weapon->GetEffectArea(hero->mapx, hero->mapy, col, row, scratch.data(), &count,
                          tile != nullptr ? tile->areaMask : -1);
    KeepFirst(scratch, count, effectTiles);
  }
  if (GameObject* occupant = HoverableAt(col, row)) {
    combat.hoveredId = occupant->id;
    ListHoverArea(occupant, combat.hoverArea);
    snprintf(HoverName, sizeof HoverName, "%s", GetText(occupant->nameID));
  }
  // The click is not limited to listed attack tiles: ExecuteAttack decides. The hero may be null
  // here, which ConfirmAttack handles.
  if (MouseClicked(kMouseLeft) != 0) ConfirmAttack(hero, col, row);
  return 1;
}

int32_t GUI_CmbAttack::ConfirmAttack(Fighter* hero, int32_t col, int32_t row) {
  if (hero == nullptr) return kAttackNotDone;
  const int32_t result =
      TheCombatController.ExecuteAttack(hero, hero->mapx, hero->mapy, col, row, CurrentWeapon());
  // Other results leave the screen open, so the player can pick another cell.
  if (result == kAttackStarted) Close();
  return result;
}

void GUI_CmbAttack::Close() {
  if (Fighter* hero = SelectedHero()) {
    if (CounterTurnBackAngle.set) hero->QueueTurn(CounterTurnBackAngle.angle);
    if (hero->defending != 0) {
      // The order matters because these are queued: the animation, the wait for it, then the
      // defending state.
      hero->QueueAnimationByKind("defend_start", 0, 1, 0);
      hero->QueueWaitForAnimation();
      hero->QueueState(kDefendState);
    }
  }
  // Cleared even without a hero, so that a later close does not repeat this turn.
  CounterTurnBackAngle = CounterTurnBack();
  ReturnToPrevious(*this);
}

void GUI_CmbAttack::Tick() {
  if (weaponId < 0) return;
  Weapon* weapon = CurrentWeapon();
  if (weapon == nullptr || weapon->to_kill != 0) Close();
}

void GUI_CmbAttack::FollowCamera() { CombatFollowCamera(); }

void GUI_CmbAttack::DrawScene() {
  MarkingStates states;
  const float flash = TileFlashValue();
  // Tiles fade with the chance to hit: 75 percent gives three quarters of the flash value.
  for (const AttackTile& tile : attackTiles)
    DrawCell(tile.col, tile.row, cftAttackRange, flash * 0.01f * float(tile.hitPercent));
  DrawCells(Combat().hoverArea, cftFighterArea, flash);
  if (Combat().tileValid != 0) {
    DrawCells(effectTiles, cftEffectRange, flash);
    DrawPointerOutline();
  }
  // Restored by hand, before the scope ends, so the selection marker is drawn with the ordinary
  // states.
  states.Restore();
  Fighter* hero = SelectedHero();
  if (hero != nullptr && !hero->IsDelaying()) DrawSelectionMarker();
}

void GUI_CmbAttack::Draw() {
  GUI_CombatProc& combat = Combat();
  GameObject* hovered = combat.Hovered();
  if (AsFighter(hovered) != nullptr) DrawFighterInfo(hovered);
  if (GameBoxShown != 0) DrawGameBox();
  int32_t col = 0, row = 0;
  const AttackTile* tile = PointerCell(&col, &row) ? AttackTileAt(col, row) : nullptr;
  // Frame 7 stands for a cell outside the attack list; listed cells get a frame chosen by their
  // hit chance.
  DrawPointer(tile != nullptr ? AttackPointerFrame(tile->hitPercent) : 7, true);
  DrawPlainTooltip();
}
