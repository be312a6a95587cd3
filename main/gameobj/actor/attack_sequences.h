// The attack sequences as data: one row per attacker (and weapon) or per weapon, each a list of
// items that the sequence builder (attack_animation.cpp) turns into queued commands in order.
#pragma once

#include <cstdint>
#include <vector>

#include "main/gameobj/actor/actor_command.h"

enum class SequenceOp : uint8_t {
  kAnimation,      // command 20, not waiting
  kAnimationWait,  // command 19
  kDelay,          // command 22
  kEvent,          // command 31 with a new attack event record
  kLink,           // command 32 with the flash model
  kUnlink,         // command 32 without a model
  kEffect,         // command 45
  kEffectEnd,      // command 46
  kCallback,       // command 31 with a number as its data
  kPendingUp,      // command 5
  kPendingDown,    // command 6
  kBindingBite,    // the bite that binds the target cell's occupant (two branches)
};

// A wait in ticks: an int tunable, plus a float tunable truncated, plus a hero's weapon delay
// (counted only for the heroes that have them, with its sign), plus a constant.
struct SequenceTicks {
  const int32_t* tunable = nullptr;
  const float* floatTunable = nullptr;
  const int32_t* heroDelay = nullptr;
  int32_t heroSign = 1;
  int32_t constant = 0;
};

// A float tunable (or none) plus a constant.
struct SequenceAmount {
  const float* tunable = nullptr;
  float constant = 0.0f;
};

// One factor of an orientation product; 'p' is pistolFlashOrientation (angle unused).
struct SequenceRotation {
  char axis = 'i';
  float angle = 0.0f;
};

struct SequenceItem {
  SequenceOp op = SequenceOp::kPendingDown;
  // The animation kind, the link point, or the bite's animation kind.
  const char* name = nullptr;
  int32_t silent = 0;
  // Event type, effect kind, callback data or link mode.
  int32_t number = 0;
  // The wait; the bite's three waits.
  SequenceTicks ticks[3] = {};
  // Link: texture slot, scale, offset (times the factor when one is given), orientation
  // factors multiplied left to right.
  int32_t texture = 0;
  SequenceAmount scale = {};
  SequenceAmount offset[3] = {};
  const float* offsetFactor = nullptr;
  SequenceRotation rotations[2] = {};
  // Effect: the two names ("" for none).
  const char* first = "";
  const char* second = "";
  // Callback: the function; its data is the number, or the target cell packed as
  // row * 65536 + column.
  ActorDataCallback callback = nullptr;
  bool packTargetCell = false;
};

// Keys are nameIDs; an empty list matches every one.
struct SequenceRow {
  std::vector<int32_t> attackers;
  std::vector<int32_t> weapons;
  std::vector<SequenceItem> items;
};

// Rows by attacker (Table 1): an attacker listed in any row has a row for every weapon.
const std::vector<SequenceRow>& AttackerSequences();
// Rows by weapon (Table 2), some narrowed to certain attackers; the last matches every weapon.
const std::vector<SequenceRow>& WeaponSequences();
// The row an attack plays: the first of the attacker's rows of Table 1 that names the weapon
// (or any), else the first row of Table 2 for the weapon and the attacker.
const SequenceRow& FindAttackSequence(int32_t attackerNameId, int32_t weaponNameId);
