/*
 * Runs a fight without screens by ticking the world and the enemy turn in a fixed order.
 * EndPlayerTurn and SettleActions both advance through Tick, which answers counter-attacks through
 * AnswerCounter and the scripted choice. The world list, clock, enemy turn and combat controller
 * are the game's globals, so drivers share one world.
 */
#include "tests/support/combat_driver.h"

#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/enemy_turn.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/main_loop.h"
#include "main/weapons/weapon_classes.h"

namespace {

// Disabled objects and those that are not fighters do not hold up settling.
bool AllSettled() {
  bool settled = true;
  ForEachWorldObject([&](GameObject& object) {
    Fighter* fighter = AsFighter(&object);
    if (fighter != nullptr && object.enabled != 0 && (!fighter->IsIdle() || fighter->IsDelaying()))
      settled = false;
  });
  return settled;
}

}  // namespace

void CombatDriver::Tick() {
  ++ticks;
  ++GameClock.LogicTickCount;
  ForEachWorldObject([](GameObject& object) {
    if (object.enabled != 0 && object.to_kill == 0) object.PreUpdate();
  });
  // A second pass, so every PreUpdate has run before the first Update; objects marked for killing
  // in the first pass are skipped.
  ForEachWorldObject([](GameObject& object) {
    if (object.enabled != 0 && object.to_kill == 0) object.Update();
  });
  // References to killed objects are dropped before DeleteKilledObjects ends the tick.
  ForEachWorldObject([](GameObject& object) { object.ForgetKilledObjects(); });
  if (TheEnemyTurn.active != 0) {
    // Read before the step, because UpdateEnemyTurn may change these fields; the answer needs both
    // this earlier state and exactly one counter pending afterwards.
    const bool handing = TheEnemyTurn.counterReady != 0 && TheEnemyTurn.pendingCounters > 0;
    UpdateEnemyTurn();
    if (handing && TheEnemyTurn.pendingCounters == 1) AnswerCounter();
  }
  DeleteKilledObjects();
}

void CombatDriver::AnswerCounter() {
  Fighter* hero = AsFighter(FindObjectById(TheEnemyTurn.counterAttackerId));
  if (hero == nullptr) return;
  CounterAnswer answer;
  // Without a choice function the default answer has a null weapon, which counts as declining.
  if (counterChoice) answer = counterChoice(*hero);
  if (answer.weapon == nullptr) {
    events.push_back(std::string("counter ") + hero->GetName() + " declined");
    return;
  }
  events.push_back(std::string("counter ") + hero->GetName());
  TheCombatController.ExecuteAttack(hero, hero->mapx, hero->mapy, answer.col, answer.row,
                                    answer.weapon);
}

int32_t CombatDriver::SettleActions(int32_t limit) {
  int32_t run = 0;
  while (run < limit && !AllSettled()) {
    Tick();
    ++run;
  }
  return run;
}

int32_t CombatDriver::HeroAttack(Fighter& hero, Weapon& weapon, int32_t col, int32_t row) {
  return TheCombatController.ExecuteAttack(&hero, hero.mapx, hero.mapy, col, row, &weapon);
}

int32_t CombatDriver::EndPlayerTurn(int32_t staging, int32_t limit) {
  // The waiting screen: the running actions play out, then every hero finishes its action.
  SettleActions();
  ForEachWorldObject([](GameObject& object) {
    Fighter* fighter = AsFighter(&object);
    if (fighter != nullptr && object.enabled != 0 && object.IsHero() != 0 && !fighter->HasDied())
      fighter->FinishAction();
  });
  StartEnemyTurn(staging);
  int32_t run = 0;
  while (TheEnemyTurn.active != 0) {
    // Checked only while the turn is still active, so a turn that ends on exactly the last allowed
    // tick returns the limit, not -1.
    if (run == limit) return -1;
    Tick();
    ++run;
  }
  if (staging == 0) {
    events.push_back("turn ended");
    ForEachWorldObject([](GameObject& object) {
      Fighter* fighter = AsFighter(&object);
      if (fighter != nullptr && object.enabled != 0 && object.IsHero() != 0) fighter->EndDefend();
    });
  }
  return run;
}
