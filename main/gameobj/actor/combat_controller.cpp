// The combat controller's actions: an attack of a fighter with a weapon on a cell, the use of a
// healing item on a neighbour and the push of a movable object. Refusals answer their code and
// change nothing; only an attack out of range or without ammunition shows a text and a sound.
#include "main/gameobj/actor/combat_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "main/bitmapengine/bitmap_engine.h"
#include "main/gameobj/actor/actor_frame.h"
#include "main/gameobj/actor/attack_animation.h"
#include "main/gameobj/actor/combat_heal.h"
#include "main/gameobj/actor/combat_level.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/strarray/str_array.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/sound/objects/sound.h"
#include "main/utility/adjust/adjustable.h"
#include "main/weapons/weapon_classes.h"
#include "main/weapons/weapon_services.h"

// Checks a combat action against the grid, then applies it and queues its animations on the acting
// fighter. ExecuteAttack, UseHealItem and Push take cells, look up occupants through the
// controller's map and refuse when it is null. An attack must pass its range and ammunition tests
// before anything is rolled, and Push hands over to PushObject, which does not check the
// destination again. FinishAction is called only on the paths where the action went ahead.
// UseHealItemOn shares the healing steps but needs no map.
constinit uint8_t cfcOutofrange[3] = {};
constinit uint8_t cfcNoammo[3] = {};

namespace {

RGBAdjustable outOfRangeColourTunable("cfcOutofrange", cfcOutofrange);
RGBAdjustable noAmmoColourTunable("cfcNoammo", cfcNoammo);

constexpr int32_t kOutOfRangeText = 514;
constexpr int32_t kNoAmmoText = 513;
constexpr int32_t kRechargingText = 525;
constexpr int32_t kDodgingClassType = 18;
// The attacker's cell on which a dodging fighter's attack misses and it does not dodge.
constexpr int32_t kNoDodgeCol = 10, kNoDodgeRow = 18;
constexpr int32_t kStoryLevelMode = 8;
constexpr int32_t kIdleCountdown = -10;
constexpr int32_t kTransformationTicks = 100;
constexpr int32_t kHealingItemType = 20;
constexpr float kCloseUpZoom = 2.0f, kCloseUpSpeed = 0.05f;
constexpr int32_t kCloseUpTicks = 40;
// Compared with right - left and bottom - top, so a rectangle from 0 to 639 just fits.
constexpr int32_t kCloseUpWidest = 639, kCloseUpHighest = 479;  // the 640 x 480 screen
constexpr int32_t kPushDelayTwoHanded = 110, kPushDelay = 47;

// An empty cell and an occupant that is no fighter both give null, so callers need one test.
Fighter* FighterAt(const CombatMap& map, int32_t col, int32_t row) {
  GameObject* occupant = map.GetOccupant(col, row);
  return occupant != nullptr && occupant->IsFighter() != 0 ? static_cast<Fighter*>(occupant)
                                                           : nullptr;
}

// The floating text over the attacker of a refused attack, and its sound.
void RefuseAttack(Fighter* attacker, int32_t textId, const uint8_t colour[3]) {
  // ExecuteAttack tests range and ammunition before the attacker, so null can arrive here; the
  // sound still plays.
  if (attacker != nullptr) {
    const float rgb[3] = {float(colour[0]) / 255.0f, float(colour[1]) / 255.0f,
                          float(colour[2]) / 255.0f};
    Weapons().SpawnTextEffect(*attacker, GetText(textId), rgb, 0.6f, 0);
  }
  Sound().StartSound("battle_noammo", ZeroVec3, 1.0f);
}

int32_t LevelMode() {
  GameObject* level = CurrentLevel;
  if (level == nullptr || level->IsLevel() == 0 || level->scripter == nullptr) return 0;
  const int32_t* mode = level->scripter->FindIntVariable(FindNameId("levelMode"));
  return mode != nullptr ? *mode : 0;
}

// The first target of classType 18 dodges at once.
void DodgeFirstDodger(Fighter& attacker, GameObject* const* targets, int32_t count) {
  if (attacker.mapx == kNoDodgeCol && attacker.mapy == kNoDodgeRow) return;
  // Null entries and targets that are not fighters are skipped, and the order of the list decides
  // who dodges.
  for (int32_t i = 0; i < count; ++i) {
    if (targets[i] == nullptr || targets[i]->IsFighter() == 0) continue;
    auto* fighter = static_cast<Fighter*>(targets[i]);
    if (*fighter->classType == kDodgingClassType) {
      fighter->PlayAnimation("unik", 0, 1, 0);
      return;
    }
  }
}

// Only all four sides at -1 mean "never drawn"; a single -1 is an ordinary coordinate just off the
// screen.
bool HasRect(const ObjectRect& r) {
  return !(r.left == -1 && r.top == -1 && r.right == -1 && r.bottom == -1);
}

// The screen rectangle of the close-up: the attacker's, widened by the target's. False when the
// attacker was never drawn (no place to zoom to) or the rectangle exceeds the screen.
bool CloseUpRect(Fighter& attacker, GameObject* target, ObjectRect* out) {
  ObjectRect r = attacker.boundingRect;
  if (!HasRect(r)) return false;
  // An undrawn target is left out, or its -1 sides would drag the union to the screen's corner.
  // Horizontal spans 100..160 and 150..220 give 100..220.
  if (target != nullptr && HasRect(target->boundingRect)) {
    const ObjectRect& t = target->boundingRect;
    r = {std::min(r.left, t.left), std::min(r.top, t.top), std::max(r.right, t.right),
         std::max(r.bottom, t.bottom)};
  }
  *out = r;
  return int64_t(r.right) - r.left <= kCloseUpWidest &&
         int64_t(r.bottom) - r.top <= kCloseUpHighest;
}

bool TwoHandedInFront(Actor& actor) {
  GameObject* item = actor.carried.RHandItem;
  // The liveness test must stay ahead of IsItem, which is called through the pointer.
  if (item == nullptr || !IsLiveObject(item) || item->IsItem() == 0) return false;
  const int32_t* twoHanded = static_cast<Item*>(item)->two_handed;
  return twoHanded != nullptr && *twoHanded == 1;
}

bool IsHealingItem(GameObject& item) {
  if (item.IsItem() == 0) return false;
  const int32_t* type = static_cast<Item&>(item).type;
  return type != nullptr && *type == kHealingItemType;
}

// The use once UseMedicalItem took effect: the user forgets the item, which is marked removed.
void ConsumeItem(GameObject& user, GameObject& item) {
  // The item is only flagged here, not deleted, so the reference stays usable for the rest of the
  // call.
  if (user.IsActor() != 0) static_cast<Actor&>(user).ForgetCarriedItem(&item);
  item.to_kill = 1;
}

}  // namespace

int32_t CombatController::ExecuteAttack(Fighter* attacker, int32_t fromCol, int32_t fromRow,
                                        int32_t toCol, int32_t toRow, Weapon* weapon) {
  if (weapon == nullptr || map == nullptr || !map->InGrid(fromCol, fromRow) ||
      !map->InGrid(toCol, toRow))
    return kAttackNotDone;
  if (weapon->FindAttackTile(fromCol, fromRow, toCol, toRow, nullptr) < 0) {
    RefuseAttack(attacker, kOutOfRangeText, cfcOutofrange);
    return kAttackOutOfRange;
  }
  // Range was tested first, so an empty weapon aimed too far reports the range.
  if (Weapons().GetAmmoCount(*weapon) < 1) {
    RefuseAttack(attacker, Weapons().IsRechargeable(*weapon) == 1 ? kRechargingText : kNoAmmoText,
                 cfcNoammo);
    return kAttackNoAmmo;
  }
  if (attacker == nullptr) return kAttackNotDone;

  GameObject* target = map->GetOccupant(toCol, toRow);
  // Requiring the idle value keeps a countdown already running from being restarted by each
  // further attack.
  if (LevelMode() == kStoryLevelMode && TransformationCountdown == kIdleCountdown &&
      attacker->IsHero() != 0 && target != nullptr && target->IsHero() == 0)
    TransformationCountdown = kTransformationTicks;

  GameObject* targets[kTargetCapacity] = {};
  int32_t count = 0;
  weapon->GetTargetsInArea(fromCol, fromRow, toCol, toRow, targets, &count);
  // Bounds the count to the array before DodgeFirstDodger loops over it.
  count = std::clamp(count, 0, kTargetCapacity);
  DodgeFirstDodger(*attacker, targets, count);

  Fighter* struck =
      target != nullptr && target->IsFighter() != 0 ? static_cast<Fighter*>(target) : nullptr;
  const int32_t dc = toCol - fromCol, dr = toRow - fromRow;
  // A squared distance of at most 1 means the same cell or a straight neighbour; a diagonal gives
  // 1 + 1 = 2 and fails. The doused state is used up as the fire catches, whatever the roll below
  // gives.
  if (struck != nullptr && attacker->burningTurns > 0 && struck->dousedTurns > 0 &&
      int64_t(dc) * dc + int64_t(dr) * dr <= 1) {
    struck->dousedTurns = 0;
    struck->ApplyCondition(Burning, attacker);
  }

  // Rolled once, ahead of both branches, so the close-up changes only the presentation.
  Weapons().RollAttack(*weapon, attacker, fromCol, fromRow, toCol, toRow);

  ObjectRect r;
  // Diagonal neighbours count here, unlike in the burning test above. CloseUpRect comes last and r
  // is read only when it answers true.
  if (attacker->IsHero() != 0 && (attacker->rageReady != 0 || weapon->criticalShot != 0) &&
      std::abs(dc) <= 1 && std::abs(dr) <= 1 && CloseUpRect(*attacker, target, &r)) {
    // The middle of the screen rectangle plus the scroll offset: left 100, right 220 and scrollX
    // 1000 give 160 + 1000 = 1160. The sums are 64-bit so that adding two sides cannot overflow.
    attacker->QueueScrollAndZoom(
        kCloseUpZoom, kCloseUpSpeed,
        int32_t((int64_t(r.left) + r.right) / 2 + TheBitmapEngine.scrollX),
        int32_t((int64_t(r.top) + r.bottom) / 2 + TheBitmapEngine.scrollY));
    SetupAttackAnimation(attacker, weapon, fromCol, fromRow, toCol, toRow);
    attacker->FinishAction();
    // The hold and the zoom back to 1.0 are queued after the attack's set-up; queued earlier, they
    // would undo the close-up before the attack.
    attacker->QueueDelay(kCloseUpTicks);
    attacker->QueueZoom(1.0f, kCloseUpSpeed);
    attacker->QueueWaitForZoom();
    return kAttackStarted;
  }
  SetupAttackAnimation(attacker, weapon, fromCol, fromRow, toCol, toRow);
  attacker->FinishAction();
  return kAttackStarted;
}

int32_t CombatController::UseHealItem(int32_t fromCol, int32_t fromRow, int32_t toCol,
                                      int32_t toRow, GameObject* item) {
  if (map == nullptr || item == nullptr) return 0;
  Fighter* user = FighterAt(*map, fromCol, fromRow);
  Fighter* target = FighterAt(*map, toCol, toRow);
  if (user == nullptr || target == nullptr) return 0;
  const double dc = double(toCol) - fromCol, dr = double(toRow) - fromRow;
  // Diagonal neighbours pass (about 1.41) and two cells straight (2.0) do not. Distance 0 passes
  // too, so a fighter can treat itself.
  if (std::sqrt(dc * dc + dr * dr) >= 2.0) return 0;
  if (!IsHealingItem(*item)) return 0;
  // Without effect the item is kept and the action is not finished, yet the answer is still 1.
  if (target->UseMedicalItem(item, user) != 0) {
    ConsumeItem(*user, *item);
    user->FinishAction();
  }
  return 1;
}

// Unlike UseHealItem, this tests no distance, finishes no action and answers 0 when the item had
// no effect. A user that is no fighter is passed on as a null healer.
int32_t UseHealItemOn(GameObject& user, GameObject& target, GameObject& item) {
  if (target.IsFighter() == 0 || !IsHealingItem(item)) return 0;
  Fighter* healer = user.IsFighter() != 0 ? static_cast<Fighter*>(&user) : nullptr;
  if (static_cast<Fighter&>(target).UseMedicalItem(&item, healer) == 0) return 0;
  ConsumeItem(user, item);
  return 1;
}

int32_t CombatController::Push(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow) {
  if (map == nullptr) return 0;
  Fighter* pusher = FighterAt(*map, fromCol, fromRow);
  Fighter* pushed = FighterAt(*map, toCol, toRow);
  if (pusher == nullptr || pushed == nullptr || pushed == pusher || *pushed->movable == 0) return 0;
  const int32_t dc = toCol - fromCol, dr = toRow - fromRow;
  if (std::abs(dc) + std::abs(dr) != 1) return 0;  // only the four straight neighbours
  // One cell further in the same direction: a pusher on (4, 5) and an object on (5, 5) give (6,
  // 5).
  const int32_t destCol = toCol + dc, destRow = toRow + dr;
  // InGrid comes first so the other two lookups only see cells on the grid.
  if (!map->InGrid(destCol, destRow) || !map->IsUsable(destCol, destRow) ||
      map->GetOccupant(destCol, destRow) != nullptr)
    return 0;
  PushObject(pusher, pushed, destCol, destRow);
  pusher->FinishAction();
  return 1;
}

void PushObject(Fighter* pusher, Fighter* pushed, int32_t destCol, int32_t destRow) {
  if (pusher == nullptr || pushed == nullptr) return;
  const Vec3 p = pusher->GetPlannedPosition();
  // The hand is examined now, before PutItemOnBack is called below, because the delay depends on
  // what it holds.
  Sound().PlaySoundDelayed(*pushed->explosive != 0 ? "pull_barell" : "pull_wood_box",
                           TwoHandedInFront(*pusher) ? kPushDelayTwoHanded : kPushDelay, ZeroVec3,
                           1.0f);
  Vec3 destination;
  // Adding 0.5 aims at the cell's centre: column 6 becomes 6.5.
  CellToWorld(float(destCol) + 0.5f, float(destRow) + 0.5f, &destination);
  const float heading = std::atan2(destination.y - p.y, destination.x - p.x);

  // The calls below run in playing order: turn, start, walk, end. The walk animation is switched
  // to the push one before the path and must be set back to "walk" after it, or later walks would
  // keep it.
  pusher->QueueAddPendingEffect();
  pusher->PutItemOnBack();
  pusher->QueueTurn(heading);
  pusher->QueueSetWalkAnimation("push_walk", 0);
  pusher->QueueStartSpecialEffect(5, pushed->GetName(), "");
  pusher->QueueAnimationByKind("push_start", 0, 1, 0);
  pusher->QueueDisableInterpolation();

  const int32_t formerCol = pushed->mapx, formerRow = pushed->mapy;
  // The object's cell is freed first because the pusher's path ends on it. The former cell is
  // saved beforehand, so the path does not depend on what VacateCells leaves in mapx and mapy.
  pushed->VacateCells();
  pusher->WalkCombatPath(formerCol, formerRow, 1.0f);

  pusher->QueueEndSpecialEffect();
  pusher->QueueAnimationByKind("push_end", 0, 1, 0);
  pusher->QueueSetWalkAnimation("walk", 0);
  pusher->QueueEndSpecialEffect();
  pusher->PutItemInFront();
  pusher->QueueReleasePendingEffect();

  // The grid takes the new cell during this call, without waiting for the queued walk. No return
  // may be added between VacateCells and here, or the object would be left without cells.
  pushed->OccupyCells(destCol, destRow);
}

// Per-frame hooks around the objects' updates; the controller has nothing to do in them.
void CombatControllerBeginFrame() {}
void CombatControllerEndFrame() {}
