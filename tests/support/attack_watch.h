// A double of the weapons that watches the attack: every roll, resolution and bomb placement is
// noted as it is made and then handed on to the weapons below (the real ones), and a spawn can
// be answered with an object of the test's. Header and source here; the programs that use it
// link the game.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/weapon_double.h"

class AttackWatch : public WeaponDouble {
 public:
  // In order (projectile spawns as "SpawnRocket(<arguments>)", see WeaponDouble::Projectile):
  // "roll gun by hero 2,3->3,3 hit 42" (the roll's outcome: "hit" and the damage,
  // "miss", " critical"; "none" when the tile yields nothing), "resolve gun by hero 2,3->3,3
  // flag 1", "bomb gun 4,5".
  const std::vector<std::string>& Calls() const { return calls_; }
  std::string CallText() const;
  void ClearCalls() { calls_.clear(); }
  // The object each named spawn ("SpawnGrenade", ...) answers, in place of the weapons below's;
  // owned by the test. A projectile's spawn so named is not made below at all.
  std::map<std::string, GameObject*> spawned;
  // Also told of every call, as it is made, to merge them into another log in order.
  std::function<void(const std::string& call)> sink;

  int32_t RollAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                     int32_t toCol, int32_t toRow) override;
  int32_t ResolveAttack(Weapon& weapon, Fighter* attacker, int32_t fromCol, int32_t fromRow,
                        int32_t toCol, int32_t toRow, int32_t apply) override;
  void PlaceBomb(Weapon& weapon, int32_t col, int32_t row) override;

 protected:
  GameObject* Spawned(const char* spawn, GameObject* made) override;
  GameObject* Projectile(const char* spawn, const std::string& arguments,
                         const std::function<GameObject*()>& below) override;

 private:
  void Note(std::string call);
  std::vector<std::string> calls_;
};
