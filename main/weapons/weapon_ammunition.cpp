// What a weapon spends and what it sets alight: ammunition items, thrown weapons used up, the
// charged cycle over enemy turns, the grenade's explosion on a tile and fire on the grid.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/weapon.h"
#include "main/weapons/weapon_class_table.h"
#include "main/weapons/weapon_services.h"
#include "main/weapons/weapon_tunables.h"

namespace {

constexpr int32_t kNoAmmunition = 0;
constexpr int32_t kUsedUpItself = -1;
constexpr int32_t kGrenadeKind = 1002;  // the nameID whose explosion shows; not a classType

// "n/a" is the item's own word for nobody; neither it nor an empty name owns anything.
bool HasOwner(const Item& item) {
  return item.ownerName[0] != '\0' && strcmp(item.ownerName, "n/a") != 0;
}

bool SameOwner(const Item& item, const Item& other) {
  return strcmp(item.ownerName, other.ownerName) == 0;
}

// The items of the kind the weapon's owner holds, in world order.
template <class Visit>
void ForEachOwnedItem(const Weapon& weapon, int32_t kind, Visit&& visit) {
  if (!HasOwner(weapon)) return;
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
    if (object->IsItem() == 0 || object->nameID != kind) continue;
    Item& item = static_cast<Item&>(*object);
    if (SameOwner(item, weapon) && !visit(item)) return;
  }
}

// The owner takes another piece of the thrown weapon in hand, or has nothing in hand any more.
void HandOnThrownWeapon(Weapon& weapon) {
  Item* next = nullptr;
  if (HasOwner(weapon))
    for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
      if (object == &weapon || object->IsItem() == 0 || object->to_kill != 0 ||
          object->nameID != weapon.nameID)
        continue;
      if (SameOwner(static_cast<Item&>(*object), weapon)) {
        next = static_cast<Item*>(object);
        break;
      }
    }
  Actor* owner = HasOwner(weapon) ? FindActor(weapon.ownerName) : nullptr;
  if (owner == nullptr) return;
  if (next == nullptr) {
    owner->ForgetCarriedItem(&weapon);
    return;
  }
  owner->carried.RHandItem = next;
  *next->place = kItemPlaceRightHand;
  owner->UpdateCarriedWeapon();
}

// Fire on the covered tiles (those holding fuel only, when fuelOnly), then the one fire object.
void SetAreaOnFire(Weapon& weapon, int32_t x, int32_t y, int32_t tx, int32_t ty, bool fuelOnly) {
  AreaTile area[kAreaTileCapacity];
  int32_t count = 0;
  if (weapon.GetEffectArea(x, y, tx, ty, area, &count, -1) <= 0) return;
  if (CombatMap* map = CurrentCombatMap()) {
    count = std::clamp(count, 0, kAreaTileCapacity);
    for (int32_t i = 0; i < count; ++i) {
      const CombatMapCell* cell = map->CellAt(area[i].col, area[i].row);
      if (cell != nullptr && (!fuelOnly || cell->fuel != 0))
        map->FloodMarkArea(area[i].col, area[i].row);
    }
  }
  if (NapalmExists == 0) Weapons().SpawnNapalm();
}

}  // namespace

int32_t RechargeTurnsOf(const char* className) {
  const WeaponClassRow* row = FindWeaponClassRowNamed(className);
  return row != nullptr ? row->rechargeTurns : 0;
}

int32_t Weapon::IsRechargeable() { return rechargeTurns > 0 ? 1 : 0; }

void Weapon::ResetRecharge() {
  if (rechargeTurns > 0) rechargeCounter = 0;
}

int32_t Weapon::GetRechargeTurns() { return rechargeTurns > 0 ? std::max(rechargeCounter, 0) : 0; }

void Weapon::OnEnemyTurnStart() {
  if (rechargeTurns > 0 && rechargeCounter > 0) --rechargeCounter;
}

void Weapon::ConsumeAmmo() {
  if (rechargeTurns > 0) {
    rechargeCounter = rechargeTurns;
    return;
  }
  const int32_t kind = *ammoUsed;
  if (kind == kNoAmmunition) return;
  if (kind == kUsedUpItself) {
    to_kill = 1;
    HandOnThrownWeapon(*this);
    return;
  }
  // The first item that still holds a round gives it (an empty first one would make every
  // shot free while the count still allowed it).
  ForEachOwnedItem(*this, kind, [](Item& item) {
    if (*item.counter <= 0) return true;
    --*item.counter;
    return false;
  });
  Gui().UpdateAmmoCount(1);
}

int32_t Weapon::GetAmmoCount() {
  if (rechargeTurns > 0) return rechargeCounter <= 0 ? 1 : 0;
  const int32_t kind = *ammoUsed;
  if (kind == kNoAmmunition || kind == kUsedUpItself) return 1;
  int64_t rounds = 0;
  ForEachOwnedItem(*this, kind, [&](Item& item) {
    rounds += *item.counter;
    return true;
  });
  return SaturateToInt(double(rounds));
}

void Weapon::ExplodeAtTile(int32_t tx, int32_t ty) {
  if (nameID != kGrenadeKind) return;
  Vec3 centre;
  CellToWorld(float(tx) + 0.5f, float(ty) + 0.5f, &centre);
  Vec3 raised = centre;
  raised.z += attack_grenade_exp * ActorScale;
  Weapons().SpawnExplosion(raised);
  Sound().StartSound("granat", centre, 1.0f);
}

void Weapon::BurnArea(int32_t x, int32_t y, int32_t tx, int32_t ty) {
  SetAreaOnFire(*this, x, y, tx, ty, false);
}

void Weapon::IgniteFuelTiles(int32_t x, int32_t y, int32_t tx, int32_t ty) {
  SetAreaOnFire(*this, x, y, tx, ty, true);
}
