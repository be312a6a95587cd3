// The attack roll and its resolution: one roll per attack decides hit or miss, the damage and a
// critical hit; each resolution applies that outcome to every target in the covered area,
// credits experience, kills and weapon skill, shows the floating texts, varies the damage for
// the next resolution and spends ammunition. Every draw comes from the game's one random
// source, in the order the rules make them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/random_source.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/time_bomb.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/strarray/str_array.h"
#include "main/sound/objects/sound.h"
#include "main/utility/adjust/adjustable.h"
#include "main/weapons/weapon.h"
#include "main/weapons/weapon_services.h"

constinit uint8_t cfcCriticalhit[3] = {};
constinit uint8_t cfcMiss[3] = {};
constinit uint8_t cfcSkillGain[3] = {};
constinit uint8_t cfcExpGain[3] = {};
constinit float barrel_explosion_scale = 0.0f;
constinit float barrel_explosion_speed = 0.0f;
constinit float barrel_explosion_level = 0.0f;

namespace {

RGBAdjustable criticalColourTunable("cfcCriticalhit", cfcCriticalhit);
RGBAdjustable missColourTunable("cfcMiss", cfcMiss);
RGBAdjustable skillColourTunable("cfcSkillGain", cfcSkillGain);
RGBAdjustable experienceColourTunable("cfcExpGain", cfcExpGain);
// Registered for the tunables file and the console; nothing reads them.
FloatAdjustable barrelScaleTunable("barrel_explosion_scale", &barrel_explosion_scale);
FloatAdjustable barrelSpeedTunable("barrel_explosion_speed", &barrel_explosion_speed);
FloatAdjustable barrelLevelTunable("barrel_explosion_level", &barrel_explosion_level);

constexpr int32_t kCriticalText = 519;
constexpr int32_t kMissText = 520;
constexpr int32_t kSkillText = 521;
constexpr int32_t kExperienceText = 578;
constexpr float kCriticalTextScale = 0.75f, kMissTextScale = 0.75f;
constexpr float kSkillTextScale = 0.6f, kExperienceTextScale = 0.6f;
constexpr int32_t kSkillTextDelay = 3, kExperienceTextDelay = 40;
constexpr int32_t kMissSoundDelay = 12;
constexpr int32_t kTimeBombClass = 9;
constexpr int32_t kDistractorClass = 18;
constexpr int32_t kBarrelClass = 17;
constexpr int32_t kDodgerClass = 18;  // a fighter that dodges every attack
constexpr int32_t kNoDodgeCol = 10, kNoDodgeRow = 18;
constexpr int32_t kDamageVariation[4] = {10, -10, 17, -17};

void ShowText(GameObject& over, const char* text, const uint8_t rgb[3], float scale,
              int32_t delay) {
  const float colour[3] = {float(rgb[0]) / 255.0f, float(rgb[1]) / 255.0f, float(rgb[2]) / 255.0f};
  Weapons().SpawnTextEffect(over, text, colour, scale, delay);
}

// The occupant as a fighter (bombs and distractors are fighters that answer IsFighter 0).
Fighter* TargetFighter(GameObject* occupant) { return dynamic_cast<Fighter*>(occupant); }

int32_t Clamped(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

// percent x damage / 100, the division truncating.
int32_t Percentage(int32_t percent, int32_t damage) {
  return Clamped(int64_t(percent) * damage / 100);
}

// Hit points as the credit counts them: below 0 counts as 0.
int32_t LivingHp(const Fighter& fighter) { return std::max(*fighter.hp, 0); }

bool InRage(const Fighter& fighter) { return fighter.rageReady > 0; }

// The hit test of a weapon that can miss: chance = accuracy + charSize x 0.1 x (100 - accuracy),
// halved in rage; a miss when the chance lies below a draw of 0..100.
bool MissesByHitTest(const Fighter& attacker, GameObject* firstTarget) {
  const double accuracy = double(*attacker.accuracy);
  const Fighter* target = TargetFighter(firstTarget);
  const double size = target != nullptr ? double(*target->charSize) : 0.0;
  int32_t chance = SaturateToInt(accuracy + size * 0.1 * (100.0 - accuracy));
  if (InRage(attacker)) chance = SaturateToInt(double(chance) * 0.5);
  return chance < GameRandom() % 101;
}

bool AnyDodger(GameObject* const* targets, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const Fighter* fighter = TargetFighter(targets[i]);
    if (fighter != nullptr && *fighter->classType == kDodgerClass) return true;
  }
  return false;
}

// The skill scaling: between half and all of the damage, by the attacker's skill with the kind
// and a rare spread r^8 x 1e-16 either way.
int32_t ScaledBySkill(int32_t power, Fighter& attacker, int32_t kind) {
  const double skill = std::clamp(double(attacker.GetWeaponSkillPercent(kind)) / 100.0, 0.0, 1.0);
  double spread = std::pow(double(GameRandom() % 101), 8.0) * 1e-16;
  if ((GameRandom() & 1) != 0) spread = -spread;
  const double f = std::clamp(skill + spread, 0.0, 1.0);
  const double half = double(power) * 0.5;
  return SaturateToInt(half + half * f);
}

// The credited fighter: the attacker, or for a time bomb the fighter that placed it.
Fighter* CreditedFighter(Fighter* attacker) {
  if (attacker == nullptr || attacker->GetTypeCode() != kTypeTimeBomb) return attacker;
  return static_cast<TimeBomb*>(attacker)->LiveOwner();
}

bool LosesTheFight(Fighter& fighter) {
  return fighter.IsHero() != 0 || fighter.GetTypeCode() == kTypeObstacleItem;
}

}  // namespace

int32_t Weapon::CanMiss() { return 0; }

int32_t Weapon::ApplyHit(Fighter* target, Fighter* attacker, int32_t damage, int32_t apply) {
  return target != nullptr ? target->Hit(damage, this, attacker, apply) : 0;
}

int32_t Weapon::RollAttack(Fighter* attacker, int32_t x, int32_t y, int32_t tx, int32_t ty) {
  GameObject* targets[kTargetCapacity];
  int32_t count = 0;
  const int32_t percent = GetTargetsInArea(x, y, tx, ty, targets, &count);
  if (percent <= 0) return 0;
  missedShot = 0;
  if (CanMiss() != 0 && count > 0 && attacker != nullptr && MissesByHitTest(*attacker, targets[0]))
    missedShot = 1;
  explosionPower = Percentage(percent, *max_damage);
  experiencePower = *max_damage;
  criticalShot = 0;
  if (AnyDodger(targets, count) && !(x == kNoDodgeCol && y == kNoDodgeRow)) {
    missedShot = 1;
    return 1;
  }
  if (missedShot != 0 || attacker == nullptr || *classType == kTimeBombClass ||
      *classType == kDistractorClass)
    return 1;
  explosionPower = ScaledBySkill(explosionPower, *attacker, nameID);
  experiencePower = 1;
  if (explosionPower > 3 && attacker->IsHero() != 0) {
    const int32_t luck = SaturateToInt(double(*attacker->luck));
    const int32_t first = GameRandom() % 101;
    const int32_t second = GameRandom() % 101;
    if (first < luck && second < luck) {
      criticalShot = 1;
      explosionPower = SaturateToInt(double(explosionPower) * 1.2);
      ShowText(*attacker, GetText(kCriticalText), cfcCriticalhit, kCriticalTextScale, 0);
    }
  }
  if (InRage(*attacker)) explosionPower = SaturateToInt(double(explosionPower) * 2.0);
  return 1;
}

int32_t Weapon::ResolveAttack(Fighter* attacker, int32_t x, int32_t y, int32_t tx, int32_t ty,
                              int32_t apply) {
  if (explosionPower < 0) return 0;
  // Nothing a hit does may free a target or the credit while the targets are walked.
  DeferDestruction keep;
  Fighter* credit = CreditedFighter(attacker);
  GameObject* targets[kTargetCapacity];
  int32_t count = 0;
  if (GetTargetsInArea(x, y, tx, ty, targets, &count) <= 0) return 0;
  bool died = false, lost = false;
  {
    // One victory check after every target has been hit, and none when the fight was lost.
    CombatVictoryHold hold;
    for (int32_t i = 0; i < count; ++i) {
      Fighter* target = TargetFighter(targets[i]);
      if (missedShot != 0) {
        ShowText(*targets[i], GetText(kMissText), cfcMiss, kMissTextScale, 0);
        Sound().PlaySoundDelayed((GameRandom() & 1) != 0 ? "miss02" : "miss01", kMissSoundDelay,
                                 ZeroVec3, 1.0f);
        continue;
      }
      if (target == nullptr) continue;
      const int32_t before = LivingHp(*target);
      const int32_t killed = ApplyHit(target, attacker, explosionPower, apply);
      const int32_t after = LivingHp(*target);
      if (killed != 0) {
        died = true;
        lost = lost || LosesTheFight(*target);
      }
      if (credit == nullptr) continue;
      int64_t earned = int64_t(double(int64_t(before) - after) * 1.75);
      if (killed != 0 && target->IsFixed() != 0) {
        earned += int64_t(double(*target->max_hp) * 0.2);
        credit->IncWeaponCounter(target->nameID);
      }
      credit->experienceAct = SaturateToInt(double(credit->experienceAct) + double(earned));
    }
  }
  if (died && !lost) CheckCombatVictory();
  if (credit != nullptr) {
    if (credit->experienceAct > 0)
      credit->experienceAct =
          SaturateToInt(double(credit->experienceAct) + double(*extraExperience));
    if (missedShot == 0 && credit->IsHero() != 0 && !credit->HasDied() &&
        credit->experienceAct > 0) {
      char text[32];
      snprintf(text, sizeof text, "%d %s", credit->experienceAct, GetText(kExperienceText));
      ShowText(*credit, text, cfcExpGain, kExperienceTextScale, kExperienceTextDelay);
      credit->ApplyExperience();
    }
  }
  if (*classType != kBarrelClass && count > 0 && missedShot == 0 && attacker != nullptr &&
      attacker->AddWeaponPractice(nameID) != 0)
    ShowText(*attacker, GetText(kSkillText), cfcSkillGain, kSkillTextScale, kSkillTextDelay);
  const int32_t variation = kDamageVariation[GameRandom() % 4];
  explosionPower = Clamped(explosionPower + int64_t(explosionPower) * variation / 100);
  ConsumeAmmo();
  return 1;
}
