// What a hit does to a fighter: the damage pipeline with its facing bonus, immunities,
// protections and armour, rage and the counter-attack roll; the floating hit-point text; death,
// the explosion of an explosive fighter's weapon, and the victory check.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/angles.h"
#include "core/random_source.h"
#include "core/rdzen/state_reset.h"
#include "main/ai/monster_calls.h"
#include "main/gameobj/actor/actor_resources.h"
#include "main/gameobj/actor/combat_tunables.h"
#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/fighter_rules.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/weapons/weapon.h"
#include "main/weapons/weapon_services.h"

namespace {

constexpr int32_t kMonitorClassType = 5;
constexpr int32_t kProtectionArmourKind = 9;
constexpr int32_t kJudgeChildClassType = 16;
// Angles off the facing are in radians, as AngleBetween gives them; each threshold itself already
// counts as the stronger hit.
constexpr float kSideBonusFrom = 0.74612826f;  // 42.75 degrees off the facing
constexpr float kBackBonusFrom = 2.2383847f;   // 128.25 degrees
constexpr int32_t kSideBonus = 2;
constexpr int32_t kBackBonus = 4;
constexpr int32_t kDeadlyToExplosives[] = {1, 6, 11, 13};  // damage types
constexpr int32_t kDeadlyClassesToExplosives[] = {9, 17};  // weapon classes
constexpr int32_t kWeaponsThatNeverCounter[] = {33, 34, 45, 52, 55, 1025, 1031};
constexpr float kHpTextScale = 0.8f;

template <size_t N>
bool OneOf(int32_t value, const int32_t (&set)[N]) {
  return std::find(std::begin(set), std::end(set), value) != std::end(set);
}

// Saturates instead of wrapping, so extreme script values cannot flip the sign of the damage or of
// the hit points.
int32_t Clamped(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

// Widens before subtracting, so the difference itself cannot overflow. TakeDamage also adds with
// it by passing a negated value: 20 minus -4 gives 24.
int32_t ClampedSubtract(int32_t a, int32_t b) { return Clamped(int64_t(a) - b); }

// 42.75 to 128.25 degrees off the facing is a side hit, more is from behind. An attacker on the
// fighter's own point has no direction and gives no bonus.
int32_t FacingBonus(const Fighter& fighter, const Fighter& attacker) {
  // The vector runs from the fighter to the attacker, so an attacker straight ahead is 0 off the
  // facing and one directly behind is pi off.
  double dx = double(*attacker.x) - *fighter.x, dy = double(*attacker.y) - *fighter.y;
  if (dx == 0.0 && dy == 0.0) return 0;
  double off = AngleBetween(double(*fighter.angle), std::atan2(dy, dx));
  if (off >= kBackBonusFrom) return kBackBonus;
  if (off >= kSideBonusFrom) return kSideBonus;
  return 0;
}

// The weapon's script, not the armour, says what percentage each armour class takes off its
// damage. A class outside 0 to 2 takes off nothing.
int32_t ArmourPercent(GameObject& weapon, int32_t armourClass) {
  switch (armourClass) {
    case 0:
      return ObjectIntVariable(&weapon, "lightArmor");
    case 1:
      return ObjectIntVariable(&weapon, "mediumArmor");
    case 2:
      return ObjectIntVariable(&weapon, "heavyArmor");
    default:
      return 0;
  }
}

}  // namespace

// An explosive fighter is dead as soon as it is marked to_kill, which HandleDeath does in place of
// Die. For other fighters to_kill alone does not count here, which is why Hit and
// CheckCombatVictory test it separately.
bool Fighter::HasDied() const { return combat.dying != 0 || (*explosive != 0 && to_kill != 0); }

// Returns 1 when the fighter is dead or marked to_kill afterwards. With apply 0 no damage is dealt
// and just the reaction and blood are shown.
int32_t Fighter::Hit(int32_t damage, GameObject* weapon, Fighter* attacker, int32_t apply) {
  if (HasDied()) return 0;
  if (attacker != nullptr) lastAttacker = attacker;
  if (apply != 0) {
    int32_t taken = TakeDamage(damage, weapon, attacker);
    if (HasDied()) return 1;
    // A 0 from TakeDamage means the hit was blocked or its damage went negative, so neither
    // reaction nor blood follows. Damage reduced to exactly 0 returns 1 and still shows both.
    if (taken == 0) return to_kill != 0 ? 1 : 0;
  }
  PlayHitReaction(damage, weapon, attacker);
  if (damage > 0) SpawnBloodEffect(damage, weapon, attacker);
  return HasDied() || to_kill != 0 ? 1 : 0;
}

// Works in a fixed order: facing bonus, protections, armour, defending, frozen, then hit points,
// rage, the counter roll and death. Returns 0 for a blocked hit or negative damage, otherwise 1.
int32_t Fighter::TakeDamage(int32_t damage, GameObject* weapon, Fighter* attacker) {
  int32_t d = std::max(damage, 0);
  int32_t bonus = 0;
  if (attacker != nullptr && d > 0 && *classType != kMonitorClassType)
    bonus = FacingBonus(*this, *attacker);
  d = ClampedSubtract(d, -bonus);

  const Item* worn = WornItem(*this);
  if (weapon != nullptr) {
    // Kind 0 has no protection to ask for. A protected hit leaves here before hit points, rage or
    // the counter roll change.
    int32_t kind = ProtectionKindOfDamageType(ObjectIntVariable(weapon, "type"));
    // The table is asked first: asking reveals the protection.
    if (kind != 0 && (ProtectionTable::Consume(this, kind) != 0 || WornProtects(worn, kind)))
      return 0;
    if (IsHero() == 0) {
      // For non-heroes armour is a class, the highest of the table's, the fighter's own and the
      // worn item's. The floor of 0 means an unarmoured fighter still gets the weapon's
      // "lightArmor" percentage.
      int32_t armourClass =
          std::max(ProtectionTable::Consume(this, kProtectionArmourKind), std::max(*armor, 0));
      if (worn != nullptr && worn->armor != nullptr)
        armourClass = std::max(armourClass, *worn->armor);
      // With 24 damage and 25 percent, 75 * 24 / 100 leaves 18. A percentage above 100 makes the
      // damage negative, which ends the hit below.
      if (armourClass >= 0 && armourClass <= 2)
        d = Clamped(int64_t(100 - int64_t(ArmourPercent(*weapon, armourClass))) * d / 100);
    } else {
      // For heroes armour is points taken straight off the damage, the larger of their own and the
      // worn item's: 24 damage against 3 and 5 leaves 19. The result stops at 0.
      int32_t points = *armor;
      if (worn != nullptr && worn->armor != nullptr)
        points = std::max(points, *worn->armor);
      else
        points = std::max(points, 0);
      d = std::max(ClampedSubtract(d, points), 0);
    }
  }
  // Both steps truncate, so their order matters: 19 halves to 9 and then grows to 13 when frozen,
  // while the reverse order would give 14.
  if (defending != 0) d = int32_t(double(d) * 0.5);
  if (frozenTurns > 0) d = Clamped(int64_t(double(d) * 1.5));
  if (d == 0) return 1;
  if (d < 0) return 0;

  // The judge gets the damage after armour and modifiers, not limited to the hit points the victim
  // had left.
  if (attacker != nullptr && *attacker->classType == kJudgeChildClassType)
    if (Actor* judge = FindActor("01_judge")) JudgeHealFromChild(*judge, d);

  // Explosive fighters lose no hit points gradually and show no number: a listed damage type or
  // weapon class takes them to 0 at once, anything else leaves them as they are. For others the
  // text splits off the bonus, so 24 damage with a bonus of 4 shows "20+4".
  if (*explosive == 0) {
    ShowHpChange(bonus - d, bonus);
    *hp = ClampedSubtract(*hp, d);
  } else if (weapon != nullptr &&
             (OneOf(ObjectIntVariable(weapon, "type"), kDeadlyToExplosives) ||
              OneOf(ObjectIntVariable(weapon, "classType"), kDeadlyClassesToExplosives))) {
    *hp = 0;
  }

  // Counts hits, not damage: with max_rage 3 the third hit sets rageReady and the count starts
  // again at 0. A max_rage of 0 or less switches rage off.
  if (*max_rage > 0 && ++*rage >= *max_rage) {
    rageReady = 1;
    *rage = 0;
  }

  // Below the chance: 0 never counters, 100 always does.
  if (carried.RHandItem != nullptr && carried.RHandItem->IsWeapon() != 0 &&
      !OneOf(carried.RHandItem->nameID, kWeaponsThatNeverCounter) &&
      TheEnemyTurn.enemyActing != 0 && *attackLock == 0 && frozenTurns == 0 && stunnedTurns == 0) {
    // The roll is in tenths of a percent: a counterAttack of 25 becomes 250, so rolls below 250
    // counter.
    int32_t roll = GameRandom() % 1000;
    double chance = double(*counterAttack) * 10.0;  // a NaN chance never counters
    if (!std::isnan(chance) && double(roll) < chance) {
      counterAttackPending = 1;
      ++TheEnemyTurn.pendingCounters;
    }
  }

  if (*hp <= 0) HandleDeath(weapon, attacker);
  return 1;
}

void Fighter::ShowHpChange(int32_t change, int32_t bonus) {
  const uint8_t* rgb = change < 0 ? cfcHpLoss : cfcHpGain;
  // Widened before negating, because the lowest int32_t has no positive counterpart.
  int64_t shown = change < 0 ? -int64_t(change) : int64_t(change);
  char text[48];
  if (bonus < 1)
    snprintf(text, sizeof text, "%lld", static_cast<long long>(shown));
  else
    snprintf(text, sizeof text, "%lld+%d", static_cast<long long>(shown), bonus);
  const float colour[3] = {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f};
  Weapons().SpawnTextEffect(*this, text, colour, kHpTextScale, 0);
  lastHitTime = GameClock.LogicTickCount;
}

// Clears the queue and the cells, then explodes or dies, and last settles the battle. The victory
// check must come after to_kill or Die, or this fighter could still count as an opponent.
void Fighter::HandleDeath(GameObject* weapon, Fighter* attacker) {
  StopQueue();
  if (weapon != nullptr && attacker != nullptr) {
    // Hit returns before its own reaction once the fighter has died, so a fatal hit is shown from
    // here. Neither call reads the 10.
    PlayHitReaction(10, weapon, attacker);
    SpawnBloodEffect(10, weapon, attacker);
  }
  combat.frozen = 0;
  frozenTurns = 0;
  // Taken before the cells are vacated, so the explosion gets the cell the fighter stood on.
  int32_t col = mapx, row = mapy;
  VacateCells();
  Gui().RefreshCombatWalkRange();
  if (*explosive != 0) ExplodeCarriedWeapon(col, row);
  if (defending != 0 || stunnedTurns != 0) SetState(0);
  if (*explosive != 0)
    to_kill = 1;
  else
    Die();
  // These deaths lose the battle, so they skip the kill count and the victory check.
  if (IsHero() != 0 || GetTypeCode() == kTypeObstacleItem) {
    Gui().OpenCmbGameOver();
    return;
  }
  // IsLevel must be asked before the cast to Level. The kill is counted only where the level's
  // script declares "killedEnemies".
  if (CurrentLevel != nullptr && CurrentLevel->IsLevel() != 0 &&
      static_cast<Level*>(CurrentLevel)->IsCombatLevel() != 0 && CurrentLevel->scripter != nullptr)
    if (int32_t* killed = CurrentLevel->scripter->FindIntVariable(FindNameId("killedEnemies")))
      ++*killed;
  CheckCombatVictory();
}

// Looks for an enabled weapon item in the world that has the scripted name and this fighter as its
// owner, ignoring case in both names. Without such a name or weapon nothing explodes.
void Fighter::ExplodeCarriedWeapon(int32_t col, int32_t row) {
  std::string weaponName = ScriptStringVariable(scripter, "explodeWeapon");
  if (weaponName.empty()) return;
  GameObject* found = nullptr;
  ForEachWorldObject([&](GameObject& object) {
    // The walk cannot be stopped from inside, so once a weapon is found the rest are skipped and
    // the first match wins. The later casts rely on the type tests here.
    if (found != nullptr || object.enabled == 0 || object.IsWeapon() == 0 || object.IsItem() == 0)
      return;
    const Item& item = static_cast<const Item&>(object);
    if (strcasecmp(item.ownerName, GetName()) == 0 &&
        strcasecmp(object.GetName(), weaponName.c_str()) == 0)
      found = &object;
  });
  if (found == nullptr) return;
  auto* weapon = static_cast<Weapon*>(found);
  weapon->ArmDelayedExplosion(lastAttacker, col, row);
  weapon->ExplodeAtTile(col, row);
}

namespace {
// A count rather than a flag, so holds may overlap and the check stays off until the last one
// ends.
constinit int32_t VictoryHolds = 0;
const StateReset victoryHoldReset(ResetLayer::kGame, [] { VictoryHolds = 0; });
}  // namespace

CombatVictoryHold::CombatVictoryHold() { ++VictoryHolds; }
// Releasing a hold does not run the check; whoever held it has to call CheckCombatVictory
// afterwards to catch a battle won meanwhile.
CombatVictoryHold::~CombatVictoryHold() { --VictoryHolds; }

// Returns 1 when it opened the victory screen, 0 while held, outside a combat level or with an
// opponent left. It does not remember a victory, so a later call can open the screen again.
int32_t CheckCombatVictory() {
  if (VictoryHolds > 0) return 0;
  if (CurrentLevel == nullptr || CurrentLevel->IsLevel() == 0 ||
      static_cast<Level*>(CurrentLevel)->IsCombatLevel() == 0)
    return 0;
  int32_t opponents = 0;
  ForEachWorldObject([&](GameObject& object) {
    Fighter* fighter = AsFighter(&object);
    // Heroes return 0 from IsFixed and so never count as opponents.
    if (fighter != nullptr && object.enabled != 0 && fighter->IsFixed() != 0 &&
        !fighter->HasDied() && object.to_kill == 0)
      ++opponents;
  });
  if (opponents != 0) return 0;
  Gui().OpenCmbVictory();
  return 1;
}
