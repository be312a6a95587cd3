// The fighter: the actor that takes part in combat. Heroes, monsters, obstacles, time bombs and
// distractors all derive from it. Its statistics are 25 variables of its script, bound by
// pointer at construction, so the script, the engine, the combat screens and the save games
// share them. It knows the grid cells it covers, walks the combat grid through its command
// queue, faces the grid's directions, keeps its per-turn flags, its experience and its weapon
// skills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/combat_map.h"

class DStream;
class VariableManager;

constexpr int32_t kWeaponSkillCapacity = 50;
constexpr int32_t kKillTallyCapacity = 32;
constexpr int32_t kInitialWeaponSkills = 12;
constexpr int32_t kFighterMostCells = 9;  // a 3 x 3 fighter
constexpr int32_t kLastFighterLevel = 19;
constexpr int32_t kAiTargetSize = 32;

// Level 0 or less: the skill system does not apply to that kind (100 percent, no practice).
struct WeaponSkill {
  int32_t kind;  // a weapon's nameID
  int32_t level;
  int32_t uses;  // cumulative, never reset
};
static_assert(sizeof(WeaponSkill[kWeaponSkillCapacity]) == 600, "saved as a 600-byte block");

// The conditions a fighter can be given (ApplyCondition); 7 and other values do nothing.
enum FighterCondition : int32_t {
  Burning = 1,
  Frozen = 2,
  Gassed = 3,
  Doused = 4,
  Defending = 5,
  Stunned = 6,
  LastingDamage = 8,
};

struct KillTallyEntry {
  int32_t kind;  // the victim's nameID
  int32_t kills;
};

class Fighter : public Actor {
 public:
  // Binds the actor's variables and then the 25 statistics in their fixed order; the first
  // missing one is fatal ("Variable %s not found") and no later one is looked up.
  explicit Fighter(Scripter* script);
  // Leaves no occupant, layer key or enemy-turn reference behind.
  ~Fighter() override;

  const char* GetClassName() override { return "Fighter"; }
  // Fighter's attribute list, then the actor's and the game object's.
  void WriteAttributes(DStream& text, DStream& blob) override;
  VariableManager* GetVariableManager() override;
  void Init() override;
  void Update() override;
  int32_t GetTypeCode() override { return kTypeFighter; }
  void ForgetKilledObjects() override;
  int32_t IsFighter() override { return 1; }
  // The actor's drawing, then the flames of a burning fighter whose model was drawn and the
  // caption of its conditions (hit_effects.cpp).
  void DrawAfter3D() override;

  // --- The operations added after the actor's, in slot order ---
  // Called once hp reached 0: the fighter leaves the grid and dies (or, explosive, blows up);
  // a hero's death is game over, the last opponent's opens the victory screen.
  virtual void HandleDeath(GameObject* weapon, Fighter* attacker);
  // 1 when the fighter is dead or marked for deletion after the hit. apply 0 plays only the
  // reaction. A fighter that has died ignores further hits.
  virtual int32_t Hit(int32_t damage, GameObject* weapon, Fighter* attacker, int32_t apply);
  // Turns towards the nearest opponent, snapped to a grid direction; immediate 0 queues the
  // turn, otherwise the angle is set at once.
  virtual void FaceNearestFighter(int32_t immediate);
  // Turns towards the cell's centre (the own cell only snaps the current angle).
  virtual void FaceCell(int32_t col, int32_t row, int32_t immediate);
  // 1 when "movable" and "explosive" are both 0: a real opponent.
  virtual int32_t IsFixed();
  // The combat AI's search, cell valuation and turn (combat_ai.cpp; the monster classes
  // replace the last two). weapon is the planned weapon (null when none).
  virtual void AiSearchMoves(int32_t depth, int32_t col, int32_t row, int32_t attackValue,
                             int32_t attackStep, int32_t tileCol, int32_t tileRow, float budget,
                             GameObject* weapon);
  virtual void AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                              int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                              GameObject** weapon);
  virtual void AiTakeTurn();

  // --- Cells and walking (fighter_cells.cpp) ---
  // The cells covered from (mapx, mapy), in the order every cell operation uses; none without
  // a combat map or for a charSize other than 1, 4 and 9.
  int32_t GetOccupiedCells(CellPoint (&out)[kFighterMostCells]) const;
  // The cells covered from (col, row), whatever the map.
  int32_t CoveredCells(int32_t col, int32_t row, CellPoint (&out)[kFighterMostCells]) const;
  // Enters the fighter on the covered cells (walkLength becomes 0); nothing without a map.
  void OccupyCells(int32_t col, int32_t row);
  // Leaves the covered cells; the cell becomes (-1, -1) and walkLength 0. Nothing without a map.
  void VacateCells();
  // Vacate and occupy, keeping walkLength.
  void MoveToCell(int32_t col, int32_t row);
  // facing in steps of 45 degrees; negative cells place without occupying.
  void PlaceOnCell(int32_t col, int32_t row, float facing);
  // From the first cell's corner to the centre of the covered square, by charSize.
  void GetCellCentreOffset(float* outX, float* outY) const;
  // The cells reachable with the budget left this turn, rows ascending.
  void GetReachableCells(std::vector<CellPoint>& out);
  // The steps the fighter's square can take from (col, row): bit 0x01 (-1, -1), then clockwise
  // to 0x80 (-1, 0). A step is allowed when every cell it newly covers is free (combat_ai.cpp).
  uint8_t GetMoveDirections(int32_t col, int32_t row) const;
  // The cells the fighter could cover this turn from (col, row) with its whole walk range, rows
  // ascending (combat_ai.cpp).
  void GetWalkRangeCells(int32_t col, int32_t row, std::vector<CellPoint>& out);
  // Queues the walk of the cheapest path (occupied cells block) and moves the occupation at
  // once; the budget left, or -1.0 for a cell outside the grid or without a path.
  float WalkCombatPath(int32_t col, int32_t row, float budget);
  // The combat screens' walk: 1 when a walk within this turn's budget was queued.
  int32_t WalkToCell(int32_t col, int32_t row);
  // Queues the entrance onto the cell; the caller then occupies it.
  void AppearAtCell(int32_t col, int32_t row);

  // --- Turn state ---
  int32_t CanMove() const;
  int32_t CanAttack() const;
  // Only in combat mode: acted, nothing more to do and less than one step of budget left.
  int32_t IsOutOfMoves() const;
  void FinishAction();
  void StartDefend();
  // The start of the player's turn for a hero: leaves the stance and resets the turn's flags.
  void EndDefend();
  // The battle's tally: no kills, no experience gained (the player's turn returns, the
  // battle report starts).
  void ClearCombatStats();
  // --- Hits, conditions and death (fighter_hits.cpp, fighter_conditions.cpp) ---
  // 0 when the hit was absorbed or came out negative, else 1 (0 damage included).
  int32_t TakeDamage(int32_t damage, GameObject* weapon, Fighter* attacker);
  // The floating hit-point text: a loss when change < 0; bonus > 0 is shown after a plus.
  void ShowHpChange(int32_t change, int32_t bonus);
  // 1 when the condition took hold.
  int32_t ApplyCondition(int32_t type, Fighter* source);
  // Phase 1: condition damage; 0 nothing happened, 1 something did, 2 the fighter died of it.
  // Phase 2: the counters drop; answers 0.
  int32_t TickConditions(int32_t phase);
  // The first covered cell that burns (holds gas) sets the fighter on fire (gasses it).
  void CheckBurningCells();
  void CheckGasCells();
  bool StandsInMarkedCell(uint8_t CombatMapCell::*marker);
  void ClearConditions();
  // 1 when the item took effect (healed or cured).
  int32_t UseMedicalItem(GameObject* item, Fighter* user);
  // The weapon named by the script's "explodeWeapon" attacks the cell 15 ticks later.
  void ExplodeCarriedWeapon(int32_t col, int32_t row);
  // Dying (the actor's dying flag) or, explosive, marked for deletion.
  bool HasDied() const;
  // The hit animation and the weapon's effect; blood and a red flash (hit_effects.cpp).
  void PlayHitReaction(int32_t damage, GameObject* weapon, Fighter* attacker);
  void SpawnBloodEffect(int32_t damage, GameObject* weapon, Fighter* attacker);
  // The texts of the conditions present, stunned, gassed, lasting damage, doused and rage ready
  // in this order, joined with " + "; empty for a dead fighter.
  std::string ConditionCaption();

  // --- Experience and skills (fighter_experience.cpp) ---
  // The experience that ends a level; 0 outside the table (negative levels included).
  static int32_t ExperienceForLevel(int32_t level);
  // The cumulative uses that raise a skill level; outside the table no use is enough.
  static int32_t PracticeForLevel(int32_t level);
  // Moves the pending experience in and raises the level (up to the last one), 5 points a
  // level; a rise shows the level-up text and, for a hero, opens its statistics screen.
  void ApplyExperience();
  // 10 for a non-hero; a hero's entry level, 1 without an entry.
  int32_t GetWeaponSkillLevel(int32_t kind);
  // level x 10, or 100 when the level is 0 or less.
  int32_t GetWeaponSkillPercent(int32_t kind);
  void SetWeaponSkillLevel(int32_t kind, int32_t newLevel);
  // Heroes only: one use; 1 when the skill level rose.
  int32_t AddWeaponPractice(int32_t kind);
  void IncWeaponCounter(int32_t victimKind);
  // The hero screens' statistics: value, maximum and scale (always 1). Level and walk range
  // have no maximum and leave it as it is.
  void GetHpStat(float* value, float* maximum, float* scale);
  void GetLuckStat(float* value, float* maximum, float* scale);
  void GetRageStat(float* value, float* maximum, float* scale);
  void GetAccuracyStat(float* value, float* maximum, float* scale);
  void GetCounterAttackStat(float* value, float* maximum, float* scale);
  void GetExperienceStat(float* value, float* maximum, float* scale);
  void GetLevelStat(float* value, float* maximum, float* scale);
  void GetWalkRangeStat(float* value, float* maximum, float* scale);

  // --- Fields, in the order of the class's data; experienceAct .. stateEffectDone are saved ---
  int32_t experienceAct = 0;  // earned by the weapons, not yet applied
  int32_t woundAct = 0;
  int32_t effectPowerPoison = 0;
  int32_t effectPowerFire = 0;
  int32_t effectPowerGas = 0;
  int32_t appearActive = 0;  // a pending entrance onto (appearX, appearY)
  int32_t appearX = 0, appearY = 0;
  int32_t to_explode = 0, to_explode_x = 0, to_explode_y = 0;
  // The cell stood on (the lowest column and row of a large fighter); (-1, -1) off the grid.
  int32_t mapx = 0, mapy = 0;
  int32_t face = 0;
  float walkLength = 0.0f;     // path cost walked this turn
  int32_t finish = 0;          // an action was finished this turn
  int32_t faceDone = 0;        // nothing more can be done this turn
  int32_t itemListScroll = 0;  // the game box's item list's first row for this hero
  int32_t lastHitTime = 0;
  char aiTarget[kAiTargetSize] = {};  // the hero of aiMode 1
  int32_t aiGuardX = 0, aiGuardY = 0;
  WeaponSkill weaponSkill[kWeaponSkillCapacity] = {};
  int32_t weaponSkillCnt = 0;
  int32_t stateEffectDone = 0;
  // Statistics 1 to 13.
  int32_t* classType = nullptr;
  int32_t* hp = nullptr;
  int32_t* max_hp = nullptr;
  int32_t* walk_range = nullptr;
  float* accuracy = nullptr;
  float* luck = nullptr;
  float* counterAttack = nullptr;
  int32_t* rage = nullptr;
  int32_t* max_rage = nullptr;
  int32_t* experience = nullptr;
  int32_t* level = nullptr;
  int32_t* calmness = nullptr;
  int32_t* armor = nullptr;
  // Conditions. conditionSource is forgotten when it is deleted.
  Fighter* conditionSource = nullptr;
  int32_t burningTurns = 0;
  int32_t frozenTurns = 0;
  int32_t gassedTurns = 0;
  int32_t lastingDamage = 0;
  int32_t dousedTurns = 0;
  int32_t defending = 0;
  int32_t stunnedTurns = 0;
  int32_t rageReady = 0;  // actions the rage still lasts
  int32_t counterAttackPending = 0;
  int32_t distractable = 0;
  int32_t actState = 0;          // enemy turn: 0 not acted, 2 first of two actions used, 1 acted
  int32_t experienceGained = 0;  // this battle's
  int32_t killTallyCnt = 0;
  KillTallyEntry killTally[kKillTallyCapacity] = {};
  // Statistics 14 to 25.
  int32_t* charSize = nullptr;
  int32_t* movable = nullptr;
  int32_t* explosive = nullptr;
  int32_t* actRot = nullptr;
  int32_t* aiMode = nullptr;
  int32_t* moveLock = nullptr;
  int32_t* attackLock = nullptr;
  int32_t* avoidEnumerate = nullptr;
  int32_t* aicPlayerDist = nullptr;
  int32_t* aicGuardDist = nullptr;
  int32_t* aicAttack = nullptr;
  int32_t* aicDefense = nullptr;
  // Forgotten when it is deleted.
  Fighter* lastAttacker = nullptr;

 private:
  void FaceAngle(float wanted, int32_t immediate);
  WeaponSkill* FindWeaponSkill(int32_t kind);
};

// The fighter's attribute list: the 24 saved fields, chained to the game object's.
VariableManager& FighterVariables();

// The angle snapped to the nearest of the four directions of a grid turned by gridRotation; a
// wanted angle halfway between two snaps to the lower one.
float SnapToGridDirection(float wanted, float gridRotation);

// The object as a fighter when it answers IsFighter, else null.
Fighter* AsFighter(GameObject* object);

// In a combat level with no opponent left (an enabled fighter that IsFixed and has not died),
// opens the victory screen and answers 1; else 0. While a CombatVictoryHold lives it answers 0.
int32_t CheckCombatVictory();
// Held over a sweep of deaths (the large time bomb's), so that no victory opens in the middle
// of it; the holder checks once at its end.
class CombatVictoryHold {
 public:
  CombatVictoryHold();
  ~CombatVictoryHold();
  CombatVictoryHold(const CombatVictoryHold&) = delete;
  CombatVictoryHold& operator=(const CombatVictoryHold&) = delete;
};

// The protection kind (1 to 8) that absorbs a weapon's damage type; 0 for none.
int32_t ProtectionKindOfDamageType(int32_t damageType);

// The colour of the level-up text (a tunable of the fighter source).
extern uint8_t cfcLevelGain[3];
