// What the actor queue calls of the combat controller: using a healing item (command 13).
#pragma once

class GameObject;

void UseHealItemOn(GameObject& user, GameObject& target, GameObject& item);
