// Experience and levels, weapon skills and practice, the kill tally and the statistics the hero
// screens show.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

#include "main/gameobj/actor/fighter.h"
#include "main/gui/gui_services.h"
#include "main/gui/strarray/str_array.h"
#include "main/weapons/weapon_services.h"

namespace {

// The experience that ends each level.
constexpr int32_t kExperienceTable[kLastFighterLevel + 1] = {
    0,     220,   450,   705,    1010,   1385,   1910,    2720,    4260,    8745,
    17490, 34980, 69960, 139920, 279840, 559680, 1119360, 2238720, 4477440, 8954880};
// The cumulative uses at which each skill level gives way to the next; the last is never
// reached in practice.
constexpr int32_t kPracticeTable[] = {0, 2, 4, 6, 9, 12, 15, 19, 23, 28, 1000000};

constexpr int32_t kPointsPerLevel = 5;
constexpr int32_t kLevelUpText = 524;
constexpr float kLevelUpTextScale = 0.8f;
constexpr int32_t kLevelUpTextDelay = 75;
constexpr int32_t kHeroStatsX = 250;
constexpr int32_t kHeroStatsY = 40;
// At 10 percent a level this gives every fighter that is not a hero 100 percent with any weapon.
constexpr int32_t kNonHeroSkillLevel = 10;
constexpr int32_t kPercentPerSkillLevel = 10;

// Adding in 64 bits lets the running totals stop at the int32_t limits instead of wrapping round.
int32_t SaturatedSum(int32_t a, int32_t b) {
  int64_t sum = int64_t(a) + b;
  return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

void WriteStat(float value, float maximum, float* outValue, float* outMaximum, float* outScale) {
  *outValue = value;
  *outMaximum = maximum;
  *outScale = 1.0f;
}

}  // namespace

// Gives the total experience that ends the level, not the amount needed within it: 220 for level 1
// and 450 for level 2. A level outside the table gives 0.
int32_t Fighter::ExperienceForLevel(int32_t level) {
  if (level < 0 || level >= int32_t(std::size(kExperienceTable))) return 0;
  return kExperienceTable[level];
}

// Outside the table the answer is the largest int32_t, so that a skill there practically stops
// rising instead of rising at each use.
int32_t Fighter::PracticeForLevel(int32_t level) {
  if (level < 0 || level >= int32_t(std::size(kPracticeTable)))
    return std::numeric_limits<int32_t>::max();
  return kPracticeTable[level];
}

void Fighter::ApplyExperience() {
  *experience = SaturatedSum(*experience, experienceAct);
  // The pending amount goes into both totals and is then zeroed, so a second call adds nothing.
  experienceGained = SaturatedSum(experienceGained, experienceAct);
  experienceAct = 0;
  // The table ends at the last level: past it the level stays (entries beyond it read 0, so
  // the rise would never stop).
  int32_t points = 0;
  // The total must exceed the threshold, not just meet it. A fighter of level 1 with 500 passes
  // 220 and 450 but not 705, so it reaches level 3 with 10 points.
  while (*level<kLastFighterLevel&& * experience> ExperienceForLevel(*level)) {
    ++*level;
    points += kPointsPerLevel;
  }
  if (points == 0) return;
  const float colour[3] = {cfcLevelGain[0] / 255.0f, cfcLevelGain[1] / 255.0f,
                           cfcLevelGain[2] / 255.0f};
  Weapons().SpawnTextEffect(*this, GetText(kLevelUpText), colour, kLevelUpTextScale,
                            kLevelUpTextDelay);
  // The points go to the hero who earned them; any other fighter only shows the text.
  if (IsHero() != 0) Gui().OpenHeroStats(kHeroStatsX, kHeroStatsY, this, 1, points);
}

// The pointer leads into the fighter's own table, so callers change the stored skill through it.
// The count is clamped to keep the search inside the array.
WeaponSkill* Fighter::FindWeaponSkill(int32_t kind) {
  int32_t count = std::clamp(weaponSkillCnt, 0, kWeaponSkillCapacity);
  for (int32_t i = 0; i < count; ++i)
    if (weaponSkill[i].kind == kind) return &weaponSkill[i];
  return nullptr;
}

// A hero without an entry for the kind counts as level 1, and asking does not add the entry.
int32_t Fighter::GetWeaponSkillLevel(int32_t kind) {
  if (IsHero() == 0) return kNonHeroSkillLevel;
  const WeaponSkill* skill = FindWeaponSkill(kind);
  return skill != nullptr ? skill->level : 1;
}

// Level 3 gives 30 percent. A stored level of 0 or below gives the full 100, and AddWeaponPractice
// never raises such a skill.
int32_t Fighter::GetWeaponSkillPercent(int32_t kind) {
  int32_t skillLevel = GetWeaponSkillLevel(kind);
  if (skillLevel <= 0) return 100;
  return int32_t(std::min<int64_t>(int64_t(skillLevel) * kPercentPerSkillLevel,
                                   std::numeric_limits<int32_t>::max()));
}

// A full table takes no new kind: the append is ignored.
void Fighter::SetWeaponSkillLevel(int32_t kind, int32_t newLevel) {
  // Setting the level of a known kind keeps its uses.
  if (WeaponSkill* skill = FindWeaponSkill(kind)) {
    skill->level = newLevel;
    return;
  }
  if (weaponSkillCnt < 0 || weaponSkillCnt >= kWeaponSkillCapacity) return;
  // Uses start at 0 whatever the level, and the practice table is cumulative: a kind added at
  // level 5 needs 12 uses to reach level 6.
  weaponSkill[weaponSkillCnt++] = {kind, newLevel, 0};
}

// Returns 1 only when this use raised the level. A new kind starts at level 1, reaches level 2 on
// its second use and level 3 on its fourth, because uses are not reset in between. One call raises
// the level by one at most.
int32_t Fighter::AddWeaponPractice(int32_t kind) {
  if (IsHero() == 0) return 0;
  WeaponSkill* skill = FindWeaponSkill(kind);
  if (skill == nullptr) {
    // With the table full, a kind the hero has not used before gains no practice at all.
    if (weaponSkillCnt < 0 || weaponSkillCnt >= kWeaponSkillCapacity) return 0;
    skill = &weaponSkill[weaponSkillCnt++];
    *skill = {kind, 1, 0};
  }
  if (skill->level <= 0) return 0;
  skill->uses = SaturatedSum(skill->uses, 1);
  if (skill->uses < PracticeForLevel(skill->level)) return 0;
  ++skill->level;
  return 1;
}

// A full tally takes no new kind.
void Fighter::IncWeaponCounter(int32_t victimKind) {
  // The clamp keeps the search inside the array even if the stored count is out of range; the test
  // before the append refuses such a count.
  int32_t count = std::clamp(killTallyCnt, 0, kKillTallyCapacity);
  for (int32_t i = 0; i < count; ++i)
    if (killTally[i].kind == victimKind) {
      killTally[i].kills = SaturatedSum(killTally[i].kills, 1);
      return;
    }
  // Kinds already in the tally go on counting when it is full, since they return before this test.
  if (killTallyCnt < 0 || killTallyCnt >= kKillTallyCapacity) return;
  killTally[killTallyCnt++] = {victimKind, 1};
}

void Fighter::GetHpStat(float* value, float* maximum, float* scale) {
  WriteStat(float(*hp), float(*max_hp), value, maximum, scale);
}
void Fighter::GetLuckStat(float* value, float* maximum, float* scale) {
  WriteStat(*luck, 100.0f, value, maximum, scale);
}
void Fighter::GetRageStat(float* value, float* maximum, float* scale) {
  WriteStat(float(*rage), float(*max_rage), value, maximum, scale);
}
void Fighter::GetAccuracyStat(float* value, float* maximum, float* scale) {
  WriteStat(*accuracy, 100.0f, value, maximum, scale);
}
void Fighter::GetCounterAttackStat(float* value, float* maximum, float* scale) {
  WriteStat(*counterAttack, 100.0f, value, maximum, scale);
}
// The maximum is the total that ends the current level, and the value is not reduced by earlier
// levels: 300 at level 2 shows as 300 of 450.
void Fighter::GetExperienceStat(float* value, float* maximum, float* scale) {
  WriteStat(float(*experience), float(ExperienceForLevel(*level)), value, maximum, scale);
}
// The maximum is not written, so the caller's variable keeps what it held before.
void Fighter::GetLevelStat(float* value, float*, float* scale) {
  *value = float(*level);
  *scale = 1.0f;
}
// As with the level, the caller's maximum is left untouched.
void Fighter::GetWalkRangeStat(float* value, float*, float* scale) {
  *value = float(*walk_range);
  *scale = 1.0f;
}
