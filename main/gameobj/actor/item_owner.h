// What the actors call of the items: a carried item that the actor lets go gets the empty
// owner name (Item::SetOwner).
#pragma once

class GameObject;

void SetItemOwner(GameObject& item, const char* owner);
