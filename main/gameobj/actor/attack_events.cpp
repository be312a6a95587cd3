// Attack events: what leaves the attacker or strikes at the moment its queued command is reached.
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/actor/attack_event.h"

void HandleAttackEvent(Actor&, void*) {}
void DeleteAttackEventRecord(void* record) { delete static_cast<AttackEventRecord*>(record); }
void QueueAttackEvent(Actor& actor, const AttackEventRecord& record) {
  actor.QueueCallbackWithData(HandleAttackEvent, new AttackEventRecord(record),
                              DeleteAttackEventRecord);
}
