// The combat AI: when the enemy turn picks an enemy, its whole action is planned at once (moves,
// the best attack on the way, the position reached) and queued.
//
// The plan is the best over every move sequence within the walk range. The search does not try
// them one by one (that grows exponentially with the range): two sequences that reach one cell
// with the same numbers of straight and diagonal steps have the same budget, depth and future,
// and a valuation sees the attack carried along a sequence only through its value and whether
// there is one. So a later arrival is dropped when an earlier one carried no attack and neither
// does it, or carried an attack of equal or greater value: every plan its future could give is
// matched by an earlier-found plan of the same length and at least the same score. The plans
// kept, and the order they are found in, are those of the exhaustive search.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/mat3.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/weapons/attack_tile.h"

class Fighter;
class GameObject;
class Weapon;

constexpr int32_t kAiPathCells = 32;     // the cells of a plan, start included
constexpr int32_t kAiFighterDelay = 80;  // ticks after an enemy whose attack is its last act

// The attack a branch of the search carries: the best found along it so far.
struct AiCarried {
  int32_t value = 0;
  int32_t step = 0;
  int32_t tileCol = 0, tileRow = 0;
  GameObject* weapon = nullptr;
};

// What one enemy's planning sees; valid during that planning.
struct AiContext {
  // The enabled, living heroes (and the locked target), in world order.
  std::vector<GameObject*> aiHeroes;
  // The acting fighter's enabled weapons, in world order.
  std::vector<Weapon*> aiWeapons;
  // aiMode 1's target; only read while aiMode is 1, which is set again with it.
  GameObject* aiLockedHero = nullptr;
  // Occupants of type code 29 on the grid, listed at the start of each enemy turn.
  std::vector<GameObject*> aiDistractors;
  CellPoint searchPath[kAiPathCells] = {};
  // The best plan.
  int32_t bestScore = INT_MIN;
  int32_t bestPathLength = 0;
  CellPoint bestPath[kAiPathCells] = {};
  int32_t bestAttackStep = 0;
  GameObject* bestWeapon = nullptr;
  int32_t bestTileCol = 0, bestTileRow = 0;

  // AiPathDistance's answers within one search (AiPlanningScope): they depend only on the
  // fighter's cell, which the search moves, and the two cells.
  bool memoisePaths = false;
  struct PathKey {
    const Fighter* fighter;
    int32_t fighterCol, fighterRow, fromCol, fromRow, toCol, toRow;
    bool operator==(const PathKey&) const = default;
  };
  struct PathKeyHash {
    size_t operator()(const PathKey& k) const;
  };
  std::unordered_map<PathKey, float, PathKeyHash> pathMemo;
  // Scratch of the searches, kept so planning allocates little once warm.
  struct Arrivals {
    uint32_t stamp;
    int32_t bestAttack;  // of the arrivals with an attack; valid when hasAttack
    uint8_t hasAttack, hasPlain;
  };
  std::vector<Arrivals> arrivals;
  uint32_t arrivalStamp = 0;
  std::vector<uint32_t> seen;  // AiPathDistance's positions queued, by stamp
  uint32_t seenStamp = 0;
  std::vector<CellPoint> queue;
  std::vector<float> queueDistance;
  std::vector<AttackTile> tiles;
  std::vector<AreaTile> area;
};
extern AiContext TheAiContext;

// While one lives, AiPathDistance answers are kept for the acting fighter's search.
class AiPlanningScope {
 public:
  explicit AiPlanningScope(bool memoise = true);
  ~AiPlanningScope();
  AiPlanningScope(const AiPlanningScope&) = delete;
  AiPlanningScope& operator=(const AiPlanningScope&) = delete;
};

// Plans and starts the enemy's action.
void StartFighterTurn(Fighter& fighter);
// Steps of StartFighterTurn, for tests and the bench: the distractor immunity, aiMode and the
// lists (false: aiMode 2, no action); then the search from the fighter's cell and the move back
// (true: a plan was found).
bool PrepareFighterTurn(Fighter& fighter);
bool SearchFighterTurn(Fighter& fighter);
// Rebuilds the danger marks of every hero.
void BuildThreatMap();
void MarkHeroThreat(Fighter& hero);

// Inside the grid, usable and without an occupant.
bool IsFreeCombatCell(int32_t col, int32_t row);
// The path cost the fighter's square walks from one cell until the other lies next to it or
// under it, over free cells, searched first in first out (the first found, not always the
// least); -1.0 when there is none.
float AiPathDistance(Fighter& fighter, int32_t fromCol, int32_t fromRow, int32_t toCol,
                     int32_t toRow);

// --- What the valuations share (the base one and the monster classes') ---
// The grid cell of an object on it (a fighter's first cell); false for anything else.
bool AiObjectCell(GameObject* object, int32_t* col, int32_t* row);
// The least AiPathDistance from (col, row) to one of the heroes (unreachable 100, none 10000).
// lockedOnly: aiLockedHero alone; else with aiMode 1 only the heroes named aiTarget
// (ignoreCase for the monsters' rule).
int32_t AiHeroDistance(Fighter& fighter, int32_t col, int32_t row, bool lockedOnly,
                       bool ignoreCase);
// The least AiPathDistance to a distractor's cell (unreachable 100, none 10000).
int32_t AiDistractorDistance(Fighter& fighter, int32_t col, int32_t row);
// aiMode with every value but 1, 2 and 3 read as 0.
int32_t AiModeOf(const Fighter& fighter);
// The best plan becomes this one when its score is greater, or equal with a shorter path.
void AiConsiderPlan(int32_t depth, int32_t score, const AiCarried& carried);
// Keeps the attack when value x aicAttack is strictly greater than the carried one.
void AiOfferAttack(Fighter& fighter, int32_t depth, int64_t sum, const AttackTile& tile,
                   GameObject* weapon, AiCarried& carried);
int32_t ClampToInt(int64_t value);
// The attack tiles (stopping at occupants) and effect areas into the context's scratch, held to
// the weapon listings' capacities.
int32_t AiAttackTiles(Weapon& weapon, int32_t col, int32_t row);
int32_t AiEffectArea(Weapon& weapon, int32_t col, int32_t row, const AttackTile& tile);

// The base valuation's pieces, which the monster classes recombine: steps 2 and 3 of the
// monsters' rule (the danger and the position term).
// ignoreCase: the monsters' rule matches aiTarget's name ignoring case.
int32_t AiStandardScore(Fighter& fighter, int32_t col, int32_t row, const AiCarried& carried,
                        bool withDanger, bool ignoreCase);

// The attack step of a turn: the fighter moves onto the cell, stands on its centre for the
// attack's set-up and fills the overlay's own, attack and effect cells (AiBeginAttack answers
// the position to put back with AiEndAttack); AiQueueAttack queues commands 50 and 51 and the
// attack on the planned tile.
Vec3 AiBeginAttack(Fighter& fighter, Weapon& weapon, const CellPoint& cell);
void AiQueueAttack(Fighter& fighter, Weapon& weapon, const CellPoint& cell);
void AiEndAttack(Fighter& fighter, const Vec3& saved);
// The world point of the centre of the fighter's square on the cell.
Vec3 AiCellCentre(const Fighter& fighter, const CellPoint& cell);
