// The enemy turn: the world's own fighters act one after another without input. The monsters'
// turn screen starts it (StartEnemyTurn) and ticks it (UpdateEnemyTurn, once per logic tick):
// a pause, the time bombs' and rolling balls' steps, the enemies' start-of-turn status effects,
// each enemy's planned action (the combat AI) with the heroes' counter-attacks between them,
// scripted entrances, the heroes' end-of-turn effects; EndEnemyTurn hands the turn back to the
// player. Every wait is a count of ticks and every random draw comes from GameRandom, so a
// seeded fight is the same on every run.
//
// Words: an enemy is an enabled object that IsFighter and IsFixed (a regular monster), a hero
// an enabled object that IsHero; dead is the actor's dying flag; removed is to_kill. The world
// is visited in list order.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/enemy_turn_state.h"

class Fighter;

// Ticks after a status effect was shown, at the start of a monsters' turn and after a bomb or
// ball was removed.
constexpr int32_t kEffectPauseTicks = 60;
constexpr int32_t kTurnStartTicks = 80;
constexpr int32_t kTurnObjectPauseTicks = 90;
// A dead currentFighter holds phases 1 and 2 until it is removed; one whose removal never comes
// (a fade that never ends) is released after this many ticks, and the release is logged.
constexpr int32_t kDeadFighterHoldTicks = 1800;
// The story's actor that leaves the grid at each turn's end and the world at the next start.
constexpr char kInvisibleActor[] = "04mf_invisible1";

// staging 1: the run that only lets scripted enemies enter at the start of a battle.
void StartEnemyTurn(int32_t staging);
// 1 only when a staging run has just ended (the monsters' turn screen then closes).
int32_t UpdateEnemyTurn();
// 1 when it ended a staging run.
int32_t EndEnemyTurn();
// In a combat level of levelMode 2: every fighter of classType 7 in the acting list is swapped
// into the first place, walking from the first entry (so the last of them ends up first).
void ReorderActingEnemies();
// The acting enemy's ranges as tile frames at height + 0.1, alpha-blended without depth writes.
void DrawAiOverlay(float height);
// The AI tunables: aiDisabled and the four overlay colours. Runs once, from a static
// initialiser; later calls do nothing.
void RegisterAiTunables();

// Tunables.
extern int32_t aiDisabled;  // non-zero: every enemy turn ends at once
extern uint8_t cftAiWalkRange[4];
extern uint8_t cftAiAttackRange[4];
extern uint8_t cftAiEffectRange[4];
extern uint8_t cftAiCharacterRange[4];
