// The enemy-turn driver: start, the per-tick steps, the end, the acting order, the AI overlay and
// the AI tunables.
#include "main/gameobj/actor/enemy_turn.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/input.h"
#include "core/rdzen/state_reset.h"
#include "core/ut/game_log.h"
#include "main/gameobj/actor/combat_ai.h"
#include "main/gameobj/actor/combat_map.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/actor/time_bomb.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/object_script.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/script/name_table.h"
#include "main/script/scripter.h"
#include "main/utility/adjust/adjustable.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/weapon_services.h"
#include "renderapi/render_state.h"

// When nonzero, StartEnemyTurn runs the level's EnemyStartTurn function and then hands straight
// over to the player.
constinit int32_t aiDisabled = 0;
// Of the four bytes DrawFrames reads the first three, as red, green and blue.
constinit uint8_t cftAiWalkRange[4] = {};
constinit uint8_t cftAiAttackRange[4] = {};
constinit uint8_t cftAiEffectRange[4] = {};
constinit uint8_t cftAiCharacterRange[4] = {};

namespace {

constexpr float kOverlayLift = 0.1f;
// These classes act twice per turn.
constexpr int32_t kDoubleActionClasses[] = {11, 12};
constexpr int32_t kLeaderClass = 7;      // acts first in a levelMode 2 battle
constexpr int32_t kLeaderLevelMode = 2;  // the battle whose leaders act first

// The story's two enemy-turn dialogs, as data: the battle, the turn, the dialog and its file.
struct StoryDialog {
  int32_t levelMode;
  int32_t turnNo;
  const char* dialog;
  const char* file;
};
constexpr StoryDialog kStoryDialogs[] = {
    {7, 1, "04__city_mfd", "04__city_mfd.dlg"},
    {10, 2, "03__museum_chopper_2", "03__museum_chopper2.dlg"},
};
constexpr char kStorySpeaker[] = "Vuzoz";

// This flag and the pointers below are initialised before any constructor runs, so
// RegisterAiTunables may be called during start-up, even from another source file, without its
// results being overwritten later.
bool TunablesRegistered = false;
std::unique_ptr<Adjustable> AiTunables[5];

// IsFixed is what tells an enemy from the other fighters here. A Distractor answers 0 to IsFighter
// and is left out at the first test.
bool IsEnemy(GameObject& object) {
  if (object.enabled == 0 || object.IsFighter() == 0) return false;
  Fighter* fighter = AsFighter(&object);
  return fighter != nullptr && fighter->IsFixed() != 0;
}
// Includes the AsFighter test so that callers can use AsFighter's result on a matching object
// without checking it for null.
bool IsHeroObject(GameObject& object) {
  return object.enabled != 0 && object.IsHero() != 0 && AsFighter(&object) != nullptr;
}
bool IsDead(const Fighter& fighter) { return fighter.combat.dying != 0; }
bool IsRemoved(const GameObject& object) { return object.to_kill != 0; }

// The current level manager when it is a combat level.
Level* CombatLevelManager() {
  // IsLevel is asked first because the static_cast below checks nothing itself.
  if (CurrentLevel == nullptr || CurrentLevel->IsLevel() == 0) return nullptr;
  auto* level = static_cast<Level*>(CurrentLevel);
  return level->IsCombatLevel() != 0 ? level : nullptr;
}

// The combat level's script function, with the level as CurrentScriptObject for the call.
void CallLevelScript(const char* function) {
  Level* level = CombatLevelManager();
  if (level != nullptr && DeclaresScriptFunction(*level, function) != 0)
    CallDeclaredFunction(*level, function);
}

// The combat level's script int ("turnNo", "levelMode"); null outside a combat level.
int32_t* LevelVariable(const char* name) {
  // Returns the variable's address and not its value, so that EndEnemyTurn can raise turnNo in
  // place.
  Level* level = CombatLevelManager();
  if (level == nullptr || level->scripter == nullptr) return nullptr;
  int32_t id = FindNameId(name);
  return id >= 0 ? level->scripter->FindIntVariable(id) : nullptr;
}
// A missing variable reads as 0, which callers can't tell from a stored 0.
int32_t LevelValue(const char* name) {
  const int32_t* value = LevelVariable(name);
  return value != nullptr ? *value : 0;
}

void ClearOverlaySwitches() {
  TheAiOverlay.showWalkRange = 0;
  TheAiOverlay.showEffectArea = 0;
  TheAiOverlay.showAttackRange = 0;
}

// Balls are remembered by id, since the list is kept beside them and not in them; StartEnemyTurn
// takes the ids of the balls present out again, so each can act once in the new turn.
bool BallDone(int32_t id) {
  for (int32_t done : TheEnemyTurn.ballsDone)
    if (done == id) return true;
  return false;
}

// True while a dead currentFighter holds the phase; past the bound it is let go, logged.
bool HeldByDeadFighter() {
  EnemyTurnState& turn = TheEnemyTurn;
  Fighter* current = turn.currentFighter;
  if (current == nullptr || !IsDead(*current)) {
    turn.deadHoldTicks = 0;
    return false;
  }
  // With a bound of 3 the first two calls hold the phase and the third lets go, so a dead fighter
  // that is never removed can't stall the turn for good.
  if (++turn.deadHoldTicks < kDeadFighterHoldTicks) return true;
  GameLogPrintf("Enemy turn: %s stayed dead for %d ticks without being removed; released\n",
                current->GetName(), kDeadFighterHoldTicks);
  turn.currentFighter = nullptr;
  turn.deadHoldTicks = 0;
  return false;
}

// The time bombs' and balls' steps; false when one was removed and the rest wait for the pause.
bool StepTurnObjects() {
  EnemyTurnState& turn = TheEnemyTurn;
  for (WorldPass pass; GameObject* object = pass.Next();) {
    const int32_t type = object->GetTypeCode();
    if (type == kTypeTimeBomb) {
      auto* bomb = dynamic_cast<TimeBomb*>(object);
      if (bomb == nullptr || bomb->actState != 0) continue;
      // Marked before OnTurn runs: after a pause the walk starts again from the first object, and
      // the mark keeps this bomb from stepping twice. Balls are entered in ballsDone before their
      // impact for the same reason.
      bomb->actState = 1;
      turn.eventCol = bomb->mapx;
      turn.eventRow = bomb->mapy;
      bomb->OnTurn(bomb->mapx, bomb->mapy);
    } else if (type == kTypeKula) {
      auto* ball = dynamic_cast<Missile*>(object);
      if (ball == nullptr || BallDone(ball->id)) continue;
      turn.ballsDone.push_back(ball->id);
      WorldToCell(ball->pos.x, ball->pos.y, ball->pos.z, &turn.eventCol, &turn.eventRow);
      Weapons().OnImpact(*ball);
    } else {
      continue;
    }
    if (IsRemoved(*object)) {
      // Any nonzero value makes UpdateEnemyTurn call this function again once startDelay has run
      // out, so removals come one at a time with a pause after each.
      turn.turnObjectsPending = 2;
      turn.startDelay = kTurnObjectPauseTicks;
      return false;
    }
  }
  return true;
}

// Phases 1 and 2: the next living fighter of the side whose status effects show; the visit
// stops at the first that shows one. True when one did.
template <class Side>
bool ShowNextStatusEffect(Side onSide, int32_t phase) {
  EnemyTurnState& turn = TheEnemyTurn;
  // Phase 0 stands if no fighter shows an effect. After phase 1 that lets the enemies act; after
  // phase 2 the caller ends the turn instead.
  turn.phase = 0;
  for (WorldPass pass; GameObject* object = pass.Next();) {
    if (!onSide(*object)) continue;
    Fighter* fighter = AsFighter(object);
    if (IsDead(*fighter) || fighter->stateEffectDone != 0) continue;
    // Set before the effects are ticked, so a fighter with nothing to show is not ticked again
    // when the next call walks the list from the start.
    fighter->stateEffectDone = 1;
    if (fighter->TickConditions(1) > 0) {
      turn.currentFighter = fighter;
      turn.phase = phase;
      turn.phaseDelay = kEffectPauseTicks;
      return true;
    }
  }
  return false;
}

// The pause after a shown effect; true while it (or a dead currentFighter) holds the phase.
bool PhasePaused() {
  EnemyTurnState& turn = TheEnemyTurn;
  // A delay of 3 holds for two calls; the third brings it to 0 and goes on to the check for a dead
  // fighter in the same call.
  if (turn.phaseDelay > 0 && --turn.phaseDelay != 0) return true;
  return HeldByDeadFighter();
}

// Rebuilt for each choice, so that fighters who died or turned up since the last one are accounted
// for. An actState of 0 has not acted, 2 has one more action and 1 is finished.
void BuildActingList() {
  EnemyTurnState& turn = TheEnemyTurn;
  turn.acting.clear();
  ForEachWorldObject([&](GameObject& object) {
    if (!IsEnemy(object)) return;
    Fighter* fighter = AsFighter(&object);
    if (!IsDead(*fighter) && fighter->actState != 1) turn.acting.push_back(fighter);
  });
  ReorderActingEnemies();
}

// Nothing left to act: the level's entrances step, and the story's dialogs.
void BeginEntrances() {
  EnemyTurnState& turn = TheEnemyTurn;
  CallLevelScript("CombatEnemiesAppear");
  // Outside a combat level too, or the turn would never end.
  turn.waiting = 1;
  const int32_t mode = LevelValue("levelMode");
  const int32_t turnNo = LevelValue("turnNo");
  // In levelMode 7 the first row starts its dialog on turn 1. Outside a combat level both values
  // read 0, which matches no row.
  for (const StoryDialog& story : kStoryDialogs)
    if (story.levelMode == mode && story.turnNo == turnNo)
      Gui().StartDialog(story.dialog, story.file, kStorySpeaker, 0, 0);
}

void ChooseNextEnemy() {
  EnemyTurnState& turn = TheEnemyTurn;
  BuildActingList();
  if (turn.acting.empty()) {
    BeginEntrances();
    return;
  }
  Fighter* fighter = turn.acting.front();
  turn.currentFighter = fighter;
  bool twice = false;
  for (int32_t type : kDoubleActionClasses) twice = twice || *fighter->classType == type;
  // A class that acts twice goes from 0 to 2 and so stays eligible; its second choice finds 2 and
  // sets 1. Other classes go from 0 to 1 at once.
  fighter->actState = twice && fighter->actState == 0 ? 2 : 1;
  StartFighterTurn(*fighter);
  // The planning's time is not caught up with extra ticks.
  SyncLogicTicks();
}

// The first living hero with a pending counter-attack gets it.
void HandOverCounterAttack() {
  EnemyTurnState& turn = TheEnemyTurn;
  // Cleared first and set to 1 only when a hero is found, so if nobody can answer, the next tick
  // goes on with the enemies and does not come back here.
  turn.pendingCounters = 0;
  for (WorldPass pass; GameObject* object = pass.Next();) {
    if (!IsHeroObject(*object)) continue;
    Fighter* hero = AsFighter(object);
    if (IsDead(*hero) || hero->counterAttackPending == 0) continue;
    hero->counterAttackPending = 0;
    turn.pendingCounters = 1;
    turn.counterAttackerId = hero->id;
    Gui().StartHeroCounterAttack(hero);
    return;
  }
}

// Does one thing per tick, in this order: a waiting counter-attack, the current fighter's action,
// the gap between fighters, the choice of the next enemy. Each branch returns, so a new enemy
// starts only when nothing before it is outstanding.
void UpdateActing() {
  EnemyTurnState& turn = TheEnemyTurn;
  turn.enemyActing = 1;
  if (turn.counterReady != 0 && turn.pendingCounters > 0) {
    HandOverCounterAttack();
    return;
  }
  if (Fighter* current = turn.currentFighter) {
    // The current fighter keeps its place while it is alive and IsDelaying reports it busy;
    // releasing it also ends the overlay's timer.
    if (!current->IsDelaying() || IsDead(*current)) {
      TheAiOverlay.overlayTimer = 0;
      turn.currentFighter = nullptr;
    }
    return;
  }
  // The call that reaches 0 still returns, so a delay of 2 passes two ticks and the third chooses.
  // startDelay differs: the call that ends it goes on.
  if (turn.fighterDelay > 0) {
    --turn.fighterDelay;
    return;
  }
  ChooseNextEnemy();
}

bool EnemyOrHero(GameObject& object) { return IsEnemy(object) || IsHeroObject(object); }

// Lets fighters enter one at a time. While any living enemy or hero is busy it only waits; then it
// brings in the next one with appearActive set, and when none is left it runs the level's closing
// function and moves to phase 2.
void UpdateEntrances() {
  EnemyTurnState& turn = TheEnemyTurn;
  turn.waiting = 0;
  ForEachWorldObject([&](GameObject& object) {
    if (EnemyOrHero(object) && !IsDead(*AsFighter(&object)) && AsFighter(&object)->IsDelaying())
      turn.waiting = 1;
  });
  if (turn.waiting != 0) return;
  for (WorldPass pass; GameObject* object = pass.Next();) {
    if (!EnemyOrHero(*object)) continue;
    Fighter* fighter = AsFighter(object);
    if (IsDead(*fighter) || fighter->appearActive == 0) continue;
    // Cleared before the entrance, so the next walk passes over this fighter and goes to the one
    // after it.
    fighter->appearActive = 0;
    turn.waiting = 1;
    fighter->AppearAtCell(fighter->appearX, fighter->appearY);
    fighter->OccupyCells(fighter->appearX, fighter->appearY);
    if (fighter->IsHero() != 0) RefreshHeroList();
    turn.currentFighter = fighter;
    return;
  }
  CallLevelScript("CombatEnemiesAppearEnd");
  // waiting is 0 by now, but the next update tests the phase first and goes to the heroes' status
  // effects, not back to acting.
  turn.phase = 2;
}

// One tile frame per cell of the list, in the tunable's colour.
template <class Cells>
void DrawFrames(const Cells& cells, const uint8_t* colour, float alpha) {
  // Scales bytes to the range 0 to 1: 51 becomes 0.2 and 255 becomes 1.
  const float red = float(colour[0]) / 255.0f, green = float(colour[1]) / 255.0f,
              blue = float(colour[2]) / 255.0f;
  for (const auto& cell : cells)
    Gui().DrawTileFrame(red, green, blue, alpha, cell.col, cell.row, 0);
}

// The initialiser makes the registration happen at start-up; the value true only gives the
// constant something to hold.
const bool aiTunablesRegistered = (RegisterAiTunables(), true);

}  // namespace

// A nonzero staging gives a turn for entrances alone: it has no start delay, leaves bombs and
// balls out, and with waiting set goes from the enemies' status effects straight to
// UpdateEntrances without choosing an enemy to act.
void StartEnemyTurn(int32_t staging) {
  EnemyTurnState& turn = TheEnemyTurn;
  CallLevelScript("EnemyStartTurn");
  if (aiDisabled != 0) {
    Gui().BeginPlayerTurn();
    return;
  }
  // EndEnemyTurn frees the invisible actor's cells and sets this flag; the actor itself is marked
  // for removal only here, at the start of the next enemy turn. If it isn't found, the flag stays
  // set.
  if (turn.invisibleRemovalPending != 0) {
    if (Actor* invisible = FindActor(kInvisibleActor)) {
      turn.invisibleRemovalPending = 0;
      invisible->to_kill = 1;
    }
  }
  if (turn.staging == 0) CheckCombatVictory();
  ForEachWorldObject([&](GameObject& object) {
    if (object.enabled == 0) return;
    Fighter* fighter = AsFighter(&object);
    // Makes every enabled fighter that is not a hero eligible again for BuildActingList.
    if (fighter != nullptr && object.IsHero() == 0) fighter->actState = 0;
    const int32_t type = object.GetTypeCode();
    if (type == kTypeTimeBomb)
      if (auto* bomb = dynamic_cast<Fighter*>(&object)) bomb->actState = 0;
    if (type == kTypeKula) std::erase(turn.ballsDone, object.id);
  });
  if (turn.staging == 0) ForEachWorldObject([](GameObject& object) { object.OnEnemyTurnStart(); });
  // The previous turn ends here: no acting enemy, no pause, no overlay, no distractors.
  ResetLifetimeState(ResetLifetime::kCombatTurn);
  // These fields are written after the reset above because it clears what they hold, such as the
  // pause.
  turn.active = 1;
  turn.phase = 1;
  turn.startDelay = staging != 0 ? 0 : kTurnStartTicks;
  turn.waiting = staging;
  turn.turnObjectsPending = staging != 0 ? 0 : 1;
  turn.staging = staging;
  BuildThreatMap();
  // Must follow the reset as well, since that empties the distractor list filled here.
  if (CombatMap* map = CurrentCombatMap()) map->ListDistractors(TheAiContext.aiDistractors);
  ForEachWorldObject([](GameObject& object) {
    if (object.enabled == 0) return;
    if (Fighter* fighter = AsFighter(&object)) fighter->stateEffectDone = 0;
  });
  // Heroes get TickConditions(2) as the enemy turn starts, while enemies get theirs in
  // EndEnemyTurn.
  ForEachWorldObject([](GameObject& object) {
    if (IsHeroObject(object) && !IsDead(*AsFighter(&object))) AsFighter(&object)->TickConditions(2);
  });
}

// Advances the turn by one step per call: start delay, bombs and balls, enemies' effects, acting,
// entrances, heroes' effects, end. It returns 1 only on the call that ends a staged turn, and 0
// otherwise.
int32_t UpdateEnemyTurn() {
  EnemyTurnState& turn = TheEnemyTurn;
  turn.enemyActing = 0;
  if (turn.active == 0) return 0;
  if (turn.startDelay > 0 && --turn.startDelay != 0) return 0;
  if (turn.turnObjectsPending != 0) {
    turn.turnObjectsPending = 0;
    if (!StepTurnObjects()) return 0;
    // A delay raised while the objects stepped is waited out before the phases begin.
    if (turn.startDelay > 0) return 0;
  }
  if (turn.phase == 1) {
    if (PhasePaused()) return 0;
    // The result isn't needed: the function has already left phase at 1 if an effect shows or at 0
    // if none is left, and acting starts with the next call.
    ShowNextStatusEffect(IsEnemy, 1);
    return 0;
  }
  if (turn.phase == 2) {
    if (PhasePaused()) return 0;
    if (ShowNextStatusEffect(IsHeroObject, 2)) return 0;
    turn.currentFighter = nullptr;
    return EndEnemyTurn();
  }
  if (turn.waiting == 0)
    UpdateActing();
  else
    UpdateEntrances();
  return 0;
}

int32_t EndEnemyTurn() {
  EnemyTurnState& turn = TheEnemyTurn;
  turn.startDelay = 0;
  ClearOverlaySwitches();
  if (turn.staging == 0) {
    // Raised before BeginPlayerTurn, so the player's turn already sees the new number. A staged
    // turn doesn't count.
    if (int32_t* turnNo = LevelVariable("turnNo")) ++*turnNo;
    turn.active = 0;
    Gui().BeginPlayerTurn();
  } else {
    turn.active = 0;
  }
  ForEachWorldObject([](GameObject& object) {
    if (IsEnemy(object) && !IsDead(*AsFighter(&object))) AsFighter(&object)->TickConditions(2);
    // A counter-attack answers an attack of this turn: none left over (its attacker died while
    // it was answered, so no queue lowered the count) carries into the next.
    if (IsHeroObject(object)) AsFighter(&object)->counterAttackPending = 0;
  });
  turn.pendingCounters = 0;
  turn.counterReady = 0;
  turn.counterAttackerId = -1;
  if (CombatMap* map = CurrentCombatMap()) map->TickCellTimers();
  if (Actor* invisible = FindActor(kInvisibleActor)) {
    // The cells are free from now on, though the actor itself stays until the next StartEnemyTurn.
    if (Fighter* fighter = AsFighter(invisible)) fighter->VacateCells();
    turn.invisibleRemovalPending = 1;
  }
  // Saved because the return value depends on it after the field is cleared.
  const int32_t ended = turn.staging;
  turn.staging = 0;
  return ended != 0 ? 1 : 0;
}

void ReorderActingEnemies() {
  if (LevelValue("levelMode") != kLeaderLevelMode) return;
  std::vector<Fighter*>& list = TheEnemyTurn.acting;
  // Swaps, and does not sort: X, Y, leader becomes leader, Y, X. With several leaders the last one
  // found ends up in front. On an empty list the loop never runs, so front() is not reached.
  for (Fighter*& fighter : list)
    if (*fighter->classType == kLeaderClass) std::swap(fighter, list.front());
}

void DrawAiOverlay(float height) {
  const AiOverlay& overlay = TheAiOverlay;
  const float at = height + kOverlayLift;
  PushDepthWrite();
  PushBlendMode();
  SetBlendMode(kBlendAlpha);
  SetDepthWrite(0);
  if (overlay.showAttackRange != 0) {
    // The own cells come after the attack cells so that their frames are drawn over them where
    // both lists share a cell.
    DrawFrames(overlay.attackCells, cftAiAttackRange, at);
    DrawFrames(overlay.ownCells, cftAiCharacterRange, at);
  }
  if (overlay.showEffectArea != 0) DrawFrames(overlay.effectCells, cftAiEffectRange, at);
  if (overlay.showWalkRange != 0) DrawFrames(overlay.walkCells, cftAiWalkRange, at);
  PopBlendMode();
  PopDepthWrite();
}

void RegisterAiTunables() {
  // A second call must do nothing, as it would replace objects that are already registered.
  if (TunablesRegistered) return;
  TunablesRegistered = true;
  AiTunables[0] = std::make_unique<IntAdjustable>("aiDisabled", &aiDisabled);
  AiTunables[1] = std::make_unique<RGBAdjustable>("cftAiWalkRange", cftAiWalkRange);
  AiTunables[2] = std::make_unique<RGBAdjustable>("cftAiAttackRange", cftAiAttackRange);
  AiTunables[3] = std::make_unique<RGBAdjustable>("cftAiEffectRange", cftAiEffectRange);
  AiTunables[4] = std::make_unique<RGBAdjustable>("cftAiCharacterRange", cftAiCharacterRange);
}
