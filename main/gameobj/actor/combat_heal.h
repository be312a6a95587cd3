// What the actor queue and the adventure screens call of the combat controller: using a healing
// item outside the grid (queue command 13).
#pragma once

#include <cstdint>

class GameObject;

// 1 when the item is a healing item (type 20) that took effect on the target; the user then
// forgets it and it is marked removed. Else 0 and nothing changes.
int32_t UseHealItemOn(GameObject& user, GameObject& target, GameObject& item);
