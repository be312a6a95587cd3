// What an item calls of the actor that carries it (item.cpp): the actor's slot of the item's
// place (kItemPlaceLeftHand, RightHand, Head, Torso); another place has no slot. The owner is
// an actor (IsActor).
#pragma once

#include <cstdint>

class GameObject;

void PutInCarriedSlot(GameObject& owner, GameObject* item, int32_t place);
// Letting go of the right hand's item also ends the owner's links and its state goes back to 0.
void EmptyCarriedSlot(GameObject& owner, int32_t place);
// The actor shows the weapon it now carries (Actor::UpdateCarriedWeapon).
void UpdateCarriedWeapon(GameObject& owner);
