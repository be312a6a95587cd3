// The moment of an attack sequence at which something leaves the attacker or strikes: queued as a
// command-31 callback with its record, which the queued command owns.
#pragma once

#include <cstdint>

class Actor;
class Weapon;

struct AttackEventRecord {
  int32_t type = 0;
  int32_t fromCol = 0, fromRow = 0;
  int32_t toCol = 0, toRow = 0;
  Weapon* weapon = nullptr;
};

// Runs the event of `record` (an AttackEventRecord*) for the attacker. A record is owned by its
// queued command: when that command is the one running, the record is freed here once the event
// is done (or a spawn threw), else by the command's deleter when the queue is cleared, the entry
// overwritten or the actor destroyed. A record handed in directly stays the caller's.
void HandleAttackEvent(Actor& actor, void* record);
void DeleteAttackEventRecord(void* record);
// Appends the event to the actor's queue (command 31 with the record).
void QueueAttackEvent(Actor& actor, const AttackEventRecord& record);
