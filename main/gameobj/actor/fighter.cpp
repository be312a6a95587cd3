// The fighter's life: construction with its 25 bound statistics, the attribute list, Init,
// the per-tick update, the clean-up of dangling references, facing and the per-turn state.
#include "main/gameobj/actor/fighter.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "core/angles.h"
#include "core/rdzen/log.h"
#include "main/gameobj/actor/actor_attributes.h"
#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"

namespace {

constexpr double kTwoPi = 2.0 * kPi;
constexpr double kQuarterTurn = kPi / 2.0;
constexpr double kEighthTurn = kPi / 4.0;
// A float angle cannot hold the exact halfway between two directions; one within a few float
// roundings of it (angles near 2 pi) counts as halfway and takes the lower direction.
constexpr double kHalfwaySlack = 4e-6;
constexpr int32_t kUnfacingNameId = 139;

// The 25 statistics in their binding order: the first missing one is the one reported.
struct BoundStatistic {
  // Looked up in the name table first and then in the script by id, and also the text put into the
  // error when either lookup fails.
  const char* name;
  // A pointer to a member that is itself a pointer. Each row sets this one or floatField and
  // leaves the other null, and the constructor picks the integer or float lookup by testing this
  // one alone.
  int32_t* Fighter::*intField;
  float* Fighter::*floatField;
};
constexpr BoundStatistic kBoundStatistics[] = {
    {"classType", &Fighter::classType, nullptr},
    {"hp", &Fighter::hp, nullptr},
    {"max_hp", &Fighter::max_hp, nullptr},
    {"walk_range", &Fighter::walk_range, nullptr},
    {"accuracy", nullptr, &Fighter::accuracy},
    {"luck", nullptr, &Fighter::luck},
    {"counterAttack", nullptr, &Fighter::counterAttack},
    {"rage", &Fighter::rage, nullptr},
    {"max_rage", &Fighter::max_rage, nullptr},
    {"experience", &Fighter::experience, nullptr},
    {"level", &Fighter::level, nullptr},
    {"calmness", &Fighter::calmness, nullptr},
    {"armor", &Fighter::armor, nullptr},
    {"charSize", &Fighter::charSize, nullptr},
    {"movable", &Fighter::movable, nullptr},
    {"explosive", &Fighter::explosive, nullptr},
    {"actRot", &Fighter::actRot, nullptr},
    {"aiMode", &Fighter::aiMode, nullptr},
    {"moveLock", &Fighter::moveLock, nullptr},
    {"attackLock", &Fighter::attackLock, nullptr},
    {"avoidEnumerate", &Fighter::avoidEnumerate, nullptr},
    {"aicPlayerDist", &Fighter::aicPlayerDist, nullptr},
    {"aicGuardDist", &Fighter::aicGuardDist, nullptr},
    {"aicAttack", &Fighter::aicAttack, nullptr},
    {"aicDefense", &Fighter::aicDefense, nullptr},
};
// Counts the rows only. A row with both member pointers null would still compile, so check a new
// row by hand.
static_assert(std::size(kBoundStatistics) == 25);

// Every fighter starts with these kinds outside the skill system (level 0).
constexpr int32_t kInitialSkillKinds[kInitialWeaponSkills] = {1031, 33, 45, 1038, 1039, 80,
                                                              1040, 34, 70, 1030, 86,   1032};

// A marked object is forgotten; so is one already destroyed.
void ForgetIfKilled(Fighter*& link) {
  // The order of the tests matters: to_kill may be read only once the object is known to be live,
  // because a destroyed one leaves a dangling pointer in the link.
  if (link != nullptr && (!IsLiveObject(link) || link->to_kill != 0)) link = nullptr;
}

// The components are widened before the subtraction to keep precision. No root is taken, since the
// caller only compares distances.
double SquaredDistance(const Vec3& a, const Vec3& b) {
  double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// Radians in the world's x-y plane, 0 along +x; height is ignored.
float HeadingTo(const Vec3& from, const Vec3& to) {
  return std::atan2(to.y - from.y, to.x - from.x);
}

}  // namespace

float SnapToGridDirection(float wanted, float gridRotation) {
  // The angle relative to the grid is brought into [0, 2 pi) first: a grid turned by more than
  // pi would otherwise give a negative remainder, which always took the lower direction.
  double t = std::fmod(double(wanted) - double(gridRotation), kTwoPi);
  // fmod keeps the sign of its first argument. With an unturned grid, a wanted -0.5 becomes about
  // 5.783, whose remainder 1.071 is then rounded up to the direction at 0, the nearest one.
  if (t < 0.0) t += kTwoPi;
  double m = std::fmod(t, kQuarterTurn);
  // m is how far t lies past the lower direction. With gridRotation 0, a wanted 2.0 has m 0.429,
  // below 0.785, and goes down to 1.571; a wanted 2.5 has m 0.929 and goes up to 3.142.
  double snapped = m <= kEighthTurn + kHalfwaySlack ? std::fmod(t - m, kTwoPi)
                                                    : std::fmod(t + kQuarterTurn - m, kTwoPi);
  // The grid's rotation is added back without wrapping, so the result can lie outside [0, 2 pi).
  return float(snapped + double(gridRotation));
}

// Null passes through, so callers need only one test. The cast relies on IsFighter answering
// non-zero only for classes derived from Fighter.
Fighter* AsFighter(GameObject* object) {
  return object != nullptr && object->IsFighter() != 0 ? static_cast<Fighter*>(object) : nullptr;
}

Fighter::Fighter(Scripter* script) : Actor(script) {
  for (const BoundStatistic& bound : kBoundStatistics) {
    // A null script, a name absent from the table and a variable absent from the script all end as
    // a null value and raise the same error.
    int32_t id = FindNameId(bound.name);
    if (bound.intField != nullptr) {
      int32_t* value = script != nullptr && id >= 0 ? script->FindIntVariable(id) : nullptr;
      if (value == nullptr) RaiseError("Variable %s not found", bound.name);
      this->*bound.intField = value;
    } else {
      float* value = script != nullptr && id >= 0 ? script->FindFloatVariable(id) : nullptr;
      if (value == nullptr) RaiseError("Variable %s not found", bound.name);
      this->*bound.floatField = value;
    }
  }
  // The rest of the array stays zeroed by its field initialiser; weaponSkillCnt marks how many
  // entries are in use.
  for (int32_t i = 0; i < kInitialWeaponSkills; ++i) weaponSkill[i] = {kInitialSkillKinds[i], 0, 0};
  weaponSkillCnt = kInitialWeaponSkills;
}

// Clears the driver's pointer even when the fighter is deleted without ForgetKilledObjects having
// seen its to_kill mark.
Fighter::~Fighter() {
  ForgetCombatMapObject(this);
  if (TheEnemyTurn.currentFighter == this) TheEnemyTurn.currentFighter = nullptr;
}

// One list serves every fighter, because its entries name members and not addresses in one object.
// The bound statistics are not in it, nor are condition counters such as burningTurns and
// frozenTurns.
VariableManager& FighterVariables() {
  static VariableManager manager;
  return DeclaredList(manager, &ActorVariables(), [](AttributeList& list) {
    list.Int<&Fighter::experienceAct>("experienceAct");
    list.Int<&Fighter::woundAct>("woundAct");
    list.Int<&Fighter::effectPowerPoison>("effectPowerPoison");
    list.Int<&Fighter::effectPowerFire>("effectPowerFire");
    list.Int<&Fighter::effectPowerGas>("effectPowerGas");
    list.Int<&Fighter::appearActive>("appearActive");
    list.Int<&Fighter::appearX>("appearX");
    list.Int<&Fighter::appearY>("appearY");
    list.Int<&Fighter::to_explode>("to_explode");
    list.Int<&Fighter::to_explode_x>("to_explode_x");
    list.Int<&Fighter::to_explode_y>("to_explode_y");
    list.Int<&Fighter::mapx>("mapx");
    list.Int<&Fighter::mapy>("mapy");
    list.Int<&Fighter::face>("face");
    list.Float<&Fighter::walkLength>("walkLength");
    list.Int<&Fighter::finish>("finish");
    list.Int<&Fighter::faceDone>("faceDone");
    list.Int<&Fighter::lastHitTime>("lastHitTime");
    list.Bytes<&Fighter::aiTarget, kAiTargetSize>("aiTarget");
    list.Int<&Fighter::aiGuardX>("aiGuardX");
    list.Int<&Fighter::aiGuardY>("aiGuardY");
    // Written as raw bytes: 50 entries of three 4-byte integers. Changing WeaponSkill or its
    // capacity changes the saved block.
    list.Bytes<&Fighter::weaponSkill, 600>("weaponSkill");
    list.Int<&Fighter::weaponSkillCnt>("weaponSkillCnt");
    list.Int<&Fighter::stateEffectDone>("stateEffectDone");
  });
}

void Fighter::WriteAttributes(DStream& text, DStream& blob) {
  WriteAttributeList(FighterVariables(), text, blob, *this);
  Actor::WriteAttributes(text, blob);
}

VariableManager* Fighter::GetVariableManager() { return &FighterVariables(); }

void Fighter::Init() {
  Actor::Init();
  appearActive = appearX = appearY = 0;
  experienceAct = woundAct = 0;
  lastAttacker = nullptr;
  experienceGained = 0;
  killTallyCnt = 0;
  // The field's own default is 0, so a fighter becomes distractable here and again in EndDefend.
  distractable = 1;
}

void Fighter::Update() {
  // Derived anew on each update and before the actor's own, so that the update sees this tick's
  // state and the flag drops by itself once frozenTurns is 0.
  player.frozen = frozenTurns != 0 ? 1 : 0;
  Actor::Update();
}

void Fighter::ForgetKilledObjects() {
  Actor::ForgetKilledObjects();
  // Lets go as soon as the fighter is marked, ahead of the destructor, which does the same at
  // deletion.
  if (to_kill != 0 && TheEnemyTurn.currentFighter == this) TheEnemyTurn.currentFighter = nullptr;
  ForgetIfKilled(lastAttacker);
  ForgetIfKilled(conditionSource);
}

int32_t Fighter::IsFixed() { return *movable == 0 && *explosive == 0 ? 1 : 0; }

void Fighter::FaceAngle(float wanted, int32_t immediate) {
  const CombatMap* map = CurrentCombatMap();
  // Without a combat map the rotation counts as 0 and the angle snaps to the world's axes.
  float snapped = SnapToGridDirection(wanted, map != nullptr ? map->rotation : 0.0f);
  if (immediate != 0)
    *angle = snapped;
  else
    QueueTurn(snapped);
}

void Fighter::FaceCell(int32_t col, int32_t row, int32_t immediate) {
  float wanted = *angle;
  // On the own cell the centre can coincide with the position, where atan2 would give 0 and swing
  // the fighter round; the current angle is kept instead.
  if (col != mapx || row != mapy) {
    Vec3 centre;
    CellToWorld(float(col) + 0.5f, float(row) + 0.5f, &centre);
    wanted = HeadingTo(Position(), centre);
  }
  FaceAngle(wanted, immediate);
}

void Fighter::FaceNearestFighter(int32_t immediate) {
  int32_t ownType = GetTypeCode();
  if (ownType == kTypeObstacle || ownType == kTypeObstacleItem || nameID == kUnfacingNameId) return;
  bool hero = IsHero() != 0;
  Fighter* nearest = nullptr;
  double best = 0.0;
  Vec3 here = Position();
  for (GameObject* object = WorldObjectListHead(); object != nullptr; object = object->next) {
    int32_t type = object->GetTypeCode();
    if (object == this || type == kTypeObstacle || type == kTypeObstacleItem) continue;
    Fighter* candidate = AsFighter(object);
    // Only the other side counts: heroes look for non-heroes and the reverse.
    if (candidate == nullptr || (candidate->IsHero() != 0) == hero) continue;
    double distance = SquaredDistance(here, candidate->Position());
    // The strict comparison leaves a tie with the fighter that comes first in the world list.
    if (nearest == nullptr || distance < best) {
      nearest = candidate;
      best = distance;
    }
  }
  // With no opponent found the angle stays as it is, not even snapped.
  if (nearest != nullptr) FaceAngle(HeadingTo(here, nearest->Position()), immediate);
}

// Being frozen or stunned blocks both moving and attacking, while moveLock and attackLock each
// block one, so a fighter held in place may still attack.
int32_t Fighter::CanMove() const {
  return *moveLock == 0 && frozenTurns == 0 && stunnedTurns == 0 ? 1 : 0;
}

int32_t Fighter::CanAttack() const {
  return *attackLock == 0 && frozenTurns == 0 && stunnedTurns == 0 ? 1 : 0;
}

int32_t Fighter::IsOutOfMoves() const {
  // With walk_range 5, a walkLength of 4.5 leaves 0.5 and counts as used up; 4.0 leaves exactly
  // 1.0, which is still a step.
  return CombatMode != 0 && finish != 0 && faceDone != 0 && float(*walk_range) - walkLength < 1.0f
             ? 1
             : 0;
}

void Fighter::FinishAction() {
  // Counted per finished action and not per turn; defending uses one up too, as StartDefend ends
  // here.
  if (rageReady > 0) --rageReady;
  finish = 1;
  CheckBurningCells();
  CheckGasCells();
  // Passing the own cell only snaps the current angle to the grid, at once and without a queued
  // turn.
  FaceCell(mapx, mapy, 1);
}

void Fighter::StartDefend() {
  defending = 1;
  QueueAnimationByKind("defend_start", 0, 1, 0);
  SetState(4);
  // Spends the whole walking budget, so no step is left after taking the stance.
  walkLength = float(*walk_range);
  FinishAction();
}

void Fighter::EndDefend() {
  // Must be tested before defending is cleared below, or the closing animation would not be
  // queued.
  if (defending != 0) QueueAnimationByKind("defend_end", 0, 1, 0);
  finish = faceDone = 0;
  walkLength = 0.0f;
  defending = 0;
  distractable = 1;
  if (stunnedTurns == 0) QueueUpdateCarriedWeapon();
  // One lock alone leaves the turn open. When nothing can be done, the three values just reset are
  // set to spent, so IsOutOfMoves answers 1 in combat mode from the start of the turn.
  if ((*moveLock != 0 && *attackLock != 0) || frozenTurns != 0 || stunnedTurns != 0) {
    finish = faceDone = 1;
    walkLength = float(*walk_range);
  }
  // Repeated at the turn's start, so a fighter still standing in fire or gas can be affected again
  // without having moved.
  CheckBurningCells();
  CheckGasCells();
}

void Fighter::ClearCombatStats() {
  experienceGained = 0;
  // The old killTally entries stay in memory; a count of 0 marks them unused.
  killTallyCnt = 0;
}
