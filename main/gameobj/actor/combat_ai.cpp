// The combat AI's planning: the lists, the move search, the base valuation and turn, the path
// distance, the walk range and the threat map.
#include "main/gameobj/actor/combat_ai.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/rdzen/state_reset.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/enemy_turn_state.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/protection_table.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/weapon_classes.h"

// Plans one fighter's combat turn and queues the result. StartFighterTurn settles the mode and
// lists, then searches from the fighter's cell; MoveSearch walks the reachable paths and
// AiEvaluateCell scores each cell it visits, handing the path so far to AiConsiderPlan, which
// keeps the best. AiTakeTurn then turns that stored plan into queued commands. Lists, search path,
// best plan, memo and scratch buffers are shared through TheAiContext, so the lists must be filled
// and the best score reset before a search, and the plan must be used before the next one.
// BuildThreatMap separately refreshes the heroes' danger layers on the combat map.
AiContext TheAiContext;

namespace {

// Replaces buffers and stamps together, so entries written under an old stamp cannot outlive the
// counter they are compared with.
const StateReset aiContextReset(ResetLayer::kGame, [] { TheAiContext = AiContext{}; });
// Each monsters' turn lists the distractors on the grid afresh.
const StateReset turnDistractorsReset(
    ResetLifetime::kCombatTurn, ResetLayer::kGame, "AI distractors",
    [] { TheAiContext.aiDistractors.clear(); },
    [] { return "distractors=" + std::to_string(TheAiContext.aiDistractors.size()); });

// Heroes of this class type count double as targets in AiEvaluateCell.
constexpr int32_t kMonitorClassType = 5;
constexpr int32_t kDistractorProtection = 3;
// Charged for a target that exists but cannot be walked to; kNoTargetCost below applies when there
// was no target to measure at all.
constexpr int32_t kUnreachableCost = 100;
constexpr int32_t kNoTargetCost = 10000;
constexpr int64_t kDistractorWeight = 10000;

// The direction bits, in mask order: (column, row) steps.
constexpr int32_t kDirCol[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
// Bit k of a move mask stands for (kDirCol[k], kDirRow[k]): bit 0 is (-1, -1), bit 1 is (0, -1),
// bit 3 is (+1, 0). Even bits are the diagonal steps. GetMoveDirections and every reader of its
// mask rely on this order.
constexpr int32_t kDirRow[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
bool IsDiagonal(int32_t k) { return kDirCol[k] != 0 && kDirRow[k] != 0; }
// AiPathDistance's order: the straight steps (0, -1), (+1, 0), (0, +1), (-1, 0), then the
// diagonal ones (-1, -1), (+1, -1), (+1, +1), (-1, +1); as direction indices.
constexpr int32_t kPathOrder[8] = {1, 3, 5, 7, 0, 2, 4, 6};

// Turns a count of covered cells into the side of the square. Another count gives 0, for which
// GetMoveDirections allows no step at all.
int32_t SquareSide(int32_t charSize) {
  switch (charSize) {
    case 1:
      return 1;
    case 4:
      return 2;
    case 9:
      return 3;
    default:
      return 0;
  }
}

int32_t Saturate(int64_t a) { return ClampToInt(a); }

// The fighter's weapons and the heroes, in world order.
void ListHeroesAndWeapons(Fighter& fighter) {
  AiContext& ai = TheAiContext;
  ai.aiHeroes.clear();
  ai.aiWeapons.clear();
  const char* name = fighter.GetName();
  for (GameObject* o = WorldList.head; o != nullptr; o = o->next) {
    if (o->enabled == 0) continue;
    if (o->IsHero() != 0) {
      Fighter* hero = AsFighter(o);
      // Only heroes known to have died are left out; a hero object that is not a Fighter is still
      // listed, and AiHeroDistance skips it later if it has no cell.
      if (hero == nullptr || !hero->HasDied()) ai.aiHeroes.push_back(o);
    }
    if (o->IsWeapon() != 0) {
      auto* weapon = dynamic_cast<Weapon*>(o);
      if (weapon != nullptr && name != nullptr && std::strcmp(weapon->ownerName, name) == 0)
        ai.aiWeapons.push_back(weapon);
    }
  }
  // The locked target may be no hero, or may have been left out above, yet the distance functions
  // look for it in this list. It is added here, and the search through the list avoids entering it
  // twice.
  if (AiModeOf(fighter) == 1 && ai.aiLockedHero != nullptr &&
      std::find(ai.aiHeroes.begin(), ai.aiHeroes.end(), ai.aiLockedHero) == ai.aiHeroes.end())
    ai.aiHeroes.push_back(ai.aiLockedHero);
}

// The merged search (see combat_ai.h). States are (cell, straight steps, diagonal steps) within
// the square of cells the walk range can reach.
class MoveSearch {
 public:
  MoveSearch(Fighter& fighter, int32_t depth0, int32_t col, int32_t row, float budget)
      : fighter_(fighter) {
    // The path array holds kAiPathCells cells and the start takes one, so this is the greatest
    // number of further steps whatever the budget.
    int32_t most = std::max(0, kAiPathCells - 1 - depth0);
    // A budget of 4.5 with room in the path gives at most 4 straight steps, and on the next lines
    // at most 4.5 / 1.5 = 3 diagonal ones.
    int32_t reach = budget >= 0.0f ? int32_t(std::min(budget, float(most))) : 0;
    maxStraight_ = reach;
    maxDiagonal_ = budget >= 0.0f ? int32_t(std::min(budget / 1.5f, float(most))) : 0;
    // The reachable square, clipped to the grid (only the start may lie off it).
    const CombatMap* map = CurrentCombatMap();
    int32_t width = map != nullptr ? map->width : 0, height = map != nullptr ? map->height : 0;
    // From column 5 with a reach of 4 the square starts at column 1; from column 2 it is cut at 0.
    // A start at -1 keeps -1, so the start always has a place in the table.
    colLo_ = std::max(col - reach, std::min(col, 0));
    rowLo_ = std::max(row - reach, std::min(row, 0));
    columns_ = std::min(col + reach, std::max(col, width - 1)) - colLo_ + 1;
    rows_ = std::min(row + reach, std::max(row, height - 1)) - rowLo_ + 1;
    // One entry for each pair of step counts, zero included: 4 straight and 3 diagonal steps give
    // 5 x 4 = 20 entries per cell.
    pairs_ = (maxStraight_ + 1) * (maxDiagonal_ + 1);
    AiContext& ai = TheAiContext;
    size_t needed = size_t(columns_) * size_t(rows_) * size_t(pairs_);
    // The table only grows and is not cleared between searches; the stamp tells which entries
    // belong to this one. Fresh entries have stamp 0, so 0 must never be the current stamp.
    if (ai.arrivals.size() < needed) ai.arrivals.resize(needed, AiContext::Arrivals{0, 0, 0, 0});
    // When the counter wraps to 0, old entries could match again, so all are wiped and counting
    // restarts at 1.
    if (++ai.arrivalStamp == 0) {
      std::fill(ai.arrivals.begin(), ai.arrivals.end(), AiContext::Arrivals{0, 0, 0, 0});
      ai.arrivalStamp = 1;
    }
  }

  // Depth-first walk. The carried attack is passed by value, so one branch never sees an attack
  // found in another. A step that uses the budget up exactly is still evaluated; one that would
  // overdraw it is dropped on entry.
  void Visit(int32_t depth, int32_t straight, int32_t diagonal, int32_t col, int32_t row,
             AiCarried carried, float budget) {
    if (!(budget >= 0.0f) || depth >= kAiPathCells) return;
    // Must come before the evaluation: without this cut, the same cell would be scored again for
    // every ordering of the same steps.
    if (!FirstOfItsKind(straight, diagonal, col, row, carried)) return;
    AiContext& ai = TheAiContext;
    ai.searchPath[depth] = {col, row};
    // The fighter itself is moved to each visited cell and not moved back here; SearchFighterTurn
    // restores it when the whole search is done.
    fighter_.MoveToCell(col, row);
    fighter_.AiEvaluateCell(depth, col, row, &carried.value, &carried.step, &carried.tileCol,
                            &carried.tileRow, &carried.weapon);
    if (fighter_.CanMove() == 0) return;
    // Taken once before the loop, because the visits below leave the fighter standing on some
    // deeper cell.
    uint8_t mask = fighter_.GetMoveDirections(col, row);
    for (int32_t k = 0; k < 8; ++k) {
      if ((mask & (1u << k)) == 0) continue;
      bool diagonalStep = IsDiagonal(k);
      Visit(depth + 1, straight + (diagonalStep ? 0 : 1), diagonal + (diagonalStep ? 1 : 0),
            col + kDirCol[k], row + kDirRow[k], carried, budget - (diagonalStep ? 1.5f : 1.0f));
    }
  }

 private:
  // Records the arrival; false when an earlier one at the same state covers its future.
  bool FirstOfItsKind(int32_t straight, int32_t diagonal, int32_t col, int32_t row,
                      const AiCarried& carried) {
    int32_t dc = col - colLo_, dr = row - rowLo_;
    // Every state the budget and the path bound let Visit reach lies inside; kept for safety.
    if (dc < 0 || dr < 0 || dc >= columns_ || dr >= rows_ || straight > maxStraight_ ||
        diagonal > maxDiagonal_)
      return true;
    AiContext& ai = TheAiContext;
    // Cells are laid out row by row, each with its block of step pairs. With maxDiagonal_ 3, an
    // arrival after 2 straight and 1 diagonal steps uses entry 2 x 4 + 1 = 9 of its cell's block.
    size_t at = (size_t(dr) * size_t(columns_) + size_t(dc)) * size_t(pairs_) +
                size_t(straight * (maxDiagonal_ + 1) + diagonal);
    AiContext::Arrivals& a = ai.arrivals[at];
    // An entry from an earlier search is reset on first touch.
    if (a.stamp != ai.arrivalStamp) a = {ai.arrivalStamp, 0, 0, 0};
    // Equal step counts mean equal depth and equal budget left, so two arrivals without an attack
    // have the same future and the first is enough.
    if (carried.weapon == nullptr) {
      if (a.hasPlain != 0) return false;
      a.hasPlain = 1;
      return true;
    }
    // With an attack already chosen, only a strictly higher value can lead to a better plan. Plain
    // and attacking arrivals are recorded apart, since AiStandardScore treats distance in opposite
    // ways for them and neither covers the other.
    if (a.hasAttack != 0 && a.bestAttack >= carried.value) return false;
    a.hasAttack = 1;
    a.bestAttack = carried.value;
    return true;
  }

  Fighter& fighter_;
  int32_t colLo_ = 0, rowLo_ = 0, columns_ = 1, rows_ = 1;
  int32_t maxStraight_ = 0, maxDiagonal_ = 0, pairs_ = 1;
};

float MinDistance(Fighter& fighter, int32_t col, int32_t row, int32_t toCol, int32_t toRow,
                  float best, bool* any) {
  float d = AiPathDistance(fighter, col, row, toCol, toRow);
  float counted = d < 0.0f ? float(kUnreachableCost) : d;
  // The first distance is taken whatever best holds, so callers can start best at 0 without that
  // counting as a distance.
  if (!*any || counted < best) best = counted;
  *any = true;
  return best;
}

Vec3 CellCentreOf(const Fighter& fighter, const CellPoint& cell) {
  float ox = 0.0f, oy = 0.0f;
  fighter.GetCellCentreOffset(&ox, &oy);
  Vec3 at;
  CellToWorld(float(cell.col) + ox, float(cell.row) + oy, &at);
  return at;
}

}  // namespace

// The key holds the fighter's current cell as well as both ends of the path, because the search
// moves the fighter and the free cells around it depend on where it stands.
size_t AiContext::PathKeyHash::operator()(const PathKey& k) const {
  size_t h = std::hash<const void*>()(k.fighter);
  for (int32_t v : {k.fighterCol, k.fighterRow, k.fromCol, k.fromRow, k.toCol, k.toRow})
    h = h * 1000003u ^ std::hash<int32_t>()(v);
  return h;
}

// Remembered distances hold only while the other occupants stay put, so the memo is emptied on
// entry and on exit. Scopes do not nest: the end of an inner one switches the memo off for the
// outer one too.
AiPlanningScope::AiPlanningScope(bool memoise) {
  TheAiContext.pathMemo.clear();
  TheAiContext.memoisePaths = memoise;
}
AiPlanningScope::~AiPlanningScope() {
  TheAiContext.pathMemo.clear();
  TheAiContext.memoisePaths = false;
}

int32_t ClampToInt(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

// A value outside 1 to 3 reads as 0, the ordinary mode. Here 1 pursues a locked target, 2 takes no
// turn and 3 keeps near a guard cell.
int32_t AiModeOf(const Fighter& fighter) {
  int32_t mode = *fighter.aiMode;
  return mode >= 1 && mode <= 3 ? mode : 0;
}

bool IsFreeCombatCell(int32_t col, int32_t row) {
  const CombatMap* map = CurrentCombatMap();
  // The grid test comes first, so the usable and occupant lookups are made only for cells on the
  // grid.
  if (map == nullptr || !map->InGrid(col, row)) return false;
  return map->IsUsable(col, row) && map->GetOccupant(col, row) == nullptr;
}

// Tests the whole square at its new place, not just its corner cell. Only the destination counts,
// so a diagonal step may pass between two blocked cells.
uint8_t Fighter::GetMoveDirections(int32_t col, int32_t row) const {
  int32_t n = SquareSide(*charSize);
  if (n == 0) return 0;
  uint8_t mask = 0;
  for (int32_t k = 0; k < 8; ++k) {
    int32_t nc = col + kDirCol[k], nr = row + kDirRow[k];
    bool free = true;
    for (int32_t c = nc; c < nc + n && free; ++c)
      for (int32_t r = nr; r < nr + n && free; ++r) {
        // Cells of the present square are skipped, since the fighter would otherwise block itself.
        // A 2 x 2 fighter at (3, 3) stepping right needs only (5, 3) and (5, 4) free.
        bool covered = c >= col && c < col + n && r >= row && r < row + n;
        if (!covered && !IsFreeCombatCell(c, r)) free = false;
      }
    if (free) mask |= uint8_t(1u << k);
  }
  return mask;
}

// Breadth-first search that returns the cost of the walk until the target is next to the fighter,
// or -1 when it cannot get there. Positions are expanded in order of entry, not of cost, so the
// walk found is one with the fewest steps, and kPathOrder decides between equals.
float AiPathDistance(Fighter& fighter, int32_t fromCol, int32_t fromRow, int32_t toCol,
                     int32_t toRow) {
  AiContext& ai = TheAiContext;
  AiContext::PathKey key{&fighter, fighter.mapx, fighter.mapy, fromCol, fromRow, toCol, toRow};
  if (ai.memoisePaths) {
    auto found = ai.pathMemo.find(key);
    if (found != ai.pathMemo.end()) return found->second;
  }
  const CombatMap* map = CurrentCombatMap();
  int32_t width = map != nullptr ? map->width : 0, height = map != nullptr ? map->height : 0;
  int32_t s = int32_t(std::sqrt(double(std::max(*fighter.charSize, 1))));
  // Queued positions are marked on entry: the first entry of a position is the one a queue
  // that skipped visited positions on leaving would expand, so the answers are the same and
  // the queue holds each position once. Only the start can lie off the grid, and no step
  // leads back to it.
  size_t cells = size_t(width) * size_t(height);
  if (ai.seen.size() < cells) ai.seen.resize(cells, 0);
  // Same scheme as the arrival stamps: raising the number unmarks the whole grid without clearing
  // it, except when the counter wraps.
  if (++ai.seenStamp == 0) {
    std::fill(ai.seen.begin(), ai.seen.end(), 0);
    ai.seenStamp = 1;
  }
  // Answers true when the position is new and should be queued, false when it has been queued
  // before.
  auto mark = [&](int32_t c, int32_t r) {
    if (c < 0 || r < 0 || c >= width || r >= height) return true;
    uint32_t& v = ai.seen[size_t(r) * size_t(width) + size_t(c)];
    if (v == ai.seenStamp) return false;
    v = ai.seenStamp;
    return true;
  };
  ai.queue.clear();
  ai.queueDistance.clear();
  ai.queue.push_back({fromCol, fromRow});
  ai.queueDistance.push_back(0.0f);
  mark(fromCol, fromRow);
  float answer = -1.0f;
  for (size_t at = 0; at < ai.queue.size(); ++at) {
    CellPoint p = ai.queue[at];
    float d = ai.queueDistance[at];
    // The fighter's square widened by one cell on each side. With side 2 at column 3 it spans
    // columns 2 to 5. A target already beside the start therefore gives 0, and the target's own
    // cell, which is normally occupied, need not be entered.
    if (toCol >= p.col - 1 && toCol <= p.col + s && toRow >= p.row - 1 && toRow <= p.row + s) {
      answer = d;
      break;
    }
    uint8_t mask = fighter.GetMoveDirections(p.col, p.row);
    for (int32_t k : kPathOrder) {
      if ((mask & (1u << k)) == 0) continue;
      int32_t nc = p.col + kDirCol[k], nr = p.row + kDirRow[k];
      if (!mark(nc, nr)) continue;
      ai.queue.push_back({nc, nr});
      ai.queueDistance.push_back(d + (IsDiagonal(k) ? 1.5f : 1.0f));
    }
  }
  // Failures are remembered as well, sparing a repeat of the search that had to exhaust every
  // reachable position.
  if (ai.memoisePaths) ai.pathMemo.emplace(key, answer);
  return answer;
}

// Lists each grid cell the fighter's square could cover somewhere within its walk range, once each
// and row by row. It is a cheapest-path search with one bucket per half step spent.
void Fighter::GetWalkRangeCells(int32_t col, int32_t row, std::vector<CellPoint>& out) {
  out.clear();
  const CombatMap* map = CurrentCombatMap();
  if (map == nullptr || map->width <= 0 || map->height <= 0) return;
  // Every step costs 1 or 1.5, so in half steps 2 or 3: the positions whose cheapest cost fits
  // the budget are those every move sequence within it reaches. Positions off the grid other
  // than the start are never entered.
  const int32_t width = map->width, height = map->height;
  // No cheapest walk enters a position twice, so a budget beyond 3 x the cells reaches no more.
  const int64_t most = int64_t(3) * width * height;
  // A walk range of 4 becomes 8 half steps, enough for four straight steps or for two diagonal
  // ones and a straight one (3 + 3 + 2). A negative range becomes -1 and leaves the list empty.
  const int32_t budget =
      int32_t(std::clamp<int64_t>(int64_t(std::floor(double(*walk_range) * 2.0)), -1, most));
  std::vector<uint8_t> covered(size_t(width) * size_t(height), 0);
  CellPoint square[kFighterMostCells];
  auto cover = [&](int32_t c, int32_t r) {
    int32_t count = CoveredCells(c, r, square);
    for (int32_t i = 0; i < count; ++i)
      if (map->InGrid(square[i].col, square[i].row))
        covered[size_t(square[i].row) * size_t(width) + size_t(square[i].col)] = 1;
  };
  if (budget >= 0) {
    // The start counts even for a fighter that cannot move.
    cover(col, row);
    if (CanMove() != 0) {
      std::vector<int32_t> cost(size_t(width) * size_t(height), INT_MAX);
      std::vector<std::vector<CellPoint>> buckets(size_t(budget) + 1);
      buckets[0].push_back({col, row});
      auto costAt = [&](const CellPoint& p) -> int32_t* {
        if (!map->InGrid(p.col, p.row)) return nullptr;
        return &cost[size_t(p.row) * size_t(width) + size_t(p.col)];
      };
      // A start off the grid has no cost entry, hence the null test here and in the loop.
      if (int32_t* c0 = costAt({col, row})) *c0 = 0;
      // Each step costs at least 2, so new positions land in later buckets and the one being read
      // never grows.
      for (int32_t spent = 0; spent <= budget; ++spent)
        for (size_t i = 0; i < buckets[size_t(spent)].size(); ++i) {
          CellPoint p = buckets[size_t(spent)][i];
          int32_t* here = costAt(p);
          // A position reached again more cheaply stays in its old bucket too; that dearer entry
          // no longer matches the recorded cost and is passed over.
          if (here != nullptr && *here != spent) continue;
          cover(p.col, p.row);
          uint8_t mask = GetMoveDirections(p.col, p.row);
          for (int32_t k = 0; k < 8; ++k) {
            if ((mask & (1u << k)) == 0) continue;
            CellPoint next{p.col + kDirCol[k], p.row + kDirRow[k]};
            int32_t after = spent + (IsDiagonal(k) ? 3 : 2);
            int32_t* there = costAt(next);
            // Drops steps beyond the budget, off the grid, or no cheaper than what is already
            // known.
            if (after > budget || there == nullptr || *there <= after) continue;
            *there = after;
            buckets[size_t(after)].push_back(next);
          }
        }
    }
  }
  for (int32_t r = 0; r < height; ++r)
    for (int32_t c = 0; c < width; ++c)
      if (covered[size_t(r) * size_t(width) + size_t(c)] != 0) out.push_back({c, r});
}

// Writes the cell only when it returns true; callers skip the object otherwise.
bool AiObjectCell(GameObject* object, int32_t* col, int32_t* row) {
  Fighter* fighter = AsFighter(object);
  if (fighter == nullptr) {
    // Distractors and time bombs answer IsFighter 0 but stand on the grid as fighters do.
    fighter = dynamic_cast<Fighter*>(object);
    if (fighter == nullptr) return false;
  }
  *col = fighter->mapx;
  *row = fighter->mapy;
  return true;
}

// Path distance to the nearest hero that counts. Outside mode 1 every listed hero counts and
// neither flag matters. In mode 1 only the target does, matched by pointer with lockedOnly and
// otherwise by name, which is the one case where ignoreCase has a use.
int32_t AiHeroDistance(Fighter& fighter, int32_t col, int32_t row, bool lockedOnly,
                       bool ignoreCase) {
  const AiContext& ai = TheAiContext;
  bool locked = AiModeOf(fighter) == 1;
  bool any = false;
  float best = 0.0f;
  for (GameObject* hero : ai.aiHeroes) {
    if (locked) {
      if (lockedOnly) {
        if (hero != ai.aiLockedHero) continue;
      } else {
        const char* name = hero->GetName();
        if (name == nullptr) continue;
        if ((ignoreCase ? strcasecmp(name, fighter.aiTarget)
                        : std::strcmp(name, fighter.aiTarget)) != 0)
          continue;
      }
    }
    int32_t hc = 0, hr = 0;
    if (!AiObjectCell(hero, &hc, &hr)) continue;
    best = MinDistance(fighter, col, row, hc, hr, best, &any);
  }
  // Half steps are cut off: 4.5 becomes 4.
  return any ? int32_t(best) : kNoTargetCost;
}

int32_t AiDistractorDistance(Fighter& fighter, int32_t col, int32_t row) {
  bool any = false;
  float best = 0.0f;
  for (GameObject* lure : TheAiContext.aiDistractors) {
    int32_t dc = 0, dr = 0;
    if (!AiObjectCell(lure, &dc, &dr)) continue;
    best = MinDistance(fighter, col, row, dc, dr, best, &any);
  }
  return any ? int32_t(best) : kNoTargetCost;
}

// Keeps the higher score, and between equal scores the shorter path: 50 over 3 cells replaces 50
// over 4, but not the other way round. At equal length the plan found first stays.
void AiConsiderPlan(int32_t depth, int32_t score, const AiCarried& carried) {
  AiContext& ai = TheAiContext;
  // A score clamped to the least int still makes a plan: the best starts there.
  score = std::max(score, INT_MIN + 1);
  if (score > ai.bestScore || (score == ai.bestScore && depth + 1 < ai.bestPathLength)) {
    ai.bestScore = score;
    ai.bestPathLength = depth + 1;
    // The whole array is copied; only its first bestPathLength cells belong to the plan.
    std::copy(std::begin(ai.searchPath), std::end(ai.searchPath), ai.bestPath);
    ai.bestAttackStep = carried.step;
    ai.bestWeapon = carried.weapon;
    ai.bestTileCol = carried.tileCol;
    ai.bestTileRow = carried.tileRow;
  }
}

void AiOfferAttack(Fighter& fighter, int32_t depth, int64_t sum, const AttackTile& tile,
                   GameObject* weapon, AiCarried& carried) {
  // The sum is clamped before multiplying to bound one factor of the 64-bit product, which is then
  // clamped again to int.
  int64_t product = std::clamp<int64_t>(sum, INT_MIN, INT_MAX) * int64_t(*fighter.aicAttack);
  int32_t value = ClampToInt(product);
  // The search starts with value 0 and no weapon, so an attack worth 0 or less is never chosen,
  // and among equal attacks the earliest offered stays.
  if (value > carried.value) {
    carried.value = value;
    carried.step = depth;
    carried.tileCol = tile.col;
    carried.tileRow = tile.row;
    carried.weapon = weapon;
  }
}

// Leaves the tiles in the shared buffer and returns how many are valid; the buffer itself stays at
// full capacity. The next call overwrites them, so copy what must last.
int32_t AiAttackTiles(Weapon& weapon, int32_t col, int32_t row) {
  AiContext& ai = TheAiContext;
  ai.tiles.resize(kAttackTileCapacity);
  int32_t n = 0;
  weapon.GetAttackTiles(col, row, ai.tiles.data(), &n, 1, 0);
  return std::clamp(n, 0, kAttackTileCapacity);
}

// Uses a buffer of its own, so it can be called while looping over the result of AiAttackTiles.
int32_t AiEffectArea(Weapon& weapon, int32_t col, int32_t row, const AttackTile& tile) {
  AiContext& ai = TheAiContext;
  ai.area.resize(kAreaTileCapacity);
  int32_t n = 0;
  weapon.GetEffectArea(col, row, tile.col, tile.row, ai.area.data(), &n, tile.areaMask);
  return std::clamp(n, 0, kAreaTileCapacity);
}

// Adds position to the carried attack value. Take value 300, danger 2 with aicDefense 10, and hero
// distance 6 with aicPlayerDist 5: with an attack the score is 300 - 20 + 30 = 310. Without one,
// value 0 gives 0 - 20 - 30 = -50.
int32_t AiStandardScore(Fighter& fighter, int32_t col, int32_t row, const AiCarried& carried,
                        bool withDanger, bool ignoreCase) {
  int64_t score = carried.value;
  if (withDanger) {
    const CombatMap* map = CurrentCombatMap();
    int32_t danger = map != nullptr ? map->SumMarks(col, row) : 0;
    score -= int64_t(danger) * *fighter.aicDefense;
  }
  // Once an attack is planned, distance is a gain and the fighter prefers to end far from the
  // heroes; without one it is a cost and draws the fighter closer.
  if (carried.weapon != nullptr) {
    score += int64_t(AiHeroDistance(fighter, col, row, false, ignoreCase)) * *fighter.aicPlayerDist;
  } else if (AiModeOf(fighter) == 3) {
    float g = AiPathDistance(fighter, col, row, fighter.aiGuardX, fighter.aiGuardY);
    // An unreachable guard cell costs as much as one 100 steps away.
    score -= g < 0.0f ? int64_t(*fighter.aicGuardDist) * kUnreachableCost
                      : int64_t(int32_t(g)) * *fighter.aicGuardDist;
  } else {
    score -= int64_t(AiHeroDistance(fighter, col, row, true, ignoreCase)) * *fighter.aicPlayerDist;
  }
  return ClampToInt(score);
}

// --- The fighter's AI slots ---

void Fighter::AiSearchMoves(int32_t depth, int32_t col, int32_t row, int32_t attackValue,
                            int32_t attackStep, int32_t tileCol, int32_t tileRow, float budget,
                            GameObject* weapon) {
  // Each call builds a new search and so takes a new arrival stamp; arrivals from earlier searches
  // no longer cut anything.
  MoveSearch search(*this, depth, col, row, budget);
  search.Visit(depth, 0, 0, col, row, AiCarried{attackValue, attackStep, tileCol, tileRow, weapon},
               budget);
}

// The pointers are both input and output: they bring the best attack found along the path and take
// back a better one found from this cell. AiStandardScore and AiConsiderPlan then treat this cell
// as the end of the path.
void Fighter::AiEvaluateCell(int32_t depth, int32_t col, int32_t row, int32_t* attackValue,
                             int32_t* attackStep, int32_t* tileCol, int32_t* tileRow,
                             GameObject** weapon) {
  AiContext& ai = TheAiContext;
  AiCarried carried{*attackValue, *attackStep, *tileCol, *tileRow, *weapon};
  const CombatMap* map = CurrentCombatMap();
  // A lured fighter considers no attacks, so the pull of the distractor decides where it goes.
  bool lured = distractable != 0 && !ai.aiDistractors.empty();
  if (CanAttack() != 0 && !lured && map != nullptr) {
    bool locked = AiModeOf(*this) == 1;
    for (Weapon* w : ai.aiWeapons) {
      int64_t d = w->MaxDamage();
      int32_t tileCount = AiAttackTiles(*w, col, row);
      for (int32_t t = 0; t < tileCount; ++t) {
        // Copied out, since the shared buffer is refilled by the next AiAttackTiles call.
        AttackTile tile = ai.tiles[size_t(t)];
        int32_t cellCount = AiEffectArea(*w, col, row, tile);
        int64_t sum = 0;
        for (int32_t i = 0; i < cellCount; ++i) {
          GameObject* occupant = map->GetOccupant(ai.area[size_t(i)].col, ai.area[size_t(i)].row);
          if (occupant == nullptr) continue;
          // With a maximum damage of 20, an ordinary hero is worth 25, one of the monitor class
          // 50, the locked target 2500 and any other occupant -250. One bystander thus outweighs
          // several heroes, but not the locked target.
          int64_t value;
          if (locked && occupant == ai.aiLockedHero) {
            value = (d + 5) * 100;
          } else if (occupant->IsHero() != 0) {
            Fighter* hero = AsFighter(occupant);
            value = d + 5;
            if (hero != nullptr && *hero->classType == kMonitorClassType) value *= 2;
          } else {
            value = (-5 - d) * 10;
          }
          // Scaled by the hit chance and truncated for each cell: 25 at 50 percent adds 12. An
          // occupant filling several cells of the area is counted once for each.
          sum += value * tile.hitPercent / 100;
        }
        AiOfferAttack(*this, depth, sum, tile, w, carried);
      }
    }
  }
  int64_t score = AiStandardScore(*this, col, row, carried, true, false);
  if (lured) {
    // With aicPlayerDist 2 and a distractor 3 steps away this takes off 2 x 3 x 10000 = 60000,
    // enough to drown ordinary danger and distance terms.
    int64_t term =
        int64_t(*aicPlayerDist) * AiDistractorDistance(*this, col, row) * kDistractorWeight;
    score -= ClampToInt(term);
  }
  // Every visited cell is offered as a place to stop, so attacking and staying competes with
  // attacking and walking on.
  AiConsiderPlan(depth, Saturate(score), carried);
  *attackValue = carried.value;
  *attackStep = carried.step;
  *tileCol = carried.tileCol;
  *tileRow = carried.tileRow;
  *weapon = carried.weapon;
}

// Replays the stored plan as queued commands: walk the path, attack at the chosen step, then
// occupy the last cell.
void Fighter::AiTakeTurn() {
  AiContext& ai = TheAiContext;
  AiOverlay& overlay = TheAiOverlay;
  QueueCombatMoveStart();
  GetWalkRangeCells(mapx, mapy, overlay.walkCells);
  QueueShowWalkRange();
  const Vec3 start = Position();
  auto* weapon = dynamic_cast<Weapon*>(ai.bestWeapon);
  for (int32_t i = 0; i < ai.bestPathLength && i < kAiPathCells; ++i) {
    const CellPoint cell = ai.bestPath[i];
    // Tested before the loop's end check, so an attack from the final cell, or from the start of a
    // one-cell path, is queued too.
    if (weapon != nullptr && i == ai.bestAttackStep) {
      QueueAsyncIdle();
      // The cell is taken before the attack is queued, so the attack follows the fighter's arrival
      // on it.
      QueueOccupyCell(cell.col, cell.row);
      Vec3 saved = AiBeginAttack(*this, *weapon, cell);
      AiQueueAttack(*this, *weapon, cell);
      overlay.targetCol = ai.bestTileCol;
      overlay.targetRow = ai.bestTileRow;
      AiEndAttack(*this, saved);
      QueueWaitForCounters();
    }
    if (i + 1 >= ai.bestPathLength) break;
    Vec3 next = CellCentreOf(*this, ai.bestPath[i + 1]);
    QueueTurn(std::atan2(next.y - start.y, next.x - start.x));
    QueueStraightMove(next);
  }
  // The clamp keeps the index inside the array even for an empty path.
  const CellPoint last = ai.bestPath[std::clamp(ai.bestPathLength - 1, 0, kAiPathCells - 1)];
  QueueOccupyCell(last.col, last.row);
  QueueAsyncIdle();
  QueueCombatMoveEnd();
  // A fighter that has come close to a distractor stops being drawn by it. The distance is
  // truncated, so 1.5 still counts as less than 2.
  if (distractable != 0 && !ai.aiDistractors.empty() && AiDistractorDistance(*this, mapx, mapy) < 2)
    distractable = 0;
}

// Puts the fighter at the attack cell at once, ahead of the queued walk, so the attack is worked
// out from there, and fills the overlay's cell lists. The returned position must be handed to
// AiEndAttack.
Vec3 AiBeginAttack(Fighter& fighter, Weapon& weapon, const CellPoint& cell) {
  AiContext& ai = TheAiContext;
  AiOverlay& overlay = TheAiOverlay;
  fighter.MoveToCell(cell.col, cell.row);
  Vec3 saved = fighter.Position();
  Vec3 centre = CellCentreOf(fighter, cell);
  *fighter.x = centre.x;
  *fighter.y = centre.y;
  *fighter.z = centre.z;
  CellPoint own[kFighterMostCells];
  overlay.ownCells.assign(own, own + fighter.GetOccupiedCells(own));
  // Sized to full capacity for the call to write into, then cut to the number of tiles it
  // reported.
  overlay.attackCells.resize(kWideAttackTileCapacity);
  int32_t wide = 0;
  weapon.GetAttackTilesWide(cell.col, cell.row, overlay.attackCells.data(), &wide, 1);
  overlay.attackCells.resize(size_t(std::clamp(wide, 0, kWideAttackTileCapacity)));
  // The effect area wants the planned tile's mask: the first tile on that cell.
  AttackTile planned{ai.bestTileCol, ai.bestTileRow, 0, 0};
  int32_t count = AiAttackTiles(weapon, cell.col, cell.row);
  for (int32_t t = 0; t < count; ++t)
    if (ai.tiles[size_t(t)].col == planned.col && ai.tiles[size_t(t)].row == planned.row) {
      planned = ai.tiles[size_t(t)];
      break;
    }
  int32_t cells = AiEffectArea(weapon, cell.col, cell.row, planned);
  // Copied into the overlay because the area buffer is reused by the next AiEffectArea call.
  overlay.effectCells.assign(ai.area.begin(), ai.area.begin() + cells);
  return saved;
}

// Takes the target tile from the stored plan, so no other search may run between planning and this
// call.
void AiQueueAttack(Fighter& fighter, Weapon& weapon, const CellPoint& cell) {
  const AiContext& ai = TheAiContext;
  fighter.QueueShortPause();
  fighter.QueueLongPause();
  TheCombatController.ExecuteAttack(&fighter, cell.col, cell.row, ai.bestTileCol, ai.bestTileRow,
                                    &weapon);
}

// Restores the world position only; the grid cell set by AiBeginAttack is not touched here.
void AiEndAttack(Fighter& fighter, const Vec3& saved) {
  *fighter.x = saved.x;
  *fighter.y = saved.y;
  *fighter.z = saved.z;
}

Vec3 AiCellCentre(const Fighter& fighter, const CellPoint& cell) {
  return CellCentreOf(fighter, cell);
}

// --- The turn ---

bool PrepareFighterTurn(Fighter& fighter) {
  AiContext& ai = TheAiContext;
  // The protection is tried last, so it is consumed only when there is a distractor and the
  // fighter could be drawn by it. If that succeeds, the fighter ignores distractors from then on.
  if (!ai.aiDistractors.empty() && fighter.distractable != 0 &&
      ProtectionTable::Consume(&fighter, kDistractorProtection) != 0)
    fighter.distractable = 0;
  int32_t mode = AiModeOf(fighter);
  if (mode == 2) return false;
  if (mode == 1) {
    // A target that can no longer be found drops the fighter back to mode 0 and clears the name,
    // so it plans against all heroes instead of waiting for one.
    if (Actor* target = FindActor(fighter.aiTarget)) {
      ai.aiLockedHero = target;
    } else {
      *fighter.aiMode = 0;
      fighter.aiTarget[0] = '\0';
    }
  }
  // Has to follow the mode handling, since the list adds the locked target according to the mode
  // and pointer just settled.
  ListHeroesAndWeapons(fighter);
  return true;
}

bool SearchFighterTurn(Fighter& fighter) {
  AiContext& ai = TheAiContext;
  // Remembered because the search moves the fighter about; the cell is restored after it.
  const int32_t col = fighter.mapx, row = fighter.mapy;
  // INT_MIN means that no plan was found. AiConsiderPlan never stores it, which makes the return
  // test reliable.
  ai.bestScore = INT_MIN;
  ai.bestPathLength = 0;
  ai.bestWeapon = nullptr;
  {
    // Path distances are remembered for this one search only.
    AiPlanningScope planning;
    fighter.AiSearchMoves(0, col, row, 0, 0, 0, 0, float(*fighter.walk_range), nullptr);
  }
  fighter.MoveToCell(col, row);
  return ai.bestScore != INT_MIN;
}

void StartFighterTurn(Fighter& fighter) {
  if (!PrepareFighterTurn(fighter)) return;
  if (!SearchFighterTurn(fighter)) return;
  const AiContext& ai = TheAiContext;
  // The delay is set only when the attack comes on the path's last cell, with no walking queued
  // after it.
  if (ai.bestWeapon != nullptr && ai.bestAttackStep == ai.bestPathLength - 1)
    TheEnemyTurn.fighterDelay = kAiFighterDelay;
  fighter.AiTakeTurn();
}

// --- The danger marks ---

void MarkHeroThreat(Fighter& hero) {
  CombatMap* map = CurrentCombatMap();
  if (map == nullptr) return;
  // Each hero marks a layer of its own; a hero without one leaves no marks.
  int32_t layer = map->GetLayer(&hero);
  if (layer < 0) return;
  // Cleared before anything can return early, so a hero without a name or weapons ends with an
  // empty layer rather than old marks.
  map->ClearLayer(layer);
  map->ComputeReach(hero.mapx, hero.mapy, 0, float(*hero.walk_range));
  std::vector<CellPoint> reach;
  map->ListReachCells(reach);
  const char* name = hero.GetName();
  if (name == nullptr) return;
  for (GameObject* o = WorldList.head; o != nullptr; o = o->next) {
    if (o->enabled == 0 || o->IsWeapon() == 0) continue;
    auto* weapon = dynamic_cast<Weapon*>(o);
    if (weapon == nullptr || std::strcmp(weapon->ownerName, name) != 0) continue;
    // Marks are made from every cell the hero can reach, for each of its weapons, so the layer
    // shows where it could strike after moving, not just from where it stands.
    for (const CellPoint& cell : reach) weapon->MarkThreatTiles(layer, cell.col, cell.row);
  }
}

// Refreshes the layers of enabled heroes only; the layer of a disabled one is not cleared here.
void BuildThreatMap() {
  for (GameObject* o = WorldList.head; o != nullptr; o = o->next) {
    if (o->enabled == 0 || o->IsHero() == 0) continue;
    if (Fighter* hero = AsFighter(o)) MarkHeroThreat(*hero);
  }
}
