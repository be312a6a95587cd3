// The active-hero list and the selected hero.
#include "main/gui/gui_utils/hero_list.h"

#include <cmath>
#include <utility>

#include "core/rdzen/state_reset.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/game_box.h"
#include "main/script/global_strings.h"

// The first ActiveHeroCount entries are filled and the rest are null; the rebuild and the removal
// below both restore this.
constinit Fighter* ActiveHeroList[kActiveHeroCapacity] = {};
constinit int32_t ActiveHeroCount = 0;

namespace {

constinit Fighter* selectedHero = nullptr;
// An id instead of a pointer, so it stays harmless to hold after the hero is deleted; -1 means
// that none was kept.
constinit int32_t savedSelectedHeroId = -1;

const StateReset heroListReset(ResetLayer::kGame, [] {
  for (Fighter*& hero : ActiveHeroList) hero = nullptr;
  ActiveHeroCount = 0;
  selectedHero = nullptr;
  savedSelectedHeroId = -1;
});

bool IsDead(const Fighter& hero) { return hero.combat.dying != 0; }
// Only a fighter can be left out of the enumeration ("avoidEnumerate").
bool AvoidsEnumeration(GameObject& object) {
  const Fighter* fighter = AsFighter(&object);
  return fighter != nullptr && *fighter->avoidEnumerate != 0;
}

bool InList(const Fighter* hero) {
  for (int32_t i = 0; i < ActiveHeroCount; ++i)
    if (ActiveHeroList[i] == hero) return true;
  return false;
}

// Sorts in place by rising nameID: 7, 3, 5 becomes 3, 7, 5 in the first pass and 3, 5, 7 in the
// second.
void SortByNameId() {
  for (int32_t i = 0; i < ActiveHeroCount; ++i)
    for (int32_t j = i + 1; j < ActiveHeroCount; ++j)
      if (ActiveHeroList[j]->nameID < ActiveHeroList[i]->nameID)
        std::swap(ActiveHeroList[i], ActiveHeroList[j]);
}

}  // namespace

Fighter* SelectedHero() { return selectedHero; }

// Null clears the selection: HERO_SELECTED then keeps its last name, but the game box is told in
// either case.
void SelectHero(Fighter* hero) {
  selectedHero = hero;
  if (hero != nullptr) PutGlobalString("HERO_SELECTED", hero->GetName());
  GameBoxOnHeroSelected(hero);
}

// Only the hero family answers type code 6, and every one of its classes is a fighter; an
// object that is not a fighter never joins the party.
void RefreshHeroList() {
  // This pointer is only compared with the new entries and not dereferenced, so a hero that has
  // left the world does no harm here.
  Fighter* previous = selectedHero;
  ActiveHeroCount = 0;
  selectedHero = nullptr;
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
    // A hero marked for deletion leaves this tick (GuiTick unselects it).
    if (object->enabled == 0 || object->to_kill != 0 || object->GetTypeCode() != kTypeHero)
      continue;
    Fighter* hero = AsFighter(object);
    if (hero == nullptr) continue;
    if (IsDead(*hero) || AvoidsEnumeration(*hero)) continue;
    // The party has room for six; a seventh hero is left out of it.
    if (ActiveHeroCount == kActiveHeroCapacity) break;
    ActiveHeroList[ActiveHeroCount++] = hero;
  }
  for (int32_t i = ActiveHeroCount; i < kActiveHeroCapacity; ++i) ActiveHeroList[i] = nullptr;
  // The sort follows the fill, so world order decides who gets a place, and the fallback to entry
  // 0 below picks the lowest nameID among those who did.
  SortByNameId();
  if (previous != nullptr && InList(previous))
    selectedHero = previous;
  else if (ActiveHeroCount > 0)
    selectedHero = ActiveHeroList[0];
  if (selectedHero != nullptr) PutGlobalString("HERO_SELECTED", selectedHero->GetName());
}

// Dying heroes are enabled too, but RefreshHeroList still leaves them out of the party.
void EnableAllHeroes() {
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next)
    if (object->IsHero() != 0 && !AvoidsEnumeration(*object)) object->enabled = 1;
  RefreshHeroList();
}

bool ActiveHeroPosition(int32_t index, Vec3* position) {
  if (index < 0 || index >= ActiveHeroCount || ActiveHeroList[index] == nullptr) return false;
  return ScriptWorldPosition(*ActiveHeroList[index], position);
}

// Closes the gap in place and keeps the sorted order: dropping B from A, B, C leaves A, C, null
// and a count of 2. A dropped selection becomes null and is not passed to another hero; the next
// RefreshHeroList chooses one.
void DropFromHeroList(const GameObject* object) {
  if (selectedHero == object) selectedHero = nullptr;
  int32_t kept = 0;
  for (int32_t i = 0; i < ActiveHeroCount; ++i)
    if (ActiveHeroList[i] != object) ActiveHeroList[kept++] = ActiveHeroList[i];
  for (int32_t i = kept; i < ActiveHeroCount; ++i) ActiveHeroList[i] = nullptr;
  ActiveHeroCount = kept;
}

void KeepSelectedHero() { savedSelectedHeroId = selectedHero != nullptr ? selectedHero->id : -1; }

Fighter* SavedSelectedHero() {
  return savedSelectedHeroId < 0 ? nullptr : AsFighter(FindObjectById(savedSelectedHeroId));
}

// Changes only the caller's pointer, not the selected hero. Disabled and finished heroes are
// passed over, and a result of 0 leaves the pointer as it was.
int32_t SelectNextHero(Fighter** hero) {
  if (hero == nullptr || *hero == nullptr) return 0;
  for (int32_t i = 0; i < ActiveHeroCount; ++i) {
    Fighter* other = ActiveHeroList[i];
    if (other == *hero || other->enabled == 0 || other->finish != 0) continue;
    *hero = other;
    return 1;
  }
  return 0;
}

// Measures the straight line between the two cells, not a walking path: cells (2, 3) and (5, 7)
// give the root of 9 + 16, which is 5.
float FighterCellDistance(Fighter& a, Fighter& b) {
  int32_t ac = 0, ar = 0, bc = 0, br = 0;
  Vec3 pa = a.Position(), pb = b.Position();
  WorldToCell(pa.x, pa.y, pa.z, &ac, &ar);
  WorldToCell(pb.x, pb.y, pb.z, &bc, &br);
  const double dc = double(ac) - bc, dr = double(ar) - br;
  return float(std::sqrt(dc * dc + dr * dr));
}
