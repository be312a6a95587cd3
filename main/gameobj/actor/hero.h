// The heroes: the fighter every player character is, and the two special ones. Lamare's death
// ends the battle instead (victory, or game over when it may not move); the monitor is never
// drawn, records no attacker and plays no reaction.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/registered_class.h"

class Hero : public Fighter {
  QUARNEL_REGISTERED_CLASS(Hero)
 public:
  explicit Hero(Scripter* script) : Fighter(script) {}
  int32_t GetTypeCode() override { return kTypeHero; }
  int32_t IsHero() override { return 1; }
  // Heroes stay in the world when a location is left.
  int32_t IsPersistent() override { return 1; }
  // Never an opponent for victory.
  int32_t IsFixed() override { return 0; }

  GameObject* examGO = nullptr;  // saved and restored; read by nothing else
};
QUARNEL_DECLARE_CLASS_LIST(Hero)

class FighterLamare : public Hero {
  QUARNEL_REGISTERED_CLASS(FighterLamare)
 public:
  explicit FighterLamare(Scripter* script) : Hero(script) {}
  // Stays on its cells with 1 hit point and plays "death"; the battle ends.
  void HandleDeath(GameObject* weapon, Fighter* attacker) override;
};
QUARNEL_DECLARE_CLASS_LIST(FighterLamare)

class FighterMonitor : public Hero {
  QUARNEL_REGISTERED_CLASS(FighterMonitor)
 public:
  explicit FighterMonitor(Scripter* script) : Hero(script) {}
  int32_t Hit(int32_t damage, GameObject* weapon, Fighter* attacker, int32_t apply) override;
  void PreDraw3D() override {}
  void Draw3D() override {}
  void DrawAfter3D() override {}
};
QUARNEL_DECLARE_CLASS_LIST(FighterMonitor)
